#pragma once
// The phone models the host can simulate: screen size in points and scale (pixels per point).

#include <QString>

#include <optional>

struct ScreenModel {
    QString name;  // command-line name: "iphone5"
    double width;  // points
    double height; // points
    double scale;  // pixels per point

    double pixelWidth() const { return width * scale; }
    double pixelHeight() const { return height * scale; }

    static std::optional<ScreenModel> named(const QString &name);
    static ScreenModel defaultModel(); // iphone5
    static QString knownNames();       // "iphone4|iphone5|iphone6|iphone6plus"
};
