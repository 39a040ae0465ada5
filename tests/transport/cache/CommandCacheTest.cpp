/*
 * Checks the process-wide command cache by counting what still reaches simulated devices: a
 * repeated command that raises no count was answered from memory. An answer is kept only when the
 * cache is switched on, the device has an entry and that entry is enabled, which the fixture sets
 * up in that order. Writes to a controller drop its stored answers and its device lists. The
 * remaining tests cover the keys under which answers are stored, devices that share one node, and
 * the adapter lists kept from discovery.
 */
#include "simulator/bmic/BmicControlNode.h"
#include "simulator/bmic/CissDevice.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "tests/support/rigs/BmicControllerRig.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/cache/CommandCache.h"
#include "transport/devices/CommandCacheDiscovery.h"
#include "transport/cache/ConcreteBMICDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Interface::SysMod::Command::BMICRequest;
using Interface::SysMod::Command::SCSIRequest;
using TransportTest::handleWith;

namespace {

// The cache is process-wide: every test starts and ends with it off and
// without adapter lists.
class CommandCache : public ::testing::Test {
protected:
    CommandCache() : rig(sim.kernel()), device(rig.handle, 32, 128)
    {
        reset();
        // Command A0h answers with 1024 equal bytes, so a test can recognise the answer and read
        // it at different lengths.
        rig.controller->setBlock(0xA0, std::vector<uint8_t>(1024, 0x5A));
    }
    ~CommandCache() override { reset(); }
    // Switching off removes the entries but leaves the adapter lists, so these are cleared in a
    // second step; otherwise one test's adapters would show up in the next.
    static void reset()
    {
        SetCommandCacheState(false);
        ClearModRootCache();
    }
    // The order matters: the switch comes first, then the entry, and the entry is enabled last
    // because it is created with the default flag, which is off after a reset.
    void enableFor(const std::string& handle)
    {
        SetCommandCacheState(true);
        InsertCacheState(handle);
        SetCacheStateForDevice(handle, true);
    }
    // A running total since the fixture was built, so the expected numbers in a test add up from
    // step to step.
    size_t sends() const { return rig.controller->requests().size(); }

    // A BMIC read of `length` bytes of command A0h.
    bool read(std::vector<unsigned char>& data, uint32_t length, unsigned char (&sense)[32], BMICRequest& request)
    {
        // Clears the buffer as well as sizing it, so bytes left from an earlier read cannot pass
        // for a new answer.
        data.assign(length, 0);
        // Starts from a new request so that the status fields read afterwards belong to this call.
        request = BMICRequest();
        request.opcode = 0xA0;
        request.data = data.data();
        request.dataLength = length;
        request.sense = sense;
        // The parameter is a reference to an array, so sizeof gives 32 and not the size of a
        // pointer.
        request.senseLength = sizeof sense;
        return ProcessBMICCommand(rig.handle, request, false, false);
    }

