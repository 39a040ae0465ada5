/*
 * Tests how an Adapter is read from XML and how its two writers put it back. Most tests parse a
 * literal element through ReadController and probe the adapter with getters, or write an adapter
 * and search the resulting text for attributes. The last two tests close the loop: they build a
 * tree by hand, write it whole, read it back and require the second writing to match the first.
 * Children added to a hand-built adapter are released by deleteAllChildren at the end of the test,
 * while ReadController does the same for adapters it reads.
 */
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/records/controller/AdapterFeatures.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/search/SASPhySearch.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A controller read from `xml`; its children go with it.
struct ReadController {
    explicit ReadController(const std::string& xml) : text(xml), adapter(text.start()) {}
    // The destructor body runs before the members are destroyed, so the adapter and the text it
    // was read from both still exist while the children are deleted.
    ~ReadController() { adapter.deleteAllChildren(); }
    // Must stay declared before `adapter`: members are initialised in declaration order, and the
    // adapter's constructor already uses text.start().
    XmlText text;
    Adapter adapter;
};

// Returns the attributes the adapter writes for itself, through writeToXML when userConfig is set
// and through writeTo otherwise. Each call uses a new writer, so results never run together.
std::string controllerAttributes(const Adapter& adapter, bool userConfig)
{
    // Starts null so that a writer that produced nothing can be told apart at the return, where
    // building a std::string from a null pointer would be undefined. The returned string is built
    // before the writer is destroyed.
    char* text = nullptr;
    XMLWriter writer(&text);
    if (userConfig)
        adapter.writeToXML(&writer);
    else
        adapter.writeTo(&writer);
    return text == nullptr ? std::string() : text;
}

bool writes(const std::string& attributes, const char* name)
{
    // The leading space stops a match on the tail of a longer name, and the `="` stops one on a
    // prefix: "size" is found neither in ` totalSize="0"` nor in ` sizeUnit="1"`.
    return attributes.find(std::string(" ") + name + "=\"") != std::string::npos;
}

TEST(AdapterXml, EmptyElementGivesOnlyTheSimpleVolumeRecord)
{
    // The second element gives the parser a place to land. A reader that went on looking for an
    // end tag after `/>` would swallow it, and the parseNext check at the end of this test would
    // fail.
    ReadController read("<Controller typeName=\"Adapter\" controllerID=\"3\"/><Next/>");
    EXPECT_EQ(read.adapter.getChildCount(), 0u);
    EXPECT_EQ(read.adapter.getAddr().getAdapterID(), 3u);
    ASSERT_NE(read.adapter.getFeatures(), nullptr);
    // Searching for the bare letters "feat" covers the feature attributes in one go, without
    // naming them.
    EXPECT_EQ(controllerAttributes(Adapter(), false).find("feat"), std::string::npos);
    for (int i = 0; i < featMaxIndex; ++i)
        EXPECT_EQ(read.adapter.getFeature(static_cast<FeatureEnum>(i)), 0);
    // The simple volume record needs no feature flag. Records for other levels come on top of it,
    // as the next test shows.
    ASSERT_EQ(read.adapter.getRaidSupportInfo().size(), 1u);
    const RaidSupportInfo& simple = read.adapter.getRaidSupportInfo()[0];
    EXPECT_EQ(simple.raidLevel, RAID_SIMPLE_VOLUME);
    EXPECT_EQ(simple.minMembers, 1u);
    EXPECT_EQ(simple.maxMembers, 1u);
    ASSERT_TRUE(read.text.parser.parseNext());
    EXPECT_STREQ(read.text.parser.getTagName(), "Next") << "the reader stops at its end";
}

