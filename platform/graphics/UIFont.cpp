/*
 * Makes fonts whose Qt font is always the one pinned family loaded from a font file, whatever name
 * is asked for, and measures their metrics at construction. systemFamilyQt loads the file once and
 * falls back to a generic sans-serif family when the file or the family is absent. Every
 * constructor builds its QFont from that result, so the first font made triggers the load. The
 * factories differ only in the name, reported family and bold flag they pass.
 */
#include "platform/graphics/UIFont.h"

#include "platform/graphics/GuiApplication.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <utility>

namespace {

const char *const kSystemFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char *const kSystemFamily = "WenQuanYi Micro Hei";

QString loadSystemFamily()
{
    ensureGuiApplication();
    int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kSystemFontPath));
    // A failed load (an id below zero) gives no families, so the check below falls through to the
    // fallback.
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.contains(QString::fromLatin1(kSystemFamily)))
        return QString::fromLatin1(kSystemFamily);
    qWarning("The system font %s could not be loaded; text is measured with Qt's default sans-serif font",
             kSystemFontPath);
    return QStringLiteral("sans-serif");
}

} // namespace

QString UIFont::systemFamilyQt()
{
    // The family is loaded once per process on the first call, and every later font reuses the
    // result.
    static const QString family = loadSystemFamily();
    return family;
}

QString UIFont::systemFontName() { return QStringLiteral("WenQuanYiMicroHei"); }
QString UIFont::boldSystemFontName() { return QStringLiteral("WenQuanYiMicroHei-Bold"); }

UIFont::UIFont(QString fontName, QString familyName, bool bold, double pointSize)
    : fontName_(std::move(fontName)), familyName_(std::move(familyName)), bold_(bold), pointSize_(pointSize)
{
    qfont_ = QFont(systemFamilyQt());
    // QFont takes whole pixels; a size below one pixel is not drawable.
    qfont_.setPixelSize(std::max(1, int(std::lround(pointSize))));
    qfont_.setBold(bold);
    // Unhinted outlines give advances that scale with the size, so the renderer's scaled painter lays text
    // out as measured here; no fallback keeps measurement independent of the other fonts installed.
    qfont_.setHintingPreference(QFont::PreferNoHinting);
    qfont_.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    qfont_.setKerning(true);

    QFontMetricsF m(qfont_);
    ascender_ = m.ascent();
    descender_ = -m.descent();
    leading_ = m.leading();
    // For example, ascent 14, descent 4 and leading 1 store a descender of -4 and a line height of
    // 19.
    lineHeight_ = ascender_ - descender_ + leading_;
}

std::shared_ptr<UIFont> UIFont::systemFontOfSize(double pointSize)
{
    return NSObject::make<UIFont>(systemFontName(), QString::fromLatin1(kSystemFamily), false, pointSize);
}

std::shared_ptr<UIFont> UIFont::boldSystemFontOfSize(double pointSize)
{
    return NSObject::make<UIFont>(boldSystemFontName(), QString::fromLatin1(kSystemFamily), true, pointSize);
}

std::shared_ptr<UIFont> UIFont::fontWithName(const QString &fontName, double pointSize)
{
    // Helvetica names keep their own name and family for reporting, but the QFont is still the
    // pinned family. Because isEqual compares names, Helvetica-Bold 12 is not equal to the bold
    // system font 12.
    if (fontName == QLatin1String("Helvetica"))
        return NSObject::make<UIFont>(fontName, QStringLiteral("Helvetica"), false, pointSize);
    if (fontName == QLatin1String("Helvetica-Bold"))
        return NSObject::make<UIFont>(fontName, QStringLiteral("Helvetica"), true, pointSize);
    if (fontName == systemFontName())
        return systemFontOfSize(pointSize);
    if (fontName == boldSystemFontName())
        return boldSystemFontOfSize(pointSize);
    return nullptr;
}

std::shared_ptr<UIFont> UIFont::fontWithSize(double pointSize) const
{
    return NSObject::make<UIFont>(fontName_, familyName_, bold_, pointSize);
}
