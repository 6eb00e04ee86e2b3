/*
 * Tests how the segment catalogue loads its four plist tables from the main bundle: the city
 * table, the province list, the prefix table and the segment table. It also tests the static
 * look-ups over those tables. Most tests point the main bundle at a temporary folder and write
 * small tables there with the catalogue's own resource names. TearDown clears the bundle override,
 * so the next test starts from the default path. The cases cover the shipped data, missing files,
 * a malformed province list, list look-ups and the matching rules for segments.
 */
#include "numberlibrary/SegmentCatalogue.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSBundle_p.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SegmentCatalogueTest : public ::testing::Test {
protected:
    // Runs after every test, including the one that points at the shipped bundle, so no override
    // carries over.
    void TearDown() override { NSBundlePrivate::setMainBundlePath(std::nullopt); }

    // Points the main bundle at an empty temporary folder.
    void useFixtureBundle()
    {
        // isValid is false when the temporary folder could not be created; nothing can be written
        // then.
        ASSERT_TRUE(fixture_.isValid());
        NSBundlePrivate::setMainBundlePath(fixture_.path());
    }
    void write(const QString &resource, const PlistValue &root)
    {
        // Writes each table as <resource>.plist, using the name SegmentCatalogue itself asks for.
        ASSERT_TRUE(NSPropertyListSerialization::writeToFile(root, fixture_.path() + "/" + resource + ".plist"));
    }
    void writeCatalogue()
    {
        write(SegmentCatalogue::cityTableName(),
              PlistDictionary{{"北京市", PlistArray{"北京市"}}, {"广东省", PlistArray{"深圳市", "广州市"}}});
        write(SegmentCatalogue::provinceListName(),
              PlistDictionary{{"other", PlistArray{"x"}}, {"shengfen", PlistArray{"北京市", "广东省", "海南省"}}});
        write(SegmentCatalogue::prefixTableName(),
              PlistDictionary{{"移动", PlistArray{"134", "135"}}, {"联通", PlistArray{"186", "130"}}});
        write(SegmentCatalogue::segmentTableName(),
              PlistDictionary{{"1860068", "广东省-深圳市"}, {"1860010", "北京市-北京市"}, {"1301234", "广东省-深圳市"}});
    }

    QTemporaryDir fixture_;
};

TEST_F(SegmentCatalogueTest, LoadsTheShippedCatalogue)
{
    // SORVANE_BUNDLE_DIR is supplied by the build and points at the shipped resources.
    NSBundlePrivate::setMainBundlePath(QString(SORVANE_BUNDLE_DIR));
    const SegmentCatalogue c = SegmentCatalogue::load();

    const QStringList provinces = SegmentCatalogue::provinceList(c.shengArray);
    ASSERT_EQ(provinces.size(), 31);
    EXPECT_EQ(provinces.first(), "北京市");
    EXPECT_EQ(provinces.last(), "新疆维吾尔自治区");
    EXPECT_EQ(SegmentCatalogue::citiesOfProvince(c.shengFenDic, "北京市"), QStringList{"北京市"});
    EXPECT_TRUE(SegmentCatalogue::citiesOfProvince(c.shengFenDic, "广东省").contains("深圳市"));
    EXPECT_EQ(SegmentCatalogue::prefixesOfCarrier(c.haoDuan3Dic, "电信").first(), "133");
    ASSERT_TRUE(c.haoDuan7Dic);
    EXPECT_GT(c.haoDuan7Dic->count(), 300000);

    const QStringList shenzhen = SegmentCatalogue::segmentsOfCity(c.haoDuan7Dic, "广东省", "深圳市", "186");
    ASSERT_FALSE(shenzhen.isEmpty());
    for (const QString &segment : shenzhen) {
        EXPECT_TRUE(segment.startsWith("186"));
        EXPECT_EQ(c.haoDuan7Dic->objectForKey(segment), QString("广东省-深圳市"));
    }
    // A second call gives the same list in the same order.
    EXPECT_EQ(SegmentCatalogue::segmentsOfCity(c.haoDuan7Dic, "广东省", "深圳市", "186"), shenzhen);
}

TEST_F(SegmentCatalogueTest, WithEveryResourceMissingEveryTableIsAbsentAndLookUpsAreEmpty)
{
    useFixtureBundle();
    const SegmentCatalogue c = SegmentCatalogue::load();

    EXPECT_FALSE(c.shengFenDic);
    EXPECT_FALSE(c.shengArray);
    EXPECT_FALSE(c.haoDuan3Dic);
    EXPECT_FALSE(c.haoDuan7Dic);
    EXPECT_TRUE(SegmentCatalogue::provinceList(c.shengArray).isEmpty());
    EXPECT_TRUE(SegmentCatalogue::citiesOfProvince(c.shengFenDic, "北京市").isEmpty());
    EXPECT_TRUE(SegmentCatalogue::prefixesOfCarrier(c.haoDuan3Dic, "移动").isEmpty());
    EXPECT_TRUE(SegmentCatalogue::segmentsOfCity(c.haoDuan7Dic, "北京市", "北京市", "186").isEmpty());
}

