// Drive sets and the SSD cache pool of a firmware-API controller built from
// the simulated adapter: one request for the whole set, the drives the
// firmware did not handle handed back by their bus and device, and the
// refusals made before anything is sent.
#include "tests/RaidModel/Implementation/Qor/FirmwareTreeWorld.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/system/System.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "simulator/aac/jobs/AacDriveSetJobs.h"
#include "simulator/aac/logical/AacSsdCachePool.h"

#include <gmock/gmock.h>

#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

// The subcommands by which requestsOf tells the recorded container requests apart: the first for
// the four drive-set calls, the second for the cache pool.
constexpr uint32_t PhyDevOperation = 251;
constexpr uint32_t PoolRequest = 254;

// The plug-in over a system of one firmware-API controller, the one of the
// enumeration record given, built as discovery builds it.
class FirmwareSystem : public System {
public:
    explicit FirmwareSystem(const _tagFSA_ADAPTER_ENUM_INFO& record) : System(NEXLOR_TYPE_QOR), record(record) {}
    // The caller sees in result what the controller's constructor left there; the outcome of
    // building the controller's own children goes to a separate Ret that ends with this call.
    void buildChildren(Nexlor*, Ret& result) override
    {
        result = Ret(0);
        auto* controller = new QorAdapter(&record, nullptr, 0, nullptr, &result);
        addChild(controller);
        Ret built(0);
        controller->buildChildren(built);
    }
    using System::buildChildren;
    // The qualified call runs System's own count instead of coming back to this override.
    unsigned long getControllerCount(Nexlor* library, Ret& result) override
    {
        return System::getControllerCount(library, result);
    }

private:
    // Held by value because buildChildren hands its address to the controller, so the record has
    // to last as long as the system does.
    _tagFSA_ADAPTER_ENUM_INFO record;
};

class FirmwareLibrary : public NexlorPlugin {
public:
    explicit FirmwareLibrary(const _tagFSA_ADAPTER_ENUM_INFO& record) : NexlorPlugin(NEXLOR_TYPE_QOR), record(record) {}
    // Each call makes a new system from the library's copy of the record, so the library does not
    // depend on how long the constructor's argument lives.
    SystemInterface* newSystem() override { return new FirmwareSystem(record); }

private:
    _tagFSA_ADAPTER_ENUM_INFO record;
};

class QorAdapterDriveSetsTest : public FirmwareTreeWorld {
protected:
    // The order matters: option bits and devices go into the model before open() and
    // buildChildren(), so the controller is built from an adapter that already has them. The
    // requests are cleared last, so a test counts only its own.
    void SetUp() override
    {
        FirmwareTreeWorld::SetUp();
        model().options2 |= 1u << FSA_OPT2_INIT_DRIVE_SET;
        model().options3 |= (1u << FSA_OPT3_DRIVE_PROTECTION) | (1u << FSA_OPT3_SSD_CACHE_POOL);
        // Drive 1 on both buses: one device number on two channels.
        addDevice(0, 0, 0);
        addDevice(0, 1, 0);
        addDevice(1, 1, 0);
        open();
        Ret ret(0);
        controller->buildChildren(ret);
        pool = Sim::AacSsdCachePoolModel::install(*adapter);
        // By default the firmware side handles every device in sliceIndex. Tests make it refuse
        // drives by narrowing or emptying pool->devices afterwards.
        for (const auto& entry : sliceIndex)
            pool->devices.insert(entry.second);
        adapter->clearRequests();
    }
    // The bus becomes the channel and the target the device number, so {1, 1} and {0, 1} differ
    // only in their channel.
    Addr drive(uint32_t bus, uint32_t target) const
    {
        Addr address;
        address.setAdapterID(0);
        address.setChannelID(bus);
        address.setDeviceID(target);
        return address;
    }
    // Keeps the order of the list, which the tests rely on when they read the remaining drives by
    // index.
    AddrCollection set(std::initializer_list<std::pair<uint32_t, uint32_t>> drives) const
    {
        AddrCollection out;
        for (const auto& d : drives)
            out.addAddr(drive(d.first, d.second));
        return out;
    }
    size_t requestsOf(uint32_t subcommand) const
    {
        size_t count = 0;
        for (const auto& request : adapter->containerRequests())
            if (request.subcommand == subcommand)
                ++count;
        return count;
    }
    // Null both when no object has the address and when its attachment is of another type, so
    // callers assert before they use it.
    QorPhysicalDeviceAttach* attachmentOf(uint32_t bus, uint32_t target)
    {
        RaidObject* object = controller->getObject(drive(bus, target));
        return object == nullptr ? nullptr : dynamic_cast<QorPhysicalDeviceAttach*>(object->getAttachment());
    }

