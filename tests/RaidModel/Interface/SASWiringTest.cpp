/*
 * Checks that SAS phys, connectors and lanes keep their fields when written as XML and read back,
 * and pins down which fields are left out on purpose. Most tests write an object or take literal
 * text, hand it to a reading constructor through the XmlText parser, and compare getters or the
 * text of a second writing. A following element in the text shows whether a reader stopped at the
 * end of its own. The lane test works without XML and covers the connector's lane list, which has
 * to stay in step with its children.
 */
#include "tests/RaidModel/Interface/TestNodes.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"

#include <gtest/gtest.h>

namespace {

TEST(SASPhyXml, WrittenPhyReadsBackWithItsFields)
{
    SASPhy phy(4, "500605B001234567", 8, 2, 7, "5000C50012345678", 0, 1,
               static_cast<EnumSASDeviceType>(1), SAS_LINK_12_GBPS,
               static_cast<EnumSASProgrammedLinkRate>(8), static_cast<EnumSASProgrammedLinkRate>(11),
               static_cast<EnumSASHardwareLinkRate>(8), static_cast<EnumSASHardwareLinkRate>(11),
               3, true, 9, static_cast<EnumSASRoutingType>(2), 4, 10, 11, 12, 13);
    XmlText text(fullTree(phy));
    SASPhy read(text.start());
    EXPECT_EQ(read.getAddr().getSASPhyID(), 4u);
    EXPECT_STREQ(read.getSASaddress(), "500605B001234567");
    EXPECT_STREQ(read.getAttachedSASaddress(), "5000C50012345678");
    EXPECT_EQ(read.getInitiatorProtocols(), 8);
    EXPECT_EQ(read.getAttachedPhyID(), 7u);
    EXPECT_EQ(read.getAttachedTargetProtocols(), 1);
    EXPECT_EQ(read.getNegPhyLinkRate(), SAS_LINK_12_GBPS);
    EXPECT_EQ(read.getHwMaxPhyLinkRate(), 11);
    EXPECT_TRUE(read.isVirtualPhy());
    EXPECT_EQ(read.getPathTimeout(), 9);
    EXPECT_EQ(read.getRoutingType(), 2);
    // Equal text cannot show what happens to a field that is never written, so a counter is
    // checked by its getter as well.
    EXPECT_EQ(read.getInvalidDwordCount(), 0u) << "error counters are not kept in XML";
    EXPECT_EQ(fullTree(read), fullTree(phy)) << "the phy read back writes the same element";
}

TEST(SASPhyXml, AbsentAndOverlongAttributes)
{
    // The address is 40 digits long, and 31 of them are kept: three full runs of ten and one more
    // 0. The missing SASaddress reads as an empty string, not as null.
    XmlText text("<SASPhy attachedSASaddress=\"0123456789012345678901234567890123456789\"/><Next/>");
    SASPhy read(text.start());
    EXPECT_STREQ(read.getSASaddress(), "");
    EXPECT_STREQ(read.getAttachedSASaddress(), "0123456789012345678901234567890");
    EXPECT_EQ(read.getNegPhyLinkRate(), 0);
    EXPECT_FALSE(read.isVirtualPhy());
    // The phy is a single empty element, so the next step of the parser must land on Next. A
    // reader that went one tag too far would swallow it.
    ASSERT_TRUE(text.parser.parseNext());
    EXPECT_STREQ(text.parser.getTagName(), "Next") << "the reader stops at its own end";

    SASPhy copy(read);
    EXPECT_STREQ(copy.getAttachedSASaddress(), read.getAttachedSASaddress());
    // The constructor keeps the same limits as the reader: a null address becomes empty and the 40
    // digits are cut to 31.
    SASPhy constructed(1, nullptr, 0, 0, 0, "0123456789012345678901234567890123456789", 0, 0,
                       {}, {}, {}, {}, {}, {}, 0, false, 0, {}, 0, 0, 0, 0, 0);
    EXPECT_STREQ(constructed.getSASaddress(), "");
    EXPECT_EQ(std::string(constructed.getAttachedSASaddress()).size(), 31u);
}

TEST(SASConnectorXml, ReadsItsFieldsUnderBothNamesAndSkipsNestedLanes)
{
    // Both spellings of the device ID and of the address are given with different values, so the
    // getters show which one is kept.
    XmlText text("<SASConnector typeName=\"QorSASConnector\" channelID=\"2\" deviceID=\"5\" "
                 "devID=\"6\" laneID=\"1\" phyID=\"3\" SASaddress=\"AAAA\" SASAddress=\"BBBB\" "
                 "connectorID=\"0\" connectorType=\"4\" connectorName=\"CN0\" bHBACapable=\"true\" "
                 "bRAIDCapable=\"1\" bTransitMode=\"false\" functionalMode=\"1\" "
                 "pendingFunctionalMode=\"2\" bConnectorModeChanged=\"true\" "
                 "connectorLocation=\"Internal &amp; front\">"
                 "<SASLaneInfo laneID=\"0\"/><SASLaneInfo laneID=\"1\"/></SASConnector><After/>");
    SASConnector read(text.start());
    EXPECT_EQ(read.getChannelID(), 2u);
    EXPECT_EQ(read.getDeviceID(), 6u) << "devID wins over deviceID";
    EXPECT_EQ(read.getLaneID(), 1u);
    EXPECT_EQ(read.getPhyID(), 3u);
    EXPECT_STREQ(read.getSASaddress(), "BBBB") << "SASAddress wins over SASaddress";
    EXPECT_EQ(read.getConnectorID(), 0u);
    EXPECT_EQ(read.getConnectorType(), 4u);
    EXPECT_STREQ(read.getConnectorName(), "CN0");
    // The flags are read from either form: HBA was saved as "true" and RAID as "1".
    EXPECT_TRUE(read.isHBACapable());
    EXPECT_TRUE(read.isRAIDCapable());
    EXPECT_FALSE(read.isTransitMode());
    EXPECT_EQ(read.getFunctionalMode(), CONN_MODE_HBA);
    EXPECT_EQ(read.getPendingFunctionalMode(), CONN_MODE_RAID_HIDE_RAW);
    EXPECT_TRUE(read.isConnectorModeChanged());
    EXPECT_EQ(read.getConnectorLocation(), "Internal & front") << "references read back as written";
    EXPECT_EQ(read.getAddr().getChannelID(), 2u) << "shared names also reach the address";
    // The two nested lanes are read past without making objects, so the children, the lane count
    // and the lookup by index all come back empty.
    EXPECT_EQ(read.getChildCount(), 0u);
    EXPECT_EQ(read.getLaneCount(), 0u);
    EXPECT_EQ(read.getSASLaneInfo(0), nullptr);
    // The parser must stand behind the connector's closing tag by now. If the nested lanes had not
    // been consumed, one of them would come next instead of After.
    ASSERT_TRUE(text.parser.parseNext());
    EXPECT_STREQ(text.parser.getTagName(), "After");
}

TEST(SASConnectorXml, DefaultsStayWhenAttributesAreAbsentAndBothWritersAgree)
{
    XmlText text("<SASConnector/>");
    SASConnector read(text.start());
    // 0x7fffffff is the unset value, and it appears as 2147483647 in the attributes written below.
    EXPECT_EQ(read.getConnectorID(), 0x7fffffffu);
    EXPECT_EQ(read.getDeviceID(), 0x7fffffffu);

    SASConnector connector;
    connector.setConnectorID(1);
    connector.setConnectorName("CN1");
    // The part that both writers must produce alike. They differ only before it: the full tree
    // adds attachmentType after the type name, and writeToXML does not.
    const char* own = " channelID=\"2147483647\" deviceID=\"2147483647\" laneID=\"2147483647\""
                      " SASaddress=\"\" phyID=\"2147483647\" connectorID=\"1\""
                      " connectorType=\"2147483647\" connectorName=\"CN1\" bHBACapable=\"false\""
                      " bRAIDCapable=\"false\" bTransitMode=\"false\" functionalMode=\"0\""
                      " pendingFunctionalMode=\"0\" bConnectorModeChanged=\"false\""
                      " connectorLocation=\"\"/>\n";
    EXPECT_EQ(fullTree(connector),
              std::string("<SASConnector typeName=\"SASConnector\" attachmentType=\"none\"") + own);
    char* text2 = nullptr;
    XMLWriter writer(&text2);
    // writeToXML adds only the type name and the attributes, so the caller opens the element
    // before it and closes it after.
    writer.addTag("<SASConnector");
    connector.writeToXML(&writer);
    writer.addTag("/>\n");
    EXPECT_EQ(std::string(text2), std::string("<SASConnector typeName=\"SASConnector\"") + own);
}

TEST(SASConnectorLanes, LanesAreFoundByIndexAndLeaveTheListWhenDeleted)
{
    SASConnector connector;
    auto* lane0 = new SASLaneInfo();
    auto* lane1 = new SASLaneInfo();
    // Each lane is entered twice: in the lane list, which serves the lookup by index, and among
    // the children, through which it is deleted.
    for (SASLaneInfo* lane : {lane0, lane1}) {
        connector.addLane(lane);
        connector.addChild(lane);
    }
    EXPECT_EQ(connector.getSASLaneInfo(1), lane1);
    EXPECT_EQ(connector.getSASLaneInfo(2), nullptr);
    // Deleting the child must also take it out of the lane list. The lanes behind it move up, so
    // lane1 goes from index 1 to index 0.
    connector.deleteChild(lane0);
    EXPECT_EQ(connector.getLaneCount(), 1u);
    EXPECT_EQ(connector.getSASLaneInfo(0), lane1);
    connector.deleteAllChildren();
    EXPECT_EQ(connector.getSASLaneInfo(0), nullptr) << "no dangling lane after deletion";
}

TEST(SASLaneInfoXml, WritesItsFieldsAndReadsBackTheAddressingOnes)
{
    SASLaneInfo lane;
    // Zero is a real channel ID and is written as "0", not treated as unset.
    lane.setChannelID(0);
    lane.setDeviceID(3);
    lane.setLaneID(2);
    lane.setPhyID(6);
    lane.setSASaddress("5000C500ABCDEF01");
    lane.setLaneHBACapable(true);
    lane.setLaneFunctionalMode(1);
    std::string written = fullTree(lane);
    EXPECT_EQ(written, "<SASLaneInfo typeName=\"SASLaneInfo\" attachmentType=\"none\" "
                       "channelID=\"0\" deviceID=\"3\" laneID=\"2\" SASaddress=\"5000C500ABCDEF01\" "
                       "phyID=\"6\" bLaneHBACapable=\"true\" bLaneRAIDCapable=\"false\" "
                       "bLaneTransitMode=\"false\" laneFunctionalMode=\"1\"/>\n");
    // The text holds bLaneHBACapable="true" and laneFunctionalMode="1", so the false and 0 checked
    // at the end show that the reader passes over them.
    XmlText text(written);
    SASLaneInfo read(text.start());
    EXPECT_EQ(read.getDeviceID(), 3u);
    EXPECT_EQ(read.getLaneID(), 2u);
    EXPECT_EQ(read.getPhyID(), 6u);
    EXPECT_STREQ(read.getSASaddress(), "5000C500ABCDEF01");
    EXPECT_FALSE(read.isLaneHBACapable()) << "the modes are not read back";
    EXPECT_EQ(read.getLaneFunctionalMode(), 0u);
}

}  // namespace
