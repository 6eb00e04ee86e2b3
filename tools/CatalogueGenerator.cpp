// Writes the four segment-catalogue property lists of the application bundle from libphonenumber's
// zh_CN geocoding data, the carrier prefix table and the table of short city names.
//
// usage: sorvane-catalogue-gen CARRIER_TABLE CITY_NAMES OUTPUT_DIR
//
// Every seven-digit segment of the table's prefixes is geocoded as the full number SEGMENT0000. A prefix of the
// table that no segment with a place begins with is left out of the prefix list (it would open an empty list in
// every city). Prefixes 130-199 outside the table are geocoded too, only to report those that have places.

#include "ProvinceTable.h"

#include <phonenumbers/geocoding/phonenumber_offline_geocoder.h>
#include <phonenumbers/phonenumber.pb.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace sorvane::catalogue;

namespace {

// One line of the carrier table: the first word names the carrier and every later word is one of
// its three-digit prefixes.
struct Carrier {
    std::string name;
    std::vector<std::string> prefixes;
};

// True only when s has exactly n characters and all are ASCII digits; leading zeros are accepted.
bool isDigits(const std::string &s, size_t n)
{
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns the carriers in file order, or nothing after printing the file, line and cause. Text
// after '#' is dropped and lines with no word are skipped. A prefix may appear only once in the
// whole file, so it belongs to a single carrier. A carrier line without prefixes is accepted, but
// a file with no carrier at all is an error.
std::optional<std::vector<Carrier>> readCarrierTable(const fs::path &path)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << "error: cannot read " << path << "\n";
        return std::nullopt;
    }
    std::vector<Carrier> carriers;
    std::set<std::string> seen;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        Carrier c;
        if (!(words >> c.name))
            continue;
        for (std::string p; words >> p;) {
            if (!isDigits(p, 3)) {
                std::cerr << path.string() << ":" << lineNo << ": error: prefix \"" << p
                          << "\" is not three digits\n";
                return std::nullopt;
            }
            if (!seen.insert(p).second) {
                std::cerr << path.string() << ":" << lineNo << ": error: prefix " << p
                          << " is listed twice\n";
                return std::nullopt;
            }
            c.prefixes.push_back(p);
        }
        carriers.push_back(std::move(c));
    }
    if (carriers.empty()) {
        std::cerr << "error: " << path << " lists no carrier\n";
        return std::nullopt;
    }
    return carriers;
}

// A city's short name, keyed by its province and its geocoding name.
struct ShortName {
    std::string name;
    // Set once some segment is geocoded to this province and city, so that entries never used can
    // be reported at the end.
    bool used = false;
};
using ShortNames = std::map<std::pair<std::string, std::string>, ShortName>;

// Each entry must be exactly three words: PROVINCE GEOCODING_NAME SHORT_NAME. A missing or fourth
// word fails, as does a province that matches no fullName in kProvinces or a repeated (province,
// geocoding name) pair. Comments and blank lines are handled as in the carrier table.
std::optional<ShortNames> readShortNames(const fs::path &path)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << "error: cannot read " << path << "\n";
        return std::nullopt;
    }
    ShortNames names;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string province, city, shortName, extra;
        if (!(words >> province))
            continue;
        const auto where = path.string() + ":" + std::to_string(lineNo) + ": error: ";
        if (!(words >> city >> shortName) || (words >> extra)) {
            std::cerr << where << "expected PROVINCE GEOCODING_NAME SHORT_NAME\n";
            return std::nullopt;
        }
        if (std::none_of(kProvinces.begin(), kProvinces.end(),
                         [&](const Province &p) { return p.fullName == province; })) {
            std::cerr << where << "\"" << province << "\" is not a province's full name\n";
            return std::nullopt;
        }
        if (!names.emplace(std::pair{province, city}, ShortName{shortName}).second) {
            std::cerr << where << city << " of " << province << " is listed twice\n";
            return std::nullopt;
        }
    }
    return names;
}

