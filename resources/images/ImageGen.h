#pragma once
// The bundle's images are drawn by code: each drawing registers itself under its bundle name and is rendered at
// @2x and @3x by the build.

#include <QPainter>
#include <QString>

#include <functional>
#include <vector>

struct ImageDrawing {
    QString name;         // bundle name without scale suffix, e.g. "code_00_up" or "icon_jiantou_back.png"
    double width, height; // size in points
    std::function<void(QPainter &)> draw; // draws in points; the painter is already scaled
};

std::vector<ImageDrawing> &imageDrawings();

struct ImageDrawingRegistrar {
    ImageDrawingRegistrar(QString name, double width, double height, std::function<void(QPainter &)> draw)
    {
        imageDrawings().push_back({std::move(name), width, height, std::move(draw)});
    }
};
