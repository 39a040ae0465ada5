/*
 * Checks how a set of adapter feature flags is stored, written as XML attributes and read back.
 * One helper turns a feature set into attribute text, and another parses such text into the
 * attribute list that initFromXML takes, so a round trip passes through both. The expected texts
 * fix names, order and spacing, which makes these tests sensitive to any change in the saved form.
 */
#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/text/XmlAttributeList.h"
#include "RaidModel/Interface/records/controller/AdapterFeatures.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The writer gets the address of the pointer, so text must be read only after writeTo. It stays
// null when no flag is written, and that case becomes an empty string.
std::string attributesOf(const AdapterFeatures& features)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    features.writeTo(&writer);
    return text == nullptr ? std::string() : text;
}

// The attributes of one element, collected the way the controller does.
class FeatureList {
public:
    // Wraps the attributes in a single empty element so that the parser accepts them. Both members
    // are already constructed when this body runs, although they are declared further down.
    explicit FeatureList(const std::string& attributes) : text_("<Controller " + attributes + "/>")
    {
        SimpleXmlParser parser(&text_[0], text_.size());
        while (parser.parseNext())
            list.Append(parser.getAttrName(), parser.getAttrValue());
    }
    XmlAttributeList_C list{0, 1};

private:
    // Held as a member because the parser is given a pointer into these characters, not a copy
    // made for the call.
    std::string text_;
};

TEST(AdapterFeatures, WritesOnlyFlagsThatAreSetInIndexOrder)
{
    AdapterFeatures features;
    EXPECT_EQ(attributesOf(features), "");
    // The flags are set in the opposite order to the expected text, which shows that the output
    // follows the index and not the order of the calls.
    features.setFeature(featBrisnelController, 1);
    features.setFeature(featRaid0, 1);
    features.setFeature(static_cast<FeatureEnum>(196), 1);  // names no flag
    EXPECT_EQ(attributesOf(features), " featRaid0=\"1\" featBrisnelController=\"1\"");
}

TEST(AdapterFeatures, IgnoresIndicesOutOfRange)
{
    AdapterFeatures features;
    // featMaxIndex is one past the last valid index and -1 is just below the first, so both edges
    // of the range are covered.
    features.setFeature(featMaxIndex, 1);
    features.setFeature(static_cast<FeatureEnum>(-1), 1);
    EXPECT_EQ(features.getFeature(featMaxIndex), 0);
    EXPECT_EQ(features.getFeature(static_cast<FeatureEnum>(-1)), 0);
    EXPECT_EQ(attributesOf(features), "");
}

TEST(AdapterFeatures, SetAllWritesEveryNamedFlag)
{
    AdapterFeatures features;
    features.setAll(5);
    std::string text = attributesOf(features);
    size_t count = 0;
    // The value 5 with its quotes appears once per written flag, so counting it counts flags.
    // Adding a named flag changes this total, and perhaps the last name checked below.
    for (size_t at = text.find("=\"5\""); at != std::string::npos; at = text.find("=\"5\"", at + 1))
        ++count;
    EXPECT_EQ(count, 333u);
    const std::string last = " featRaid1WriteBufferingSupport=\"5\"";
    EXPECT_EQ(text.substr(text.size() - last.size()), last);

    // The copy is checked over the full index range, which also covers indices that the writer
    // leaves out for want of a name.
    AdapterFeatures copy(features);
    for (int i = 0; i < featMaxIndex; ++i)
        EXPECT_EQ(copy.getFeature(static_cast<FeatureEnum>(i)), 5) << i;
}

TEST(AdapterFeatures, ReadsBackWhatItWrites)
{
    AdapterFeatures written;
    // Every index gets -1, so a flag that reads 0 after the round trip can only be one that was
    // not restored.
    for (int i = 0; i < featMaxIndex; ++i)
        written.setFeature(static_cast<FeatureEnum>(i), -1);
    FeatureList saved(attributesOf(written));

    AdapterFeatures read;
    read.initFromXML(saved.list);
    EXPECT_EQ(read.getFeature(featRaid5), -1) << "negative values survive";
    EXPECT_EQ(read.getFeature(featQuickInit), -1);
    EXPECT_EQ(read.getFeature(featCopyBack), -1);
    EXPECT_EQ(read.getFeature(featBrisnelController), -1);
    // Flags a saved configuration does not restore keep their value.
    for (int unread : {2, 9, 22, 28, 204, 259, 262, 297, 321, 330, 333})
        EXPECT_EQ(read.getFeature(static_cast<FeatureEnum>(unread)), 0) << unread;
}

TEST(AdapterFeatures, ReadsTheOlderNamesOfTwoFlags)
{
    struct Case {
        const char* attributes;
        int quickInit;
        int copyBack;
    };
    // Each flag is accepted under two spellings. When both names of the first flag are present the
    // newer one wins: featBuildQuick 1 with featQuickInit 2 gives 2.
    const Case cases[] = {
        {"featBuildQuick=\"1\" featCopyback=\"1\"", 1, 1},
        {"featQuickInit=\"2\" featCopyBack=\"3\"", 2, 3},
        {"featBuildQuick=\"1\" featQuickInit=\"2\"", 2, 0},
    };
    for (const Case& c : cases) {
        FeatureList saved(c.attributes);
        AdapterFeatures read;
        read.initFromXML(saved.list);
        EXPECT_EQ(read.getFeature(featQuickInit), c.quickInit) << c.attributes;
        EXPECT_EQ(read.getFeature(featCopyBack), c.copyBack) << c.attributes;
    }
}

TEST(AdapterFeatures, ReadsTheLeadingNumberOfEachValue)
{
    FeatureList saved("featRaid5=\"x\" featRaid6=\"7b\" featRaid1=\"4294967297\" "
                      "featBrisnelRapidRebuildSupport=\"1\" featRaid0=\"1\" featRaid0=\"9\"");
    AdapterFeatures read;
    // The flag starts at 4 to show that an attribute without a leading number overwrites it with 0
    // and does not leave it alone.
    read.setFeature(featRaid5, 4);
    read.initFromXML(saved.list);
    EXPECT_EQ(read.getFeature(featRaid5), 0);
    EXPECT_EQ(read.getFeature(featRaid6), 7);
    // 4294967297 is 2 to the power 32 plus 1, so cutting it to 32 bits leaves 1.
    EXPECT_EQ(read.getFeature(featRaid1), 1) << "the low 32 bits";
    EXPECT_EQ(read.getFeature(featRaid0), 1) << "the first of a repeated name";
    EXPECT_EQ(read.getFeature(static_cast<FeatureEnum>(332)), 0);
}

}  // namespace
