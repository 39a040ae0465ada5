#include "fsaapi/entry/FsaAdapterEnum.h"
#include "common/streams/UnansweredDeviceList.h"
#include "fsaapi/context/FauxCommContext.h"
#include "simulator/aac/AacDriverTree.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

struct Seen {
    std::vector<std::string> names;
    std::vector<_tagFSA_ADAPTER_ENUM_INFO> records;
    int finished = 0;
    FSA_STATUS answer = FSA_STS_SUCCESS;
};

FSA_STATUS collect(FSA_STATUS event, _tagFSA_ADAPTER_ENUM_INFO* record, void* data)
{
    Seen& seen = *static_cast<Seen*>(data);
    if (event == FSA_ENUM_FINISHED) {
        ++seen.finished;
        return FSA_STS_SUCCESS;
    }
    std::string name;
    for (const wchar_t* c = record->adapterName; *c != 0; ++c)
        name.push_back(static_cast<char>(*c));
    seen.names.push_back(name);
    seen.records.push_back(*record);
    return seen.answer;
}

std::string narrow(const wchar_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

// Three aacraid hosts (2, 5, 7) among other drivers' hosts, adapters at
// minors 0 and 2 and nothing answering at minor 1.
class AdapterEnumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.addDriver();
        tree.addHost(0, "ahci");
        for (int host : {2, 5, 7})
            tree.addHost(host);
        first->model().options = 1u << 16; // with supplement information
        first->model().options2 = 1u << 25;
        first->model().typeText = "Sim RAID 16i";
        second->model().platform = 13;
        second->model().oemCode = 2;
        tree.addAdapter(0, first);
        tree.addAdapter(2, second, false);
    }

    Sim::Environment sim;
    Sim::AacDriverTree tree{sim.kernel()};
    std::shared_ptr<Sim::AacAdapter> first = std::make_shared<Sim::AacAdapter>();
    std::shared_ptr<Sim::AacAdapter> second = std::make_shared<Sim::AacAdapter>();
};

TEST_F(AdapterEnumTest, TwoAdaptersAreReportedThenTheEnd)
{
    Seen seen;
    EXPECT_EQ(FsaEnumAdaptersA(nullptr, "", &seen, collect), FSA_STS_SUCCESS);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"aac0", "aac2"}));
    EXPECT_EQ(seen.finished, 1);

    const _tagFSA_ADAPTER_ENUM_INFO& a = seen.records[0];
    EXPECT_EQ(narrow(a.adapterTypeText), "Sim RAID 16i");
    EXPECT_EQ(a.adapterType, 5u);
    EXPECT_EQ(a.serialNumber, first->model().mfgSerial[0]); // the extended serial request
    EXPECT_EQ(a.secondIdentifier, first->model().mfgSerial[1]);
    EXPECT_EQ(a.thirdIdentifier, first->model().longSerial);
    EXPECT_EQ(a.supplementWord, first->model().maxPorts);
    EXPECT_EQ(a.availability, FSA_AVL_READ_WRITE);
    EXPECT_EQ(a.oemCode, 1u);
    EXPECT_NE(a.hostName[0], 0);

    const _tagFSA_ADAPTER_ENUM_INFO& b = seen.records[1];
    EXPECT_EQ(b.adapterType, 9u);
    EXPECT_EQ(b.serialNumber, second->model().serial[0]);
    EXPECT_EQ(b.thirdIdentifier, 0xFFFFFFFFu);
    EXPECT_EQ(b.supplementWord, 0u);
    EXPECT_TRUE(second->fibs(706).empty());

    // The identity requests go straight to the node with their own transfer states.
    const auto info = first->fibs(703).at(0);
    EXPECT_EQ(info.headerWord(0), 1u);
    EXPECT_EQ(first->fibs(906).at(0).headerWord(0), 0x21u);
}

