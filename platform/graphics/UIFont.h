#pragma once
// Fonts. Every face is drawn with the pinned system family (WenQuanYi Micro Hei, loaded from its file) sized in
// pixels: one point is one logical pixel. Bold faces are the same family made bold. Metrics are in points.

#include "platform/foundation/NSObject.h"

#include <QFont>
#include <QString>

#include <memory>

class UIFont : public NSObject {
public:
    NS_CLASS_NAME(UIFont)

    static std::shared_ptr<UIFont> systemFontOfSize(double pointSize);
    static std::shared_ptr<UIFont> boldSystemFontOfSize(double pointSize);
    // Known names: "Helvetica", "Helvetica-Bold" (drawn with the system family, bold for -Bold) and the system
    // fonts' own names (fontName() of systemFontOfSize / boldSystemFontOfSize). Any other name gives nothing,
    // as on the platform.
    static std::shared_ptr<UIFont> fontWithName(const QString &fontName, double pointSize);

    std::shared_ptr<UIFont> fontWithSize(double pointSize) const;

    double pointSize() const { return pointSize_; }
    QString fontName() const { return fontName_; }
    QString familyName() const { return familyName_; }
    bool isBold() const { return bold_; }

    double ascender() const { return ascender_; }   // above the baseline, positive
    double descender() const { return descender_; } // below the baseline, negative
    double leading() const { return leading_; }
    double lineHeight() const { return lineHeight_; } // ascender - descender + leading: one line's advance

    // The Qt font that draws and measures this font: the pinned family, pixel size = point size (rounded to
    // whole pixels, as QFont takes them), no hinting and no fallback to other families.
    const QFont &qFont() const { return qfont_; }

    // Same name and size.
    bool isEqual(const UIFont &other) const
    {
        return fontName_ == other.fontName_ && pointSize_ == other.pointSize_;
    }

    // The name systemFontOfSize / boldSystemFontOfSize report.
    static QString systemFontName();
    static QString boldSystemFontName();
    // The pinned family as Qt knows it after loading the font file.
    static QString systemFamilyQt();

protected:
    friend class NSObject; // NSObject::make
    UIFont(QString fontName, QString familyName, bool bold, double pointSize);

private:
    QString fontName_;
    QString familyName_;
    bool bold_;
    double pointSize_;
    QFont qfont_;
    double ascender_ = 0, descender_ = 0, leading_ = 0, lineHeight_ = 0;
};
