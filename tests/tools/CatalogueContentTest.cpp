// Content rules of the four generated catalogue lists, read with a plain XML parser so that the check
// does not depend on the project's own property-list reader.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The value node points into the document that was parsed, so the document must outlive every
// Entry; each test therefore declares its documents and passes them in.
struct Entry {
    std::string key;
    pugi::xml_node value;
};

class CatalogueContent : public ::testing::Test {
protected:
    // The names contain parentheses and Chinese characters and are joined to the bundle directory
    // as they are.
    static std::string path(const std::string &name) { return std::string(SORVANE_BUNDLE_DIR) + "/" + name + ".plist"; }

    // Loads NAME.plist and gives its root dictionary's entries in file order.
    static std::vector<Entry> entries(pugi::xml_document &doc, const std::string &name)
    {
        const auto result = doc.load_file(path(name).c_str());
        // Load failure is recorded without stopping, so the list comes back empty and the caller's
        // size assertion reports it.
        EXPECT_TRUE(result) << name << ": " << result.description();
        std::vector<Entry> out;
        // A missing plist or dict element gives a null node, and the loop below then adds nothing.
        const pugi::xml_node dict = doc.child("plist").child("dict");
        EXPECT_TRUE(dict) << name;
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
            out.push_back({k.text().get(), k.next_sibling()});
        return out;
    }

    static Strings strings(pugi::xml_node array)
    {
        // Wrong element names are recorded without stopping; the children are still collected.
        EXPECT_STREQ(array.name(), "array");
        Strings out;
        for (pugi::xml_node s : array.children()) {
            EXPECT_STREQ(s.name(), "string");
            out.push_back(s.text().get());
        }
        return out;
    }

    static bool isDigits(const std::string &s, size_t n)
    {
        // The length must be exactly n and every character an ASCII digit.
        return s.size() == n && s.find_first_not_of("0123456789") == std::string::npos;
    }
};

TEST_F(CatalogueContent, ProvinceListHoldsTheProvincesInDivisionCodeOrder)
{
    pugi::xml_document doc;
    const auto e = entries(doc, "省份(排序)");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].key, "shengfen");
    const Strings expected = {"北京市", "天津市", "河北省", "山西省", "内蒙古自治区", "辽宁省", "吉林省", "黑龙江省",
                              "上海市", "江苏省", "浙江省", "安徽省", "福建省", "江西省", "山东省", "河南省",
                              "湖北省", "湖南省", "广东省", "广西壮族自治区", "海南省", "重庆市", "四川省",
                              "贵州省", "云南省", "西藏自治区", "陕西省", "甘肃省", "青海省", "宁夏回族自治区",
                              "新疆维吾尔自治区"};
    EXPECT_EQ(strings(e[0].value), expected);
}

TEST_F(CatalogueContent, PrefixTableListsTheCarriersOfTheRepositoryTable)
{
    pugi::xml_document doc;
    const auto e = entries(doc, "移动联通号段(3位)(排序)");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].key, "移动");
    EXPECT_EQ(e[1].key, "联通");
    EXPECT_EQ(e[2].key, "电信");
    // The Unicom list is checked in full and in order.
    EXPECT_EQ(strings(e[1].value), (Strings{"130", "131", "132", "145", "155", "156", "176", "185", "186"}));
    std::set<std::string> all;
    for (const Entry &carrier : e)
        for (const std::string &p : strings(carrier.value)) {
            EXPECT_TRUE(isDigits(p, 3)) << p;
            // insert reports false on a prefix already seen, including one repeated under another
            // carrier.
            EXPECT_TRUE(all.insert(p).second) << p << " listed twice";
        }
    // 34 distinct prefixes in all: 19, 9 and 6 across the three carriers.
    EXPECT_EQ(all.size(), 19u + 9u + 6u);
}

