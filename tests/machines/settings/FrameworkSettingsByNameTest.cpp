// Settings of the mixed machine that the back end does not use: the drive
// monitoring statistics, the fault injection, the boot device order, the
// split read cache, a logical drive's drive-mix flag and its number. A framework client enables them by name, finds
// them on the devices a discovery built and performs them; each test
// changes the machine in one way the setting needs (drive 9's two
// statistics sets answered, the platform's variables, the controller's
// split cache), and the enclosure processor's reads are performed on the
// enclosure processor a discovery found.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "schema/controllers/ArrayController.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"
#include "operations/config/enclosures/ReadSEPConfigurationMode.h"
#include "operations/config/enclosures/ReadSEPZoning.h"
#include "simulator/kernel/PhysicalMemoryNode.h"
#include "simulator/kernel/PlatformHealthLibrary.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/boot/BootRecords.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/boot/PlatformVariables.h"

#include <cstring>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

// Opcodes under which the simulated controller logs a request; sent() picks requests from its log
// by them. The predictive-failure test also places its statistics blocks under 0xA0, so the reads
// it answers and the reads it counts share one number.
constexpr uint8_t Statistics = 0xA0;
constexpr uint8_t SetStatistics = 0xF3;
constexpr uint8_t InjectFault = 0xFA;
// One operation name must be spelled alike where SetUp registers it, where a test asks
// hasOperation and where perform looks it up, so each is written once here.
constexpr const char* ModifyRis = "OPERATION_WRITE_MODIFY_RIS";
constexpr const char* Inject = "OPERATION_WRITE_INJECT_FAULT";
constexpr const char* BootDevice = "OPERATION_WRITE_SET_BOOT_DEVICE";
constexpr const char* SplitCache = "OPERATION_WRITE_SET_SPLIT_READCACHE";
constexpr const char* MixFlag = "OPERATION_WRITE_SET_VOLUME_MIX_FLAG";
constexpr const char* Renumber = "OPERATION_WRITE_REORDER_LOGICAL_DRIVE";
// efivarfs names a file after the variable and its GUID, joined by a hyphen.
const std::string RaidConfigFile = "/sys/firmware/efi/efivars/RaidConfig-e85b6529-7f4b-4691-985b-980e87cd48d8";

using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;

// The operation registries, the capability masks and the legacy variable interface are static and
// outlive a test. The fixture saves or resets them around each test, so that what one test
// registers or switches on does not reach the next.
class FrameworkSettingsByName : public MachineRun::MixedMachineTest {
protected:
    // The base class builds the machine first. The order after it matters too: the regular
    // operations are registered, the lists are saved, and then the six extra ones are added.
    void SetUp() override
    {
        MachineRun::MixedMachineTest::SetUp();
        QorSystem::RegisterOperations();
        // Saved after RegisterOperations and before the six additions, so restoring drops just the
        // additions. TearDown restores by position: 0 controller, 1 physical drive, 2 root, 3
        // logical drive.
        saved = {DeviceOperationRegistry<Schema::ArrayController>::sm_operations,
                 DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations,
                 DeviceOperationRegistry<Schema::ModRoot>::sm_operations,
                 DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations};
        // Each name is tied to the device type that may offer it. This happens before a test's
        // first discovery, so the devices found can be asked for it with hasOperation.
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_LOGICAL_DRIVE", MixFlag);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_LOGICAL_DRIVE", Renumber);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", ModifyRis);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", Inject);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", SplitCache);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_MOD_ROOT", BootDevice);
        // Closed and reset at both ends of a test, since the boot order test and the split cache
        // test set up different platforms behind the same static interface.
        Interface::SysMod::System::_LegacyEVInterface.close();
        Core::SysMod::BootOrder::ResetRecords();
    }
    void TearDown() override
    {
        // The discovered system goes first, while the registries and the simulated machine it was
        // built from are still in place.
        system.reset();
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = saved.at(0);
        DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations = saved.at(1);
        DeviceOperationRegistry<Schema::ModRoot>::sm_operations = saved.at(2);
        DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations = saved.at(3);
        // Tests switch these masks on and leave them on; they are cleared here, which also covers
        // a test that stops at a failed ASSERT.
        Masks::m_EnableExperimental = false;
        Masks::m_EnableOfflineSupport = false;
        Interface::SysMod::System::_LegacyEVInterface.close();
        Core::SysMod::BootOrder::ResetRecords();
        MachineRun::MixedMachineTest::TearDown();
    }
    // The result tests false when no device has all the attributes, which levelOf relies on. The
    // fixture's `system` is handed over, so a test can take the root device from it afterwards.
    DevicePtr discover(const std::vector<std::pair<const char*, const char*>>& attributes)
    {
        return MachineRun::discoverFresh(system, attributes);
    }
    static Core::OperationReturn perform(const DevicePtr& device, const char* name,
                                         const std::vector<std::pair<const char*, const char*>>& arguments)
    {
        return MachineRun::performByName(device, name, arguments);
    }
    // Copies the matching requests of the first controller in the order they were logged. The log
    // also holds what discovery sent, so a test that counts an opcode discovery may use calls
    // clearRequests just before perform.
    std::vector<Sim::BmicController::Request> sent(uint8_t opcode) const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            if (request.opcode == opcode)
                found.push_back(request);
        return found;
    }

    std::unique_ptr<QorSystem> system;
    std::vector<Core::OperationList> saved;
};