    // Bound to *adapter while the fixture is constructed, before SetUp runs, so the base fixture
    // must have its adapter by then.
    Sim::AacDriveSetJobs jobs{*adapter};
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool;
};

TEST_F(QorAdapterDriveSetsTest, AHandledSetComesBackEmpty)
{
    // The two drives lie on different buses and still travel in a single request.
    AddrCollection drives = set({{0, 0}, {1, 1}});
    EXPECT_EQ(Ret(0), controller->protectHardDriveSet(drives, false, true)) << errors();
    EXPECT_EQ(0u, drives.getAddrCount());
    EXPECT_EQ(1u, requestsOf(PhyDevOperation));
    EXPECT_EQ(2u, pool->protectedDevices.size());
}

// The firmware names the drives it handled; the others stay, known by
// their channel as well as their device number.
TEST_F(QorAdapterDriveSetsTest, UnhandledDrivesStayInTheSet)
{
    // sliceIndex is keyed by bus * 16 + target, so bus 1, target 1 is key 17. Only that drive is
    // handled; {0, 1} has the same device number and would be mistaken for it if the channel were
    // ignored.
    pool->devices = {sliceIndex[1 * 16 + 1]};
    AddrCollection drives = set({{1, 1}, {0, 1}});
    Ret ret = controller->protectHardDriveSet(drives, false, true);
    // A set handled in part gives API code 1; one handled by none gives 6, as the next test shows.
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(1, ret.APIReturnCode);
    ASSERT_EQ(1u, drives.getAddrCount());
    EXPECT_EQ(0u, drives.getAddr(0).getChannelID());
    EXPECT_EQ(1u, drives.getAddr(0).getDeviceID());
    EXPECT_THAT(errors(), HasSubstr("FsaProtectStorageDeviceSet() fsaStatus=1"));
}

