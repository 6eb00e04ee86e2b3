/*
 * Builds the seven-digit segment screen and serves its table. viewDidLoad loads the input record,
 * fills codeArray_ from the catalogue for sheng_, city_ and code_, then lays out the views, so
 * those three must be set before the view loads. The table shows codeArray_ four items to a row
 * through QNCode7Cell, and taps come back through selectCode to keep selectCodeArray_ in step. The
 * section-0 header holds the custom segment field, which is kept as _userWriterField and prefilled
 * from the input record.
 */
#include "numberlibrary/QNChoseHaoDuan7VC.h"

#include "numberlibrary/NumberLibraryStyle.h"
#include "numberlibrary/SegmentCatalogue.h"
#include "numberlibrary/SegmentCatalogueSource.h"
#include "numberlibrary/selectMutipleBtnObject.h"

#include "home/DocumentFiles.h"
#include "uikit/UIViewExtension.h"
#include "uikit/YWNavigationBarView.h"

#include "platform/foundation/NSStringReaders.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"

void QNChoseHaoDuan7VC::viewDidLoad()
{
    YWViewController::viewDidLoad();
    // This must come before the table asks for its header, because viewForHeaderInSection prefills
    // the field from _beforeInputDic.
    loadInputRecord();
    // Both lists are emptied first, because getCodes appends to codeArray_ rather than replacing
    // it.
    codeArray_.clear();
    selectCodeArray_.clear();
    getCodes();
    createView();
}

void QNChoseHaoDuan7VC::loadInputRecord()
{
    // A missing or unreadable record falls back to inputCount "0".
    if (auto stored = DocumentFiles::readDictionary(DocumentFiles::inputPath()))
        _beforeInputDic = std::move(*stored);
    else
        _beforeInputDic = PlistDictionary{{DocumentFiles::inputCountKey(), PlistValue(QStringLiteral("0"))}};
}

void QNChoseHaoDuan7VC::getCodes()
{
    const auto delegate = SegmentCatalogueSource::shared();
    // Without a catalogue source, codeArray_ stays empty and the table shows no rows.
    if (!delegate)
        return;
    const QStringList segments = SegmentCatalogue::segmentsOfCity(delegate->haoDuan7Dic(), sheng_, city_, code_);
    codeArray_.reserve(codeArray_.size() + size_t(segments.size()));
    for (const QString &segment : segments)
        codeArray_.push_back(selectMutipleBtnObject::create(segment, QStringLiteral("0")));
}

