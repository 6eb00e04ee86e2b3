/*
 * Drives the seven-digit segment screen through its fill button and its typed-segment field,
 * checking the number list on disk, the alerts, the import posts and the stored input record. A
 * fill merges every number of the selected segments, the seven-digit code followed by the suffixes
 * 0000 to 9999, into the stored list, keeping the entries already there in their places and with
 * their values. One selected entry fills at once and stores the field's text as the input record.
 * Two or more entries first raise an advice alert, fill only after its second button, and write no
 * input record. A failed write keeps the selection and posts nothing, and typed text joins the
 * selection only when it is valid at the end of editing.
 */
#include "SevenDigitTestCase.h"

namespace {

class QNChoseHaoDuan7VCFillTest : public SevenDigitTestCase {
protected:
    // Eight segments make buttons 0 to 7 stand for 1860000 to 1860007, which the tests rely on
    // when they tap a button by index; the import observer is installed here so each test can
    // compare posts after its fills.
    void SetUp() override
    {
        SevenDigitTestCase::SetUp();
        installSegments(8);
        observeImportSucess();
    }
    // Reads inputCount from the input record; both a missing record and a record without that key
    // give nullopt, so a test can tell a record never written from one holding an empty text.
    static std::optional<QString> storedInput()
    {
        const auto record = inputRecord();
        if (!record)
            return std::nullopt;
        const PlistValue *value = record->find(QStringLiteral("inputCount"));
        return value ? std::optional<QString>(value->toString()) : std::nullopt;
    }
};

TEST_F(QNChoseHaoDuan7VCFillTest, AnEmptySelectionAsksForASegmentAndChangesNoFile)
{
    show();
    tapFillButton();
    const auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("温馨提示"));
    EXPECT_EQ(alertMessage(), QStringLiteral("请先选中或输入一个号段..."));
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("我知道啦"));
    // No delegate is set, so the prompt's button reaches no handler on the screen.
    EXPECT_FALSE(alert->delegate());
    // With nothing selected, neither the list nor the input record is created.
    EXPECT_FALSE(exists(SandboxList::path()));
    EXPECT_FALSE(exists(DocumentFiles::inputPath()));
    EXPECT_EQ(posts, 0);
}

TEST_F(QNChoseHaoDuan7VCFillTest, OneSegmentIsMergedAnnouncedAndRemembered)
{
    // Five stored entries plus the 10000 numbers of 1860003 give the 10005 checked below.
    StringDictionary before{{"13800000001", "13800000001"}, {"13900000002", "13900000002"},
                            {"15000000003", "15000000003"}, {"15100000004", "15100000004"},
                            {"15200000005", "15200000005"}};
    writeSandbox(before);
    show();
    // The home screen re-reads the list inside the post: it must find the new numbers there.
    long sizeInsidePost = -1;
    observeImportSucess([&] { sizeInsidePost = SandboxList::size(SandboxList::load()); });
    tapView(*button(3));
    tapFillButton();

    const auto list = SandboxList::load();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 10005);
    // The size read inside the post already equals the final count, so the list is written before
    // the post goes out.
    EXPECT_EQ(sizeInsidePost, 10005);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(list->firstKeys(5), before.allKeys()) << "the stored entries keep their places";
    EXPECT_EQ(list->objectForKey("18600030000"), QStringLiteral("18600030000"));
    EXPECT_EQ(list->objectForKey("18600039999"), QStringLiteral("18600039999"));
    // A twelve-digit key is absent because the suffixes are exactly four digits, 0000 to 9999.
    EXPECT_FALSE(list->contains("186000310000"));
    EXPECT_EQ(list->allKeys()[5], QStringLiteral("18600030000")) << "suffixes from 0000 upward";

    const auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("温馨提示"));
    EXPECT_EQ(alertMessage(), QStringLiteral("恭喜您, 已经导入成功."));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("我知道啦"));
    EXPECT_EQ(alert->numberOfButtons(), 1);
    // A successful fill empties the selection.
    EXPECT_TRUE(screen->selectCodeArray().isEmpty());
    // The field still holds its starting text 0, and the record keeps that text rather than the
    // filled segment.
    EXPECT_EQ(storedInput(), QStringLiteral("0")) << "the field's text at the fill";
}