// A prefix opens the list of its segments in a city, so every listed prefix begins some segment; the prefixes of
// the repository's table that the geocoding data places nowhere are left out, and README.md names them.
TEST_F(CatalogueContent, EveryListedPrefixBeginsASegment)
{
    pugi::xml_document prefixDoc, segmentDoc;
    std::set<std::string> listed;
    for (const Entry &e : entries(prefixDoc, "移动联通号段(3位)(排序)"))
        for (const std::string &p : strings(e.value))
            listed.insert(p);
    std::set<std::string> begun;
    for (const Entry &e : entries(segmentDoc, "号段(7位)_省份城市"))
        begun.insert(e.key.substr(0, 3));
    for (const std::string &p : listed)
        EXPECT_TRUE(begun.count(p)) << p << " is listed but no segment begins with it";

    std::ifstream table(std::string(SORVANE_SOURCE_DIR) + "/tools/data/carrier-prefixes.txt");
    ASSERT_TRUE(table);
    std::set<std::string> leftOut;
    for (std::string line; std::getline(table, line);) {
        // Text from '#' on is dropped; with no '#' the whole line is kept. The first word names
        // the carrier and the rest are its prefixes.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        words >> word; // the carrier
        while (words >> word)
            if (!listed.count(word))
                leftOut.insert(word);
    }
    const std::set<std::string> withoutPlaces = {"146", "148", "149", "166", "167", "171", "172", "173", "174",
                                                 "175", "190", "191", "193", "195", "196", "197", "198", "199"};
    EXPECT_EQ(leftOut, withoutPlaces);

    std::ifstream readme(std::string(SORVANE_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << readme.rdbuf();
    std::string named;
    // The set iterates in ascending order, so the expected text is the prefixes from 146 to 199
    // joined by single spaces, as one run.
    for (const std::string &p : withoutPlaces)
        named += (named.empty() ? "" : " ") + p;
    EXPECT_NE(text.str().find(named), std::string::npos) << "README.md names the prefixes left out: " << named;
}

TEST_F(CatalogueContent, SegmentsNameListedProvincesCitiesAndPrefixes)
{
    pugi::xml_document provinceDoc, cityDoc, prefixDoc, segmentDoc;
    // at(0) throws if the province file has no entry.
    const Strings provinces = strings(entries(provinceDoc, "省份(排序)").at(0).value);

    std::map<std::string, std::set<std::string>> cities;
    size_t cityCount = 0;
    for (const Entry &e : entries(cityDoc, "省份下城市(排序)")) {
        const Strings list = strings(e.value);
        auto &set = cities[e.key];
        set.insert(list.begin(), list.end());
        // The check compares the set against this one list only; a province key that appeared
        // twice would merge both lists into one set.
        EXPECT_EQ(set.size(), list.size()) << e.key << " lists a city twice";
        cityCount += list.size();
    }
    EXPECT_EQ(cities.size(), provinces.size());
    for (const std::string &p : provinces) {
        // With equal counts and every province present, the city table's keys are exactly the
        // provinces, since map keys are unique.
        ASSERT_TRUE(cities.count(p)) << p << " is not a key of the city table";
        EXPECT_FALSE(cities[p].empty()) << p;
    }
    for (const char *municipality : {"北京市", "天津市", "上海市", "重庆市"})
        EXPECT_EQ(cities[municipality], std::set<std::string>{municipality});
    EXPECT_GE(cityCount, 320u);
    EXPECT_LE(cityCount, 360u);

    std::set<std::string> prefixes;
    for (const Entry &e : entries(prefixDoc, "移动联通号段(3位)(排序)"))
        for (const std::string &p : strings(e.value))
            prefixes.insert(p);

    const auto segments = entries(segmentDoc, "号段(7位)_省份城市");
    EXPECT_GE(segments.size(), 300000u);
    EXPECT_LE(segments.size(), 340000u);
    std::set<std::string> usedPlaces;
    std::string previous;
    for (const Entry &e : segments) {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(isDigits(e.key, 7));
        ASSERT_TRUE(prefixes.count(e.key.substr(0, 3)));
        // Keys are all seven digits long, so string order equals numeric order, and strict
        // less-than rejects repeats; the empty start sorts before any key.
        ASSERT_LT(previous, e.key) << "segments ascend, each once";
        previous = e.key;
        ASSERT_STREQ(e.value.name(), "string");
        const std::string place = e.value.text().get();
        const auto dash = place.find('-');
        ASSERT_NE(dash, std::string::npos);
        // A place has exactly one '-', splitting it into a province and a city, as in 贵州省-贵阳市.
        ASSERT_EQ(place.find('-', dash + 1), std::string::npos);
        const std::string province = place.substr(0, dash), city = place.substr(dash + 1);
        ASSERT_TRUE(cities.count(province)) << place;
        ASSERT_TRUE(cities[province].count(city)) << place;
        usedPlaces.insert(place);
    }
    // Every place is a listed province-city pair, so the counts match only if each listed city has
    // at least one segment.
    EXPECT_EQ(usedPlaces.size(), cityCount) << "every listed city has segments";
}

// The seven-digit table's places name listed cities (above), so the short names hold there too.
TEST_F(CatalogueContent, AutonomousPrefecturesAreListedByShortNameInPinyinOrder)
{
    pugi::xml_document doc;
    std::map<std::string, Strings> cities;
    // The lists keep file order, so the comparisons below also check the order.
    for (const Entry &e : entries(doc, "省份下城市(排序)"))
        cities[e.key] = strings(e.value);
    const std::pair<std::string, Strings> cases[] = {
        {"贵州省", {"安顺市", "毕节地区", "贵阳市", "六盘水市", "黔东南州", "黔南州", "黔西南州", "铜仁地区", "遵义市"}},
        {"青海省", {"果洛州", "海北州", "海东地区", "海南州", "海西州", "黄南州", "西宁市", "玉树州"}},
        {"海南省", {"海口市"}},
        {"吉林省", {"白城市", "白山市", "长春市", "吉林市", "辽源市", "四平市", "松原市", "通化市", "延边州"}},
    };
    // A province missing from the table gets an empty list here, so the comparison fails instead
    // of throwing.
    for (const auto &[province, expected] : cases)
        EXPECT_EQ(cities[province], expected) << province;
    const std::string prefecture = "自治州";
    for (const auto &[province, list] : cities)
        for (const std::string &city : list)
            EXPECT_FALSE(city.ends_with(prefecture)) << province << " " << city;
    const Strings &xinjiang = cities["新疆维吾尔自治区"];
    // These prefectures must appear under Xinjiang by the short name ending in 州.
    for (const char *city : {"巴音郭楞州", "博尔塔拉州", "昌吉州", "克孜勒苏州", "伊犁州"})
        EXPECT_NE(std::find(xinjiang.begin(), xinjiang.end(), city), xinjiang.end()) << city;
}

TEST_F(CatalogueContent, FilesUseThePlatformXmlLayout)
{
    std::ifstream in(path("移动联通号段(3位)(排序)"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string expected =
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n<dict>\n\t<key>移动</key>\n\t<array>\n\t\t<string>134</string>\n";
    // Only the file's start is compared; a file shorter than the expected header gives a shorter
    // substring and fails.
    EXPECT_EQ(text.str().substr(0, expected.size()), expected);
}

} // namespace