TEST_F(AdapterEnumTest, MissingNodeIsMadeWithTheDriversMajorAndAStrayNodeRemoved)
{
    Seen seen;
    sim->addNode("/dev/aac3", std::make_shared<Sim::Device>()); // no fourth aacraid host
    LocalEnumAdapters(0, &seen, collect);
    struct stat info;
    ASSERT_EQ(sim->stat(Platform::path("/dev/aac2"), info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(major(info.st_rdev), Sim::AacMajor);
    EXPECT_EQ(minor(info.st_rdev), 2u);
    EXPECT_FALSE(sim->exists("/dev/aac3"));
    bool made = false;
    for (const auto& call : sim->calls())
        made = made || (call.what == "mknod" && call.path == "/dev/aac2" && call.value == makedev(Sim::AacMajor, 2));
    EXPECT_TRUE(made);
}

// Without /proc (none mounted, or procfs with the process's entries only)
// the driver's number is not in /proc/devices, and nothing else numbers a
// node (the driver makes no class device): a node already there is opened
// as it is, none is made, and an adapter without one is named as not
// reached, never left out unsaid.
TEST_F(AdapterEnumTest, WithoutProcDevicesANodeThereIsUsedAndAnAdapterWithoutOneNamed)
{
    struct Case {
        const char* name;
        bool unmountProc; // else procfs without /proc/devices
        bool nodeThere;   // /dev/aac2 made by an earlier run
        std::vector<std::string> found;
    } const cases[] = {
        {"no /proc, the node there", true, true, {"aac0", "aac2"}},
        {"procfs of the process's entries only, the node there", false, true, {"aac0", "aac2"}},
        {"no /proc, no node", true, false, {"aac0"}},
        {"procfs of the process's entries only, no node", false, false, {"aac0"}},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In a process of its own: the names of the unreached are the
        // process's.
        EXPECT_EXIT(
            {
                if (c.nodeThere)
                    sim->addNode("/dev/aac2", second, makedev(Sim::AacMajor, 2));
                if (c.unmountProc)
                    sim->unmountProc();
                else
                    sim->removePath("/proc/devices");
                Seen seen;
                LocalEnumAdapters(0, &seen, collect);
                bool made = false;
                for (const auto& call : sim->calls())
                    made = made || call.what == "mknod";
                // aac0's node is there already; a host of the driver whose
                // node is missing is named (host 5, whose adapter does not
                // answer, and host 7 when its node was not made before).
                std::vector<std::string> unreached = {"/dev/aac1 (no /proc/devices)"};
                if (!c.nodeThere)
                    unreached.push_back("/dev/aac2 (no /proc/devices)");
                const bool ok = seen.names == c.found && !made && Common::unansweredDevices() == unreached;
                ::_exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The hosts are taken in number order (host10 after host7, whatever the
// folder's order), and a host numbered 128 or more is not one of them.
TEST_F(AdapterEnumTest, NodeCheckCountsTheHostsInNumberOrderBelow128)
{
    tree.addHost(130);
    tree.addHost(10);
    FAUX_COMM_CONTEXT communication;
    faux_CheckDeviceNode(Platform::path("/dev/aac3").c_str(), &communication);
    EXPECT_EQ(communication.scsiHostNumber, 10);
    EXPECT_TRUE(sim->exists("/dev/aac3"));
    communication.scsiHostNumber = -1;
    faux_CheckDeviceNode(Platform::path("/dev/aac4").c_str(), &communication);
    EXPECT_EQ(communication.scsiHostNumber, -1);
    EXPECT_FALSE(sim->exists("/dev/aac4"));
}

TEST_F(AdapterEnumTest, NodeCheckRecordsTheHostAndReplacesAWrongNode)
{
    sim->addNode("/dev/aac1", std::make_shared<Sim::Device>(), makedev(99, 1));
    FAUX_COMM_CONTEXT communication;
    faux_CheckDeviceNode(Platform::path("/dev/aac1").c_str(), &communication);
    EXPECT_EQ(communication.scsiHostNumber, 5);
    struct stat info;
    ASSERT_EQ(sim->stat(Platform::path("/dev/aac1"), info), 0);
    EXPECT_EQ(major(info.st_rdev), Sim::AacMajor);

    // The older procfs layout when sysfs has no aacraid driver entry.
    sim->removePath("/sys/bus/pci/drivers/aacraid");
    tree.addProcHost(3);
    tree.addProcHost(4);
    faux_CheckDeviceNode(Platform::path("/dev/aac1").c_str(), &communication);
    EXPECT_EQ(communication.scsiHostNumber, 4);
    faux_CheckDeviceNode(Platform::path("/dev/aac2").c_str(), &communication);
    EXPECT_FALSE(sim->exists("/dev/aac2"));
}

TEST_F(AdapterEnumTest, CallbackStopsTheScanAndSecondFamilyIsReported)
{
    Seen seen;
    seen.answer = FSA_STS_FAILURE;
    EXPECT_EQ(LocalEnumAdapters(0, &seen, collect), FSA_STS_SUCCESS);
    EXPECT_EQ(seen.names.size(), 1u);
    EXPECT_EQ(seen.finished, 0);

    second->model().options = 1u << 16;
    second->model().typeText = "TKR200 Storage";
    Seen all;
    EXPECT_EQ(LocalEnumAdapters(0, &all, collect), FSA_STS_BELVAR_CONTROLLER_SEEN);
    EXPECT_EQ(all.names.size(), 2u);

    second->model().typeText = "Sim RAID";
    tree.addScsiDevice("MORVANE", "Dorsine 1");
    EXPECT_EQ(LocalEnumAdapters(0, &all, collect), FSA_STS_BELVAR_CONTROLLER_SEEN);
}

TEST_F(AdapterEnumTest, UnanswerableAdaptersAreSkippedAndNoneGives3)
{
    sim->failOpen("/dev/aac0", EACCES); // present but not permitted: skipped
    first->failIoctl(0, EIO);
    Seen seen;
    EXPECT_EQ(LocalEnumAdapters(0, &seen, collect), FSA_STS_SUCCESS);
    EXPECT_EQ(seen.names, (std::vector<std::string>{"aac2"}));

    second->failIoctl(0, EIO);
    Seen none;
    EXPECT_EQ(LocalEnumAdapters(0, &none, collect), FSA_STS_ADAPTER_NOT_FOUND);
    EXPECT_EQ(none.finished, 1);
}

TEST_F(AdapterEnumTest, PopulateWithoutAdapterInformationClearsTheType)
{
    _tagFSA_ADAPTER_ENUM_INFO record;
    std::memset(&record, 0x33, sizeof record);
    PopulateOSIndependentPartAdapterEnum(&record, nullptr, nullptr);
    EXPECT_EQ(record.adapterType, 0u);
    EXPECT_EQ(record.adapterTypeText[0], 0);
    EXPECT_EQ(record.serialNumber, 0u);
    EXPECT_EQ(record.thirdIdentifier, 0u);
}

} // namespace
