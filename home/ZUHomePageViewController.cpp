/*
 * Sets up the home screen and keeps its labels current. viewDidLoad registers a reload on the
 * import-success notification, fills the given-name pool, makes sure the context folder and the
 * home input file exist, and builds the navigation bar, whose right button runs getSandboxInfo, as
 * every appearance does. reloadShowData is the shared display step: it reads the list once, shows
 * its size and the stored total, starts an address-book count, and replaces allDataDic_, which the
 * import reads. familyNames and familyNameForDraw supply the names that importAddressBook draws
 * for each contact.
 */
#include "home/ZUHomePageViewController.h"

#include "home/DocumentFiles.h"
#include "home/ImportSucessNotification.h"
#include "home/SandboxList.h"
#include "uikit/YWNavigationBarView.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

// Adapts a typed setter to the layout's UIView setter; a view of another type casts to null, so
// the field is then set to null.
template <class T>
std::function<void(const std::shared_ptr<UIView> &)> outlet(std::function<void(std::shared_ptr<T>)> set)
{
    return [set = std::move(set)](const std::shared_ptr<UIView> &view) { set(std::dynamic_pointer_cast<T>(view)); };
}

// Outlets that never connected stay null, and their text is then skipped.
void setText(const std::shared_ptr<UILabel> &label, const std::optional<QString> &text)
{
    if (label)
        label->setText(text);
}

} // namespace

