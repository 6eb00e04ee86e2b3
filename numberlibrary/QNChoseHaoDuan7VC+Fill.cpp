// The sandbox fill and the custom segment field's rules.

#include "numberlibrary/QNChoseHaoDuan7VC.h"

#include "numberlibrary/selectMutipleBtnObject.h"

#include "home/DocumentFiles.h"
#include "home/ImportSucessNotification.h"
#include "home/SandboxList.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSRegularExpression.h"

QString QNChoseHaoDuan7VC::numberOf(const QString &segment, int n)
{
    return segment + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

bool QNChoseHaoDuan7VC::isValidSegment(const QString &text)
{
    // Digits "0" to "9" only; the empty text passes this test and fails the length test.
    static const auto digits = NSRegularExpression::regularExpressionWithPattern(QStringLiteral("^[0-9]*$"));
    if (!digits || !digits->matchesEntireString(text))
        return false;
    if (text.size() != kSegmentLength)
        return false;
    const QChar second = text.at(1);
    return text.at(0) == u'1' &&
           (second == u'3' || second == u'4' || second == u'5' || second == u'7' || second == u'8');
}

void QNChoseHaoDuan7VC::showAlert(const QString &message, const QString &cancel, const std::vector<QString> &others,
                                  bool answersHere)
{
    std::weak_ptr<UIAlertViewDelegate> delegate;
    if (answersHere)
        delegate = self<QNChoseHaoDuan7VC>();
    UIAlertView::create(alertTitle(), message, delegate, cancel, others)->show();
}

void QNChoseHaoDuan7VC::btnClick()
{
    if (selectCodeArray_.isEmpty()) {
        showAlert(emptySelectionMessage(), QStringLiteral("我知道啦"), {}, false);
        return;
    }

    plist.removeAllObjects();
    if (auto stored = SandboxList::load())
        plist = std::move(*stored);
    // A number already in the list keeps its stored value: only the missing ones are added, which is the merge
    // of the stored list over the generated numbers.
    for (const QString &segment : std::as_const(selectCodeArray_)) {
        for (int n = 0; n < kNumbersPerSegment; ++n) {
            const QString number = numberOf(segment, n);
            if (!plist.contains(number))
                plist.setObject(number, number);
        }
    }

    if (selectCodeArray_.size() >= 2) {
        showAlert(adviceMessage(), QStringLiteral("我知道了"), {QStringLiteral("继续导入")}, true);
        return;
    }

    if (!completeFill())
        return;
    const QString typed = _userWriterField ? _userWriterField->text() : QString();
    _beforeInputDic.setObject(PlistValue(typed), DocumentFiles::inputCountKey());
    DocumentFiles::writeDictionary(_beforeInputDic, DocumentFiles::inputPath());
    resetSelectionLook();
}

void QNChoseHaoDuan7VC::clickedButtonAtIndex(UIAlertView &, long buttonIndex)
{
    if (buttonIndex != 1)
        return;
    // The list may have changed while the advice was up: its stored entries win over the generated ones.
    if (auto stored = SandboxList::load())
        SandboxList::merge(plist, *stored);
    if (completeFill())
        resetSelectionLook();
}

bool QNChoseHaoDuan7VC::completeFill()
{
    NSFileManager::defaultManager()->createDirectoryAtPath(DocumentFiles::contextFolderPath(), true);
    if (!SandboxList::write(plist)) {
        showAlert(writeFailedMessage(), QStringLiteral("我知道了"), {}, false);
        return false;
    }
    ImportSucessNotification::post();
    showAlert(successMessage(), QStringLiteral("我知道啦"), {}, false);
    selectCodeArray_.clear();
    return true;
}

void QNChoseHaoDuan7VC::resetSelectionLook()
{
    for (const auto &item : codeArray_)
        item->setIsSelect(QStringLiteral("0"));
    // The rows on screen show their items again; rows that come into view later read them anyway. No reload: it
    // would rebuild the header, and the custom segment field being edited would end its editing (and check its
    // text against the emptied selection) behind the user's back.
    if (!tableView_)
        return;
    for (const auto &cell : tableView_->visibleCells())
        if (const auto row = std::dynamic_pointer_cast<QNCode7Cell>(cell))
            row->setContent(row->citysArray());
}

bool QNChoseHaoDuan7VC::shouldChangeCharactersInRange(UITextField &textField, NSRange range,
                                                      const QString &replacement)
{
    if (range.length == 1)
        return true;
    const QString current = textField.text();
    const qsizetype location = qsizetype(std::min<unsigned long>(range.location, current.size()));
    const qsizetype length = qsizetype(std::min<unsigned long>(range.length, current.size() - location));
    const QString result = QString(current).replace(location, length, replacement);
    if (result.size() >= kSegmentLength + 1) {
        textField.setText(result.left(kSegmentLength));
        return false;
    }
    return true;
}

void QNChoseHaoDuan7VC::textFieldDidEndEditing(UITextField &textField)
{
    const QString text = textField.text();
    if (!isValidSegment(text)) {
        showCustomToastViews(PlistValue(invalidSegmentToast()));
        textField.setText(QString());
        return;
    }
    selectCodeArray_.append(text);
}