void QNChoseHaoDuan7VC::createView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const double w = screen.size.width;
    const double h = screen.size.height;

    auto bar = YWNavigationBarView::create(QStringLiteral("选择7位号段"));
    bar->createLeftButtonWithTitle(QString());
    bar->leftButton()->setBackgroundImage(UIImage::imageNamed(QStringLiteral("0app")), UIControlStateNormal);
    bar->leftButton()->addTarget(self<QNChoseHaoDuan7VC>(), &QNChoseHaoDuan7VC::leftButtonClick,
                                 UIControlEventTouchUpInside, QStringLiteral("leftButtonClick"));
    bar->createRightButtonWithTitle(QStringLiteral("选择号段"));
    // The right button sits 68 points from the right edge, below the 20-point status area.
    bar->rightButton()->setFrame(CGRectMake(w - 68, 20, 60, 44));
    bar->rightButton()->addTarget(self<QNChoseHaoDuan7VC>(), &QNChoseHaoDuan7VC::rightButtonClick,
                                  UIControlEventTouchUpInside, QStringLiteral("rightButtonClick"));
    view()->addSubview(bar);

    auto cityCaption = UILabel::create(CGRectMake(20, 64, 70, 45));
    cityCaption->setText(QStringLiteral("已选城市:"));
    cityCaption->setTextAlignment(NSTextAlignmentRight);
    cityCaption->setTextColor(NumberLibraryStyle::captionGrey());
    cityCaption->setFont(UIFont::systemFontOfSize(16));
    view()->addSubview(cityCaption);

    auto cityLabel = UILabel::create(CGRectMake(UIViewExtension::originBottomRight(*cityCaption).x + 5,
                                                UIViewExtension::originY(*cityCaption), 80, 45));
    cityLabel->setTextColor(NumberLibraryStyle::chosenBlue());
    cityLabel->setText(city_);
    cityLabel->setFont(UIFont::systemFontOfSize(16));
    view()->addSubview(cityLabel);

    auto codeCaption = UILabel::create(CGRectMake(w - 130, 64, 75, 45));
    codeCaption->setText(QStringLiteral("已选号段:"));
    codeCaption->setTextAlignment(NSTextAlignmentRight);
    codeCaption->setTextColor(NumberLibraryStyle::captionGrey());
    codeCaption->setFont(UIFont::systemFontOfSize(16));
    view()->addSubview(codeCaption);

    labelcode_ = UILabel::create(CGRectMake(UIViewExtension::originBottomRight(*codeCaption).x + 5, 64, 30, 45));
    labelcode_->setTextColor(NumberLibraryStyle::chosenBlue());
    labelcode_->setText(code_);
    labelcode_->setFont(UIFont::systemFontOfSize(16));
    view()->addSubview(labelcode_);

    // The separator starts at y 109 = 64 + 45, the bottom of the caption labels.
    auto separator = UIView::create(CGRectMake(0, 109, w, 2));
    separator->setBackgroundColor(NumberLibraryStyle::separatorGrey());
    view()->addSubview(separator);

    // The table starts just under the 2-point separator and ends at H − 95. On a screen 568 points
    // high it is 362 high and ends at 473.
    tableView_ = UITableView::create(CGRectMake(0, 111, w, h - 206), UITableViewStylePlain);
    tableView_->setDelegate(self<QNChoseHaoDuan7VC>());
    tableView_->setDataSource(self<QNChoseHaoDuan7VC>());
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    view()->addSubview(tableView_);

    // The 50-point strip starts at the table's bottom, as originBottomRight reports it.
    auto strip = UIView::create(CGRectMake(0, UIViewExtension::originBottomRight(*tableView_).y, w, 50));
    auto line = UIView::create(CGRectMake(0, 0, w, 2));
    line->setBackgroundColor(NumberLibraryStyle::separatorGrey());
    strip->addSubview(line);

    auto hint = UILabel::create(CGRectMake(20, 0, 200, UIViewExtension::height(*strip)));
    hint->setText(QStringLiteral("（注：建议选择一个号段）"));
    hint->setTextColor(UIColor::colorWithRed(138.0 / 255.0, 138.0 / 255.0, 138.0 / 255.0, 1.0));
    hint->setTextAlignment(NSTextAlignmentLeft);
    hint->setFont(UIFont::systemFontOfSize(11));
    strip->addSubview(hint);

    auto fill = UIButton::buttonWithType(UIButtonTypeCustom);
    fill->setFrame(CGRectMake(w - 155, 7, 135, 35));
    fill->setBackgroundColor(UIColor::colorWithRed(17.0 / 255.0, 150.0 / 255.0, 215.0 / 255.0, 1.0));
    fill->setTitle(QStringLiteral("一键导入到沙盘"), UIControlStateNormal);
    fill->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    fill->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    // The cast fixes the member-pointer type as a parameterless action for addTarget.
    fill->addTarget(self<QNChoseHaoDuan7VC>(), static_cast<void (QNChoseHaoDuan7VC::*)()>(&QNChoseHaoDuan7VC::btnClick),
                    UIControlEventTouchUpInside, QStringLiteral("btnClick"));
    strip->addSubview(fill);
    view()->addSubview(strip);
}

void QNChoseHaoDuan7VC::leftButtonClick()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void QNChoseHaoDuan7VC::rightButtonClick()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

long QNChoseHaoDuan7VC::numberOfRowsInSection(UITableView &, long)
{
    const long n = long(codeArray_.size());
    // This is a ceiling division. For example, 10 items give 10 / 4 = 2 full rows plus 1 for the
    // remainder, so 3 rows; no items give 0 rows.
    return n / kCodesPerRow + (n % kCodesPerRow ? 1 : 0);
}

