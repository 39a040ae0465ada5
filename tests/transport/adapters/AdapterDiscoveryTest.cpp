/*
 * Runs adapter discovery against a simulated kernel and checks the text records it returns slot by
 * slot. A case builds sysfs folders, device nodes and simulated adapters, calls discover(), and
 * reads the four lists through recordWith() and expectSlots(). Discovery reads the machine afresh
 * at each call, so several cases change the machine or the predicate and call it again. Other
 * cases call the node-name and description lookups directly, and the last one sends commands
 * through discovered records to see which node they reach. Slots are addressed by number, so a
 * change to their order breaks these expectations.
 */
#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/BmicControlNode.h"
#include "simulator/scsi/CsmiControlNode.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/drives/NvmeDevice.h"
#include "transport/adapters/AdapterNodes.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/adapters/PciDescriptions.h"
#include "transport/adapters/StorageAdapterDiscovery.h"
#include "transport/records/csmi/CsmiLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace Interface::SysMod::Discovery;
using Core::SysMod::handleField;

namespace {

// Lines without a tab name a vendor, one tab a device, two tabs a subsystem. Device 0909 stands
// under ef01 alone and 0303 nowhere, which the description cases rely on.
const char* const PciIds = "# test database\n"
                           "abcd  Acme Storage\n"
                           "\t0101  Array Controller\n"
                           "\t\tabcd 0a01  Array Controller Board\n"
                           "\t0202  NVMe Thing\n"
                           "ef01  Later Vendor\n"
                           "\t0909  Late Device\n";

// Kinds by the driver white list, as the adapter iterator decides them.
struct WhiteListPredicate : StorageAdapterDiscoveryPredicate {
    // Slot 11 holds the driver name. A refused driver is turned away before the white list is
    // looked at, and `kind` is then not written; a driver the list does not know is accepted as
    // generic.
    bool CanDiscoverStorageAdapter(const std::string (&record)[Core::SysMod::HandleFieldCount],
                                   EnStorageAdapterType& kind) override
    {
        if (record[11] == refused)
            return false;
        auto found = StorageAdapterDriverWhiteList.find(record[11]);
        kind = found != StorageAdapterDriverWhiteList.end() ? found->second : StorageAdapterGeneric;
        return true;
    }
    std::string refused;
};

// `count` is what discovery returned, not the sum of the lists: the first test gets 7 while its
// NVMe and generic lists hold four records.
struct Lists {
    Common::list<std::string> controllers, csmi, nvme, other;
    unsigned count = 0;
};

class AdapterDiscovery : public ::testing::Test {
protected:
    AdapterDiscovery() { sim->addFile("/usr/share/hwdata/pci.ids", PciIds); }

    // Builds the lists anew from the simulated machine as it stands, with the fixture's
    // `predicate`, so a test may change either and call again.
    Lists discover()
    {
        Lists lists;
        lists.count = DiscoverStorageAdapters(lists.controllers, lists.csmi, lists.nvme, lists.other, predicate);
        return lists;
    }
    // Turns a simulated path into the one discovery reports. Paths given to the kernel's add
    // functions are without the root, those in the records have it.
    std::string root(const std::string& path) { return sim->root() + path; }

    // The record of `list` whose slot `slot` reads `value`, or "".
    static std::string recordWith(const Common::list<std::string>& list, std::size_t slot, const std::string& value)
    {
        for (const std::string& record : list)
            if (handleField(record, slot) == value)
                return record;
        return std::string();
    }
    static void expectSlots(const std::string& record, const std::map<std::size_t, std::string>& slots)
    {
        // This assertion leaves only this helper, not the calling test. It makes a record that
        // recordWith() did not find one clear failure rather than one per slot.
        ASSERT_FALSE(record.empty());
        for (const auto& slot : slots)
            EXPECT_EQ(slot.second, handleField(record, slot.first)) << "slot " << slot.first;
    }

