/*
 * Finds a named image in the main bundle by trying scale-suffixed file names, and caches the first
 * one that decodes. candidates builds the ordered file list from the name and the rounded screen
 * scale. imageNamed looks each candidate up in the bundle and decodes it with imageWithData at
 * that candidate's scale. A mutex-guarded cache, keyed by bundle path, name and scale, returns the
 * same object on later calls.
 */
#include "platform/graphics/UIImage.h"

#include "platform/foundation/NSBundle.h"
#include "platform/graphics/UIGraphics.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <cmath>
#include <mutex>

namespace {

// Extensions recognised at the end of a name; any other name gets ".png".
bool hasImageExtension(const QString &name, qsizetype *dot)
{
    static const QStringList known = {"png", "jpg", "jpeg", "gif", "bmp"};
    qsizetype i = name.lastIndexOf(u'.');
    // A name with no dot, or with its dot at index 0, counts as having no extension, so ".png" is
    // treated as a stem. The extension match ignores case, and the name's own spelling is kept.
    if (i <= 0 || !known.contains(name.mid(i + 1).toLower()))
        return false;
    *dot = i;
    return true;
}

struct Candidate {
    QString fileName;
    double scale;
};

// The screen's scale first, then the lower ones down to the plain file, then the higher ones.
std::vector<Candidate> candidates(const QString &name, int screenScale)
{
    qsizetype dot = 0;
    const bool hasExtension = hasImageExtension(name, &dot);
    const QString stem = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QStringLiteral(".png");
    auto file = [&](int scale) {
        return scale == 1 ? stem + extension : stem + QStringLiteral("@%1x").arg(scale) + extension;
    };
    std::vector<Candidate> out;
    for (int s = screenScale; s >= 1; --s)
        out.push_back({file(s), double(s)});
    for (int s = screenScale + 1; s <= 3; ++s)
        out.push_back({file(s), double(s)});
    if (!hasExtension)
        out.push_back({name, 1.0});
    return out;
}

std::mutex cacheMutex;
QHash<QString, std::shared_ptr<UIImage>> cache;

} // namespace

std::shared_ptr<UIImage> UIImage::imageNamed(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0)))
        return nullptr;
    const NSBundle &bundle = NSBundle::mainBundle();
    // The scale is rounded and clamped to 1…3, so 2.6 gives 3 and 0.4 gives 1.
    const int screenScale = std::clamp(int(std::lround(UIGraphicsGetMainScreenScale())), 1, 3);
    const QString key = bundle.bundlePath() + u'\n' + name + u'\n' + QString::number(screenScale);
    {
        std::lock_guard lock(cacheMutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    // The lock is not held while files are read. A name with no decodable file is not cached, so
    // it is searched again on every call.
    for (const Candidate &c : candidates(name, screenScale)) {
        std::optional<QString> path = bundle.pathForResource(c.fileName, std::nullopt);
        if (!path)
            continue;
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        std::shared_ptr<UIImage> image = imageWithData(file.readAll(), c.scale);
        if (!image)
            continue;
        std::lock_guard lock(cacheMutex);
        cache.insert(key, image);
        return image;
    }
    return nullptr;
}