// XML property list in the platform's layout: header, DOCTYPE, one tab per nesting level.
class PlistWriter {
public:
    // Opens the document up to the top-level dict; save closes it, so every key and value goes in
    // between.
    PlistWriter()
    {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<dict>\n";
    }
    // Keys are always written at depth 1, directly inside the top-level dict.
    void key(std::string_view k) { element(1, "key", k); }
    void string(int depth, std::string_view s) { element(depth, "string", s); }
    void beginArray() { out_ += "\t<array>\n"; }
    void endArray() { out_ += "\t</array>\n"; }
    // An empty list becomes the self-closing <array/>; otherwise each item is a string at depth 2
    // inside the array.
    void stringArray(const std::vector<std::string> &items)
    {
        if (items.empty()) {
            out_ += "\t<array/>\n";
            return;
        }
        beginArray();
        for (const auto &s : items)
            string(2, s);
        endArray();
    }
    // Appends the closing tags, then returns false after printing the cause if the temporary file
    // cannot be written or renamed over the target.
    bool save(const fs::path &path)
    {
        out_ += "</dict>\n</plist>\n";
        // Written beside the target and renamed over it: a reader never sees a partial list.
        fs::path tmp = path;
        tmp += ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(out_.data(), std::streamsize(out_.size()));
            // A failed write leaves the stream in a failed state, so a false result from flush
            // also reports it.
            if (!f.flush()) {
                std::cerr << "error: cannot write " << tmp << "\n";
                return false;
            }
        }
        std::error_code ec;
        fs::rename(tmp, path, ec);
        if (ec) {
            std::cerr << "error: cannot rename " << tmp << " to " << path << ": " << ec.message() << "\n";
            return false;
        }
        return true;
    }

private:
    // Escapes only &, < and >, which are enough for element text.
    void element(int depth, std::string_view tag, std::string_view text)
    {
        out_.append(size_t(depth), '\t');
        out_ += '<';
        out_ += tag;
        out_ += '>';
        for (char c : text) {
            switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            default: out_ += c;
            }
        }
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
    }
    std::string out_;
};

