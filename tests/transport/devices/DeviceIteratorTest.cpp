#include "simulator/bmic/BmicControlNode.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/adapters/AllowedControllerPolicy.h"
#include "transport/cache/CommandCache.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/DeviceIterators.h"
#include "transport/devices/StorageAdapterIterator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Interface::SysMod::Discovery;
using TransportTest::handleWith;

namespace {

const char* const A1 = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1";

// The policy is process-wide: every test starts and ends with the default
// one (every controller enabled) and the cache off.
class Iterators : public ::testing::Test {
protected:
    Iterators() { reset(); }
    ~Iterators() override { reset(); }
    static void reset()
    {
        AllowedControllerPolicy::setPolicy(PolicyText::MaskTypeDisabled, Common::CompoundList(false));
        AllowedControllerPolicy::setGenericControllerSupport(false);
        SetCommandCacheState(false);
        ClearModRootCache();
    }
    static void policy(const std::string& maskType, std::vector<std::string> names)
    {
        Common::CompoundList list(false);
        for (const std::string& name : names)
            list.Add(name);
        AllowedControllerPolicy::setPolicy(maskType, list);
    }
    // A controller on the cciss driver and an NVMe device.
    void buildMachine()
    {
        Sim::Kernel& k = sim.kernel();
        const std::string cciss = Sim::addPciFunction(k, {});
        k.addDirectory(cciss + "/disk0/block:cciss!c0d0");
        auto model = std::make_shared<Sim::StorageModel>();
        model->attachLun(Sim::Address8{}, std::make_shared<Sim::BmicController>());
        k.addNode("/dev/cciss/c0d0", std::make_shared<Sim::BmicControlNode>(model));
        const std::string nvme = Sim::addPciFunction(k, {"0000:04:00.0", "0x010802", "0xabcd", "0x0202", "0xabcd",
                                                         "0x0b02", "nvme"});
        k.addDirectory(nvme + "/block/nvme0n1");
    }
    Sim::Environment sim;
};

TEST_F(Iterators, AdaptersAreSortedUnderTheAllowedControllerPolicy)
{
    buildMachine();
    struct Case {
        const char* name;
        const char* maskType;
        std::vector<std::string> names;
        std::size_t controllers;
        std::size_t others;
    } const cases[] = {
        {"default", PolicyText::MaskTypeDisabled, {}, 1, 0},
        {"enabled by name", PolicyText::MaskTypeEnabled, {A1}, 1, 0},
        // A refused controller is not probed as a plain adapter either.
        {"other names enabled", PolicyText::MaskTypeEnabled, {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A2"}, 0, 0},
        {"disabled by name", PolicyText::MaskTypeDisabled, {A1}, 0, 0},
        {"no mask type", "", {}, 0, 0},
    };
    for (const Case& c : cases) {
        policy(c.maskType, c.names);
        StorageAdapterIterator adapters;
        EXPECT_EQ(c.controllers, adapters.arrayControllerList.size()) << c.name;
        EXPECT_EQ(c.others, adapters.otherAdapterList.size()) << c.name;
        EXPECT_EQ(1u, adapters.nvmeDeviceList.size()) << c.name; // NVMe whatever the policy
        EXPECT_TRUE(adapters.csmiAdapterList.empty()) << c.name;
    }
}

TEST_F(Iterators, ThePredicateDecidesTheKindOfOneAdapter)
{
    buildMachine();
    StorageAdapterIterator fillsTheDriverList;
    policy(PolicyText::MaskTypeEnabled, {});
    struct Case {
        const char* name;
        std::string pci, subsystem, driver;
        bool generic;
        bool result;
        EnStorageAdapterType kind;
    } const cases[] = {
        {"nvme under any policy", "ABCD0202", "ABCD0B02", "nvme", false, true, StorageAdapterNvme},
        {"csmi under any policy", "ABCD0303", "ABCD0C03", "mpt2sas", false, true, StorageAdapterCsmi},
        {"refused controller", "ABCD0101", "ABCD0A01", "cciss", false, false, StorageAdapterNvme},
        {"unknown controller", "ABCD0999", "ABCD0F99", "cciss", false, true, StorageAdapterGeneric},
        {"unknown controller, generic support", "ABCD0999", "ABCD0F99", "aacraid", true, false, StorageAdapterNvme},
        {"nine digits", "ABCD01011", "ABCD0A01", "nvme", false, true, StorageAdapterGeneric},
        {"not hexadecimal", "ABCD0G01", "ABCD0A01", "nvme", false, true, StorageAdapterGeneric},
        {"empty identity", "", "", "nvme", false, true, StorageAdapterGeneric},
        {"driver not listed", "ABCD0101", "ABCD0A01", "ahci", false, true, StorageAdapterGeneric},
    };
    for (const Case& c : cases) {
        AllowedControllerPolicy::setGenericControllerSupport(c.generic);
        std::string table[Core::SysMod::HandleFieldCount];
        table[Core::SysMod::HandleField::PciIdentity] = c.pci;
        table[Core::SysMod::HandleField::PciSubsystemIdentity] = c.subsystem;
        table[Core::SysMod::HandleField::DriverName] = c.driver;
        EnStorageAdapterType kind = StorageAdapterNvme;
        StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
        EXPECT_EQ(c.result, predicate.CanDiscoverStorageAdapter(table, kind)) << c.name;
        EXPECT_EQ(c.kind, kind) << c.name;
    }
    // Generic support names an unknown controller, enabled only when listed.
    AllowedControllerPolicy::setGenericControllerSupport(true);
    policy(PolicyText::MaskTypeEnabled, {PolicyText::GenericControllerName});
    std::string table[Core::SysMod::HandleFieldCount];
    table[0] = "ABCD0999", table[1] = "ABCD0F99", table[11] = "cciss";
    EnStorageAdapterType kind = StorageAdapterGeneric;
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    EXPECT_TRUE(predicate.CanDiscoverStorageAdapter(table, kind));
    EXPECT_EQ(StorageAdapterBmic, kind);
}

TEST_F(Iterators, ControllerNamesComeFromTheStaticTableBeforeTheIdMap)
{
    const std::string second = std::to_string(0xABCD0103u);
    struct Case {
        const char* name;
        std::string firstId, secondId;
        bool generic;
        std::string controller;
    } const cases[] = {
        {"static row", std::to_string(0xABCD0A01u), std::to_string(0xABCD0101u), false, A1},
        {"static row over the map", std::to_string(0xABCD0A05u), second, false, "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A5"},
        {"map when the device differs", std::to_string(0xABCD0A05u), std::to_string(0xABCD0104u), false,
         "ATTR_VALUE_CONTROLLER_NAME_STELLIX_B5"},
        {"later of two entries", std::to_string(0xABCD0A06u), "", false, "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A6E"},
        {"unknown", "12345", "", false, ""},
        {"unknown, generic support", "12345", "", true, PolicyText::GenericControllerName},
        {"empty first id", "", second, false, ""},
    };
    for (const Case& c : cases) {
        AllowedControllerPolicy::setGenericControllerSupport(c.generic);
        EXPECT_EQ(c.controller, AllowedControllerPolicy::controllerIDTostring(c.firstId, c.secondId)) << c.name;
    }
    EXPECT_EQ(PolicyText::UnknownFirmwareFamily,
              AllowedControllerPolicy::controllerNameToFamilyString(PolicyText::GenericControllerName));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", AllowedControllerPolicy::controllerNameToFamilyString(A1));
    EXPECT_EQ("", AllowedControllerPolicy::controllerNameToFamilyString(""));

    struct Rule {
        const char* maskType;
        std::vector<std::string> names;
        std::string name;
        bool enabled;
    } const rules[] = {
        {PolicyText::MaskTypeDisabled, {}, A1, true},
        {PolicyText::MaskTypeDisabled, {A1, A1}, A1, false},
        {PolicyText::MaskTypeEnabled, {}, A1, false},
        {PolicyText::MaskTypeEnabled, {A1}, "attr_value_controller_name_stellix_a1", false},
        {"SOMETHING", {A1}, A1, false},
    };
    for (const Rule& r : rules) {
        policy(r.maskType, r.names);
        EXPECT_EQ(r.enabled, AllowedControllerPolicy::isControllerEnabled(r.name)) << r.maskType << " " << r.name;
    }
    policy(PolicyText::MaskTypeDisabled, {A1, A1});
    EXPECT_EQ(1u, AllowedControllerPolicy::controllerMaskList().size());
}

// A physical device handle with its number and type text.
std::string device(const std::string& number, const std::string& type)
{
    return handleWith({{3, "/sys/c9"}, {19, number}, {23, type}});
}

TEST_F(Iterators, PhysicalDevicesByTypeNumberAndMaskedAdditions)
{
    const std::string controller =
        handleWith({{3, "/sys/c9"}, {4, "/dev/cciss/c9d0"}, {20, "0"}, {23, "ARRAY_CONTROLLER"}});
    SetCommandCacheState(true);
    InsertCacheState(controller);
    SetCacheStateForDevice(controller, true);
    _CACHE_STATE& kept = g_cacheStateMap[Core::SysMod::getDeviceUniqueKey(controller)];
    kept.physicalDevices[6].push_back(device("40", "SEP"));
    kept.physicalDevices[0].push_back(device("3", "PHYSICAL_DRIVE"));
    kept.physicalDevices[0].push_back(device("4", "PHYSICAL_DRIVE"));
    kept.physicalDevices[1].push_back(device("4", "TAPE_DRIVE")); // same number, later in the list
    kept.physicalDevicesFilled = true;

    ConcreteSCSIDevice adapter(controller);
    PhysicalDeviceIterator devices(adapter);
    std::vector<std::string> all(devices.begin(), devices.end());
    ASSERT_EQ(4u, all.size());
    EXPECT_EQ("3", Core::SysMod::handleField(all[0], 19));
    EXPECT_EQ("40", Core::SysMod::handleField(all[3], 19)); // types in ascending order
    EXPECT_EQ(1, PhysicalDeviceIterator::getDeviceType(devices.find(4)));
    EXPECT_EQ(6, PhysicalDeviceIterator::getDeviceType(devices.find(40)));
    EXPECT_EQ("", devices.find(77));
    EXPECT_EQ(8, PhysicalDeviceIterator::getDeviceType(device("1", "ENCLOSURE")));

    EXPECT_EQ(0u, devices.size(7));
    EXPECT_EQ(0u, devices.size(7)); // asking does not create the type
    EXPECT_TRUE(devices.begin(7) == devices.end(7));

    const std::string masked = devices.GetDeviceInfo(adapter, 99, 0);
    EXPECT_EQ("99", Core::SysMod::handleField(masked, 19));
    EXPECT_EQ(3u, devices.size(0));
    std::vector<std::string> after(devices.begin(), devices.end());
    EXPECT_EQ(5u, after.size());

    // A number finds the last device of it in the combined order, masked
    // additions included: one added to drive type 0 comes after the other
    // drives, and before the tape drives and the SEPs.
    EXPECT_EQ(1, PhysicalDeviceIterator::getDeviceType(devices.GetDeviceInfo(adapter, 4, 0)));
    EXPECT_EQ(6, PhysicalDeviceIterator::getDeviceType(devices.GetDeviceInfo(adapter, 40, 0)));
    const std::string second = devices.GetDeviceInfo(adapter, 3, 0);
    EXPECT_EQ(second, devices.find(3));
    EXPECT_NE(all[0], second);
    EXPECT_EQ(all[0], *devices.begin(0));
}

TEST_F(Iterators, LogicalDevicesAskForAMaskedDriveOnlyWhenTheReportLacksIt)
{
    const std::string controller =
        handleWith({{3, "/sys/c8"}, {4, "/dev/cciss/c8d0"}, {20, "0"}, {23, "ARRAY_CONTROLLER"}});
    SetCommandCacheState(true);
    InsertCacheState(controller);
    SetCacheStateForDevice(controller, true);
    _CACHE_STATE& kept = g_cacheStateMap[Core::SysMod::getDeviceUniqueKey(controller)];
    kept.logicalDevices.local[2] = "reported drive 2";
    kept.logicalDevices.filled = true;

    ConcreteSCSIDevice adapter(controller);
    LogicalDeviceIterator drives(adapter);
    auto reported = drives.findInternal(2);
    ASSERT_TRUE(reported != drives.localLogicalDevices.end());
    EXPECT_EQ("reported drive 2", reported->second);
    EXPECT_EQ(1u, drives.localLogicalDevices.size());
    auto masked = drives.findInternal(5);
    ASSERT_TRUE(masked != drives.localLogicalDevices.end());
    EXPECT_EQ("LOCAL_LOGICAL_DRIVE", Core::SysMod::handleField(masked->second, 23));
}

} // namespace

namespace {

TEST_F(Iterators, VolumesComeFromTheAdapterAndAnUnknownVolumeHasNoExtents)
{
    const std::string adapter = handleWith({{3, "/sys/c7"}, {4, "/dev/sg7"}, {20, "5"}});
    SetCommandCacheState(true);
    InsertCacheState(adapter);
    SetCacheStateForDevice(adapter, true);
    _CACHE_STATE& kept = g_cacheStateMap[Core::SysMod::getDeviceUniqueKey(adapter)];
    kept.storageVolumes.push_back("volume a");
    kept.storageVolumes.push_back("volume b");
    kept.storageVolumesFilled = true;
    StorageVolumeIterator volumes(adapter);
    EXPECT_EQ((std::vector<std::string>{"volume a", "volume b"}),
              std::vector<std::string>(volumes.volumes.begin(), volumes.volumes.end()));

    StorageExtentIterator extents(handleWith({{3, "/sys/block/sdz"}, {4, "/dev/sdz"}}));
    EXPECT_EQ(0u, extents.size());
    EXPECT_TRUE(extents.beginExtent() == extents.endExtent());
}

} // namespace