    std::string addMpt2sas(const std::string& address)
    {
        Sim::PciFunction hba;
        hba.address = address;
        hba.classCode = "0x010700";
        hba.driver = "mpt2sas";
        return Sim::addPciFunction(sim.kernel(), hba);
    }
    // Makes an adapter that identifies itself with the given bus, slot number and serial. Without
    // a model it gets one of its own, with nothing attached.
    std::shared_ptr<Sim::CsmiHba> csmiAdapter(uint8_t bus, uint16_t slot, const std::string& serial,
                                              std::shared_ptr<Sim::StorageModel> model = nullptr)
    {
        auto hba = std::make_shared<Sim::CsmiHba>(model ? model : std::make_shared<Sim::StorageModel>());
        Sim::CsmiHba::Identity identity;
        identity.pciBus = bus;
        identity.slot = slot;
        identity.serialNumber = serial;
        const uint16_t driver[4] = {1, 2, 3, 4}, firmware[4] = {2, 5, 10, 1}, bios[4] = {7, 3, 0, 9};
        std::copy(driver, driver + 4, identity.driverRevision);
        std::copy(firmware, firmware + 4, identity.firmwareRevision);
        std::copy(bios, bios + 4, identity.biosRevision);
        hba->setIdentity(identity);
        return hba;
    }