    // The order of these members is needed: the rig is built on the kernel of sim, and the device
    // on the handle of the rig.
    Sim::Environment sim;
    TransportTest::BmicControllerRig rig;
    ConcreteBMICDevice device;
};

TEST_F(CommandCache, RepeatedReadIsAnsweredFromMemoryUntilAWrite)
{
    SenseControllerCommand<SenseMNPStatisticsTrait> first;
    EXPECT_TRUE(first(device));
    EXPECT_TRUE(first(device));
    EXPECT_EQ(2u, sends()); // off: always sent
    EXPECT_FALSE(IsValidDeviceHandle(rig.handle));

    enableFor(rig.handle);
    EXPECT_TRUE(first(device));
    // A second object with the same parameters: the stored answer belongs to the command's
    // contents and not to the object that sent it first.
    SenseControllerCommand<SenseMNPStatisticsTrait> again;
    EXPECT_TRUE(again(device));
    // Two sends with the cache off and one with it on; the fourth read came from memory.
    EXPECT_EQ(3u, sends());
    // A byte far into the payload, to show that the data was copied and not only the status.
    EXPECT_EQ(0x5A, again.payload.bytes()[511]);
    EXPECT_STREQ("ATTR_VALUE_STATUS_SUCCESS", again.statusDescription());
    EXPECT_TRUE(GetCacheHasContentsForDevice(rig.handle));

    // Another parameter is another answer.
    SenseControllerCommand<SenseMNPStatisticsTrait> otherParameter(7);
    EXPECT_TRUE(otherParameter(device));
    EXPECT_EQ(4u, sends());

    // A command that changes the controller makes its stored answers unreliable, so they are
    // dropped even though this one transfers no data.
    NoTransferControllerCommand<PauseBackgroundActivityTrait> write;
    EXPECT_TRUE(write(device));
    EXPECT_FALSE(GetCacheHasContentsForDevice(rig.handle));
    EXPECT_TRUE(again(device));
    // Four before, then the write itself and the read that had to be sent again.
    EXPECT_EQ(6u, sends());
}

TEST_F(CommandCache, ShorterReadIsServedFromALongerAnswerAndALongerOneIsSent)
{
    enableFor(rig.handle);
    unsigned char sense[32];
    std::vector<unsigned char> data;
    BMICRequest request;
    ASSERT_TRUE(read(data, 1024, sense, request));
    ASSERT_TRUE(read(data, 512, sense, request));
    EXPECT_EQ(1u, sends());
    // A command answered from memory reports 3 here, so callers can tell it from one that was
    // sent, which reports 0 in the SCSI test below.
    EXPECT_EQ(3, request.commandStatus);
    EXPECT_EQ(0, request.scsiStatus);
    EXPECT_EQ(std::vector<unsigned char>(512, 0x5A), data);
    // The array was not initialised by the test, so the zeros have to come from the reads.
    EXPECT_EQ(std::vector<unsigned char>(32, 0), std::vector<unsigned char>(sense, sense + 32));

    // Drops the answers but keeps the entry enabled, so the next read is stored again.
    EmptyCacheFor(rig.handle);
    rig.controller->setBlock(0xA0, std::vector<uint8_t>(512, 0x11));
    ASSERT_TRUE(read(data, 512, sense, request));
    rig.controller->setBlock(0xA0, std::vector<uint8_t>(1024, 0x22));
    ASSERT_TRUE(read(data, 1024, sense, request)); // too long for the stored answer: sent
    ASSERT_TRUE(read(data, 1024, sense, request)); // and the new answer is kept
    // One from the first part, then the 512-byte read and the first 1024-byte read; the last read
    // was served from memory.
    EXPECT_EQ(3u, sends());
    // The last byte lies beyond the older 512-byte answer, so it shows that the longer one took
    // its place.
    EXPECT_EQ(0x22, data[1023]);
}

TEST_F(CommandCache, FlagsDecideWhatIsStoredAndServed)
{
    enableFor(rig.handle);
    SenseControllerCommand<SenseMNPStatisticsTrait> progress;
    // This flag bypasses the cache both ways: the answer is not stored here, and further down the
    // command is sent although a stored answer exists.
    progress.PassThrough(true);
    EXPECT_TRUE(progress(device));
    EXPECT_FALSE(GetCacheHasContentsForDevice(rig.handle));
    SenseControllerCommand<SenseMNPStatisticsTrait> log;
    log.NoCache(true);
    EXPECT_TRUE(log(device));
    EXPECT_FALSE(GetCacheHasContentsForDevice(rig.handle));
    SenseControllerCommand<SenseMNPStatisticsTrait> plain;
    EXPECT_TRUE(plain(device));
    EXPECT_TRUE(log(device)); // a stored answer still serves a no-cache read
    EXPECT_TRUE(progress(device));
    // The sends are progress, log, plain and progress again; only the second log was served from
    // memory.
    EXPECT_EQ(4u, sends());

    // A failed read is never stored.
    rig.controller->injectFault(Sim::checkCondition(3, 0x11, 0));
    // Parameter 9 has not been used yet in this test, so no stored answer can hide the fault.
    SenseControllerCommand<SenseMNPStatisticsTrait> failing(9);
    // Without retries the command uses up the single fault and fails; a retry would get the good
    // answer within the same call.
    failing.SetNumMaxRetries(0);
    EXPECT_FALSE(failing(device));
    EXPECT_TRUE(failing(device));
    EXPECT_EQ(6u, sends());

    // Unit attention is retried at the controller, not replayed from memory.
    rig.controller->injectFault(Sim::checkCondition(6, 0x29, 0), 2);
    SenseControllerCommand<SenseMNPStatisticsTrait> attention(10);
    EXPECT_TRUE(attention(device));
    EXPECT_EQ(9u, sends());
}

TEST_F(CommandCache, DisabledEntriesAndSwitchingOffEmptyEverything)
{
    SetCommandCacheState(true);
    InsertCacheState(rig.handle); // the default flag is off: disabled entry
    EXPECT_TRUE(IsValidDeviceHandle(rig.handle));
    EXPECT_FALSE(GetCacheStateForDevice(rig.handle));
    SenseControllerCommand<SenseMNPStatisticsTrait> command;
    command(device);
    command(device);
    // An entry that exists but is disabled stores nothing, so both commands are sent.
    EXPECT_EQ(2u, sends());

    SetCacheStateForDevice(rig.handle, true);
    command(device);
    EXPECT_TRUE(GetCacheHasContentsForDevice(rig.handle));
    // Disabling an entry also empties it, so an old answer cannot come back when it is enabled
    // again.
    SetCacheStateForDevice(rig.handle, false);
    EXPECT_FALSE(GetCacheHasContentsForDevice(rig.handle));

    SetDefaultCacheFlag(true);
    // The main switch resets the default flag and removes the entries, so all three steps have to
    // be repeated after switching on again.
    SetCommandCacheState(false);
    EXPECT_FALSE(GetDefaultCacheFlag());
    EXPECT_FALSE(IsValidDeviceHandle(rig.handle));
}

TEST_F(CommandCache, ScsiKeyIgnoresTheAllocationLength)
{
    const std::string handle = handleWith({{3, "/sys/disk"}, {21, "CSMI:0:5ABCDEF000000001"}});
    // The two inquiries differ only in byte 4, the allocation length. If it were part of the key,
    // a short request could never find a longer stored answer.
    const unsigned char inquiry36[6] = {0x12, 0, 0, 0, 36, 0};
    const unsigned char inquiry96[6] = {0x12, 0, 0, 0, 96, 0};
    const unsigned char page80[6] = {0x12, 1, 0x80, 0, 96, 0};
    // READ(16) has its length in bytes 10 to 13: 8 blocks here and 256 in the next one, both from
    // block 1.
    const unsigned char read16a[16] = {0x88, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0};
    const unsigned char read16b[16] = {0x88, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(MAKE_SCSI_KEY(handle, inquiry36, 6) == MAKE_SCSI_KEY(handle, inquiry96, 6));
    EXPECT_FALSE(MAKE_SCSI_KEY(handle, inquiry36, 6) == MAKE_SCSI_KEY(handle, page80, 6));
    EXPECT_TRUE(MAKE_SCSI_KEY(handle, read16a, 16) == MAKE_SCSI_KEY(handle, read16b, 16));
    const _SCSI_KEY key = MAKE_SCSI_KEY(handle, inquiry36, 6);
    EXPECT_EQ(0x53, key.bytes[0]);
    // Bytes 1 to 8 of the key carry the address 5ABCDEF000000001 from the handle, first byte 5A
    // and last byte 01.
    EXPECT_EQ(0x5A, key.bytes[1]);
    EXPECT_EQ(0x01, key.bytes[8]);
    EXPECT_FALSE(MAKE_SCSI_KEY(handleWith({{21, "CSMI:0:5ABCDEF000000002"}}), inquiry36, 6) == key);

    BMICRequest bmic;
    // The values are chosen so that each field shows up at its own place in the key.
    bmic.opcode = 0x15;
    bmic.block = 0x23000000;
    bmic.driveIndex = 0x0100;
    // The opcode is in the lowest byte, the block number is shifted up by 8 bits and the drive
    // index by 40: 0x15, then 0x23 in bits 32 to 39 and 0x01 in bits 48 to 55.
    EXPECT_EQ(0x0001002300000015ull, MAKE_BMIC_KEY(bmic));
}

TEST_F(CommandCache, LongerScsiAnswerServesAShorterRequest)
{
    auto disk = std::make_shared<Sim::ScriptedTarget>();
    // Answers each inquiry with 96 bytes whatever length was asked for.
    disk->on(0x12, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(96, 0x33);
        return answer;
    });
    sim->addNode("/dev/sg4", std::make_shared<Sim::SgDevice>(disk));
    const std::string handle = handleWith({{3, "/sys/disk4"}, {4, "/dev/sg4"}, {20, "5"}});
    enableFor(handle);
    auto inquiry = [&](uint8_t length, std::vector<unsigned char>& data) {
        unsigned char cdb[6] = {0x12, 0, 0, 0, length, 0};
        unsigned char sense[32] = {};
        data.assign(length, 0);
        SCSIRequest request;
        request.cdb = cdb;
        request.cdbLength = 6;
        request.data = data.data();
        request.dataLength = length;
        request.sense = sense;
        request.senseLength = sizeof sense;
        const bool sent = ProcessSCSICommand(handle, request, false, false);
        // Returns the command status, or 0xFFFF for a failed call so that it cannot be mistaken
        // for sent (0) or served from memory (3).
        return sent ? request.commandStatus : 0xFFFF;
    };
    std::vector<unsigned char> data;
    EXPECT_EQ(0, inquiry(96, data));
    EXPECT_EQ(3, inquiry(36, data));
    EXPECT_EQ(std::vector<unsigned char>(36, 0x33), data);
    // Only the 96-byte inquiry reached the disk; the 36 bytes are the beginning of its stored
    // answer.
    EXPECT_EQ(1u, disk->exchanges().size());
}

// Logical drives reached by CISS LUN (named by their number, as a masked
// logical drive is) share their controller's node and cache entry and have
// no SAS address: each keeps its own answers by its whole address, so each
// drive's serial number page is its own.
TEST_F(CommandCache, DevicesBehindOneNodeKeepTheirOwnAnswers)
{
    auto model = std::make_shared<Sim::StorageModel>();
    // The first byte is the drive number and the fourth is 0x40; the bytes not given are zero.
    // They match the addresses BMIC:5 and BMIC:6 below.
    const Sim::Address8 luns[] = {{0x05, 0x00, 0x00, 0x40}, {0x06, 0x00, 0x00, 0x40}};
    const std::string addresses[] = {"BMIC:5", "BMIC:6"};
    const std::string serials[] = {"VOLUME-FIVE", "VOLUME-SIX"};
    std::vector<std::shared_ptr<Sim::ScriptedTarget>> volumes;
    for (int i = 0; i < 2; ++i) {
        auto volume = std::make_shared<Sim::ScriptedTarget>();
        Sim::ScsiAnswer answer;
        // The page header has four bytes, the last one being the length of the serial number: 11
        // for VOLUME-FIVE and 10 for VOLUME-SIX.
        answer.dataIn = {0x00, 0x80, 0x00, static_cast<unsigned char>(serials[i].size())};
        answer.dataIn.insert(answer.dataIn.end(), serials[i].begin(), serials[i].end());
        // Pads the answer with spaces to the 96 bytes requested.
        answer.dataIn.resize(96, 0x20);
        volume->answerAll(answer);
        model->attachLun(luns[i], volume);
        volumes.push_back(volume);
    }
    sim->addNode("/dev/cciss/c1d0", std::make_shared<Sim::CissDevice>(model));
    auto handleOf = [&](int i) {
        return handleWith({{3, "/sys/controller1"}, {4, "/dev/cciss/c1d0"}, {20, "4"}, {21, addresses[i]}});
    };
    // Enabling one drive is enough, because the cache entry belongs to the node that both share.
    enableFor(handleOf(0));
    auto serialPage = [&](int i) {
        unsigned char cdb[6] = {0x12, 0x01, 0x80, 0, 96, 0};
        unsigned char sense[32] = {};
        std::vector<unsigned char> data(96, 0);
        SCSIRequest request;
        request.cdb = cdb;
        request.cdbLength = 6;
        request.data = data.data();
        request.dataLength = 96;
        request.sense = sense;
        request.senseLength = sizeof sense;
        EXPECT_TRUE(ProcessSCSICommand(handleOf(i), request, false, false));
        // Takes only as many characters as the header states, which leaves out the padding.
        return std::string(data.begin() + 4, data.begin() + 4 + data[3]);
    };
    // Alternates between the drives, so an answer stored under too short a key would give the
    // second drive the serial number of the first.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(serialPage(0), serials[0]);
        EXPECT_EQ(serialPage(1), serials[1]);
    }
    // Asked once each: the second round came from the cache.
    EXPECT_EQ(volumes[0]->exchanges().size(), 1u);
    EXPECT_EQ(volumes[1]->exchanges().size(), 1u);
}

