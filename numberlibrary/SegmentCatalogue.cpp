/*
 * Turns the four bundle resources into a SegmentCatalogue and answers look-ups on it; the helpers
 * reduce every absent table, missing key or non-array value to an empty list, so callers never
 * test for presence themselves.
 */
#include "numberlibrary/SegmentCatalogue.h"

#include "app/CommentMethord.h"

namespace {

QStringList stringsOf(const PlistArray &array)
{
    QStringList out;
    // Reserving the element count avoids regrowth while copying.
    out.reserve(qsizetype(array.size()));
    for (const PlistValue &v : array)
        out.append(v.toString());
    return out;
}

QStringList arrayForKey(const std::optional<PlistDictionary> &table, const QString &key)
{
    if (!table)
        return {};
    // A missing key gives null here; a value that is present but not an array is treated the same
    // way.
    const PlistValue *value = table->find(key);
    if (!value || !value->isArray())
        return {};
    return stringsOf(value->toArray());
}

} // namespace

SegmentCatalogue SegmentCatalogue::load()
{
    auto cities = CommentMethord::getDataInmuluFileName(cityTableName());
    auto provinces = CommentMethord::getDataInmuluFileName(provinceListName());
    auto prefixes = CommentMethord::getDataInmuluFileName(prefixTableName());
    // The seven-digit table is read as a string dictionary, unlike the other three, because its
    // values are the "province-city" strings that segmentsOfCity compares.
    auto segments = CommentMethord::getStringDataInmuluFileName(segmentTableName());

    SegmentCatalogue catalogue;
    catalogue.shengFenDic = std::move(cities);
    if (provinces) {
        // Only the array under the province key is kept; the rest of that file is dropped.
        if (const PlistValue *list = provinces->find(provinceListKey()); list && list->isArray())
            catalogue.shengArray = list->toArray();
    }
    catalogue.haoDuan3Dic = std::move(prefixes);
    catalogue.haoDuan7Dic = std::move(segments);
    return catalogue;
}

QStringList SegmentCatalogue::provinceList(const std::optional<PlistArray> &shengArray)
{
    return shengArray ? stringsOf(*shengArray) : QStringList();
}

QStringList SegmentCatalogue::citiesOfProvince(const std::optional<PlistDictionary> &shengFenDic,
                                               const QString &province)
{
    return arrayForKey(shengFenDic, province);
}

QStringList SegmentCatalogue::prefixesOfCarrier(const std::optional<PlistDictionary> &haoDuan3Dic,
                                                const QString &carrier)
{
    return arrayForKey(haoDuan3Dic, carrier);
}

QStringList SegmentCatalogue::segmentsOfCity(const std::optional<StringDictionary> &haoDuan7Dic,
                                             const QString &province, const QString &city, const QString &prefix)
{
    if (!haoDuan7Dic)
        return {};
    // For province 广东 and city 深圳 the place to match is "广东-深圳".
    const QString place = province + QLatin1Char('-') + city;
    QStringList out;
    for (auto it = haoDuan7Dic->begin(); it != haoDuan7Dic->end(); ++it) {
        if (it.value() != place)
            continue;
        QString segment = it.key();
        // The prefix test is on text: prefix "138" keeps segments 1380000 and 1389999 but not
        // 1318000.
        if (segment.startsWith(prefix))
            out.append(std::move(segment));
    }
    return out;
}
