// The 31 provinces of the catalogue and the split of a geocoding place into province and city.
// Header-only so that the generator and its tests share it without a library.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane::catalogue {

struct Province {
    std::string_view fullName;
    std::string_view shortName;
    bool municipality;
};

// National administrative division code order (11 Beijing ... 65 Xinjiang).
inline constexpr std::array<Province, 31> kProvinces = {{
    {"北京市", "北京", true},
    {"天津市", "天津", true},
    {"河北省", "河北", false},
    {"山西省", "山西", false},
    {"内蒙古自治区", "内蒙古", false},
    {"辽宁省", "辽宁", false},
    {"吉林省", "吉林", false},
    {"黑龙江省", "黑龙江", false},
    {"上海市", "上海", true},
    {"江苏省", "江苏", false},
    {"浙江省", "浙江", false},
    {"安徽省", "安徽", false},
    {"福建省", "福建", false},
    {"江西省", "江西", false},
    {"山东省", "山东", false},
    {"河南省", "河南", false},
    {"湖北省", "湖北", false},
    {"湖南省", "湖南", false},
    {"广东省", "广东", false},
    {"广西壮族自治区", "广西", false},
    {"海南省", "海南", false},
    {"重庆市", "重庆", true},
    {"四川省", "四川", false},
    {"贵州省", "贵州", false},
    {"云南省", "云南", false},
    {"西藏自治区", "西藏", false},
    {"陕西省", "陕西", false},
    {"甘肃省", "甘肃", false},
    {"青海省", "青海", false},
    {"宁夏回族自治区", "宁夏", false},
    {"新疆维吾尔自治区", "新疆", false},
}};

struct Place {
    std::string province; // full name, as in kProvinces
    std::string city;
    bool operator==(const Place &) const = default;
};

// Splits a zh_CN geocoding description ("广东省深圳市", "广西南宁市", "北京市", "天津") into the
// province's full name and the city. The longest matching province name wins, full or short, so
// "江西省南昌市" is read as 江西省 + 南昌市 and never as 江西 + 省南昌市. A municipality is its own
// city whatever follows its name. Gives nothing for a description without a known province
// (the country-only fallback "中国") or a province without a city.
inline std::optional<Place> splitPlace(std::string_view description)
{
    constexpr std::string_view space = " \t\r\n";
    const auto first = description.find_first_not_of(space);
    if (first == std::string_view::npos)
        return std::nullopt;
    description = description.substr(first, description.find_last_not_of(space) - first + 1);

    const Province *match = nullptr;
    size_t matchLength = 0;
    for (const Province &p : kProvinces) {
        for (std::string_view name : {p.fullName, p.shortName}) {
            if (name.size() > matchLength && description.starts_with(name)) {
                match = &p;
                matchLength = name.size();
            }
        }
    }
    if (!match)
        return std::nullopt;
    if (match->municipality)
        return Place{std::string(match->fullName), std::string(match->fullName)};

    std::string_view city = description.substr(matchLength);
    const auto start = city.find_first_not_of(space);
    if (start == std::string_view::npos)
        return std::nullopt;
    return Place{std::string(match->fullName), std::string(city.substr(start))};
}

} // namespace sorvane::catalogue