    Sim::Environment sim;
    WhiteListPredicate predicate;
};

TEST_F(AdapterDiscovery, SortsAMachineIntoFourListsWithTheirSlotTexts)
{
    Sim::Kernel& k = sim.kernel();
    const std::string cciss = Sim::addPciFunction(k, {});
    // sysfs writes the slash of a block device name as "!", so this folder leads to
    // /dev/cciss/c0d0.
    k.addDirectory(cciss + "/disk0/block:cciss!c0d0");
    auto model = std::make_shared<Sim::StorageModel>();
    auto controller = std::make_shared<Sim::BmicController>();
    controller->serialNumber = "PSER0001  ";
    model->attachLun(Sim::Address8{}, controller);
    auto node = std::make_shared<Sim::BmicControlNode>(model);
    // Slot 15 joins domain, bus, device and function in hexadecimal. 0x0A is 1 * 8 + 2, the
    // closing "0102" of the expected "0001030102"; the domain set on the next line is its leading
    // "0001".
    node->deviceFunction = 0x0A; // device 1, function 2
    node->domain = 0x0001;
    k.addNode("/dev/cciss/c0d0", node);

    const std::string nvme = Sim::addPciFunction(k, {"0000:04:00.0", "0x010802", "0xabcd", "0x0202", "0xabcd",
                                                     "0x0b02", "nvme"});
    k.addDirectory(nvme + "/block/nvme0n1");
    // Device 0303 is missing from the database, so the vendor's name serves as description.
    // Address 00:1f.2 becomes "0000001F02" in slot 15.
    const std::string ahci = Sim::addPciFunction(k, {"0000:00:1f.2", "0x010601", "0xabcd", "0x0303", "0xabcd",
                                                     "0x0c03", "ahci"});
    Sim::addPciFunction(k, {"0000:06:00.0", "0xff0000", "0xef01", "0x0909", "0xef01", "0x0001", "mystery"});
    const std::string usb = Sim::addPciFunction(k, {"0000:00:14.0", "0x0c0330", "0xabcd", "0x0404", "0xabcd",
                                                    "0x0d04", "xhci_hcd"});
    Sim::addPciFunction(k, {"0000:07:00.0", "0x010802", "0xabcd", "0x0505", "0xabcd", "0x0e05", ""});
    Sim::addScsiHost(k, ahci + "/ata1", "host0", "ahci");
    Sim::addScsiHost(k, usb + "/usb1/1-1", "host1", "usb-storage");
    Sim::addScsiHost(k, "/sys/devices/platform", "host2", "iscsi_tcp");
    Sim::addScsiHost(k, "/sys/devices/platform", "host3", "zksa");

    const Lists lists = discover();
    // Counted and listed are different sets: host0, host1 and host3 are counted but are in no
    // list, and the cciss controller is listed but not counted.
    EXPECT_EQ(7u, lists.count); // NVMe, two generic functions, four hosts
    ASSERT_EQ(1u, lists.controllers.size());
    EXPECT_TRUE(lists.csmi.empty());
    ASSERT_EQ(1u, lists.nvme.size());
    ASSERT_EQ(3u, lists.other.size());

    expectSlots(lists.controllers.front(),
                {{0, "ABCD0101"}, {1, "ABCD0A01"}, {2, "010400"}, {3, root(cciss)}, {4, "/dev/cciss/c0d0"},
                 {5, "UNKNOWN"}, {6, "PSER0001"}, {9, "OK"}, {11, "cciss"}, {12, "cciss"}, {13, "3.2.4"},
                 {14, "NO"}, {15, "0001030102"}, {20, "0"}, {21, "CISS:0000000000000000"},
                 {23, "ARRAY_CONTROLLER"}});
    expectSlots(lists.nvme.front(), {{0, "ABCD0202"}, {3, root(nvme)}, {4, "/dev/nvme0"}, {15, "0000040000"},
                                     {16, root(nvme)}, {17, "NVMe Thing"}, {20, "4"}, {23, "NVME_DEVICE"}});
    expectSlots(recordWith(lists.other, 11, "ahci"),
                {{2, "010601"}, {15, "0000001F02"}, {17, "Adapter: Acme Storage"}, {20, "5"}, {23, "DUMB_HBA"}});
    expectSlots(recordWith(lists.other, 11, "mystery"), {{2, "ff0000"}, {17, "Late Device"}, {23, "DUMB_HBA"}});
    // A host without a PCI function has no ids or location of its own: zeros fill the first three
    // slots, F digits the location, and the driver name stands in as description.
    expectSlots(recordWith(lists.other, 11, "iscsi_tcp"),
                {{0, "0000"}, {1, "0000"}, {2, "0000"}, {3, root("/sys/devices/platform/host2")}, {5, "UNKNOWN"},
                 {9, "OK"}, {12, "iscsi_tcp"}, {15, "FFFFFFFFFF"}, {16, "host2"}, {17, "iscsi_tcp"},
                 {20, "5"}, {22, "OTHER"}, {23, "DUMB_HBA"}});
}

TEST_F(AdapterDiscovery, AFunctionMissingAnyOfItsAttributesIsLeftOut)
{
    // A generic storage function is listed only with all six attributes.
    const char* const attributes[] = {nullptr, "class", "driver", "vendor", "device", "subsystem_vendor",
                                      "subsystem_device"};
    // The null entry removes nothing and shows that the complete function is listed; without it
    // the other rounds could pass for a wrong reason.
    for (const char* missing : attributes) {
        // A removed attribute must not carry over, so each round has its own environment. While it
        // lives discovery reads it in place of `sim`, hence the database is added again.
        Sim::Environment fresh;
        fresh->addFile("/usr/share/hwdata/pci.ids", PciIds);
        const std::string folder = Sim::addPciFunction(
            fresh.kernel(), {"0000:06:00.0", "0x010400", "0xef01", "0x0909", "0xef01", "0x0001", "mystery"});
        if (missing != nullptr)
            fresh->removePath(folder + "/" + missing);
        const Lists lists = discover();
        EXPECT_EQ(lists.other.size(), missing == nullptr ? 1u : 0u) << (missing ? missing : "none missing");
    }
}

TEST_F(AdapterDiscovery, AVirtioScsiHostBelowItsPciFunctionIsOneAdapter)
{
    Sim::Kernel& k = sim.kernel();
    const std::string virtio = Sim::addPciFunction(k, {"0000:00:04.0", "0x010000", "0x1af4", "0x1004", "0x1af4",
                                                       "0x0008", "virtio-pci"});
    Sim::addScsiHost(k, virtio + "/virtio1", "host0", "virtio_scsi");
    // A folder that only begins like the function's is not below it.
    Sim::addScsiHost(k, virtio + "0/virtio2", "host1", "virtio_scsi");

    const Lists lists = discover();
    // host0 is covered by the record of the function above it. host1 gets its own, as its folder
    // shares only the first characters: after the function's path comes "0", not a slash.
    ASSERT_EQ(2u, lists.other.size());
    expectSlots(recordWith(lists.other, 11, "virtio-pci"), {{3, root(virtio)}, {20, "5"}, {23, "DUMB_HBA"}});
    expectSlots(recordWith(lists.other, 11, "virtio_scsi"),
                {{3, root(virtio + "0/virtio2/host1")}, {20, "5"}, {23, "DUMB_HBA"}});
}

TEST_F(AdapterDiscovery, RefusedAndUnreachableControllersAreNotListedAsControllers)
{
    Sim::Kernel& k = sim.kernel();
    // A cciss controller whose node does not open is dropped, and so is an
    // aacraid controller without a control node.
    Sim::addPciFunction(k, {});
    Sim::addPciFunction(k, {"0000:08:00.0", "0x010400", "0xabcd", "0x0606", "0xabcd", "0x0f06", "aacraid"});
    // A virtual RAID host refused by the predicate is a generic adapter.
    Sim::addScsiHost(k, "/sys/devices/platform", "host4", "zkvr");
    predicate.refused = "zkvr";
    Lists lists = discover();
    EXPECT_TRUE(lists.controllers.empty());
    ASSERT_EQ(1u, lists.other.size());
    expectSlots(lists.other.front(),
                {{0, "0000"}, {1, "0000"}, {11, "zkvr"}, {15, "FFFFFFFFFF"}, {23, "DUMB_HBA"}});

    // Accepted, with a storage-array controller behind an sg node, it is a
    // controller candidate listed even though its INQUIRY fails.
    const std::string host = root("/sys/devices/platform/host4");
    // Type 12 marks a storage array controller, and sg5 is the node that has to appear in slot 4.
    Sim::addScsiDevice(k, "/sys/devices/platform/host4", "4:0:0:0", "12", "sg5");
    k.addNode("/dev/sg5", std::make_shared<Sim::SgDevice>(std::make_shared<Sim::BmicController>()));
    // Same machine, other answer from the predicate: the host moves from the generic list to the
    // controllers and must not remain in both.
    predicate.refused.clear();
    lists = discover();
    ASSERT_EQ(1u, lists.controllers.size());
    expectSlots(lists.controllers.front(), {{0, "FFFF5652"}, {3, host}, {4, "/dev/sg5"}, {5, "UNKNOWN"},
                                            {6, ""}, {15, "0000000000"}, {20, "0"}, {23, "ARRAY_CONTROLLER"}});
    EXPECT_TRUE(lists.other.empty());
}

TEST_F(AdapterDiscovery, CsmiNodesAreMatchedByLocationUntilEveryAdapterHasOne)
{
    const std::string first = addMpt2sas("0000:05:00.0");
    addMpt2sas("0000:06:00.0");
    auto node = std::make_shared<Sim::CsmiControlNode>();
    // The adapters are numbered in the reverse of the PCI order, and number 2 sits on bus 9, where
    // no function exists. Matching by order would give the wrong pairs; matching by bus gives
    // 05:00.0 number 1 and 06:00.0 number 0.
    node->attach(0, csmiAdapter(6, 0xFFFF, "SECOND"));
    node->attach(1, csmiAdapter(5, 3, " FIRST "));
    node->attach(2, csmiAdapter(9, 4, "STRAY"));
    sim->addNode("/dev/mpt2ctl", node);

    const Lists lists = discover();
    EXPECT_EQ(2u, lists.csmi.size());
    EXPECT_TRUE(lists.other.empty());
    // Three requests go to each matched adapter. The search ends when both functions have a node,
    // so number 2 is not asked.
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 1, 1, 1}), node->requested());
    expectSlots(recordWith(lists.csmi, 3, root(first)),
                {{4, "/dev/mpt2ctl:CSMIDEVID:1"}, {5, "S:3"}, {6, "FIRST"}, {7, "2.5-10.1"}, {8, "7.3-0.9"},
                 {9, "OK"}, {13, "1.2.3.4"}, {15, "0000050000"}, {20, "3"}, {23, "CSMI_HBA"}});
    expectSlots(recordWith(lists.csmi, 6, "SECOND"), {{5, ""}, {4, "/dev/mpt2ctl:CSMIDEVID:0"}});
}