TEST_F(QNChoseHaoDuan7VCFillTest, StoredValuesWin)
{
    // 18600010005 and 18600019999 fall inside 1860001's range, so only 13800000000 adds to the
    // 10000 generated numbers, giving 10001.
    StringDictionary before{{"18600010005", "张三"}, {"18600019999", "18600019999"}, {"13800000000", "x"}};
    writeSandbox(before);
    show();
    tapView(*button(1));
    tapFillButton();
    const auto list = SandboxList::load();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 10001);
    EXPECT_EQ(list->objectForKey("18600010005"), QStringLiteral("张三"));
    EXPECT_EQ(list->objectForKey("13800000000"), QStringLiteral("x"));
    EXPECT_EQ(list->firstKeys(3), before.allKeys());
}

TEST_F(QNChoseHaoDuan7VCFillTest, AMissingListIsCreatedWithExactlyTheGeneratedNumbers)
{
    show();
    tapView(*button(0));
    tapFillButton();
    // With no list on disk, the written list holds the generated numbers and nothing else.
    EXPECT_EQ(SandboxList::load(), numbersOf("1860000"));
}

TEST_F(QNChoseHaoDuan7VCFillTest, AMissingContextFolderIsCreatedBeforeTheWrite)
{
    // Removing the folder makes the fill create it before writing allNumber.plist.
    ASSERT_TRUE(QDir(at("Documents/Context")).removeRecursively());
    show();
    tapView(*button(0));
    tapFillButton();
    EXPECT_EQ(SandboxList::load(), numbersOf("1860000"));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(alertMessage(), QStringLiteral("恭喜您, 已经导入成功."));
    EXPECT_EQ(QDir(at("Documents/Context")).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{"allNumber.plist"})
        << "the folder alone, no other file of the home screen";
}

TEST_F(QNChoseHaoDuan7VCFillTest, AListThatCannotBeWrittenIsReportedAndNothingIsLost)
{
    // A folder in the list's place: the atomic write's rename fails as it would on a read-only or full disk.
    ASSERT_TRUE(QDir().mkpath(at("Documents/Context/allNumber.plist/x")));
    show();
    // Return adds the typed 1350000 to the selection, so with button 2 there are two entries and
    // the advice comes first.
    typeIntoField(QStringLiteral("1350000"));
    app()->returnKey();
    tapView(*button(2));
    ASSERT_EQ(screen->selectCodeArray(), (QStringList{"1350000", "1860002"}));
    tapFillButton();
    // Continuing reaches the write, which fails on the folder in the list's place.
    answer(QStringLiteral("继续导入"));

    EXPECT_EQ(posts, 0);
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("温馨提示"));
    EXPECT_EQ(alertMessage(), QNChoseHaoDuan7VC::writeFailedMessage());
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("我知道了"));
    EXPECT_EQ(UIAlertView::pendingAlerts().size(), 0u) << "no success alert waits behind it";
    // The selection, the button state and the item's flag stay as they were, so the same fill can
    // be tried again, as the end of this test does.
    EXPECT_EQ(screen->selectCodeArray(), (QStringList{"1350000", "1860002"}));
    EXPECT_TRUE(button(2)->isSelected());
    EXPECT_EQ(screen->codeArray()[2]->isSelect(), QStringLiteral("1"));
    answer(QStringLiteral("我知道了"));

    // The single-segment road fails the same way and leaves the input record unwritten.
    screen->setSelectCodeArray({"1860002"});
    ASSERT_EQ(screen->selectCodeArray(), QStringList{"1860002"});
    tapFillButton();
    EXPECT_EQ(alertMessage(), QNChoseHaoDuan7VC::writeFailedMessage());
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(exists(DocumentFiles::inputPath()));
    EXPECT_EQ(screen->selectCodeArray(), QStringList{"1860002"});

    // Once the list can be written, the same selection fills.
    answer(QStringLiteral("我知道了"));
    ASSERT_TRUE(QDir(at("Documents/Context/allNumber.plist")).removeRecursively());
    tapFillButton();
    EXPECT_EQ(posts, 1);
    // Only 1860002 is written, because the typed segment left with the replaced selection.
    EXPECT_EQ(SandboxList::load(), numbersOf("1860002"));
}

