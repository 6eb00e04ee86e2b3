#pragma once
// Where the number-library screens read the segment catalogue: the four tables the application delegate loaded
// at launch (SegmentCatalogue::load). The delegate implements it, so that the screens reach the tables without
// depending on the application's start-up.

#include "platform/foundation/PlistDictionary.h"
#include "platform/foundation/PlistValue.h"
#include "platform/foundation/StringDictionary.h"

#include <memory>
#include <optional>

class SegmentCatalogueSource {
public:
    virtual ~SegmentCatalogueSource() = default;

    // The shared application's delegate as a source; null while the delegate is none or holds no tables.
    static std::shared_ptr<SegmentCatalogueSource> shared();

    // Province -> array of its cities.
    virtual const std::optional<PlistDictionary> &shengFenDic() const = 0;
    // The provinces in display order.
    virtual const std::optional<PlistArray> &shengArray() const = 0;
    // Carrier -> array of three-digit prefixes.
    virtual const std::optional<PlistDictionary> &haoDuan3Dic() const = 0;
    // Seven-digit segment -> "province-city".
    virtual const std::optional<StringDictionary> &haoDuan7Dic() const = 0;
};