// An identification request the driver refused through its return code
// tells nothing, whatever its answer holds: a refused configuration places
// no adapter on the node, a refused status or driver request leaves its
// field unknown.
TEST_F(AdapterDiscovery, IdentificationRequestsTheDriverRefusedTellNothing)
{
    const std::string first = addMpt2sas("0000:05:00.0");
    struct Case {
        const char* name;
        uint32_t code;
        bool placed;
        const char* status;
        const char* driver;
    } const cases[] = {
        {"configuration", StructureLayouts::CsmiLayout::GetControllerConfig, false, "", ""},
        {"status", StructureLayouts::CsmiLayout::GetControllerStatus, true, "UNKNOWN", "1.2.3.4"},
        {"driver information", StructureLayouts::CsmiLayout::GetDriverInfo, true, "OK", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put under the same path each round, so the refusal set in one round does not reach the
        // next.
        auto node = std::make_shared<Sim::CsmiControlNode>();
        auto hba = csmiAdapter(5, 3, "FIRST");
        hba->returnCodeFor = {{c.code, 1}};
        node->attach(0, hba);
        sim->addNode("/dev/mpt2ctl", node);
        const Lists lists = discover();
        // A function that is not placed must still turn up, as a generic adapter.
        ASSERT_EQ(c.placed ? 1u : 0u, lists.csmi.size());
        EXPECT_EQ(c.placed ? 0u : 1u, lists.other.size());
        if (c.placed)
            expectSlots(recordWith(lists.csmi, 3, root(first)), {{9, c.status}, {13, c.driver}});
    }
}

TEST_F(AdapterDiscovery, CsmiAdaptersWithoutAPlaceableNodeAreGeneric)
{
    // No control node at all.
    addMpt2sas("0000:05:00.0");
    addMpt2sas("0000:06:00.0");
    Lists lists = discover();
    EXPECT_TRUE(lists.csmi.empty());
    ASSERT_EQ(2u, lists.other.size());
    EXPECT_EQ(2u, lists.count);
    for (const std::string& record : lists.other)
        EXPECT_EQ("DUMB_HBA", handleField(record, 23));

    // Bus 5, device 0, function 0 held in two PCI domains: the answer does
    // not say which, so neither takes the node.
    sim->removePath("/sys/bus/pci/devices/0000:06:00.0");
    addMpt2sas("0001:05:00.0");
    auto node = std::make_shared<Sim::CsmiControlNode>();
    node->attach(0, csmiAdapter(5, 1, "AMBIGUOUS"));
    sim->addNode("/dev/mpt2ctl", node);
    lists = discover();
    EXPECT_TRUE(lists.csmi.empty());
    EXPECT_EQ(2u, lists.other.size());

    // Alone in its domain, an adapter outside domain 0 is matched.
    sim->removePath("/sys/bus/pci/devices/0000:05:00.0");
    lists = discover();
    ASSERT_EQ(1u, lists.csmi.size());
    // The domain in "0001050000" comes from the PCI folder, since the adapter's own answer has
    // none.
    EXPECT_EQ("0001050000", handleField(lists.csmi.front(), 15));
    EXPECT_EQ("AMBIGUOUS", handleField(lists.csmi.front(), 6));
}

class AdapterNodeName : public AdapterDiscovery {
protected:
    // Calls the node lookup on one folder without a discovery. The record is new for each call, so
    // slot 4 shows what this lookup wrote; `found` returns its verdict.
    std::string nodeOf(const std::string& folder, const std::string& driver, bool& found)
    {
        FMDirectory directory(root(folder));
        std::string record[Core::SysMod::HandleFieldCount];
        found = GetDeviceNodeName(directory, driver, record);
        return record[4];
    }
};

TEST_F(AdapterNodeName, FollowsTheDriversLayout)
{
    Sim::Kernel& k = sim.kernel();
    // This folder offers three candidates: the block name c0d0, sg2 of type 0 and sg3 of type 12.
    // Type 12 is preferred over both.
    k.addDirectory("/sys/a/disk0/block:cciss!c0d0");
    Sim::addScsiDevice(k, "/sys/a/host0", "0:0:0:0", "0", "sg2");
    Sim::addScsiDevice(k, "/sys/a/host0", "0:0:1:0", "12", "sg3");
    k.addDirectory("/sys/b/cciss0/c0d0");
    const std::string c = Sim::addScsiDevice(k, "/sys/c/host1", "1:0:0:0", "12");
    k.addSymlink(c + "/generic", "/sys/class/scsi_generic/sg7");
    Sim::addScsiDevice(k, "/sys/d/host2", "2:0:0:0", "0", "sg8");
    k.addDirectory("/sys/e/block/nvme3n1");
    // A block folder alone is not enough: sda is no NVMe name, so nothing is found.
    k.addDirectory("/sys/f/block/sda");
    k.addDirectory("/sys/g/nvme/nvme1/nvme1n1"); // current kernels: the controller's class folder
    k.addDirectory("/sys/h/nvme");

    struct Case {
        const char* folder;
        const char* driver;
        bool found;
        std::string node;
    } const cases[] = {
        {"/sys/a", "cciss", true, "/dev/sg3"},      // the array controller's sg node wins
        {"/sys/b", "cciss", true, "/dev/cciss/c0d0"},
        {"/sys/c", "zksa", true, "/dev/sg7"},       // older layout: a "generic" link
        {"/sys/d", "zksa", false, ""},              // no storage-array controller
        {"/sys/e", "nvme", true, "/dev/nvme3"},
        {"/sys/f", "nvme", false, ""},
        {"/sys/g", "nvme", true, "/dev/nvme1"},
        {"/sys/h", "nvme", false, ""},
    };
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(c.node, nodeOf(c.folder, c.driver, found)) << c.folder;
        EXPECT_EQ(c.found, found) << c.folder;
    }
}