ZUHomePageViewController::~ZUHomePageViewController()
{
    // Removes the registration made in viewDidLoad, where this screen was passed as the observer.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

QString ZUHomePageViewController::productTitle()
{
    // The title is the product name followed by five U+0000 characters, which the QString keeps as
    // part of its length.
    return QStringLiteral("岚舟助手") + QString(5, QChar(u'\0'));
}

QString ZUHomePageViewController::givenNamesText()
{
    // Split on single spaces in viewDidLoad into nameArray_. importAddressBook indexes it with
    // givenDraw % kGivenNameCount through value(), which yields an empty string for an index past
    // the list.
    return QStringLiteral(
        "浩云 远葸 清瑜 墨晗 龙飞 宗良 维顺 瀚辰 改珍 思敏 长春 红年 孟钰 桐瑞 星月 中源 行平 咏棣 作忠 宗佑 "
        "钟源 金山 泽中 习涛 宇矾 堂臻 一漪 一澍 永风 京明 彦哲 文嘉 书宁 一毅 书乐 昊洲 书林 立立 霏雨 焯勾 "
        "岩松 扬菲 卫国 垌菲 喜成 晶林 荔荔 文烨 建雄 金金 军生 致齐 书显 建新 金利 力千 轴毛 钊幸 珏珲 先涛 "
        "浩宇 小平 建基 琛琛 烯冰 璇冰 孟学 韦嵘 宗耀 轺介 惠卿 宗台 茜冰 凤军 佳钰 小明 又仁 锴锐 招新 召营 "
        "乘昊 永靖 小军 永静 汝君 思彤 汉元 依潼 依凡 欣瑜 逸樊 圣祥 楠楠 传方 欣尉 函珏 城瑞 异才 传舫 奕灿 "
        "依培 嘉欣 艳秋 传祥 传禄 志强 焕香 志嘉 传 依衡 传荣 映廷 东峰 传贵 逸矾 传福 海语 矾逸 文吉 知娴 "
        "再香 索娴 任杰 豫坤 留生 策驰 振中 林峰 林丰 梁宏 临峰 临锋 传澎 矾豫 晓东 临风 传龙 若然 传鑫 凌风 "
        "大为 力仁 允灏 丽明 利仁 宝涛 佳明 筱璇 思帅 政翰 宇博 文会 稼傲 佳烈 稼音 稼金 稼辛 稼竹 富豪 辰翔 "
        "凯岳 敬海 振宇 锦容 锡海 钧玮 庆敏 文龙 逢厅 祚玮 全民 兴碧 乙默 金元 书含 雪容 馥凤 璐菲 雨晗 馥毓 "
        "子 梦伊 家池 梦菲 梦如 洪娇 羽姗 校国 如姬 红延 记言 科业 蕊瑗 定峰 智勇 言卿 羽纯 康庆 志佳 如真 "
        "蕊菁 馥连 强强 羽真 雨洋 厚源 厚军 璧宁 品言 志楷 伟康 品声 宝影 志勇 容伊 本康 美君 明驿 一赫 绪新 "
        "慧峰 坤铎 思君 俊采 翔宇 飞菲 雪淇 广欢 泞鹪 庆昌 顺香 梦暄 惟 欣逸 晓坤 广应 其运 淇兴 镜桦 季恒 "
        "书帛 炀霏 龙斌 玉华 卉霖 玮宏 永明 宇浩 少春 续豪 雁君 誉玮 培杰 绢踏 稀绚 德友 英智 双庆 子辰 子芯 "
        "蒙蒙 迄 玮檬 牧归 佳龙 靖心 炜航 玉平 江华 兴友 嘉锦 天哲 珈慧 茂溪 馨蔓 诵旭 丰源 微云 隆 为民 "
        "祥熙 忆轩 俊屹 营宝 姝妤 毓徽 苑涵 顺耀 泽伟 明荣 橙 佳乐 晓晴 齐天 希宗 泣涵 和峰 松南 峻凝 连超 "
        "衍煊 是羽 弘渝 驭轩 子含 訾劾 成秀 艳君 女雯 耀耀 羽茜 玉抒 浩瑞 琰苗 小轩 志波 煜景 格峰 思聪 昕瞳 "
        "奕杉 孟绅 正光 振武 恩仪 永峻 文京 逸然 国诚 之伦 毅百 龙淼 柘凤 云帆 方宁 明惟 庆详 万军 清泉 亦罗 "
        "胤历 谢君 嘉玮 丹妮 帅明 竹儿 紫薇 秋宇 楠 碛 宝林 世吉 永祺 奕心 培致 修为 伟珍 山东 国邑 春蕴 "
        "珂菲 广博 文姝 春刚 宏阳 芸仪 倾 佳骐 华宁 雨丹 学宝 继宁 鹏先 浚 震昊 欣澎 栎米 温欣 昭君 永光 "
        "宇洋 婉彤 佳萸 西西 唐青 红平 壁霰 若彤 一玮 一薄 添睿 海轩 嘉辉 嘉欣 健烨 周华 泰国 月康 宾盟 锡明 "
        "欣研 天印 琰沣 恒铭 天晴 钧涵 佳宇 梓言 志勇 家乐 珧冬 若木 启波 久宣 成宏 欣鑫 如钰 揖 冰月 天宇 "
        "一帆 钦泽 鑫嫒 又铭 恒伟 鹭洋 勇清 霈泽 珂佳 遥来");
}

QStringList ZUHomePageViewController::familyNames()
{
    // A missing first.txt or unreadable text gives an empty list, and familyNameForDraw then
    // returns fallbackFamilyName.
    const std::optional<QString> path = NSBundle::mainBundle().pathForAuxiliaryExecutable(QStringLiteral("first.txt"));
    if (!path)
        return {};
    const std::optional<QString> text = NSFileManager::defaultManager()->stringWithContentsOfFile(*path);
    if (!text)
        return {};
    // Lines must end in CR LF: "A\r\nB\r\n" splits to "A", "B", "", and the empty last piece is
    // dropped; a file with bare LF endings stays one long name.
    QStringList names = text->split(QStringLiteral("\r\n"));
    // The last line's own CR LF leaves an empty piece after it.
    if (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

QString ZUHomePageViewController::familyNameForDraw(const QStringList &familyNames, std::uint32_t draw)
{
    // Only the first kFamilyNameCount names can be drawn. With three names and a cap of at least
    // three, a draw of 7 picks index 7 % 3 = 1, the second name.
    const auto count = std::uint32_t(std::min<qsizetype>(familyNames.size(), kFamilyNameCount));
    if (count == 0)
        return fallbackFamilyName();
    return familyNames[qsizetype(draw % count)];
}

void ZUHomePageViewController::initWithNibName(const std::optional<QString> &nibName, const NSBundle *bundle)
{
    YWViewController::initWithNibName(nibName, bundle);
}

LayoutConnections ZUHomePageViewController::layoutConnections()
{
    // Outlets are set while the screen loads its view; actions run only while their target, the screen, lives.
    // Either way `this` is valid.
    LayoutConnections c;
    c.outlets[QStringLiteral("grandImportLabel")] = outlet<UILabel>([this](auto v) { grandImportLabel_ = v; });
    c.outlets[QStringLiteral("totalLabel")] = outlet<UILabel>([this](auto v) { totalLabel_ = v; });
    c.outlets[QStringLiteral("thisTimeImportTextField")] =
        outlet<UITextField>([this](auto v) { thisTimeImportTextField_ = v; });
    c.outlets[QStringLiteral("leftButton")] = outlet<UIButton>([this](auto v) { leftButton_ = v; });
    c.outlets[QStringLiteral("clearAddressbookBtn")] = outlet<UIButton>([this](auto v) { clearAddressbookBtn_ = v; });
    c.outlets[QStringLiteral("addNewConnectInfoBtn")] = outlet<UIButton>([this](auto v) { addNewConnectInfoBtn_ = v; });
    c.outlets[QStringLiteral("clearSandboxBtn")] = outlet<UIButton>([this](auto v) { clearSandboxBtn_ = v; });
    c.outlets[QStringLiteral("CurrentAddresBookNum")] = outlet<UILabel>([this](auto v) { CurrentAddresBookNum_ = v; });
    // Binds totle1 through totle7 to totle_[0] through totle_[6]; i is captured by value, so each
    // setter keeps its own slot.
    for (int i = 0; i < 7; ++i) {
        c.outlets[QStringLiteral("totle%1").arg(i + 1)] = outlet<UILabel>([this, i](auto v) { totle_[size_t(i)] = v; });
    }
    c.actions[QStringLiteral("checkimportNumbersBeforeImportAddressBook:")] =
        [this](const std::shared_ptr<UIView> &sender) { checkimportNumbersBeforeImportAddressBook(*sender); };
    c.actions[QStringLiteral("clearAddressBookInfo:")] = [this](const std::shared_ptr<UIView> &sender) {
        clearAddressBookInfo(*sender);
    };
    c.actions[QStringLiteral("clearSandBox:")] = [this](const std::shared_ptr<UIView> &sender) {
        clearSandBox(*sender);
    };
    return c;
}

void ZUHomePageViewController::viewDidLoad()
{
    YWViewController::viewDidLoad();

    // The block holds only a weak pointer, so the notification center never keeps the screen
    // alive, and a notification after the screen is gone does nothing.
    const std::weak_ptr<ZUHomePageViewController> weak = weakSelf<ZUHomePageViewController>();
    NSNotificationCenter::defaultCenter().addObserver(self(), ImportSucessNotification::name(), nullptr,
                                                      [weak](const NSNotification &) {
                                                          if (auto screen = weak.lock())
                                                              screen->reloadShowData();
                                                      });

    nameArray_ = givenNamesText().split(QLatin1Char(' '));
    view()->setBackgroundColor(UIColor::whiteColor());
    // Starts the address-book count right away; its answer fills CurrentAddresBookNum_ later.
    askPeopleCount();

    // Captions whose labels are gone are skipped.
    for (const std::weak_ptr<UILabel> &caption : totle_) {
        if (auto label = caption.lock())
            label->setTextColor(UIColor::colorWithRed(0.4, 0.4, 0.4, 1.0));
    }

    // The folder is created only when missing, and the total it returns becomes the screen's copy.
    if (!NSFileManager::defaultManager()->fileExistsAtPath(DocumentFiles::contextFolderPath()))
        totleImportDic_ = DocumentFiles::createContextFolder();
    // A home input file that gives no dictionary is replaced by the default one; otherwise its
    // stored count fills the count field.
    if (const auto homeInput = DocumentFiles::readDictionaryOrKeepAside(DocumentFiles::homeInputPath(), false)) {
        if (thisTimeImportTextField_)
            thisTimeImportTextField_->setText(homeInput->stringForKey(DocumentFiles::homeInputKey()));
    } else {
        DocumentFiles::writeDictionary(DocumentFiles::defaultHomeInput(), DocumentFiles::homeInputPath());
    }

    initNavitionItem();
}

void ZUHomePageViewController::viewWillAppear(bool)
{
    // Each appearance loads the list, settles a pending import, and merges the spreadsheet before
    // reloadShowData.
    getSandboxInfo();
}

void ZUHomePageViewController::didReceiveMemoryWarning()
{
    YWViewController::didReceiveMemoryWarning();
}

void ZUHomePageViewController::initNavitionItem()
{
    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto bar = YWNavigationBarView::create(productTitle());
    bar->createLeftButtonWithTitle(QString());
    bar->leftButton()->setBackgroundImage(UIImage::imageNamed(QStringLiteral("0app")), UIControlStateNormal);
    // The left button only shows the app image and takes no taps.
    bar->leftButton()->setEnabled(false);
    bar->createRightButtonWithTitle(refreshTitle());
    // Sits 8 points from the right edge: on a 375-point-wide screen the 60-point button spans x
    // 307 to 367, below the 20-point top band.
    bar->rightButton()->setFrame(CGRectMake(width - 68, 20, 60, 44));
    bar->rightButton()->addTarget(self<ZUHomePageViewController>(), &ZUHomePageViewController::getSandboxInfo,
                                  UIControlEventTouchUpInside, QStringLiteral("getSandboxInfo"));
    view()->addSubview(bar);
}

void ZUHomePageViewController::touchesEnded(const UITouchSet &, UIEvent *)
{
    // A touch outside the field ends editing of the count field.
    if (thisTimeImportTextField_)
        thisTimeImportTextField_->resignFirstResponder();
}

void ZUHomePageViewController::textFieldDidEndEditing(UITextField &)
{
}

void ZUHomePageViewController::reloadShowData()
{
    // One load serves the size and the copy: nothing writes the file in between.
    std::optional<StringDictionary> list = SandboxList::load();
    // No list shows as 0.
    setText(totalLabel_, QString::number(SandboxList::size(list)));

    // The grand total is read from the total file on each reload, not from totleImportDic_.
    setText(grandImportLabel_, DocumentFiles::readTotleImport().stringForKey(DocumentFiles::phoneNumberKey()));

    askPeopleCount();
    // allDataDic_ is replaced last, from the same load that gave the size, so the count the import
    // checks against matches the label.
    allDataDic_ = std::move(list);
}

void ZUHomePageViewController::askPeopleCount()
{
    const std::weak_ptr<ZUHomePageViewController> weak = weakSelf<ZUHomePageViewController>();
    // Only a successful read updates the label; the weak pointer skips an answer that arrives
    // after the screen is gone.
    optionToPhoneBookObject::create()->getContactsFromAddressBookBlock([weak](const RVContactList &contacts) {
        if (auto screen = weak.lock())
            setText(screen->CurrentAddresBookNum_, QString::number(qulonglong(contacts.size())));
    });
}

void ZUHomePageViewController::setButtonLooks(ButtonLooks looks)
{
    // Each button shows its _2 image only for its own look and _1 otherwise; ClearSandbox, for
    // example, gives add_1, clear-address_1 and clear-history_2.
    auto set = [](const std::shared_ptr<UIButton> &button, const char *name) {
        if (button)
            button->setBackgroundImage(UIImage::imageNamed(QString::fromLatin1(name)), UIControlStateNormal);
    };
    set(addNewConnectInfoBtn_, looks == ButtonLooks::Import ? "add_2.png" : "add_1.png");
    set(clearAddressbookBtn_, looks == ButtonLooks::ClearAddressBook ? "clear-address_2.png" : "clear-address_1.png");
    set(clearSandboxBtn_, looks == ButtonLooks::ClearSandbox ? "clear-history_2.png" : "clear-history_1.png");
}

bool ZUHomePageViewController::writeApplicationData(const QString &text, const QString &fileName)
{
    return DocumentFiles::writeApplicationData(text, fileName);
}

std::optional<QString> ZUHomePageViewController::readApplicationData(const QString &fileName)
{
    return DocumentFiles::readApplicationData(fileName);
}

QString ZUHomePageViewController::countText() const
{
    // With no field connected the text is empty, and importAddressBook then answers with the count
    // prompt.
    return thisTimeImportTextField_ ? thisTimeImportTextField_->text() : QString();
}