TEST_F(FrameworkSettingsByName, ThePredictiveFailureOfDrive9IsSetInBothSets)
{
    Sim::BmicController& controller = *machine.frameworkControllers.at(0);
    // Both statistics sets are answered, each filled with its own byte, 0x30 or 0x31, so a write
    // that mixed them up would show. The block's key is the drive in the top byte, then the set,
    // then the sub-code: drive 9, set 1, sub-code 8 gives 0x09010800.
    for (uint8_t set : {0, 1}) {
        std::vector<uint8_t> record(512, static_cast<uint8_t>(0x30 + set));
        for (uint8_t sub : {2, 8})
            controller.setBlock(Statistics, (9u << 24) | (uint32_t(set) << 16) | (uint32_t(sub) << 8), 0, record);
    }
    const DevicePtr drive = discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DEVICE_NUMBER", "9"}});
    ASSERT_TRUE(drive);
    ASSERT_TRUE(drive->hasOperation(ModifyRis));
    // From here the log holds the operation's own requests, which makes the counts of two writes
    // and six reads below exact.
    controller.clearRequests();
    const Core::OperationReturn result =
        perform(drive, ModifyRis, {{"ATTR_NAME_MODIFY_RIS_OPTIONS", "ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    const auto writes = sent(SetStatistics);
    ASSERT_EQ(2u, writes.size());
    for (uint8_t set : {0, 1}) {
        std::vector<uint8_t> expected(512, static_cast<uint8_t>(0x30 + set));
        // Bytes 208 to 211 hold the value 1, low byte first. The rest must equal what was read:
        // the operation changes the record it read and does not build a new one.
        expected[208] = 1;
        expected[209] = expected[210] = expected[211] = 0;
        EXPECT_EQ(expected, writes[set].dataOut);
        // The command names the drive in byte 2 and the set in byte 3, and set 0 is written before
        // set 1.
        EXPECT_EQ(9, writes[set].cdb.at(2));
        EXPECT_EQ(set, writes[set].cdb.at(3));
    }
    EXPECT_EQ(6u, sent(Statistics).size());
}

TEST_F(FrameworkSettingsByName, AnInjectedLoopReachesTheController)
{
    const DevicePtr controller = discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->hasOperation(Inject));
    const Core::OperationReturn result =
        perform(controller, Inject,
                {{"ATTR_NAME_INJECT_FAULT_TYPE", "ATTR_VALUE_INJECT_FAULT_TYPE_INFINITE_LOOP"},
                 {"ATTR_NAME_INJECT_FAULT_TIME_TO_FIRST_ERROR", "10"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    // The log was not cleared after the discovery, so a count of one also shows that discovery
    // injects nothing.
    const auto faults = sent(InjectFault);
    ASSERT_EQ(1u, faults.size());
    ASSERT_EQ(512u, faults[0].dataOut.size());
    // The requested delay of 10 lands in byte 0 of the 512-byte buffer, and the infinite loop
    // shows as 1 in byte 8.
    EXPECT_EQ(10, faults[0].dataOut[0]);
    EXPECT_EQ(1, faults[0].dataOut[8]);
}

// The enclosure processor of the controller's cage answers its two
// BMIC-form reads; the reads record what it said on the device found.
TEST_F(FrameworkSettingsByName, TheEnclosureProcessorsModesAndZoningAreRecorded)
{
    const std::shared_ptr<Sim::SimDisk>& processor = machine.frameworkEnclosureProcessors.at(0).at(0);
    // The first two bytes become the two modes: 3 is recorded as the NVRAM mode and 5 as the
    // current one. Different values show that the two are not exchanged.
    processor->bmicReads[0x11] = {3, 5, 0, 0};
    const DevicePtr sep = discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP"}});
    ASSERT_TRUE(sep);
    // These reads are built and performed directly, without the registry. Their results are
    // attributes set on the device itself, so they are read from `sep` and not from the return
    // value.
    EXPECT_TRUE(static_cast<bool>(
        sep->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadSEPConfigurationMode()))));
    EXPECT_EQ("ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3", sep->getValueFor("ATTR_NAME_NVRAM_CONFIGURATION_MODE"));
    EXPECT_EQ("ATTR_VALUE_CURRENT_CONFIGURATION_MODE_5", sep->getValueFor("ATTR_NAME_CURRENT_CONFIGURATION_MODE"));

    // Both reads are answered from entry 0x11, so the answer has to be replaced between them. Here
    // a first byte of 2 is recorded as zoning enabled.
    processor->bmicReads[0x11] = {2, 0};
    EXPECT_TRUE(static_cast<bool>(sep->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadSEPZoning()))));
    EXPECT_EQ("ATTR_VALUE_ENABLE_SEP_ZONING_TRUE", sep->getValueFor("ATTR_NAME_ENABLE_SEP_ZONING"));
}

// A legacy platform whose health library keeps the boot order over the
// BIOS's IPL table: with experimental operations on, the root is offered
// the move and the hard disk goes first.
TEST_F(FrameworkSettingsByName, TheHardDiskMovesToTheFrontOfTheBootOrder)
{
    Sim::PlatformHealthLibrary library;
    library.install(sim.kernel());
    auto memory = std::make_shared<Sim::PhysicalMemoryNode>();
    sim->addNode("/dev/mem", memory);
    std::vector<uint8_t> bios(0x10000, 0);
    // The image is placed at 0xF0000, so the signature lies at physical address 0xF0200. The
    // entries follow from 0x204 of the image in steps of 16 bytes, with the device type in their
    // first byte: the hard disk, entry 2, is at 0x224.
    std::memcpy(bios.data() + 0x200, "$IPL", 4);
    const uint8_t types[] = {1, 3, 2, 6}; // floppy, CD-ROM, hard disk, PXE
    for (std::size_t i = 0; i < sizeof types; ++i)
        bios[0x204 + 16 * i] = types[i];
    memory->place(0xF0000, bios);
    // The stored order lists table entries by index, with 0xFF in the unused places of the 16
    // bytes. Moving entry 2 to the front turns 0, 1, 2, 3 into 2, 0, 1, 3: the others keep their
    // order among themselves.
    std::vector<uint8_t> order{0, 1, 2, 3};
    order.resize(16, 0xFF);
    library.variables["ZVHIPL"] = order;
    Masks::m_EnableExperimental = true;

    // The controller found is not used; the discovery is run to fill `system`, from which the root
    // is taken.
    ASSERT_TRUE(discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}}));
    const DevicePtr root = system->getRootDevice();
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->hasOperation(BootDevice));
    const Core::OperationReturn result =
        perform(root, BootDevice, {{"ATTR_NAME_BOOT_DEVICE_ORDER", "ATTR_VALUE_BOOT_DEVICE_ORDER_HD"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    const std::vector<uint8_t> stored = library.variables.at("ZVHIPL");
    ASSERT_GE(stored.size(), 4u);
    EXPECT_EQ((std::vector<uint8_t>{2, 0, 1, 3}), std::vector<uint8_t>(stored.begin(), stored.begin() + 4));
    // `library` is local and is destroyed before TearDown runs, so the system and the interface
    // that use it are let go while it still exists.
    system.reset();
    Interface::SysMod::System::_LegacyEVInterface.close();
}

// A UEFI platform holding "RaidConfig", a controller that reports a split
// cache, offline support on: the 128 MB size is stored in the variable's
// first byte and its other bytes stay.
TEST_F(FrameworkSettingsByName, TheSplitReadCacheIsStoredInThePlatformVariable)
{
    sim->addFile("/sys/firmware/efi/systab", "ACPI20=0x7f7fe014\n");
    // An efivarfs file starts with four attribute bytes, and the variable's data follow. The 40
    // data bytes run from 0x60 to 0x87, all different, so a changed or shifted byte shows.
    std::string contents{7, 0, 0, 0};
    for (int i = 0; i < 40; ++i)
        contents.push_back(static_cast<char>(0x60 + i));
    sim->addFile(RaidConfigFile, contents);
    Sim::BmicController& bmic = *machine.frameworkControllers.at(0);
    std::vector<uint8_t> identify = bmic.blockOf(0x11);
    ASSERT_GE(identify.size(), 300u);
    identify[184 + 2] |= 0x10; // filled up to dwFixedStructureLength
    // The 16-bit length at offset 240 is raised to 300 when smaller, so that the flags at 268
    // count as part of the filled structure. A larger length is left alone.
    if ((identify[240] | identify[241] << 8) < 300)
        Sim::putLe16(identify.data(), 240, 300);
    // Bit 13 of a little-endian field is bit 5 of its second byte, hence 0x20 at 268 + 1.
    identify[268 + 1] |= 0x20; // dwEvenMoreControllerFlags bit 13: a split cache
    bmic.setBlock(0x11, identify);
    Masks::m_EnableOfflineSupport = true;

    const DevicePtr controller = discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->hasOperation(SplitCache));
    EXPECT_TRUE(static_cast<bool>(perform(controller, SplitCache, {{"ATTR_NAME_ZVHRAC", "ATTR_VALUE_ZVHRAC_128MB"}})));
    std::vector<uint8_t> area(40, 0);
    int length = 40;
    // Read back through the platform interface and not from the file, so the area starts with the
    // data, without the four attribute bytes.
    ASSERT_TRUE(Interface::SysMod::System::ReadLegacyEV("ZVHRRAC", area.data(), length));
    std::vector<uint8_t> expected;
    for (int i = 0; i < 40; ++i)
        expected.push_back(static_cast<uint8_t>(0x60 + i));
    // The 128 MB choice is stored as 2 in place of 0x60; bytes 1 to 39 keep their pattern.
    expected[0] = 2;
    EXPECT_EQ(expected, area);
}

// With experimental operations on, logical drive 0 is offered the flag;
// the controller takes it and the next discovery shows it.
TEST_F(FrameworkSettingsByName, ALogicalDrivesMixFlagIsSetAndShowsAfterRediscovery)
{
    Masks::m_EnableExperimental = true;
    DevicePtr drive = discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "0"}});
    ASSERT_TRUE(drive);
    ASSERT_TRUE(drive->hasOperation(MixFlag));
    // The flag must be off at first, or finding it on after the rediscovery would prove nothing.
    EXPECT_NE("ATTR_VALUE_DRIVE_MIX_TRUE", drive->getValueFor("ATTR_NAME_DRIVE_MIX"));
    machine.frameworkControllers.at(0)->clearRequests();
    EXPECT_TRUE(static_cast<bool>(perform(drive, MixFlag, {{"ATTR_NAME_DRIVE_MIX", "ATTR_VALUE_DRIVE_MIX_TRUE"}})));
    const auto writes = sent(0x51);
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(1, writes[0].dataOut.at(131));

    // Discovered again, so the flag is read from what the controller now reports and not from the
    // device the operation was performed on.
    drive = discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "0"}});
    ASSERT_TRUE(drive);
    EXPECT_EQ("ATTR_VALUE_DRIVE_MIX_TRUE", drive->getValueFor("ATTR_NAME_DRIVE_MIX"));
}