// std::sort comparator ordering city names by pinyin with ICU's zh collator; when the collator
// cannot be created, plain byte order is used instead.
class PinyinOrder {
public:
    PinyinOrder()
    {
        UErrorCode status = U_ZERO_ERROR;
        collator_.reset(icu::Collator::createInstance(icu::Locale("zh"), status));
        if (U_FAILURE(status))
            collator_.reset();
    }
    bool operator()(const std::string &a, const std::string &b) const
    {
        if (!collator_)
            return a < b;
        UErrorCode status = U_ZERO_ERROR;
        const auto r = collator_->compareUTF8(key(a), key(b), status);
        // Errors and equal collation results fall back to byte order, so two different names never
        // compare as equal and the order stays total.
        if (U_FAILURE(status) || r == UCOL_EQUAL)
            return a < b;
        return r == UCOL_LESS;
    }

private:
    // ICU's pinyin order reads a leading 长 as zhǎng; in city names (长春, 长沙, 长治) it is cháng,
    // so it is compared as its homophone 常.
    static std::string key(const std::string &city)
    {
        static const std::string zhang = "长", chang = "常";
        if (city.starts_with(zhang))
            return chang + city.substr(zhang.size());
        return city;
    }
    std::shared_ptr<icu::Collator> collator_;
};

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 for wrong usage, 1 for bad input or a failed write, 0 otherwise.
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " CARRIER_TABLE CITY_NAMES OUTPUT_DIR\n";
        return 2;
    }
    const auto carriers = readCarrierTable(argv[1]);
    if (!carriers)
        return 1;
    auto shortNames = readShortNames(argv[2]);
    if (!shortNames)
        return 1;
    const fs::path outDir = argv[3];

    // Prefixes are kept as numbers: "012" becomes 12, and %07llu below pads it back to a leading
    // zero.
    std::set<int> tablePrefixes;
    for (const auto &c : *carriers)
        for (const auto &p : c.prefixes)
            tablePrefixes.insert(std::stoi(p));
    // The union of the table's prefixes and 130-199; std::set iterates in ascending order, so
    // segments are collected already sorted.
    std::set<int> scanned = tablePrefixes;
    for (int p = 130; p <= 199; ++p)
        scanned.insert(p);

    i18n::phonenumbers::PhoneNumberOfflineGeocoder geocoder;
    const icu::Locale zhCN("zh", "CN");

    std::vector<std::pair<std::string, std::string>> segments; // ascending segment order
    segments.reserve(400000);
    // Province -> shown city name -> geocoding name.
    std::map<std::string, std::map<std::string, std::string>> citiesByProvince;
    std::map<std::string, long> unreadPlaces;
    std::map<int, long> placedWithoutCarrier;
    std::set<int> tablePrefixesWithoutPlaces;

    for (int prefix : scanned) {
        const bool inTable = tablePrefixes.count(prefix) != 0;
        long placed = 0;
        for (int suffix = 0; suffix < 10000; ++suffix) {
            // For example, prefix 138 with suffix 12 gives segment 1380012, geocoded as the number
            // 13800120000.
            const uint64_t segment = uint64_t(prefix) * 10000 + uint64_t(suffix);
            i18n::phonenumbers::PhoneNumber number;
            number.set_country_code(86);
            number.set_national_number(segment * 10000);
            const std::string description = geocoder.GetDescriptionForValidNumber(number, zhCN);
            const auto place = splitPlace(description);
            if (!place) {
                // Without an area the geocoder answers with the country's name alone.
                if (!description.empty() && description != "中国")
                    ++unreadPlaces[description];
                continue;
            }
            ++placed;
            if (!inTable)
                continue;
            char text[8];
            // Seven digits and the terminating NUL fill the 8-byte buffer; a three-digit prefix
            // times 10000 plus a four-digit suffix is at most 9999999.
            std::snprintf(text, sizeof text, "%07llu", static_cast<unsigned long long>(segment));
            std::string city = place->city;
            // A short name, when listed, replaces the geocoding name in what is shown, and the
            // entry is marked used.
            if (auto it = shortNames->find({place->province, city}); it != shortNames->end()) {
                it->second.used = true;
                city = it->second.name;
            }
            // Keyed by the shown name: if an earlier segment put a different geocoding name under
            // the same shown name, two cities would merge into one, so the run stops.
            const auto [named, fresh] = citiesByProvince[place->province].emplace(city, place->city);
            if (!fresh && named->second != place->city) {
                std::cerr << "error: " << named->second << " and " << place->city << " of " << place->province
                          << " would both be shown as " << city << "\n";
                return 1;
            }
            // The value is PROVINCE-CITY, using the shown city name.
            segments.emplace_back(text, place->province + "-" + city);
        }
        // placed counts this prefix's segments that have a place, whether or not the prefix is in
        // the table.
        if (!inTable && placed > 0)
            placedWithoutCarrier[prefix] = placed;
        if (inTable && placed == 0)
            tablePrefixesWithoutPlaces.insert(prefix);
    }

    // Each save is written first in its &&, so every file is attempted even after an earlier
    // failure, and ok records whether any failed.
    bool ok = true;
    {
        PlistWriter w;
        w.key("shengfen");
        w.beginArray();
        // Provinces are listed in kProvinces order, not sorted.
        for (const auto &p : kProvinces)
            w.string(2, p.fullName);
        w.endArray();
        ok = w.save(outDir / "省份(排序).plist") && ok;
    }
    size_t cityCount = 0;
    {
        PlistWriter w;
        for (const auto &p : kProvinces) {
            std::vector<std::string> cities;
            // The map's keys are shown names, so the list holds short names wherever one was
            // given.
            for (const auto &[city, geocodingName] : citiesByProvince[std::string(p.fullName)])
                cities.push_back(city);
            std::sort(cities.begin(), cities.end(), PinyinOrder());
            cityCount += cities.size();
            // A province without cities still gets its key, with an empty array.
            if (cities.empty())
                std::cout << "catalogue: note: no segment places a city in " << p.fullName << "\n";
            w.key(p.fullName);
            w.stringArray(cities);
        }
        ok = w.save(outDir / "省份下城市(排序).plist") && ok;
    }
    {
        PlistWriter w;
        for (const auto &c : *carriers) {
            std::vector<std::string> placed;
            // Table prefixes without any placed segment are dropped from the carrier's list;
            // prefixes outside the table never reach this file.
            std::copy_if(c.prefixes.begin(), c.prefixes.end(), std::back_inserter(placed),
                         [&](const std::string &p) { return !tablePrefixesWithoutPlaces.count(std::stoi(p)); });
            w.key(c.name);
            w.stringArray(placed);
        }
        ok = w.save(outDir / "移动联通号段(3位)(排序).plist") && ok;
    }
    {
        PlistWriter w;
        // Written in the ascending segment order in which they were collected.
        for (const auto &[segment, place] : segments) {
            w.key(segment);
            w.string(1, place);
        }
        ok = w.save(outDir / "号段(7位)_省份城市.plist") && ok;
    }
    // When any file failed, no summary or notes are printed.
    if (!ok)
        return 1;

    std::cout << "catalogue: " << segments.size() << " segments, " << kProvinces.size() << " provinces, "
              << cityCount << " cities\n";
    for (const auto &[prefix, count] : placedWithoutCarrier)
        std::cout << "catalogue: note: prefix " << prefix << " has " << count
                  << " segments with a place but no carrier in the table; left out\n";
    if (!tablePrefixesWithoutPlaces.empty()) {
        std::cout << "catalogue: note: no segment with a place for the table's prefixes";
        for (int prefix : tablePrefixesWithoutPlaces)
            std::cout << " " << prefix;
        std::cout << "; left out\n";
    }
    // Reports short-name entries that no segment matched.
    for (const auto &[key, shortName] : *shortNames)
        if (!shortName.used)
            std::cout << "catalogue: note: no segment places " << key.second << " in " << key.first
                      << "; its short name " << shortName.name << " is unused\n";
    for (const auto &[description, count] : unreadPlaces)
        std::cout << "catalogue: note: place \"" << description << "\" (" << count
                  << " segments) names no known province and city; left out\n";
    return 0;
}