TEST_F(QNChoseHaoDuan7VCFillTest, TwoSegmentsFirstGetTheAdvice)
{
    // 18600040001 lies in 1860004, so the two segments' 20000 numbers plus 13800000000 make the
    // 20001 checked later.
    const StringDictionary before{{"18600040001", "旧值"}, {"13800000000", "13800000000"}};
    writeSandbox(before);
    show();
    tapView(*button(4));
    tapView(*button(5));
    tapFillButton();
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alertMessage(), QStringLiteral("建议您导入号段不要超过一个"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("我知道了"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("继续导入"));
    // The screen is the advice's delegate, so the button chosen on it reaches the screen.
    EXPECT_EQ(alert->delegate(), screen);

    // "我知道了": nothing happens.
    answer(QStringLiteral("我知道了"));
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(SandboxList::load(), before);
    EXPECT_EQ(screen->selectCodeArray(), (QStringList{"1860004", "1860005"}));
    EXPECT_EQ(posts, 0);

    // "继续导入": both segments, the stored entries winning, one post, no input record.
    tapFillButton();
    answer(QStringLiteral("继续导入"));
    const auto list = SandboxList::load();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 20001);
    EXPECT_EQ(list->objectForKey("18600040001"), QStringLiteral("旧值"));
    EXPECT_TRUE(list->contains("18600059999"));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(alertMessage(), QStringLiteral("恭喜您, 已经导入成功."));
    EXPECT_TRUE(screen->selectCodeArray().isEmpty());
    EXPECT_FALSE(exists(DocumentFiles::inputPath()));
}

TEST_F(QNChoseHaoDuan7VCFillTest, TheListIsReadAgainAfterTheAdvice)
{
    show();
    tapView(*button(6));
    tapView(*button(7));
    tapFillButton();
    // A change to the list while the advice is up is kept.
    writeSandbox(StringDictionary{{"18600060000", "表格行"}, {"13900000000", "13900000000"}});
    answer(QStringLiteral("继续导入"));
    const auto list = SandboxList::load();
    ASSERT_TRUE(list);
    // The count is 20000 generated numbers plus 13900000000; 18600060000 falls in 1860006 and
    // keeps the value written while the advice was up.
    EXPECT_EQ(list->count(), 20001);
    EXPECT_EQ(list->objectForKey("18600060000"), QStringLiteral("表格行"));
    EXPECT_TRUE(list->contains("13900000000"));
}

TEST_F(QNChoseHaoDuan7VCFillTest, TheSameSegmentTwiceCountsAsTwoEntriesAndFillsOnce)
{
    show();
    tapView(*button(3));
    // Clearing the field, setting 1860003 and ending editing appends a second copy beside the
    // button's entry.
    typeIntoField(QString());
    screen->userWriterField()->setText(QStringLiteral("1860003"));
    screen->userWriterField()->resignFirstResponder();
    ASSERT_EQ(screen->selectCodeArray(), (QStringList{"1860003", "1860003"}));
    tapFillButton();
    // Two equal entries still count as two and bring the advice.
    EXPECT_EQ(alertMessage(), QStringLiteral("建议您导入号段不要超过一个"));
    answer(QStringLiteral("继续导入"));
    // Duplicate entries write the segment's numbers once.
    EXPECT_EQ(SandboxList::load(), numbersOf("1860003"));
    EXPECT_EQ(posts, 1);
}

TEST_F(QNChoseHaoDuan7VCFillTest, AfterAFillNoButtonLooksSelected)
{
    installSegments(40);
    show("iphone4");
    tapView(*button(1));
    tapView(*button(2));
    tapFillButton();
    // The first answer continues past the advice and the second closes the success alert.
    answer(QStringLiteral("继续导入"));
    answer(QStringLiteral("我知道啦"));
    // The flag is reset on every item, not only on the two that were chosen.
    for (const auto &item : screen->codeArray())
        EXPECT_EQ(item->isSelect(), QStringLiteral("0"));
    EXPECT_FALSE(button(1)->isSelected());
    EXPECT_FALSE(button(2)->isSelected());

    // A tap now selects again, and a fill without a new choice asks for one.
    tapView(*button(2));
    EXPECT_EQ(screen->selectCodeArray(), QStringList{"1860002"});
    // The second tap deselects, leaving the selection empty again.
    tapView(*button(2));
    tapFillButton();
    EXPECT_EQ(alertMessage(), QStringLiteral("请先选中或输入一个号段..."));
}

