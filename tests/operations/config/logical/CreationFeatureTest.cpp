// The feature questions of the creation and what they put into the
// record: spares by level, rapid parity initialisation, over-provisioning
// optimisation, the I/O bypass path, visibility, the first drive of an
// array that may keep no spares, and the boot entries naming the array's
// drives.
#include "tests/support/rigs/CreationRig.h"

#include "core/devicemodel/DeviceAssociation.h"
#include "simulator/bmic/Underrun.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;
using ConfigTest::CreationRig;

// The smallest set of arguments these tests create a drive with. RAID 0 is also a level that may
// keep no spares, which the spare test depends on.
const Attributes Raid0 = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"},
                          {"ATTR_NAME_STRIPE_SIZE", "128"},
                          {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}};

// Takes `base` as a copy, so the shared Raid0 list stays as it is. An argument named in both lists
// ends up in the result twice, the added one last.
Attributes with(Attributes base, const Attributes& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Links the array to drive devices under the given association name. The tests do this before they
// create or ask, so that the operation finds the drives and their attributes from the array.
void associate(const Common::shared_ptr<Core::Device>& device, const char* name,
               const std::vector<Common::shared_ptr<Core::Device>>& members)
{
    Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(name));
    for (const auto& member : members)
        association->receive(member);
    device->receive(association);
}