TEST_F(SegmentCatalogueTest, AMissingResourceLeavesOnlyItsOwnTableAbsent)
{
    useFixtureBundle();
    writeCatalogue();
    // Deletes only the prefix table after all four are written.
    ASSERT_TRUE(QFile::remove(fixture_.path() + "/" + SegmentCatalogue::prefixTableName() + ".plist"));

    const SegmentCatalogue c = SegmentCatalogue::load();
    EXPECT_TRUE(c.shengFenDic);
    EXPECT_EQ(SegmentCatalogue::provinceList(c.shengArray), (QStringList{"北京市", "广东省", "海南省"}));
    EXPECT_FALSE(c.haoDuan3Dic);
    // The segment table still loads, and "1869999", which belongs to another city, is not matched.
    EXPECT_EQ(SegmentCatalogue::segmentsOfCity(c.haoDuan7Dic, "广东省", "深圳市", "186"), QStringList{"1860068"});
}

TEST_F(SegmentCatalogueTest, ProvinceListNeedsAnArrayUnderShengfen)
{
    useFixtureBundle();
    writeCatalogue();
    const std::pair<const char *, PlistValue> cases[] = {
        {"no such key", PlistDictionary{{"provinces", PlistArray{"北京市"}}}},
        {"not an array", PlistDictionary{{"shengfen", "北京市"}}},
        {"array root", PlistArray{"北京市"}},
    };
    // Each case overwrites the province list left by the previous case, while the other three
    // files stay intact.
    for (const auto &[what, root] : cases) {
        write(SegmentCatalogue::provinceListName(), root);
        const SegmentCatalogue c = SegmentCatalogue::load();
        EXPECT_FALSE(c.shengArray) << what;
        // A bad province list leaves every other table loaded.
        EXPECT_TRUE(c.shengFenDic && c.haoDuan3Dic && c.haoDuan7Dic) << what;
    }
}

TEST_F(SegmentCatalogueTest, ListLookUpsGiveTheTableAsStored)
{
    useFixtureBundle();
    writeCatalogue();
    const SegmentCatalogue c = SegmentCatalogue::load();

    EXPECT_EQ(SegmentCatalogue::citiesOfProvince(c.shengFenDic, "广东省"), (QStringList{"深圳市", "广州市"}));
    EXPECT_TRUE(SegmentCatalogue::citiesOfProvince(c.shengFenDic, "海南省").isEmpty())
        << "listed province without a city table entry";
    EXPECT_EQ(SegmentCatalogue::prefixesOfCarrier(c.haoDuan3Dic, "联通"), (QStringList{"186", "130"}));
    EXPECT_TRUE(SegmentCatalogue::prefixesOfCarrier(c.haoDuan3Dic, "电信").isEmpty());

    // Built in memory, so it bypasses load and can hold a non-array value.
    const std::optional<PlistDictionary> odd = PlistDictionary{{"移动", "134"}};
    EXPECT_TRUE(SegmentCatalogue::prefixesOfCarrier(odd, "移动").isEmpty()) << "a value that is no array";
}

TEST_F(SegmentCatalogueTest, SegmentLookUpMatchesThePlaceExactlyAndThePrefixAsText)
{
    // Probes the matching rules: a trailing space, an underscore, swapped order, a bare "186",
    // non-digits after the prefix, another city, and 186 appearing after the start of a key.
    const std::optional<StringDictionary> table = StringDictionary{
        {"1860068", "广东省-深圳市"},  {"1301234", "广东省-深圳市"}, {"1860001", "广东省-深圳市 "},
        {"1860002", "广东省_深圳市"},  {"1860003", "深圳市-广东省"}, {"186", "广东省-深圳市"},
        {"186abcd", "广东省-深圳市"},  {"1869999", "广东省-广州市"}, {"1860000", "广东省-深圳市"},
        {"1186000", "广东省-深圳市"},
    };
    struct Case {
        const char *province, *city, *prefix;
        QStringList expected;
    };
    const Case cases[] = {
        {"广东省", "深圳市", "186", {"1860068", "186", "186abcd", "1860000"}},
        {"广东省", "深圳市", "130", {"1301234"}},
        {"广东省", "深圳市", "133", {}},
        {"广东省", "广州市", "186", {"1869999"}},
        {"广东省", "广州市", "130", {}},
        {"深圳市", "广东省", "186", {"1860003"}},
        {"广东省", "东莞市", "186", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SegmentCatalogue::segmentsOfCity(table, c.province, c.city, c.prefix), c.expected)
            << c.province << "-" << c.city << " " << c.prefix;
}

} // namespace