TEST_F(CommandCache, AdapterListsComeFromTheFirstDiscoveryWhileOn)
{
    Sim::Kernel& k = sim.kernel();
    const std::string folder = Sim::addPciFunction(k, {});
    // The exclamation mark stands for the slash that a sysfs name cannot contain, so this disk
    // leads to the node /dev/cciss/c0d0.
    k.addDirectory(folder + "/disk0/block:cciss!c0d0");
    sim->addNode("/dev/cciss/c0d0", std::make_shared<Sim::BmicControlNode>(rig.model));
    struct WhiteList : Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate {
        bool CanDiscoverStorageAdapter(const std::string (&)[27],
                                       Interface::SysMod::Discovery::EnStorageAdapterType& kind) override
        {
            // Accepts each adapter it is asked about as a BMIC controller, so the result depends
            // only on what is found in the simulated sysfs.
            kind = Interface::SysMod::Discovery::StorageAdapterBmic;
            return true;
        }
    } predicate;
    Common::list<std::string> controllers, csmi, nvme, other;

    ProcessStorageAdapterIterator(controllers, csmi, nvme, other, predicate);
    ASSERT_EQ(1u, controllers.size());
    EXPECT_FALSE(IsValidDeviceHandle(controllers.front())); // off: no entry

    SetCommandCacheState(true);
    // Has to be set before the discovery, which creates the entry with this default, and after the
    // switch, since switching off resets it.
    SetDefaultCacheFlag(true);
    ProcessStorageAdapterIterator(controllers, csmi, nvme, other, predicate);
    const std::string controller = controllers.front();
    EXPECT_TRUE(GetCacheStateForDevice(controller));

    // The kept lists hold: a controller added later is not seen.
    k.addDirectory("/sys/devices/pci0000:00/0000:09:00.0");
    Sim::addPciFunction(k, {"0000:09:00.0"});
    ProcessStorageAdapterIterator(controllers, csmi, nvme, other, predicate);
    // The list passed in already held the controller, so this also shows that the kept list does
    // not add it a second time.
    EXPECT_EQ(1u, controllers.size());

    // Off and on again: the lists stay, no entry is made any more.
    SetCommandCacheState(false);
    SetCommandCacheState(true);
    ProcessStorageAdapterIterator(controllers, csmi, nvme, other, predicate);
    EXPECT_EQ(1u, controllers.size());
    // Entries are made by a real discovery only, and the kept lists prevent another one.
    EXPECT_FALSE(IsValidDeviceHandle(controller));
}