// The enhanced support answers yes by itself, even with drives that are not capable and an array
// already in use. The plain support needs every condition at once: capable data drives, capable
// spares and no logical drive on the array.
TEST(CreationFeatures, RapidParityInitialisationIsOfferedOnlyForRpiCapableDrivesOfAnEmptyArray)
{
    struct Case {
        const char* what;
        Attributes controller;
        bool driveCapable;
        bool spareCapable;
        bool existing;
        bool supported;
    };
    const Attributes Rpi = {{"ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED",
                             "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE"}};
    const Case cases[] = {
        {"enhanced", {{"ATTR_NAME_ENHANCED_RPI_SUPPORTED", "ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE"}}, false, false,
         true, true},
        {"no support", {}, true, true, false, false},
        {"capable drives", Rpi, true, true, false, true},
        {"a spare not capable", Rpi, true, false, false, false},
        {"a drive not capable", Rpi, false, true, false, false},
        {"array with a drive", Rpi, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CreationRig rig;
        rig.says(c.controller);
        auto array = rig.dataArray({0}, {1}, c.existing ? std::initializer_list<unsigned>{0}
                                                        : std::initializer_list<unsigned>{});
        // The value "x" stands for an attribute that is present but not TRUE, so presence alone
        // does not make a drive capable.
        auto drive = rig.drive(0, {{"ATTR_NAME_RPI_CAPABLE", c.driveCapable ? "ATTR_VALUE_RPI_CAPABLE_TRUE" : "x"}});
        auto spare = rig.drive(1, {{"ATTR_NAME_RPI_CAPABLE", c.spareCapable ? "ATTR_VALUE_RPI_CAPABLE_TRUE" : "x"}});
        associate(array->getDevicePtr(), "ASSOCIATION_DATA_DRIVE", {SchemaTest::DevicePtr(drive)});
        associate(array->getDevicePtr(), "ASSOCIATION_SPARE_DRIVE", {SchemaTest::DevicePtr(spare)});
        Operations::WriteCreateLogicalDrive operation;
        EXPECT_EQ(operation.IsRPISupportedForCurrentConfig(*array, rig.controller->getDevicePtr()), c.supported);
    }
}

// Bit 2 of byte 28 asks for the over-provisioning optimisation and bit 1 for rapid parity, while
// bit 8 of byte 26 marks the bypass path. Each case reads both bytes, so a bit put into the wrong
// one shows up.
TEST(CreationFeatures, OverProvisioningOptimisationAndIoBypassSetTheirBits)
{
    struct Case {
        const char* what;
        const char* interface;
        Attributes arguments;
        uint8_t parityFlags;
        uint8_t moreUnitFlags;
    };
    const Case cases[] = {
        {"SSD array, optimisation asked", "ATTR_VALUE_INTERFACE_SAS_SSD",
         {{"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED", "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE"}},
         2, 0},
        {"SSD array, not asked", "ATTR_VALUE_INTERFACE_SATA_SSD", {}, 0, 0},
        {"hard drives, asked", "ATTR_VALUE_INTERFACE_SAS",
         {{"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED", "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE"}},
         0, 0},
        {"rapid parity asked", "ATTR_VALUE_INTERFACE_SAS",
         {{"ATTR_NAME_PARITY_INITIALIZATION_METHOD", "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID"}}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CreationRig rig;
        // The controller supports the optimisation in each case, so the bit depends on the other
        // two conditions: the array is made of SSDs and the argument asks for it. One without the
        // other leaves zero.
        rig.says({{"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED",
                   "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_SUPPORTED_TRUE"}});
        auto array = rig.dataArray({0, 1, 2});
        array->Receive(Core::Attribute("ATTR_NAME_INTERFACE", c.interface));
        ASSERT_TRUE(rig.create(array, with(Raid0, c.arguments)));
        EXPECT_EQ(rig.written().at(0)[28], c.parityFlags);
        EXPECT_EQ(rig.written().at(0)[26], c.moreUnitFlags);
    }
    // The bypass bit comes from the array's acceleration mode and not from an argument: the
    // creation here gets the bare Raid0 list.
    CreationRig rig;
    auto array = rig.dataArray({0, 1, 2});
    array->Receive(Core::Attribute("ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH"));
    ASSERT_TRUE(rig.create(array, Raid0));
    EXPECT_EQ(rig.written().at(0)[26], 8);
}

TEST(CreationFeatures, VisibilityBitOfTheRecord)
{
    struct Case {
        const char* argument; // null: absent
        uint8_t sensed;
        uint8_t written;
    };
    // Bit 0x02 of byte 73 hides the drive. TRUE clears only that bit, so a sensed 0x03 becomes
    // 0x01 and its neighbour survives. FALSE sets it. An absent or unknown argument leaves the
    // sensed bit as it was.
    for (const Case& c : {Case{nullptr, 0x02, 0x02}, Case{"ATTR_VALUE_VOLUME_VISIBLE_TRUE", 0x03, 0x01},
                          Case{"ATTR_VALUE_VOLUME_VISIBLE_FALSE", 0x00, 0x02}, Case{"other", 0x00, 0x00}}) {
        CreationRig rig;
        auto record = CreationRig::blankTemplate();
        record[73] = c.sensed;
        // The creation starts from the record the controller returns for 0x50, so the sensed byte
        // has to be in place before it runs.
        rig.bmic->setBlock(0x50, 0, 0, record);
        auto array = rig.dataArray({0, 1});
        ASSERT_TRUE(rig.create(array, c.argument ? with(Raid0, {{"ATTR_NAME_VOLUME_VISIBLE", c.argument}}) : Raid0));
        EXPECT_EQ(rig.written().at(0)[73], c.written);
    }
}

// The first drive of an array whose level may keep no spares releases
// them: they become unassigned and the record carries none. With
// predictive spare rebuild a RAID 0 drive keeps them.
TEST(CreationFeatures, TheFirstRaid0DriveReleasesTheArraysSpares)
{
    for (bool predictive : {false, true}) {
        // Not the controller's first drive, so the tree is not rediscovered.
        CreationRig rig(128, 1);
        if (predictive)
            rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
        auto array = rig.dataArray({0, 1}, {3});
        auto spare = rig.drive(3);
        associate(array->getDevicePtr(), "ASSOCIATION_SPARE_DRIVE", {SchemaTest::DevicePtr(spare)});
        ASSERT_TRUE(rig.create(array, Raid0));
        // The record keeps its spares as a bitmap from byte 114 on, and drive 3 is bit 3, hence
        // 0x08. The record, the array's association, its spare list and the drive's own type have
        // to agree, or a released drive would still look taken in one of them.
        EXPECT_EQ(rig.written().at(0)[114], predictive ? 0x08 : 0x00);
        EXPECT_EQ(array->hasAssociation("ASSOCIATION_SPARE_DRIVE"), predictive);
        EXPECT_EQ(array->spareDriveList().count(), predictive ? 1u : 0u);
        EXPECT_EQ(spare->getValueFor("ATTR_NAME_DRIVE_TYPE") == "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", !predictive);
    }
}

// On a controller of mixed mode, boot entries that name a data drive of
// the array are cleared from the parameter block, the other bytes kept.
TEST(CreationFeatures, BootEntriesNamingTheArraysDrivesAreCleared)
{
    CreationRig rig(128, 1);
    // Mixed mode makes the creation look at the boot entries. The primary names drive 1 of the
    // array and the secondary names a drive outside it, so only one of the two may be cleared.
    rig.says({{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"},
              {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "DRIVE-1"},
              {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "DRIVE-9"}});
    std::vector<uint8_t> parameters(512);
    // A pattern that differs from byte to byte shows any byte that is moved or lost. None of the
    // bytes to be cleared is zero beforehand: byte 156 holds 69 (1093 modulo 256) and byte 171
    // holds 174.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        parameters[i] = static_cast<uint8_t>(i * 7 + 1);
    rig.bmic->setBlock(0x64, parameters);
    auto array = rig.dataArray({0, 1});
    auto drive = rig.drive(1, {{"ATTR_NAME_DRIVE_UNIQUE_ID", "DRIVE-1"}});
    associate(array->getDevicePtr(), "ASSOCIATION_DATA_DRIVE", {SchemaTest::DevicePtr(drive)});
    ASSERT_TRUE(rig.create(array, Raid0));
    const auto sets = rig.sent(0x63);
    ASSERT_EQ(sets.size(), 1u);
    std::vector<uint8_t> expected = parameters;
    // The primary entry takes the 16 bytes 156 to 171, the end of the range being exclusive. The
    // secondary entry and the rest have to come back as they were read.
    std::fill(expected.begin() + 156, expected.begin() + 172, 0);
    EXPECT_EQ(sets[0].dataOut, expected);

    // Nothing named: nothing is set.
    CreationRig other;
    // The name set here belongs to no drive of the array, so the parameter block must not be
    // written at all, not even unchanged.
    other.says({{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"},
                {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "DRIVE-7"}});
    auto plain = other.dataArray({0, 1});
    ASSERT_TRUE(other.create(plain, Raid0));
    EXPECT_TRUE(other.sent(0x63).empty());
}

// A parameter block the controller answers in part is not written back:
// the boot entries stay and the drive is created all the same.
TEST(CreationFeatures, BootEntriesOfParametersSensedInPartAreLeft)
{
    // 100 bytes end before the primary entry at 156, while 511 include it and miss only the last
    // byte of the block. Both count as partial, because writing the block back would store bytes
    // that were never read.
    for (const uint32_t moved : {100u, 511u}) {
        SCOPED_TRACE(std::to_string(moved) + " bytes");
        CreationRig rig(128, 1);
        rig.says({{"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"},
                  {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "DRIVE-1"}});
        rig.bmic->setBlock(0x64, std::vector<uint8_t>(512, 0x3C));
        rig.bmic->injectFaultFor(0x64, Sim::underrun(moved));
        auto array = rig.dataArray({0, 1});
        auto drive = rig.drive(1, {{"ATTR_NAME_DRIVE_UNIQUE_ID", "DRIVE-1"}});
        associate(array->getDevicePtr(), "ASSOCIATION_DATA_DRIVE", {SchemaTest::DevicePtr(drive)});
        ASSERT_TRUE(rig.create(array, Raid0));
        // Shows that the block was asked for, so the missing write is a decision taken after the
        // short answer and not a step that never ran.
        EXPECT_FALSE(rig.sent(0x64).empty());
        EXPECT_TRUE(rig.sent(0x63).empty());
        EXPECT_EQ(1u, rig.written().size());
    }
}

} // namespace