// A firmware that handles none of the set refuses the whole request: the
// caller's set stays as it was, for every one of the four requests.
TEST_F(QorAdapterDriveSetsTest, ASetHandledByNoneIsRefusedAndKept)
{
    pool->devices.clear();
    struct Case {
        const char* what;
        std::function<Ret(AddrCollection&)> call;
    } cases[] = {
        {"protect", [&](AddrCollection& d) { return controller->protectHardDriveSet(d, false, true); }},
        {"release", [&](AddrCollection& d) { return controller->protectHardDriveSet(d, false, false); }},
        {"initialize", [&](AddrCollection& d) { return controller->initializeHardDriveSet(d, false); }},
        {"uninitialize", [&](AddrCollection& d) { return controller->uninitializeHardDriveSet(d); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the single request counted below is this case's: the refusal
        // comes after sending, not before.
        adapter->clearRequests();
        AddrCollection drives = set({{0, 1}, {1, 1}});
        Ret ret = c.call(drives);
        EXPECT_EQ(-5, ret.ReturnCode);
        EXPECT_EQ(6, ret.APIReturnCode);
        EXPECT_EQ(1u, requestsOf(PhyDevOperation));
        ASSERT_EQ(2u, drives.getAddrCount());
        EXPECT_EQ(0u, drives.getAddr(0).getChannelID());
        EXPECT_EQ(1u, drives.getAddr(1).getChannelID());
        EXPECT_EQ(1u, drives.getAddr(1).getDeviceID());
    }
    EXPECT_TRUE(pool->protectedDevices.empty());
}

// Through the plug-in the all-drives flag comes first and protect second,
// as the controller takes them.
TEST_F(QorAdapterDriveSetsTest, ThePluginPassesTheAllDrivesFlagThenProtect)
{
    // The library builds a controller of its own over the same simulated adapter, so its requests
    // show up in the fixture's pool model.
    FirmwareLibrary library(enumerationRecord());
    ASSERT_EQ(0, library.getSystemConfig().ReturnCode) << errors();
    const Addr controllerAddress(0);
    const uint32_t handled = sliceIndex[0 * 16 + 0];

    AddrCollection drives = set({{0, 0}});
    EXPECT_EQ(Ret(0), library.protectHardDriveSet(controllerAddress, drives, false, true)) << errors();
    EXPECT_EQ(1u, pool->protectedDevices.count(handled));
    // Filled again because a handled set comes back empty.
    drives = set({{0, 0}});
    EXPECT_EQ(Ret(0), library.protectHardDriveSet(controllerAddress, drives, false, false)) << errors();
    EXPECT_EQ(0u, pool->protectedDevices.count(handled));

    // Both values of protect are tried to catch swapped flags: all-drives true with protect false,
    // if exchanged, would read as an ordinary protect request and be sent instead of refused.
    for (bool protect : {true, false}) {
        SCOPED_TRACE(protect);
        adapter->clearRequests();
        drives = set({{0, 0}});
        Ret refused = library.protectHardDriveSet(controllerAddress, drives, true, protect);
        EXPECT_EQ(-2, refused.ReturnCode);
        EXPECT_EQ(0u, requestsOf(PhyDevOperation));
        EXPECT_EQ(1u, drives.getAddrCount());
    }
    EXPECT_TRUE(pool->protectedDevices.empty());
}

TEST_F(QorAdapterDriveSetsTest, RefusalsBeforeAnythingIsSent)
{
    struct Case {
        const char* what;
        std::function<Ret(AddrCollection&)> call;
        AddrCollection drives;
        int code;
        // For the unknown drive the value is 1, the zero-based place of {0, 9} in its set; the
        // other refusals leave it 0.
        int32_t value;
    } cases[] = {
        {"all drives (initialize)", [&](AddrCollection& d) { return controller->initializeHardDriveSet(d, true); },
         set({{0, 0}}), -2, 0},
        {"all drives (protect)", [&](AddrCollection& d) { return controller->protectHardDriveSet(d, true, true); },
         set({{0, 0}}), -2, 0},
        {"no such drive", [&](AddrCollection& d) { return controller->uninitializeHardDriveSet(d); },
         set({{0, 0}, {0, 9}}), -2, 1},
        {"two pool drives at once", [&](AddrCollection& d) { return controller->addDriveToTembraPool(d); },
         set({{0, 0}, {0, 1}}), -1, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ret ret = c.call(c.drives);
        EXPECT_EQ(c.code, ret.ReturnCode);
        EXPECT_EQ(c.value, ret.SignedReturnValue);
        // Both subcommands are summed because the cases mix drive-set and pool calls. Nothing is
        // cleared between cases, since none of them may send anything.
        EXPECT_EQ(0u, requestsOf(PhyDevOperation) + requestsOf(PoolRequest));
    }
    // An empty set is the firmware API's refusal.
    AddrCollection none;
    Ret empty = controller->initializeHardDriveSet(none, false);
    EXPECT_EQ(-5, empty.ReturnCode);
    EXPECT_EQ(7, empty.APIReturnCode);
}

TEST_F(QorAdapterDriveSetsTest, PoolMembership)
{
    QorPhysicalDeviceAttach* first = attachmentOf(0, 0);
    QorPhysicalDeviceAttach* second = attachmentOf(0, 1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // The usage is written straight into the attachments' records: with 1 the drive may join the
    // pool, with 3 it is refused.
    first->getDevInfo().deviceUsage = 1;
    second->getDevInfo().deviceUsage = 3;

    AddrCollection one = set({{0, 0}});
    EXPECT_EQ(Ret(0), controller->addDriveToTembraPool(one)) << errors();
    EXPECT_EQ(1u, pool->pool.size());

    // A drive in an unknown state cannot join, yet can be taken out.
    AddrCollection odd = set({{0, 1}});
    Ret refused = controller->addDriveToTembraPool(odd);
    EXPECT_EQ(-2, refused.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("invalid member state"));
    EXPECT_EQ(1u, pool->pool.size());

    adapter->clearRequests();
    // Unlike adding, removal takes two drives at once. The second is no member, so the request is
    // sent and refused as a whole; the first is still in the pool, as its own removal next shows.
    AddrCollection both = set({{0, 0}, {0, 1}});
    Ret notMember = controller->removeDriveFromTembraPool(both);
    EXPECT_EQ(-5, notMember.ReturnCode);
    EXPECT_EQ(1u, requestsOf(PoolRequest));
    AddrCollection member = set({{0, 0}});
    EXPECT_EQ(Ret(0), controller->removeDriveFromTembraPool(member));
    EXPECT_TRUE(pool->pool.empty());

    // Members put in directly, without addDriveToTembraPool, to show that clearing empties the
    // pool whatever it holds.
    pool->pool = {5, 6};
    EXPECT_EQ(Ret(0), controller->clearTembraPool());
    EXPECT_TRUE(pool->pool.empty());
    // The refused removal left the caller's set as it was.
    EXPECT_EQ(2u, both.getAddrCount());
}

} // namespace
} // namespace QorTest