TEST_F(CommandCache, DeviceListsAreKeptPerControllerAndDroppedByAWrite)
{
    enableFor(rig.handle);
    Common::list<std::string> external;
    Common::map<unsigned short, std::string> local;
    ProcessLogicalDeviceIterator(rig.handle, external, local);
    Common::map<unsigned short, Common::list<std::string>> physical;
    ProcessPhysicalDeviceIterator(rig.handle, physical);
    Common::list<std::string> volumes;
    ProcessStorageVolumeIterator(rig.handle, volumes);
    // Refers to the entry itself, so the checks after the write see its new state. Indexing with a
    // wrong key would create an empty entry, and the first three checks would fail.
    _CACHE_STATE& entry = g_cacheStateMap[Core::SysMod::getDeviceUniqueKey(rig.handle)];
    EXPECT_TRUE(entry.logicalDevices.filled);
    EXPECT_TRUE(entry.physicalDevicesFilled);
    EXPECT_TRUE(entry.storageVolumesFilled);

    // Adds both counters of the controller, because listing devices may use either kind of
    // command.
    const size_t before = sends() + rig.controller->exchanges().size();
    ProcessLogicalDeviceIterator(rig.handle, external, local);
    ProcessPhysicalDeviceIterator(rig.handle, physical);
    EXPECT_EQ(before, sends() + rig.controller->exchanges().size()); // nothing sent again

    SetControllerCommand<SetControllerParametersTrait> write;
    // The result does not matter here; sending the write is what has to drop the lists.
    write(device);
    EXPECT_FALSE(entry.logicalDevices.filled);
    EXPECT_FALSE(entry.physicalDevicesFilled);
    EXPECT_FALSE(entry.storageVolumesFilled);
}

} // namespace
