// Channels: the channelID they stamp, the devices they file, and their
// readers.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/objects/physical/OtherDevice.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Channel, FilesPhysicalDevicesAndStampsEveryDescendant)
{
    FlagController controller(0);
    SASChannel* channel = controller.addSASChannel(2);
    HardDrive* drive = controller.addDrive(channel, 1, 10);
    auto* tape = new TapeDrive(&controller, channel, 3, "V", "M", "S", "F", "R");
    // Adding the tape files it twice over: by kind, where it is other device 0, and in the joint
    // order, where it is physical device 1 behind the drive.
    channel->addChild(tape);
    auto* phy = new SASPhy();
    // The phy joins a drive that already hangs below channel 2, so the channel ID has to reach it
    // through the drive, two levels down.
    drive->addChild(phy);
    EXPECT_EQ(channel->getHardDrive(0), drive);
    EXPECT_EQ(channel->getHardDrive(1), nullptr);
    EXPECT_EQ(channel->getOtherPhysicalDevice(0), tape);
    EXPECT_EQ(channel->getPhysicalDevice(1), tape);
    EXPECT_EQ(phy->getAddr().getChannelID(), 2u);
    EXPECT_EQ(drive->getInterfaceType(), CHANNEL_TYPE_SAS);
    // Deleting a child must also take it out of the list for its kind, or index 0 would still give
    // the freed tape.
    channel->deleteChild(tape);
    EXPECT_EQ(channel->getOtherPhysicalDevice(0), nullptr);
}

TEST(Channel, EqualityBySubclass)
{
    SASChannel a(nullptr, 1, static_cast<EnumSpeed>(401));
    SASChannel b(nullptr, 1, static_cast<EnumSpeed>(402));
    // The casts choose the base comparison, which does not look at the speed. Without them the
    // SASChannel comparison is used, and there 401 against 402 makes the channels differ.
    EXPECT_TRUE(static_cast<const Channel&>(a) == static_cast<const Channel&>(b));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.isInstanceOf("SasChannel"));
    EXPECT_FALSE(a.isInstanceOf("SATAChannel"));
}

TEST(Channel, ReadsDevicesOfEveryKindItKnows)
{
    FlagController controller(0);
    XmlText text("<Channel typeName=\"SCSIChannel\" initiatorID=\"7\">"
                 "<HardDrive deviceID=\"0\"/><TapeDrive deviceID=\"1\"/>"
                 "<Enclosure deviceID=\"2\"/><Printer deviceID=\"3\" deviceType=\"2\"/>"
                 "<SESEnclosureDevice deviceID=\"4\"><SASPhy phyID=\"0\"/></SESEnclosureDevice>"
                 "</Channel>");
    SCSIChannel channel(&controller, text.start());
    // The element has no channelID and no transferSpeed: a missing ID reads as 0, a missing speed
    // as SPEED_UNSET.
    EXPECT_EQ(channel.getChannelID(), 0u);
    EXPECT_EQ(channel.getTransferSpeed(), SPEED_UNSET);
    EXPECT_EQ(channel.getInitiatorID(), 7u);
    // Five device elements stand in the text but only four become children, so the reader passes
    // over one of them without failing.
    ASSERT_EQ(channel.getChildCount(), 4u);
    EXPECT_NE(channel.getHardDrive(0), nullptr);
    EXPECT_NE(channel.getEnclosure(0), nullptr);
    EXPECT_TRUE(channel.getOtherPhysicalDevice(1)->isInstanceOf("OtherDevice"));
    // The channel was not added to the controller, whose destructor therefore does not reach these
    // devices.
    channel.deleteAllChildren();
}

TEST(Channel, ChannelElementRoundTripsWithItsDrives)
{
    FlagController controller(0);
    SATAChannel* channel = new SATAChannel(&controller, 3, static_cast<EnumSpeed>(302), 8);
    controller.addChild(channel);
    controller.addDrive(channel, 0, 1000)->setModel("A");
    controller.addDrive(channel, 1, 2000)->setModel("B");
    std::string written = fullTree(*channel);
    // The speed goes out under two names, transferSpeed and channelSpeed, both 302.
    EXPECT_NE(written.find(" transferSpeed=\"302\" channelSpeed=\"302\" channelType=\"1\" "
                           "type=\"sata\" ports=\"8\""),
              std::string::npos);
    XmlText text(written);
    SATAChannel back(&controller, text.start());
    // Comparing whole texts covers the drives with their models and order as well as the channel's
    // own attributes.
    EXPECT_EQ(fullTree(back), written);
    back.deleteAllChildren();
}

}  // namespace
