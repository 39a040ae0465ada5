// Tape, optical and other devices: their element names, copies and readers.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/physical/OpticalDrive.h"
#include "RaidModel/Interface/objects/physical/OtherDevice.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Type 1, which a TapeDrive writes about itself, has no element name of its own here and falls to
// UnknownDevice, as do 5, 10, the negative value and a default-constructed device.
TEST(OtherDevice, ElementNameFollowsTheDeviceType)
{
    struct Case {
        int type;
        const char* element;
    };
    const Case cases[] = {{0, "RemovableDrive"}, {1, "UnknownDevice"}, {2, "Printer"},
                          {4, "WormDrive"},      {5, "UnknownDevice"}, {6, "Scanner"},
                          {7, "OpticalDrive"},   {8, "MediaChanger"},  {9, "CommDevice"},
                          {10, "UnknownDevice"}, {-1, "UnknownDevice"}};
    for (const Case& c : cases) {
        OtherDevice device(nullptr, nullptr, 1, static_cast<EnumPhysicalDeviceType>(c.type),
                           nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_STREQ(device.serializedName(), c.element) << c.type;
    }
    EXPECT_STREQ(OtherDevice().serializedName(), "UnknownDevice");
}

// Every name an other device is written under reads back, with its type.
TEST(OtherDevice, ReadsBackUnderEveryNameItIsWrittenWith)
{
    // Type 10 is written as UnknownDevice, a name that 1, 5 and -1 share in the test above, so
    // that name alone cannot tell which type was saved.
    for (int type : {0, 2, 4, 6, 7, 8, 9, 10}) {
        FlagController controller(0);
        Channel* channel = controller.addSASChannel(1);
        auto* device = new OtherDevice(&controller, channel, 6,
                                       static_cast<EnumPhysicalDeviceType>(type), nullptr,
                                       nullptr, nullptr, nullptr, nullptr);
        device->setModel("M");
        channel->addChild(device);
        std::string written = fullTree(*device);
        XmlText text(written);
        OtherDevice back(&controller, channel, text.start());
        EXPECT_EQ(back.getDeviceType(), type);
        // Comparing the whole text catches a field lost in reading, because the second writing
        // would then differ from the first.
        EXPECT_EQ(fullTree(back), written);
    }
    // The element name says nothing about the kind of device here, so the type has to come from
    // the deviceType attribute: 8 gives the media changer.
    XmlText generic("<PhysicalDevice deviceType=\"8\" deviceID=\"3\"/>");
    OtherDevice fromGeneric(nullptr, nullptr, generic.start());
    EXPECT_EQ(fromGeneric.getDeviceType(), DEVICE_TYPE_MEDIA_CHANGER);
    EXPECT_EQ(fromGeneric.getDeviceID(), 3u);
}

TEST(TapeDrive, CopyIsANewDriveWithTheSameIdentity)
{
    FlagController controller(0);
    Channel* channel = controller.addSASChannel(0);
    TapeDrive original(&controller, channel, 4, "V", "M", "S", "F", "R");
    // State, speed and enclosure ID get values that the copy must not take over; the copy starts
    // again at standby and unset, while device ID 4 and the constructor's strings carry across.
    original.setStateProperty(PD_STATE_ONLINE);
    original.setMaxSpeed(static_cast<EnumSpeed>(401));
    original.setEnclosureID(2);
    TapeDrive copy(original);
    EXPECT_EQ(copy.getState(), PD_STATE_STANDBY);
    EXPECT_EQ(copy.getMaxSpeed(), SPEED_UNSET);
    EXPECT_EQ(copy.getDeviceID(), 4u);
    EXPECT_STREQ(copy.getFruNumber(), "R");
    EXPECT_EQ(copy.getEnclosureID(), UnsetId);
    EXPECT_EQ(copy.getInterfaceType(), CHANNEL_TYPE_SAS);
}

TEST(TapeDrive, ReadsItsPhys)
{
    XmlText text("<TapeDrive deviceID=\"5\" state=\"1\"><SASPhy phyID=\"0\"/>"
                 "<SASPhy phyID=\"1\"/></TapeDrive>");
    TapeDrive tape(nullptr, nullptr, text.start());
    ASSERT_NE(tape.getSASPhy(1), nullptr);
    EXPECT_EQ(tape.getSASPhy(1)->getAddr().getSASPhyID(), 1u);
    // The SASPhy elements carry no device ID, so the 5 in the phy's address comes from the tape
    // drive that holds it.
    EXPECT_EQ(tape.getSASPhy(0)->getAddr().getDeviceID(), 5u);
    EXPECT_EQ(tape.getState(), PD_STATE_ONLINE);
    // The phys are children of a tape drive on the stack. They are deleted here, after the last
    // lookup that uses them.
    tape.deleteAllChildren();
}

TEST(CDROMDrive, TakesTheSavedDeviceType)
{
    XmlText text("<CDROMDrive deviceType=\"7\" maxSpeed=\"3\"/>");
    CDROMDrive drive(nullptr, nullptr, text.start());
    EXPECT_EQ(drive.getDeviceType(), DEVICE_TYPE_OPTICAL);
    // The saved maximum speed of 3 does not leak into the negotiated speed, which stays 0.
    EXPECT_EQ(drive.getNegotiatedSpeed(), 0);
    EXPECT_EQ(drive.getSataPort(), 0);
    EXPECT_STREQ(CDROMDrive().serializedName(), "CDROMDrive");
}

TEST(PhysicalDevice, UserConfigurationCarriesTypeAndStateOnly)
{
    // The five strings are given so that their absence from the user tree is a real result.
    TapeDrive tape(nullptr, nullptr, 2, "V", "M", "S", "F", "R");
    EXPECT_EQ(userTree(tape), "<TapeDrive typeName=\"TapeDrive\" deviceID=\"2\" deviceType=\"1\" "
                              "state=\"3\"/>\n");
}

TEST(PhysicalDevice, NexusLossFlagReadsAsAFlag)
{
    // Only "yes" starts with y, so the comparison on the first character expects true for "True"
    // and "1" and false for "yes".
    for (const char* value : {"True", "1", "yes"}) {
        XmlText text(std::string("<TapeDrive I_T_nexusLossTimeChangeable=\"") + value + "\"/>");
        TapeDrive tape(nullptr, nullptr, text.start());
        EXPECT_EQ(tape.getI_T_nexusLossTimeChangeable(), value[0] != 'y') << value;
    }
}

}  // namespace
