// The hard drive's element: its two attribute sets and its reader, with
// spare assignments, chunks and phys.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<HardDrive> readDrive(Adapter* controller, const std::string& element)
{
    XmlText text(element);
    return std::make_unique<HardDrive>(controller, nullptr, text.start());
}

TEST(HardDriveXml, SpareAssignmentsBecomePlaceholdersOfTheControllerFamily)
{
    struct Case {
        const char* value;
        std::vector<unsigned long> numbers;
    };
    const Case cases[] = {{"3,5,", {3, 5}}, {"3,5", {3, 5}}, {" 3, +5 ", {3, 5}}, {"4294967295", {4294967295UL}}};
    for (const Case& c : cases) {
        FlagController firmware(0);
        auto drive = readDrive(&firmware, std::string("<HardDrive assignedTo=\"") + c.value +
                                              "\" spareType=\"2\"/>");
        EXPECT_EQ(drive->getAssignedLogicalDriveCount(), c.numbers.size()) << c.value;
        EXPECT_EQ(drive->getArray(), nullptr);
        EXPECT_EQ(drive->takePlaceholderLogicalDrives(), c.numbers) << c.value;
        EXPECT_EQ(drive->getAssignedLogicalDrive(0), nullptr);

        FlagController framework(0, true);
        auto arrayDrive = readDrive(&framework, std::string("<HardDrive assignedTo=\"") + c.value +
                                                    "\"/>");
        ASSERT_EQ(arrayDrive->getAssignedArrays().size(), c.numbers.size()) << c.value;
        for (size_t i = 0; i < c.numbers.size(); ++i)
            EXPECT_EQ(arrayDrive->getAssignedArrays()[i]->getAddr().getArrayID(), c.numbers[i]);
    }
}

// A list entry that is no number, or none that the list's 32 bits hold,
// refuses the drive's element on both families: cut there, or read as
// another number, the spare would serve other logical drives or arrays
// than the saved ones.
TEST(HardDriveXml, SpareListEntryThatIsNoNumberIsRefused)
{
    for (const char* value : {"x3", "7,x", "0,,5", ",", "", "-1", "4294967296", "5e"}) {
        SCOPED_TRACE(value);
        FlagController firmware(0);
        EXPECT_THROW(readDrive(&firmware, std::string("<HardDrive assignedTo=\"") + value + "\" spareType=\"2\"/>"),
                     SimpleXmlException);
        FlagController framework(0, true);
        EXPECT_THROW(readDrive(&framework, std::string("<HardDrive assignedTo=\"") + value + "\"/>"),
                     SimpleXmlException);
    }
}

TEST(HardDriveXml, ReadsFlagsAsTheirWritersMeanThem)
{
    FlagController controller(0);
    auto drive = readDrive(&controller,
                           "<HardDrive isCandidateSpare=\"True\" taskInProgress=\"true\" "
                           "jbod=\"true\" size=\"5000000000\" blockSize=\"4096\" "
                           "rotationalSpeed=\"7200\"/>");
    EXPECT_FALSE(drive->isCandidateSpare);
    EXPECT_TRUE(drive->taskInProgress);
    EXPECT_TRUE(drive->jbod);
    EXPECT_EQ(drive->getSize(), 5000000000ULL);
    EXPECT_EQ(drive->blockSize, 4096u);
    EXPECT_EQ(drive->rotationalSpeed, "7200");
    EXPECT_EQ(drive->currentTemperature, "");
}

TEST(HardDriveXml, ChunksAndPhysTakeTheDriveDeviceID)
{
    FlagController controller(0);
    auto drive = readDrive(&controller,
                           "<HardDrive deviceID=\"9\" channelID=\"1\">"
                           "<Chunk channelID=\"1\" deviceID=\"9\" chunkID=\"0\" startSector=\"0\" "
                           "numSectors=\"100\"/><SASPhy phyID=\"2\"/></HardDrive>");
    ASSERT_NE(drive->getChunk(0), nullptr);
    EXPECT_EQ(drive->getChunk(0)->getAddr().getDeviceID(), 9u);
    EXPECT_EQ(drive->getChunk(0)->getProviderHardDrive(), drive.get());
    ASSERT_NE(drive->getSASPhy(0), nullptr);
    EXPECT_EQ(drive->getSASPhy(0)->getAddr().getDeviceID(), 9u);
    drive->deleteAllChildren();
}