std::shared_ptr<UITableViewCell> QNChoseHaoDuan7VC::cellForRowAtIndexPath(UITableView &tableView,
                                                                          const NSIndexPath &indexPath)
{
    const QString identifier = QStringLiteral("cellID");
    // The cast yields null when nothing is dequeued or the cell is of another type, and then a new
    // cell is made.
    auto cell = std::dynamic_pointer_cast<QNCode7Cell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = UITableViewCell::create<QNCode7Cell>(UITableViewCellStyleDefault, identifier);
        // The delegate is set only on creation; a reused cell keeps it.
        cell->setDelegate(self<QNChoseHaoDuan7VC>());
    }
    // A reused cell may have shown another row, so its index path is set on every call.
    cell->setIndexPath(indexPath);
    // Both bounds are clamped to codeArray_. With 10 items, row 2 gets first 8 and end 10, so two
    // items. A negative row reads as row 0, and a row past the end gets an empty range.
    const size_t first = std::min(size_t(std::max(0L, indexPath.row())) * kCodesPerRow, codeArray_.size());
    const size_t end = std::min(first + kCodesPerRow, codeArray_.size());
    cell->setContent({codeArray_.begin() + long(first), codeArray_.begin() + long(end)});
    return cell;
}

double QNChoseHaoDuan7VC::heightForRowAtIndexPath(UITableView &, const NSIndexPath &)
{
    return 38;
}

double QNChoseHaoDuan7VC::heightForHeaderInSection(UITableView &, long section)
{
    // Only section 0 has a header.
    return section == 0 ? 35 : 0;
}

std::shared_ptr<UIView> QNChoseHaoDuan7VC::viewForHeaderInSection(UITableView &, long section)
{
    if (section != 0)
        return nullptr;
    auto header = UIView::create(CGRectMake(0, 0, 320, 35));
    header->setBackgroundColor(UIColor::whiteColor());

    auto field = UITextField::create(CGRectMake(195, 5, 100, 25));
    field->setBorderStyle(UITextBorderStyleRoundedRect);
    field->setDelegate(self<QNChoseHaoDuan7VC>());
    field->setPlaceholder(QStringLiteral("例:1860068"));
    const PlistValue *stored = _beforeInputDic.find(DocumentFiles::inputCountKey());
    // The field is prefilled only when the stored inputCount is a string; otherwise it gets no
    // text.
    field->setText(stored && stored->isString() ? std::optional<QString>(stored->toString()) : std::nullopt);
    field->setTextAlignment(NSTextAlignmentCenter);
    field->setFont(UIFont::systemFontOfSize(12));
    header->addSubview(field);

    auto caption = UILabel::create(CGRectMake(25, 0, 200, 35));
    caption->setText(QStringLiteral("您也可输入自定义7位号段: "));
    caption->setFont(UIFont::systemFontOfSize(14));
    caption->setTextColor(NumberLibraryStyle::captionGrey());
    header->addSubview(caption);

    _userWriterField = field;
    return header;
}

void QNChoseHaoDuan7VC::selectCode(const std::shared_ptr<selectMutipleBtnObject> &item, const NSIndexPath &)
{
    // A selected item appends its code, which may add a duplicate. A deselected one removes every
    // equal entry, including equal segments that were typed.
    if (NSStringReaders::boolValue(item->isSelect()))
        selectCodeArray_.append(item->code());
    else
        selectCodeArray_.removeAll(item->code());
}

bool QNChoseHaoDuan7VC::textFieldShouldReturn(UITextField &textField)
{
    // Resigning ends editing, which runs textFieldDidEndEditing and its validation.
    textField.resignFirstResponder();
    return true;
}

void QNChoseHaoDuan7VC::touchesBegan(const UITouchSet &, UIEvent *)
{
    // Tapping outside the field ends its editing the same way the return key does.
    if (_userWriterField)
        _userWriterField->resignFirstResponder();
}