TEST(AdapterXml, BuildsRaidLevelRecordsWithTheirMigrations)
{
    // The element has no children, so the records come from the attributes alone. Levels are named
    // here in the order 5, 1, 6, yet the records come out as RAID 1, RAID 5, simple volume, RAID
    // 6: their order doesn't follow the text.
    ReadController read("<Controller featRaid5=\"1\" maxRaid5Members=\"16\" minStripeSize=\"16\" "
                        "maxStripeSize=\"1024\" maxDedicatedSparesPerLogicalDrive=\"2\" "
                        "featExpandRaid5=\"1\" featMorphRaid5ToRaid6=\"1\" featRaid1=\"1\" "
                        "featRaid6=\"1\" featMorphRaid6ToRaid5EE=\"1\" featMorphRaid6ToRaid6=\"1\"/>");
    const std::vector<RaidSupportInfo>& records = read.adapter.getRaidSupportInfo();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].raidLevel, RAID_1);
    // No attribute here gives a member limit for RAID 1; the limit of 2 comes with the level,
    // while the 16 for RAID 5 is read from maxRaid5Members.
    EXPECT_EQ(records[0].maxMembers, 2u);
    EXPECT_EQ(records[0].maxStripeSize, 1) << "RAID 1 takes no stripe sizes";
    const RaidSupportInfo& raid5 = records[1];
    EXPECT_EQ(raid5.raidLevel, RAID_5);
    EXPECT_EQ(raid5.minMembers, 3u);
    EXPECT_EQ(raid5.maxMembers, 16u);
    EXPECT_EQ(raid5.maxDedicatedSpares, 2u);
    EXPECT_EQ(raid5.minStripeSize, 16);
    EXPECT_EQ(raid5.maxStripeSize, 1024);
    // featExpandRaid5 puts the level itself in its own migration list, and featMorphRaid5ToRaid6
    // adds RAID_6 after it. The comparison is on the whole vector, so order and extra entries
    // count.
    EXPECT_EQ(raid5.migrationLevels, (std::vector<EnumRaidLevel>{RAID_5, RAID_6}));
    EXPECT_EQ(records[2].raidLevel, RAID_SIMPLE_VOLUME);
    EXPECT_EQ(records[3].raidLevel, RAID_6);
    EXPECT_EQ(records[3].migrationLevels, (std::vector<EnumRaidLevel>{RAID_6}))
        << "a RAID 6 record never looks at a migration to RAID 5EE";
}

TEST(AdapterXml, WritersKeepTheirOwnAttributeSets)
{
    Adapter adapter;
    std::string full = controllerAttributes(adapter, false);
    std::string user = controllerAttributes(adapter, true);
    // These belong to the full set only; the next loop holds names that belong to the user
    // configuration only. An attribute moved from one writer to the other fails on both sides.
    for (const char* name : {"controllerStatus", "physicalSlot", "controllerWWN", "maxLogicalDrives",
                             "pcietype", "maxPassthroughBufferSize"}) {
        EXPECT_TRUE(writes(full, name)) << name;
        EXPECT_FALSE(writes(user, name)) << name;
    }
    for (const char* name : {"firmwareBootVersion", "bsuperCapSerialNumber"}) {
        EXPECT_FALSE(writes(full, name)) << name;
        EXPECT_TRUE(writes(user, name)) << name;
    }
    // A default adapter leaves these two out altogether instead of writing them with a default
    // value. The version appears further down, once it has been set to 1.
    EXPECT_FALSE(writes(full, "onBoardExpanders"));
    EXPECT_FALSE(writes(full, "extendedLimitVersion"));
    const std::string tail = " maxPassthroughBufferSize=\"262144\" verifyWriteSetting=\"-1\"";
    // Pins the end of the attribute list, so nothing may be written after verifyWriteSetting. Were
    // the text shorter than the tail, the unsigned subtraction would wrap and substr would throw,
    // which also fails the test.
    EXPECT_EQ(full.substr(full.size() - tail.size()), tail);
    adapter.setExtendedLimitVersion(1);
    adapter.setMaxArraysPerDrive(8);
    full = controllerAttributes(adapter, false);
    // Searching for two neighbouring attributes in one string checks their order and that nothing
    // comes between them, not just that both exist.
    EXPECT_NE(full.find(" extendedLimitVersion=\"1\" maxRaid0PerAdapter=\"0\""), std::string::npos);
    EXPECT_NE(full.find(" maxArraysPerDrive=\"8\" maxPassthroughBufferSize="), std::string::npos);
}