TEST_F(QNChoseHaoDuan7VCFillTest, TheInputRecordFollowsSingleSegmentFills)
{
    show();
    // With no input record, the field starts with 0.
    EXPECT_EQ(screen->userWriterField()->text(), QStringLiteral("0"));
    typeIntoField(QString());
    screen->userWriterField()->setText(QStringLiteral("1580000"));
    // Return makes 1580000 the only entry, so the fill takes the single-segment road and stores
    // the record.
    app()->returnKey();
    tapFillButton();
    answer(QStringLiteral("我知道啦"));
    EXPECT_EQ(storedInput(), QStringLiteral("1580000"));

    // The next screen starts with the text the field held at that fill.
    navigation->popViewControllerAnimated(false);
    settle();
    // Dropping the old screen means the next one can only get 1580000 from the stored record.
    screen.reset();
    show();
    EXPECT_EQ(screen->userWriterField()->text(), QStringLiteral("1580000"));
    EXPECT_EQ(screen->beforeInputDic().find("inputCount")->toString(), QStringLiteral("1580000"));
}

TEST_F(QNChoseHaoDuan7VCFillTest, AFillWhileEditingStoresTheUnvalidatedText)
{
    show();
    tapView(*button(0));
    typeIntoField(QString());
    // The text is set while editing and never validated; button 0 is the only entry, so the fill
    // stores 12ab as it stands and writes just 1860000.
    screen->userWriterField()->setText(QStringLiteral("12ab"));
    tapFillButton();
    EXPECT_EQ(storedInput(), QStringLiteral("12ab"));
    EXPECT_EQ(SandboxList::load(), numbersOf("1860000"));
}

// A fill while the field is being edited leaves the field as it is, still being edited: its text neither joins the
// emptied selection nor brings a toast under the success alert, and a second tap asks for a segment. Return then
// checks the text as ever.
TEST_F(QNChoseHaoDuan7VCFillTest, AFillLeavesTheFieldBeingEdited)
{
    show();
    struct Case {
        const char *typed;
        int chosen; // buttons selected before the fill; two go through the advice
        bool valid;
    } cases[] = {
        {"1860007", 1, true},
        {"18600", 1, false},
        {"1860007", 2, true},
        {"18600", 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " with " + std::to_string(c.chosen) + " chosen");
        for (int i = 0; i < c.chosen; ++i)
            tapView(*button(i));
        typeIntoField(QString::fromUtf8(c.typed));
        const auto field = screen->userWriterField();
        tapFillButton();
        // Two chosen buttons go through the advice first.
        if (c.chosen > 1)
            answer(QStringLiteral("继续导入"));
        EXPECT_EQ(alertMessage(), QStringLiteral("恭喜您, 已经导入成功."));
        EXPECT_TRUE(toasts().empty());
        EXPECT_TRUE(screen->selectCodeArray().isEmpty());
        EXPECT_EQ(screen->userWriterField(), field);
        EXPECT_TRUE(field->isEditing());
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
        EXPECT_FALSE(button(0)->isSelected());

        answer(QStringLiteral("我知道啦"));
        tapFillButton();
        EXPECT_EQ(alertMessage(), QStringLiteral("请先选中或输入一个号段..."));
        answer(QStringLiteral("我知道啦"));
        EXPECT_TRUE(toasts().empty());

        // Return now validates: a valid segment becomes the only entry, and an invalid one raises
        // the toast instead.
        app()->returnKey();
        EXPECT_FALSE(field->isEditing());
        EXPECT_EQ(screen->selectCodeArray(), c.valid ? QStringList{QString::fromUtf8(c.typed)} : QStringList());
        EXPECT_EQ(toasts().empty(), c.valid);
        // Clearing the selection and advancing three seconds lets any toast close, so the next
        // case starts empty; across the cases only 1860000 and 1860001 are ever filled.
        screen->setSelectCodeArray({});
        loop().advance(3.0);
    }
    EXPECT_EQ(SandboxList::load()->count(), 20000) << "1860000 and 1860001 only";
}