TEST(HardDriveXml, EnclosurePositionInBothWalks)
{
    FlagController controller(0);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(0), 1, 10);
    drive->numOfUsableBlocks = 5000000000ULL;
    std::string user = userTree(*drive);
    std::string full = fullTree(*drive);
    EXPECT_EQ(user.find("enclosureID"), std::string::npos);
    EXPECT_EQ(user.find("slotID"), std::string::npos);
    EXPECT_NE(full.find(" enclosureID=\"2147483647\" slotID=\"2147483647\""), std::string::npos);
    EXPECT_NE(user.find(" numOfUsableBlocks=\"5000000000\""), std::string::npos);
    EXPECT_NE(full.find(" numOfUsableBlocks=\"5000000000\""), std::string::npos);
    drive->setSlotID(4);
    EXPECT_NE(userTree(*drive).find(" slotID=\"4\""), std::string::npos);
}

TEST(HardDriveXml, ArrayAssignmentsAreWrittenByFamilyAndWalk)
{
    FlagController framework(0, true);
    auto drive = readDrive(&framework, "<HardDrive assignedTo=\"0,2,\"/>");
    EXPECT_NE(fullTree(*drive).find(" assignedTo=\"0,2,\""), std::string::npos);
    EXPECT_EQ(userTree(*drive).find("assignedTo"), std::string::npos);
    drive->setStateProperty(PD_STATE_HOT_SPARE);
    EXPECT_NE(userTree(*drive).find(" assignedTo=\"0,2\""), std::string::npos);
}

TEST(HardDriveXml, SpareListIsWrittenWithCommasBetween)
{
    FlagController controller(0);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(0), 1, 1000);
    for (unsigned long id : {3ul, 5ul}) {
        auto* logical = new LogicalDrive(&controller, id);
        controller.addChild(logical);
        drive->addAssignedLogical(logical);
    }
    std::string full = fullTree(*drive);
    EXPECT_NE(full.find(" assignedTo=\"3,5\""), std::string::npos) << full;
    EXPECT_NE(userTree(*drive).find(" assignedTo=\"3,5\""), std::string::npos);
}

TEST(HardDriveXml, DriveWrittenAndReadBackKeepsItsAttributes)
{
    FlagController controller(0);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(0), 4, 123456789012ULL);
    drive->setVendor("VEND");
    drive->setModel("MODEL-1");
    drive->setWwn0(0xAABBCCDD);
    drive->setMaxSpeed(static_cast<EnumSpeed>(402));
    drive->setEnclosureID(1);
    drive->setSlotID(3);
    drive->jbod = true;
    drive->powerOnHours = "1234";
    drive->brisnelHDStatus = "OK";
    drive->setSataMultiplierPort(1);
    drive->setSataPort(2);
    std::strcpy(drive->getHardDriveAccessName(), "/dev/sdb");
    drive->numOfUsableBlocks = 99;
    drive->setConnectorIDVec(0);
    drive->setConnectorIDVec(3);
    drive->numberOfLuns = 2;
    drive->recentTemperature = -5;
    drive->abortedCmdCount = 7;
    drive->bootType = BOOT_SECONDARY;
    std::string written = fullTree(*drive);
    auto back = readDrive(&controller, written);
    back->setChannel(drive->getChannel());
    EXPECT_EQ(fullTree(*back), written);
    EXPECT_NE(written.find(" connectorIDVec=\"0,3\""), std::string::npos);

    XmlText withoutPort("<HardDrive sataPort=\"2\"/>");
    HardDrive older(&controller, nullptr, withoutPort.start());
    EXPECT_EQ(older.getSataMultiplierPort(), UnsetValue);
}

}  // namespace

namespace {

TEST(HardDriveXml, AccessNameFilledToTheBrimIsWrittenWithinItsArray)
{
    HardDrive drive;
    std::memset(drive.getHardDriveAccessName(), 'a', HardDrive::AccessNameSize);
    std::string full = fullTree(drive);
    EXPECT_NE(full.find(" physicalDriveName=\"" + std::string(32, 'a') + "\""), std::string::npos);
}

}  // namespace