TEST(AdapterXml, FlagsReadBackWhatTheWriterWrote)
{
    // Each flag written by the full tree and read back: the two that used
    // to come back under other names included.
    Adapter written;
    written.setAutoFailoverEnabled(false);  // refused: the field stays true
    EXPECT_TRUE(written.getAutoFailoverEnabled());
    // Reading can store false here although the setter above refuses it, so the reader doesn't
    // share the setter's rule.
    ReadController defaults("<Controller autoFailoverEnabled=\"false\" "
                            "ddrCachePreservationEnabled=\"true\"/>");
    EXPECT_FALSE(defaults.adapter.getAutoFailoverEnabled());
    EXPECT_TRUE(defaults.adapter.getDdrCachePreservationEnabled());

    struct Case {
        const char* attributes;
        bool autoFailover;
        bool ddrPreservation;
    };
    // Auto failover is true when neither of its names is given (third row) and false when
    // automaticFailOver says so. When both names are present, the value under autoFailoverEnabled
    // holds. The cache flag takes "Enabled" as well as "true", and is false when absent.
    const Case cases[] = {
        {"automaticFailOver=\"false\"", false, false},
        {"automaticFailOver=\"false\" autoFailoverEnabled=\"true\"", true, false},
        {"ddrCachePreservationEnabled=\"Enabled\"", true, true},
        {"ddrCachePreservationEnabled=\"Disabled\" autoFailoverEnabled=\"yes\"", true, false},
    };
    for (const Case& c : cases) {
        ReadController read(std::string("<Controller ") + c.attributes + "/>");
        EXPECT_EQ(read.adapter.getAutoFailoverEnabled(), c.autoFailover) << c.attributes;
        EXPECT_EQ(read.adapter.getDdrCachePreservationEnabled(), c.ddrPreservation)
            << c.attributes;
    }
}

TEST(AdapterXml, ReadsEachKindOfValue)
{
    // One element mixes valid, out-of-range and badly formed values, so it also shows that a value
    // the reader can't use doesn't stop the attributes after it from being read.
    ReadController read(
        "<Controller defaultLDTaskPriority=\"3\" rebuildPriority=\"1\" unattended=\"True\" "
        "sataNCQEnabled=\"True\" sataNCQSupported=\"true\" longSerialNum=\"5\" "
        "fsaLongSerialNum=\"6\" biosVersion=\"0123456789012345678901234567890123456789\" "
        "pmStayAwakeDays=\"300\" maxChannels=\"8\" maxGlobalSpares=\"4\" buildNum=\"-1\" "
        "cacheRatio=\"25/75\" serialNumber=\"SN1\" physicalSlot=\"2x\" batStatus=\"x\"/>");
    const Adapter& a = read.adapter;
    EXPECT_EQ(a.getDefaultLDTaskPriority(), 0) << "3 leaves the priority";
    // This flag accepts "True" with a capital, while sataNCQEnabled below does not: the two go by
    // different rules for the same word.
    EXPECT_TRUE(a.isUnattended());
    EXPECT_FALSE(a.getSataNCQEnabled()) << "true/false flags need the exact word";
    EXPECT_TRUE(a.getSataNCQSupported());
    // longSerialNum gave 5 and fsaLongSerialNum gave 6. Both names feed one field, and here the
    // second value is the one kept.
    EXPECT_EQ(a.getLongSerialNum(), 6u);
    // The 40 digits given are cut to 31 characters, which with the terminating null makes 32.
    EXPECT_STREQ(a.getBiosVersion(), "0123456789012345678901234567890");
    EXPECT_EQ(a.getPmStayAwakeDays(), 0) << "a mask past the week's seven days leaves the field";
    EXPECT_EQ(a.getLimit(LIMIT_MAX_CHANNELS), 8);
    EXPECT_EQ(a.getLimit(LIMIT_MAX_GLOBAL_SPARES), 4);
    // "-1" wraps to the largest unsigned 64-bit value instead of being turned down.
    EXPECT_EQ(a.getBuildNum(), UINT64_MAX);
    EXPECT_EQ(a.getCacheRatio(), "25/75");
    EXPECT_STREQ(a.getSerialNumber(), "SN1");
    // Leading digits count and the rest is dropped, so "2x" gives 2. The "x" of batStatus has no
    // leading digit and gives 0.
    EXPECT_EQ(a.getPhysicalSlot(), 2);
    EXPECT_EQ(a.getBatStatus(), 0);
    EXPECT_EQ(a.getHardwareRevision(), "") << "texts start empty in a controller read from XML";

    // The accepted side of both limits: 2 is a valid priority, and 65 is 64 + 1, two bits within
    // the seven that 300 goes past.
    ReadController priority("<Controller defaultLDTaskPriority=\"2\" pmStayAwakeDays=\"65\"/>");
    EXPECT_EQ(priority.adapter.getDefaultLDTaskPriority(), 2);
    EXPECT_EQ(priority.adapter.getPmStayAwakeDays(), 65);
}