// The controller's firmware renumbers: logical drive 2 is offered the
// renumbering, and the map sent exchanges its number with 5 in the layout
// of the controller's logical units. The controller carries it out: a
// fresh discovery finds the RAID 5 as logical drive 5 and none as 2; an
// exchange of two logical drives that both exist swaps them.
TEST_F(FrameworkSettingsByName, LogicalDrive2TakesNumber5)
{
    const DevicePtr drive = discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "2"}});
    ASSERT_TRUE(drive);
    ASSERT_TRUE(drive->hasOperation(Renumber));
    // The logical drive found is also the transport to its controller, which tells how many units
    // the map must cover. Number 5 has to be among them.
    const auto* transport = dynamic_cast<const BMICDevice*>(drive.get());
    ASSERT_NE(nullptr, transport);
    const unsigned units = transport->maxLogicalUnits();
    ASSERT_GT(units, 5u);
    machine.frameworkControllers.at(0)->clearRequests();
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS",
              perform(drive, Renumber, {{"ATTR_NAME_DRIVE_NUMBER", "5"}}).getValueFor("ATTR_NAME_STATUS"));
    const auto reorders = sent(0x56);
    ASSERT_EQ(1u, reorders.size());
    const std::vector<uint8_t>& buffer = reorders[0].dataOut;
    ASSERT_EQ(512u, buffer.size());
    // The map starts at byte 44 for more than 32 units and at byte 0 otherwise, with two bytes per
    // unit, low byte first. In the larger layout entry 2 is at byte 48 and holds 5, entry 5 is at
    // byte 54 and holds 2, and the others hold their own number.
    const std::size_t map = units > 32 ? 44 : 0;
    for (unsigned k = 0; k < units; ++k)
        EXPECT_EQ(k == 2 ? 5u : k == 5 ? 2u : k, unsigned(buffer[map + 2 * k] | buffer[map + 2 * k + 1] << 8)) << k;

    // Runs a new discovery on each call, so it shows the numbering the controller has at that
    // moment. RAID levels serve to recognise the drives, as the three differ in level.
    const auto levelOf = [this](const char* number) {
        const DevicePtr found =
            discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", number}});
        return found ? found->getValueFor("ATTR_NAME_RAID") : std::string("(none)");
    };
    EXPECT_EQ("ATTR_VALUE_RAID_5", levelOf("5"));
    EXPECT_EQ("(none)", levelOf("2"));
    EXPECT_EQ("ATTR_VALUE_RAID_1", levelOf("0"));
    EXPECT_EQ("ATTR_VALUE_RAID_10", levelOf("1"));

    const DevicePtr first = discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "0"}});
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->hasOperation(Renumber));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS",
              perform(first, Renumber, {{"ATTR_NAME_DRIVE_NUMBER", "1"}}).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_RAID_10", levelOf("0"));
    EXPECT_EQ("ATTR_VALUE_RAID_1", levelOf("1"));
    // The RAID 5 moved earlier must stay at 5: the second map exchanges 0 and 1 and leaves the
    // other numbers alone.
    EXPECT_EQ("ATTR_VALUE_RAID_5", levelOf("5"));
}

} // namespace
