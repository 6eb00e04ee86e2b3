#pragma once
// The segment catalogue: four read-only tables loaded once at launch from the bundle and held by the
// application delegate, and the four look-ups the number-library screens run on them. A table that did not
// load is absent; every look-up on an absent table or entry gives an empty list. Nothing sorts, tests or
// repairs the tables: every list comes out in the order its table holds it.

#include "platform/foundation/PlistDictionary.h"
#include "platform/foundation/PlistValue.h"
#include "platform/foundation/StringDictionary.h"

#include <QString>
#include <QStringList>

#include <optional>

struct SegmentCatalogue {
    // Bundle resources of type "plist", in the order the load reads them.
    static QString cityTableName() { return QStringLiteral("省份下城市(排序)"); }
    static QString provinceListName() { return QStringLiteral("省份(排序)"); }
    static QString prefixTableName() { return QStringLiteral("移动联通号段(3位)(排序)"); }
    static QString segmentTableName() { return QStringLiteral("号段(7位)_省份城市"); }
    // The key of the province list's file that holds the provinces.
    static QString provinceListKey() { return QStringLiteral("shengfen"); }

    // Province -> array of its cities, in display order.
    std::optional<PlistDictionary> shengFenDic;
    // The provinces in display order: the array under "shengfen" of the province list's file.
    std::optional<PlistArray> shengArray;
    // Carrier ("移动", "联通", "电信") -> array of three-digit prefixes, in display order.
    std::optional<PlistDictionary> haoDuan3Dic;
    // Seven-digit segment -> "province-city".
    std::optional<StringDictionary> haoDuan7Dic;

    // -[AppDelegate initData]: reads the four resources through CommentMethord in the order above. Each
    // missing, unreadable or malformed resource leaves only its own table absent; the province list is absent
    // also when its file has no array under "shengfen". Nothing is reported.
    static SegmentCatalogue load();

    // The provinces as stored (a non-string element reads as "").
    static QStringList provinceList(const std::optional<PlistArray> &shengArray);
    // The province's cities as stored; empty when the table, the province or its array is absent.
    static QStringList citiesOfProvince(const std::optional<PlistDictionary> &shengFenDic, const QString &province);
    // The carrier's prefixes as stored; empty when the table, the carrier or its array is absent.
    static QStringList prefixesOfCarrier(const std::optional<PlistDictionary> &haoDuan3Dic, const QString &carrier);
    // The segments of the city that begin with the prefix: every key whose value equals "province-city" in
    // every character and that begins with the prefix as text, in the table's order. A full scan on each call.
    static QStringList segmentsOfCity(const std::optional<StringDictionary> &haoDuan7Dic, const QString &province,
                                      const QString &city, const QString &prefix);
};