TEST(AdapterXml, OnBoardExpandersRoundTripAndNeverOverrunTheirSlots)
{
    struct Case {
        const char* value;
        const char* writtenBack;
    };
    // Each address is 16 hex digits for 8 bytes, and there are two slots. Lower-case digits are
    // written whatever was read, an all-zero address is left out, and a third or fourth address is
    // dropped. Decoding ends at the first pair that isn't hex: "12zz56..." keeps the byte 12 and
    // leaves the other seven zero. A short address such as "1234" is filled up with zeros.
    const Case cases[] = {
        {"500605b0000272bf,500605b0000272ff", "500605b0000272bf,500605b0000272ff"},
        {"500605B0000272BF", "500605b0000272bf"},
        {"0000000000000000,0102030405060708", "0102030405060708"},
        {"1111111111111111,2222222222222222,3333333333333333,4444444444444444",
         "1111111111111111,2222222222222222"},
        {"12zz567890abcdef", "1200000000000000"},
        {"1234,", "1234000000000000"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        ReadController read(std::string("<Controller onBoardExpanders=\"") + c.value + "\"/>");
        std::string attributes = controllerAttributes(read.adapter, false);
        size_t at = attributes.find(" onBoardExpanders=\"");
        // A null writtenBack means the attribute must be missing, so there is no value to compare
        // and the row ends here.
        if (c.writtenBack == nullptr) {
            EXPECT_EQ(at, std::string::npos) << c.value;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << c.value;
        // 19 is the length of ` onBoardExpanders="`, so the substring starts at the value. Taking
        // one character more than expected includes the closing quote, which makes an extra
        // address fail.
        EXPECT_EQ(attributes.substr(at + 19, std::strlen(c.writtenBack) + 1),
                  std::string(c.writtenBack) + "\"")
            << c.value;
    }
    // 300 digits without a comma are one address far too long. Its first 16 digits fill slot 0
    // with 0x11 bytes, the rest must not spill into slot 1, and index 2 lies past the last slot.
    std::string longValue(300, '1');
    ReadController overlong("<Controller onBoardExpanders=\"" + longValue + "\"/>");
    EXPECT_EQ(overlong.adapter.getOnBoardExpander(0)[7], 0x11);
    EXPECT_EQ(overlong.adapter.getOnBoardExpander(1)[0], 0);
    EXPECT_EQ(overlong.adapter.getOnBoardExpander(2), nullptr);
}

TEST(AdapterXml, FeatureFlagsComeWithAScsiChannelOrAConnector)
{
    // The three controllers below carry the same flags and differ only in their child, so any
    // difference in getFeature comes from the child. The flags stand in the start tag, before the
    // child that decides whether they count.
    const char* flags = "featRaid5=\"1\" featBrisnelController=\"1\"";
    ReadController sata(std::string("<Controller ") + flags +
                        "><Channel typeName=\"SATAChannel\"/></Controller>");
    EXPECT_EQ(sata.adapter.getFeature(featRaid5), 0) << "a SATA controller keeps all flags 0";
    ReadController scsi(std::string("<Controller ") + flags +
                        "><Channel typeName=\"QorSCSIChannel\" channelID=\"0\"/></Controller>");
    EXPECT_EQ(scsi.adapter.getFeature(featRaid5), 1);
    // A connector is enough by itself; no channel is needed for the flags to be kept.
    ReadController sas(std::string("<Controller ") + flags +
                       "><SASConnector connectorID=\"0\"/></Controller>");
    EXPECT_EQ(sas.adapter.getFeature(featBrisnelController), 1);
}

TEST(AdapterXml, ReadsPhysAndConnectorsAsChildrenAndStampsThem)
{
    // Neither the phys nor the connector repeats the controller's ID or nexlorType, so finding
    // these in their addresses shows that the controller passed its own down.
    ReadController read(
        "<Controller typeName=\"QorAdapter\" nexlorType=\"9\" controllerID=\"1\">\n"
        "  <SASPhy typeName=\"SASPhy\" phyID=\"0\" SASaddress=\"A\"/>\n"
        "  <Unknown><SASPhy phyID=\"1\"/></Unknown>\n"
        "  <SASConnector connectorID=\"2\" connectorName=\"CN2\">"
        "<SASLaneInfo laneID=\"0\"/></SASConnector>\n"
        "  <LogicalDrive logicalDriveID=\"0\"/>\n"
        "</Controller>");
    const Adapter& a = read.adapter;
    // The unknown element is not a child itself, but the phy inside it is taken as a direct child
    // of the controller. The lane belongs to the connector and isn't counted here.
    ASSERT_EQ(a.getChildCount(), 4u) << "two phys, a connector and a logical drive";
    EXPECT_TRUE(a.getChild(0)->isInstanceOf("SASPhy"));
    // getLogicalDrive and getSASConnector count within their own kind: index 0 is the first
    // logical drive, although it is the fourth child.
    ASSERT_NE(a.getLogicalDrive(0), nullptr);
    EXPECT_EQ(a.getLogicalDrive(0)->getAdapter(), &a);
    EXPECT_EQ(a.getChild(1)->getAddr().getSASPhyID(), 1u) << "found inside an unknown element";
    ASSERT_NE(a.getSASConnector(0), nullptr);
    EXPECT_STREQ(a.getSASConnector(0)->getConnectorName(), "CN2");
    EXPECT_EQ(a.getSASConnector(0)->getAddr().getAdapterID(), 1u);
    EXPECT_EQ(a.getChild(0)->getAddr().getNexlorType(), 9);
    EXPECT_EQ(sasPhysBelow(a).size(), 2u);
}

TEST(AdapterXml, ReadsChannelsArraysAndLogicalDrivesAndLinksDedicatedSpares)
{
    // The first drive's assignedTo names logical drives 0 and 1, which come later in the text.
    // Spares can therefore be linked only once the whole controller has been read.
    ReadController read(
        "<Controller typeName=\"Adapter\" controllerID=\"0\">\n"
        "  <Channel typeName=\"SASChannel\" channelID=\"0\">\n"
        "    <HardDrive typeName=\"HardDrive\" deviceID=\"4\" spareType=\"2\" "
        "assignedTo=\"0,1\"/>\n"
        "    <HardDrive typeName=\"HardDrive\" deviceID=\"5\"/>\n"
        "  </Channel>\n"
        "  <Channel typeName=\"FibreChannel\" channelID=\"1\"><HardDrive deviceID=\"9\"/>"
        "</Channel>\n"
        "  <Channel typeName=\"Channel\" channelID=\"2\">\n"
        "    <HardDrive typeName=\"HardDrive\" deviceID=\"7\"/>\n"
        "  </Channel>\n"
        "  <Channel typeName=\"Channel\" channelID=\"3\">\n"
        "  </Channel>\n"
        "  <Array typeName=\"Array\" arrayID=\"0\"/>\n"
        "  <LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"0\"/>\n"
        "  <LogicalDrive typeName=\"LogicalDrive\" logicalDriveID=\"1\"/>\n"
        "</Controller>");
    const Adapter& a = read.adapter;
    ASSERT_NE(a.getSASChannel(0), nullptr);
    // A channel kind without a class is passed over, and the drives inside
    // it with it; the model's plain channels are read with their drives,
    // an empty one written with an end tag included.
    ASSERT_NE(a.getChannel(2), nullptr);
    // The argument is a position, not an ID: with the Fibre channel passed over, position 1 holds
    // channel 2.
    EXPECT_EQ(a.getChannel(1)->getChannelID(), 2u);
    EXPECT_FALSE(a.getChannel(1)->isInstanceOf("SASChannel"));
    EXPECT_EQ(a.getChannel(2)->getChannelID(), 3u);
    EXPECT_EQ(a.getChannel(2)->getChildCount(), 0u);
    EXPECT_EQ(a.getChannel(3), nullptr);
    // Drives are counted across channels in reading order: 0 is device 4, 1 is device 5 and 2 is
    // device 7. Device 9 went with its channel and takes no position.
    ASSERT_NE(a.getHardDrive(2), nullptr);
    EXPECT_EQ(a.getHardDrive(2)->getAddr().getDeviceID(), 7u);
    EXPECT_EQ(a.getHardDrive(2)->getAddr().getChannelID(), 2u);
    EXPECT_EQ(a.getHardDrive(3), nullptr);
    EXPECT_EQ(a.getHardDrive(0)->getAddr().getChannelID(), 0u);
    ASSERT_NE(a.getArray(0), nullptr);
    EXPECT_EQ(a.getArray(1), nullptr);

    HardDrive* spare = a.getHardDrive(0);
    ASSERT_EQ(spare->getAssignedLogicalDriveCount(), 2u);
    EXPECT_EQ(spare->getAssignedLogicalDrive(0), a.getLogicalDrive(0));
    EXPECT_EQ(spare->getAssignedLogicalDrive(1), a.getLogicalDrive(1));
    // The link has to hold from both ends: the spare lists its logical drives, and each logical
    // drive finds the same spare.
    for (unsigned long i = 0; i < 2; ++i) {
        ASSERT_NE(a.getLogicalDrive(i)->getAssignedSpare(0), nullptr) << i;
        EXPECT_EQ(a.getLogicalDrive(i)->getAssignedSpare(0), spare) << i;
    }
    EXPECT_EQ(a.getHardDrive(1)->getAssignedLogicalDriveCount(), 0u);
}

TEST(AdapterXml, MalformedElementThrowsAndLeavesNothingBehind)
{
    // The errors sit at different depths: an unquoted value in a direct child, a broken `/ >` in
    // another, and the same inside a chunk of a logical drive, when two levels of objects are
    // already under construction.
    for (const char* xml : {"<Controller><SASPhy phyID=1/></Controller>",
                            "<Controller a=\"1\"><SASConnector / ></Controller>",
                            "<Controller><LogicalDrive logicalDriveID=\"0\"><Chunk / >"
                            "</LogicalDrive></Controller>"}) {
        // The parser is given a pointer to writable characters, so each literal is copied into a
        // string that outlives the parser.
        std::string text = xml;
        SimpleXmlParser parser(&text[0], text.size());
        parser.parseNext();
        // Taken before the adapter is constructed. When the constructor throws, reset is never
        // reached and the test holds nothing it could delete, so only the constructor itself can
        // release the children read so far and bring the counter back.
        uint64_t before = globalRaidObjectCounter;
        std::unique_ptr<Adapter> adapter;
        EXPECT_THROW(adapter.reset(new Adapter(parser)), SimpleXmlException) << xml;
        EXPECT_EQ(globalRaidObjectCounter, before) << xml;
    }
}

TEST(AdapterXml, ControllerWrittenAndReadBackWritesTheSameText)
{
    char version[] = "9.8.7";
    Adapter source(1280, 2, static_cast<EnumControllerStatus>(1), version, version, version,
                   version, 4, true, 64, 32, 8, 4, 16, 128, 1);
    // The percent signs would be garbled if the text were ever used as a printf-style format.
    source.setHardwareRevision("B 10% / 90%");
    // A text that itself holds a character reference reads back as written.
    source.setPrimaryBootVolume("Logical Drive 1 <boot> & \"main\" &lt;x&gt;");
    source.setMaxParallelConsistencyCheckCount(2);
    uint8_t expander[8] = {0x50, 0x06, 0x05, 0xb0, 0, 0x02, 0x72, 0xbf};
    // Only the second slot is filled, so a single address is written. The comparison below is on
    // text and holds whichever slot the address is read back into.
    source.setOnBoardExpander(1, expander);
    auto* phy = new SASPhy(3, "500605B0000272BF", 8, 0, 2, "", 0, 0, {}, SAS_LINK_6_GBPS, {}, {},
                           {}, {}, 1, false, 0, {}, 0, 0, 0, 0, 0);
    source.addChild(phy);
    auto* connector = new SASConnector();
    connector->setConnectorID(0);
    connector->setConnectorLocation("Internal");
    source.addChild(connector);

    std::string first = fullTree(source);
    ReadController read(first);
    // Comparing whole texts covers each attribute and child that is written, without listing them.
    // A value the writer leaves out would go unnoticed here.
    EXPECT_EQ(fullTree(read.adapter), first);
    EXPECT_EQ(read.adapter.getPrimaryBootVolume(), "Logical Drive 1 <boot> & \"main\" &lt;x&gt;");
    source.deleteAllChildren();
}

// A connector whose address places it (channel, device and phy) writes
// each of those numbers once, in both attribute sets, and so does its lane
// (which the whole tree writes): given twice, the text would be refused on
// read. The connector read back holds the same numbers and writes the same
// text.
TEST(AdapterXml, ConnectorWithAnAddressWritesEachNumberOnceAndReadsBack)
{
    Adapter source;
    auto* connector = new SASConnector();
    connector->setConnectorID(1);
    connector->setChannelID(2);
    connector->setDeviceID(3);
    connector->setPhyID(4);
    // The same numbers are set on the connector's own fields and in its address, the two places
    // from which they could be written. The object is used again for the lane with device 5 and
    // phy 6, its channel staying 2.
    Addr2 at;
    at.setChannelID(2);
    at.setDeviceID(3);
    at.setSASPhyID(4);
    connector->setAddr(at);
    auto* lane = new SASLaneInfo();
    lane->setChannelID(2);
    lane->setDeviceID(5);
    lane->setPhyID(6);
    at.setDeviceID(5);
    at.setSASPhyID(6);
    lane->setAddr(at);

    // Does for any node what controllerAttributes does for an adapter, with the same guard against
    // a null text.
    auto writtenBy = [](const RaidObject& node, bool userConfig) {
        char* text = nullptr;
        XMLWriter writer(&text);
        if (userConfig)
            node.writeToXML(&writer);
        else
            node.writeTo(&writer);
        return text == nullptr ? std::string() : std::string(text);
    };
    // The pair type is spelled out because the entries of a braced list must share one type, and
    // connector and lane are pointers to different classes. The lane is tried with the full writer
    // only.
    for (const auto& [node, userConfig] : {std::make_pair<const RaidObject*, bool>(connector, false),
                                           std::make_pair<const RaidObject*, bool>(connector, true),
                                           std::make_pair<const RaidObject*, bool>(lane, false)}) {
        const std::string attributes = writtenBy(*node, userConfig);
        for (const char* name : {" channelID=\"", " deviceID=\"", " phyID=\""}) {
            const std::size_t once = attributes.find(name);
            ASSERT_NE(once, std::string::npos) << name << attributes;
            // Searching on from just past the first hit finds a second copy of the attribute
            // anywhere later in the text.
            EXPECT_EQ(attributes.find(name, once + 1), std::string::npos) << name << attributes;
        }
    }
    // The lane never joined a tree, so it is deleted by hand. The connector is added to the source
    // next and goes with its children.
    delete lane;

    source.addChild(connector);
    const std::string first = fullTree(source);
    ReadController read(first);
    const SASConnector* back = read.adapter.getSASConnector(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getChannelID(), 2u);
    EXPECT_EQ(back->getDeviceID(), 3u);
    EXPECT_EQ(back->getPhyID(), 4u);
    // The number must come back in the address as well as in the connector's own field, although
    // the text gives it once.
    EXPECT_EQ(back->getAddr().getDeviceID(), 3u);
    EXPECT_EQ(fullTree(read.adapter), first);
    source.deleteAllChildren();
}

}  // namespace
