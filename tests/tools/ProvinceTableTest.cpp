/*
 * Checks the province table behind splitPlace. One table-driven test feeds geocoder-style
 * descriptions and compares the parsed province and city. A second test walks kProvinces to check
 * that full names and short names are each distinct and that every short name begins its full
 * name.
 */
#include "tools/ProvinceTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace sorvane::catalogue;

TEST(ProvinceTable, SplitsGeocodingPlacesIntoFullProvinceAndCity)
{
    struct Case {
        const char *description;
        std::optional<Place> expected;
    };
    // The cases show these rules: a short name expands to the full one, as "广西" to "广西壮族自治区". A
    // municipality gives itself as both province and city, even with a district after it.
    // Surrounding spaces are ignored. A province alone, an unknown region or empty text yields
    // nullopt.
    const Case cases[] = {
        {"广东省深圳市", Place{"广东省", "深圳市"}},
        {"广西南宁市", Place{"广西壮族自治区", "南宁市"}},
        {"内蒙古呼和浩特市", Place{"内蒙古自治区", "呼和浩特市"}},
        {"新疆维吾尔自治区乌鲁木齐市", Place{"新疆维吾尔自治区", "乌鲁木齐市"}},
        {"宁夏银川市", Place{"宁夏回族自治区", "银川市"}},
        {"西藏拉萨市", Place{"西藏自治区", "拉萨市"}},
        {"江西省南昌市", Place{"江西省", "南昌市"}},
        {"吉林省吉林市", Place{"吉林省", "吉林市"}},
        {"黑龙江省大兴安岭地区", Place{"黑龙江省", "大兴安岭地区"}},
        {"北京市", Place{"北京市", "北京市"}},
        {"天津", Place{"天津市", "天津市"}},
        {"重庆市万州区", Place{"重庆市", "重庆市"}},
        {" 上海市 ", Place{"上海市", "上海市"}},
        {"中国", std::nullopt},
        {"广东省", std::nullopt},
        {"香港", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitPlace(c.description), c.expected) << c.description;
}

TEST(ProvinceTable, NamesAreUniqueAndShortNamesAbbreviateFullNames)
{
    std::set<std::string_view> full, shortNames;
    for (const Province &p : kProvinces) {
        EXPECT_TRUE(full.insert(p.fullName).second) << p.fullName;
        EXPECT_TRUE(shortNames.insert(p.shortName).second) << p.shortName;
        EXPECT_TRUE(p.fullName.starts_with(p.shortName)) << p.fullName;
    }
    // Thirty-one entries, each with a distinct full name.
    EXPECT_EQ(full.size(), 31u);
}