TEST_F(QNChoseHaoDuan7VCFillTest, TypedSegmentsAreValidatedWhenEditingEnds)
{
    show();
    struct Case {
        const char *text;
        bool valid;
    } cases[] = {
        {"1860068", true}, {"1340000", true}, {"1450000", true}, {"1570000", true}, {"1780000", true},
        {"186006", false}, {"2860068", false}, {"1660068", false}, {"1960068", false}, {"1060068", false},
        {"1160068", false}, {"1260068", false}, {"186a068", false}, {"", false}, {"１８６００６８", false},
        {" 186006", false},
    };
    // Among these cases a second digit of 3, 4, 5, 7 or 8 passes and 0, 1, 2, 6 or 9 fails; six
    // digits, a letter, an empty text, full-width digits and a leading space also fail.
    QStringList expected;
    for (const Case &c : cases) {
        const auto field = screen->userWriterField();
        typeIntoField(QString());
        field->setText(QString::fromUtf8(c.text));
        field->resignFirstResponder();
        if (c.valid) {
            expected << QString::fromUtf8(c.text);
            EXPECT_EQ(field->text(), QString::fromUtf8(c.text)) << c.text;
        } else {
            // An invalid text is cleared from the field and announced by a toast.
            EXPECT_EQ(field->text(), QString()) << c.text;
            EXPECT_FALSE(toasts().empty()) << c.text;
            EXPECT_EQ(toasts().back(), QStringLiteral("请输入正确的七位号段"));
        }
        // Only valid texts are added to expected, so the selection keeps every earlier valid entry
        // in order.
        EXPECT_EQ(screen->selectCodeArray(), expected) << c.text;
        // Advancing three seconds lets each toast close, which the check after the loop depends
        // on.
        loop().advance(3.0);
    }
    EXPECT_TRUE(toasts().empty()) << "every toast has closed";

    // Ending editing twice with the same valid text appends it twice.
    typeIntoField(QStringLiteral("1350000"));
    screen->userWriterField()->resignFirstResponder();
    // Editing again and ending it with the same valid text appends a second copy.
    ASSERT_TRUE(screen->userWriterField()->becomeFirstResponder());
    screen->userWriterField()->resignFirstResponder();
    EXPECT_EQ(screen->selectCodeArray().count("1350000"), 2);
}

TEST_F(QNChoseHaoDuan7VCFillTest, TheFieldHoldsAtMostSevenCharacters)
{
    show();
    const auto field = screen->userWriterField();
    typeIntoField(QString());
    // setText bypasses the seven-character limit, while typing and pasting go through it.
    field->setText(QString());
    typeIntoField(QStringLiteral("18600689"));
    EXPECT_EQ(field->text(), QStringLiteral("1860068")) << "an eighth character cannot be typed";

    field->setText(QString());
    app()->paste(QStringLiteral("18600681234"));
    EXPECT_EQ(field->text(), QStringLiteral("1860068")) << "a long paste is cut to seven";

    // Nine characters can be set directly, and a backward delete from there is still allowed.
    field->setText(QStringLiteral("123456789"));
    app()->deleteBackward();
    EXPECT_EQ(field->text(), QStringLiteral("12345678")) << "deleting one character is always allowed";

    struct Case {
        QString text;
        NSRange range;
        QString replacement;
        bool allowed;
        QString after;
    } cases[] = {
        {"1234567", {3, 1}, "abc", true, "1234567"},
        {"123456", {6, 0}, "7", true, "123456"},
        {"123456", {6, 0}, "78", false, "1234567"},
        {"1234567", {0, 7}, "", true, "1234567"},
        {"1234567", {2, 2}, "xyz", false, "12xyz56"},
        {"", {0, 0}, "１２３４５６７８", false, "１２３４５６７"},
    };
    // Each case calls the delegate directly. An allowed change is not applied by the call, so the
    // text stays as set. A refused one is cut to seven characters and written by the delegate, so
    // 123456 plus 78 becomes 1234567. The one-character range of the first case is allowed even
    // with a three-character replacement, and the full-width case shows the limit counts
    // characters, not bytes.
    for (const Case &c : cases) {
        field->setText(c.text);
        EXPECT_EQ(screen->shouldChangeCharactersInRange(*field, c.range, c.replacement), c.allowed) 
            << c.text.toStdString();
        EXPECT_EQ(field->text(), c.after) << c.text.toStdString();
    }
}

TEST_F(QNChoseHaoDuan7VCFillTest, TypedSegmentsFillWithoutAnySegmentInTheList)
{
    // With no segments there are no buttons, so the typed segment alone feeds the fill.
    installSegments(0);
    show();
    typeIntoField(QString());
    screen->userWriterField()->setText(QStringLiteral("1530000"));
    app()->returnKey();
    tapFillButton();
    EXPECT_EQ(SandboxList::load(), numbersOf("1530000"));
    EXPECT_EQ(posts, 1);
}

} // namespace