TEST_F(AdapterDiscovery, DescriptionsComeFromThePciIdDatabase)
{
    // An id is the vendor's four digits followed by the device's four. The device is sought beyond
    // its vendor's own entries, so abcd0909 takes the text under ef01; when it is found nowhere
    // the vendor's name is used, as for abcd0303.
    struct Case {
        const char* id;
        const char* description;
    } const cases[] = {
        {"abcd0202", "NVMe Thing"},
        {"abcd0909", "Late Device"}, // listed only under a later vendor
        {"abcd0303", "Adapter: Acme Storage"},
        {"99990000", ""},
        {"abc", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.description, GetDeviceDescription(c.id)) << c.id;

    // The file is read again at each call, as removing it takes effect at once. The second path
    // serves when the first is absent.
    sim->removePath("/usr/share/hwdata/pci.ids");
    EXPECT_EQ("", GetDeviceDescription("abcd0202"));
    sim->addFile("/usr/share/pci.ids", PciIds);
    EXPECT_EQ("NVMe Thing", GetDeviceDescription("abcd0202"));
}

TEST_F(AdapterDiscovery, IoBypassStatusOfABmicDriverOtherThanCciss)
{
    Sim::PciFunction function;
    function.driver = "zksa";
    const std::string folder = Sim::addPciFunction(sim.kernel(), function);
    // For this driver the controller is found by its type 12 device and the sg node, so both are
    // needed before a record appears.
    Sim::addScsiDevice(sim.kernel(), folder + "/host0", "0:0:0:0", "12", "sg1");
    auto model = std::make_shared<Sim::StorageModel>();
    model->attachLun(Sim::Address8{}, std::make_shared<Sim::BmicController>());
    sim->addNode("/dev/sg1", std::make_shared<Sim::BmicControlNode>(model));
    struct Case {
        const char* contents;
        // The order counts: the first round needs the status file absent, and once added it stays,
        // with its contents replaced in the last round.
        const char* status;
    } const cases[] = {{nullptr, "NO"}, {"enabled\n", "YES:ENABLED"}, {"disabled\n", "YES:DISABLED"}};
    for (const Case& c : cases) {
        if (c.contents != nullptr)
            sim->addFile(folder + "/host0/zk_ssd_lintra_status", c.contents);
        const Lists lists = discover();
        ASSERT_EQ(1u, lists.controllers.size());
        EXPECT_EQ(c.status, handleField(lists.controllers.front(), 14));
    }
}

// The kind discovery writes into a record is the one the command paths
// dispatch on: a discovered NVMe device takes the NVMe admin path and a
// discovered CSMI adapter the CSMI path, each reaching its own node.
TEST_F(AdapterDiscovery, DiscoveredCsmiAndNvmeAdaptersReachTheirOwnPaths)
{
    Sim::Kernel& k = sim.kernel();
    const std::string nvmePath = Sim::addPciFunction(k, {"0000:04:00.0", "0x010802", "0xabcd", "0x0202", "0xabcd",
                                                         "0x0b02", "nvme"});
    k.addDirectory(nvmePath + "/block/nvme0n1");
    auto nvme = std::make_shared<Sim::NvmeDevice>();
    nvme->on(0x06, [](const nvme_admin_cmd&) { return Sim::NvmeDevice::Answer(); });
    k.addNode("/dev/nvme0", nvme);

    addMpt2sas("0000:05:00.0");
    auto model = std::make_shared<Sim::StorageModel>();
    auto ownTarget = std::make_shared<Sim::ScriptedTarget>();
    model->attachSas(Sim::Address8{}, ownTarget); // phy 0, address 0: the adapter's own BMIC target
    auto node = std::make_shared<Sim::CsmiControlNode>();
    node->attach(0, csmiAdapter(5, 3, "FIRST", model));
    k.addNode("/dev/mpt2ctl", node);

    const Lists lists = discover();
    ASSERT_EQ(1u, lists.nvme.size());
    ASSERT_EQ(1u, lists.csmi.size());
    EXPECT_EQ(std::to_string(StorageAdapterNvme), handleField(lists.nvme.front(), 20));
    EXPECT_EQ(std::to_string(StorageAdapterCsmi), handleField(lists.csmi.front(), 20));

    Interface::SysMod::Command::NVMERequest identify;
    identify.command.opcode = 0x06;
    EXPECT_TRUE(Interface::SysMod::Command::SendNVMECommand(lists.nvme.front(), identify));
    EXPECT_EQ(1u, nvme->commands().size());

    // Discovery has already sent identification requests through this node, so the check compares
    // with the number before the BMIC command instead of a fixed one.
    const size_t before = node->requested().size();
    Interface::SysMod::Command::BMICRequest bmic;
    bmic.transfer = Interface::SysMod::Command::TransferNone;
    EXPECT_TRUE(Interface::SysMod::Command::SendBMICCommand(lists.csmi.front(), bmic));
    EXPECT_EQ(before + 1, node->requested().size()) << "the BMIC request went out through the CSMI node";
    EXPECT_EQ(1u, nvme->commands().size()) << "and not through the NVMe one";
}

} // namespace
