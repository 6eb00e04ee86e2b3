#pragma once
// Set-up shared by the number-library screen tests: the application frame's (AppDelegate, the built bundle,
// system 7.1, the virtual clock), a fresh home directory with Documents/Context, and a catalogue installed in
// the delegate: the generated one of the build, or a small one made by the test. The screen under test is the
// root of a YWNavigationController in a shown window, as the number-library tab holds it.

#include "uikit/FrameTestCase.h"

#include "numberlibrary/SegmentCatalogue.h"
#include "uikit/YWNavigationController.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/graphics/UIColor.h"
#include "platform/host/Renderer.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTime>

#include <cmath>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// A small catalogue: provinces with their cities, carriers with their prefixes, segments with their places.
struct HandCatalogue {
    std::vector<std::pair<QString, QStringList>> provinces;
    std::vector<std::pair<QString, QStringList>> carriers;
    std::vector<std::pair<QString, QString>> segments;
};

class NumberLibraryTestCase : public FrameTestCase {
protected:
    void SetUp() override
    {
        FrameTestCase::SetUp();
        ASSERT_TRUE(home_.isValid());
        NSSetHomeDirectory(home_.path());
        ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath(at("Documents/Context"), true));
    }
    void TearDown() override
    {
        window.reset();
        navigation.reset();
        FrameTestCase::TearDown();
    }

    QString at(const QString &relative) const { return home_.path() + "/" + relative; }

    // The build's catalogue, loaded once for the whole test program.
    void installGeneratedCatalogue()
    {
        static const SegmentCatalogue catalogue = SegmentCatalogue::load();
        delegate->setShengFenDic(catalogue.shengFenDic);
        delegate->setShengArray(catalogue.shengArray);
        delegate->setHaoDuan3Dic(catalogue.haoDuan3Dic);
        delegate->setHaoDuan7Dic(catalogue.haoDuan7Dic);
    }
    void installCatalogue(const HandCatalogue &c)
    {
        PlistDictionary cities;
        PlistArray provinces;
        for (const auto &[province, list] : c.provinces) {
            provinces.push_back(PlistValue(province));
            PlistArray array;
            for (const QString &city : list)
                array.push_back(PlistValue(city));
            cities.setObject(PlistValue(array), province);
        }
        PlistDictionary prefixes;
        for (const auto &[carrier, list] : c.carriers) {
            PlistArray array;
            for (const QString &prefix : list)
                array.push_back(PlistValue(prefix));
            prefixes.setObject(PlistValue(array), carrier);
        }
        StringDictionary segments;
        for (const auto &[segment, place] : c.segments)
            segments.setObject(place, segment);
        delegate->setShengFenDic(cities);
        delegate->setShengArray(provinces);
        delegate->setHaoDuan3Dic(prefixes);
        delegate->setHaoDuan7Dic(segments);
    }

    // Shows `root` as the only screen of a navigation container in a window on the given model.
    void showRoot(const std::shared_ptr<UIViewController> &root, const char *model = "iphone5")
    {
        UIScreen::mainScreen()->setModel(QString::fromLatin1(model));
        window = makeWindow();
        navigation = UINavigationController::createWithRootViewController<YWNavigationController>(root);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }
    // Lets pushes, pops and fades finish, then lays out.
    void settle()
    {
        loop().advance(1.0);
        if (window)
            window->layoutIfNeeded();
    }

    template <class T>
    std::shared_ptr<T> top() const
    {
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }

    static std::shared_ptr<UIAlertView> visibleAlert()
    {
        const auto alerts = UIAlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.front();
    }

    QImage render()
    {
        Renderer renderer;
        renderer.setClock([] { return QTime(9, 41); });
        renderer.setCarrierName(QStringLiteral("Carrier"));
        loop().advance(1.0);
        return renderer.renderScreen().copy();
    }
    // Renders the screen into the temporary folder for a look: sorvane-numberlibrary-NAME.png.
    QImage saveScreenshot(const QString &name)
    {
        const QImage image = render();
        const QString folder = qEnvironmentVariable("SORVANE_SCREENSHOT_DIR", QDir::tempPath());
        QDir().mkpath(folder);
        image.save(folder + "/sorvane-numberlibrary-" + name + ".png");
        return image;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;

private:
    QTemporaryDir home_;
};

inline ::testing::AssertionResult sameColour(const std::shared_ptr<UIColor> &color, double r, double g, double b,
                                             double a = 1)
{
    double cr = -1, cg = -1, cb = -1, ca = -1;
    if (!color || !color->getRed(&cr, &cg, &cb, &ca))
        return ::testing::AssertionFailure() << "no RGB colour";
    const double e = 1e-6;
    if (std::abs(cr - r) < e && std::abs(cg - g) < e && std::abs(cb - b) < e && std::abs(ca - a) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << cr << ", " << cg << ", " << cb << ", " << ca << ")";
}

// A pixel of a scale-2 screen image at a point, compared with a colour in 0..255 channels.
inline ::testing::AssertionResult pixelNear(const QImage &image, double x, double y, int r, int g, int b)
{
    const QColor c = image.pixelColor(int(x * 2), int(y * 2));
    const int d = std::max({std::abs(c.red() - r), std::abs(c.green() - g), std::abs(c.blue() - b)});
    if (d <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") got " << c.name().toStdString();
}
