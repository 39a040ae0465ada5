/*
 * Reads and clears SAS PHY data through the public calls and compares the results with what the
 * simulated adapter holds. The adapter tests plant a record in the simulator, make a call, then
 * look at the returned bytes, the stored record and the request that was sent. The disk tests
 * reach one call by two routes: the configuration snapshot, which must be loaded first, and a mode
 * page asked of the drive. Output buffers are mostly filled with 0xEE beforehand, so a zero found
 * afterwards was written by the call.
 */
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/device/info/FsaConfigRead.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/smart/FsaSasPhyInfo.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/physical/AacPhyDevSnapshot.h"
#include "simulator/aac/physical/AacSasPhyCounters.h"
#include "simulator/aac/physical/AacSasPhyModePage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

using Counters = Sim::AacSasPhyCounters;

// Each byte is the seed plus its index, so a byte copied to the wrong place shows up as a wrong
// value. With seed 1, byte 40 is 41, which is not zero and so can be told from a reset counter.
Counters::Record patternRecord(uint8_t seed)
{
    Counters::Record record;
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<uint8_t>(seed + i);
    return record;
}

std::array<unsigned char, 48> descriptor(uint8_t seed)
{
    std::array<unsigned char, 48> bytes;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(seed + i);
    return bytes;
}

bool holds(const FSA_SAS_PHY_DESCRIPTOR& phy, const std::array<unsigned char, 48>& bytes)
{
    return std::memcmp(phy.bytes, bytes.data(), bytes.size()) == 0;
}

// The empty braces make an array of 48 zero bytes, so this is true only when the whole descriptor
// is zero.
bool cleared(const FSA_SAS_PHY_DESCRIPTOR& phy) { return holds(phy, {}); }

// The members are built in the order they are declared: the adapter needs the kernel of sim, and
// phys needs the adapter.
class AdapterSasPhyTest : public ::testing::Test {
protected:
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    Counters phys{*adapter.adapter};
};

TEST_F(AdapterSasPhyTest, RecordWithItsTwoNibbleBytes)
{
    // Bytes 0 and 36 come back as their high nibble alone, 0xA7 as 0x0A and 0x5C as 0x05. The two
    // nibbles differ in both bytes, so returning the low one would fail. The other bytes must come
    // back unchanged.
    Counters::Record record = patternRecord(0x10);
    record[0] = 0xA7;
    record[36] = 0x5C;
    phys.set(3, record);
    FSA_SAS_PHY_INFO info;
    std::memset(&info, 0xEE, sizeof info);
    ASSERT_EQ(FsaGetAdapterSasPhyInfo(adapter.handle(), 3, &info, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(info.bytes[0], 0x0A);
    EXPECT_EQ(info.bytes[36], 0x05);
    for (size_t i = 1; i < sizeof info.bytes; ++i) {
        if (i == 36)
            continue;
        EXPECT_EQ(info.bytes[i], record[i]) << "byte " << i;
    }

    const auto sent = adapter.adapter->fibs(SasRequestPhyInfo);
    ASSERT_EQ(sent.size(), 1u);
    // The size shares its header word with other bits, so only the low 16 are compared. In the
    // payload, word 0 carries the PHY number and word 16 the reset option.
    EXPECT_EQ(sent[0].headerWord(8) & 0xFFFFu, 20u) << "payload size field";
    EXPECT_EQ(sent[0].payloadWord(0), 3u);
    EXPECT_EQ(sent[0].payloadWord(16), 0u);
}

TEST_F(AdapterSasPhyTest, OnlyResetOneResetsTheCounters)
{
    struct Case {
        int withReset;
        uint32_t options;
    };
    // withReset is an int, but only the exact value 1 may become option 1. A 2 passed straight
    // through would be the option that the clear call sends, and -1 would set every bit.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{-1, 0}}) {
        // The record is planted again in each round because the round with option 1 leaves the
        // stored counters at zero. Dropping the earlier requests keeps the count of one valid for
        // this round alone.
        phys.set(0, patternRecord(1));
        adapter.adapter->clearRequests();
        FSA_SAS_PHY_INFO info{};
        ASSERT_EQ(FsaGetAdapterSasPhyInfo(adapter.handle(), 0, &info, c.withReset), FSA_STS_SUCCESS);
        EXPECT_EQ(info.bytes[40], patternRecord(1)[40]) << "the read comes before any reset";
        ASSERT_EQ(adapter.adapter->fibs(SasRequestPhyInfo).size(), 1u);
        EXPECT_EQ(adapter.adapter->fibs(SasRequestPhyInfo)[0].payloadWord(16), c.options) << c.withReset;
        EXPECT_EQ(phys.record(0)[40], c.options != 0 ? 0 : patternRecord(1)[40]) << c.withReset;
    }
}

TEST_F(AdapterSasPhyTest, ClearAndItsRefusal)
{
    phys.set(2, patternRecord(5));
    ASSERT_EQ(FsaClearAdapterSasPhyInfo(adapter.handle(), 2), FSA_STS_SUCCESS);
    // Both words are 2 for different reasons: word 16 is the clear option and word 0 is the PHY
    // number.
    EXPECT_EQ(adapter.adapter->fibs(SasRequestPhyInfo).back().payloadWord(16), 2u);
    EXPECT_EQ(adapter.adapter->fibs(SasRequestPhyInfo).back().payloadWord(0), 2u);
    EXPECT_EQ(phys.record(2)[40], 0);

    phys.set(2, patternRecord(5));
    // With this status the simulator refuses the clear, so byte 40 must keep its planted value, 5
    // + 40 = 45.
    phys.setClearStatus(1);
    EXPECT_EQ(FsaClearAdapterSasPhyInfo(adapter.handle(), 2), FSA_STS_SAS_PHY_CLEAR_REFUSED);
    EXPECT_EQ(phys.record(2)[40], patternRecord(5)[40]);
}

TEST_F(AdapterSasPhyTest, FailedSendsLeaveAClearedRecord)
{
    phys.set(0, patternRecord(1));
    adapter.adapter->failFib(SasRequestPhyInfo, EIO);
    FSA_SAS_PHY_INFO info;
    std::memset(&info, 0xEE, sizeof info);
    EXPECT_EQ(FsaGetAdapterSasPhyInfo(adapter.handle(), 0, &info, 0), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(info.bytes[0], 0);
    EXPECT_EQ(info.bytes[79], 0);
    // The send failure set up above still applies, so the clear fails with the same status as the
    // read.
    EXPECT_EQ(FsaClearAdapterSasPhyInfo(adapter.handle(), 0), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(FsaGetAdapterSasPhyInfo(adapter.handle(), 0, nullptr, 0), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaGetAdapterSasPhyInfo(FsaHandleFromNumber(0x999), 0, &info, 0), FSA_STS_INVALID_HANDLE);
}

// The PHY descriptors of drive 0:4:0.
class DiskSasPhyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.fsaNumberOfBuses = 2;
        info.device = FsaTestDeviceAddress(0, 4, 0);
    }
    // Both descriptors are overwritten before each call, so neither a result left from an earlier
    // read nor an untouched buffer can pass for a new answer or for a cleared one.
    FSA_STATUS read()
    {
        std::memset(&first, 0xEE, sizeof first);
        std::memset(&second, 0xEE, sizeof second);
        return FsaGetDiskSasPhyInfo(adapter.handle(), &info, &first, &second);
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    FSA_STORAGE_DEVICE_INFO info{};
    FSA_SAS_PHY_DESCRIPTOR first, second;
};

TEST_F(DiskSasPhyTest, FromTheSnapshotEntry)
{
    Sim::AacPhyDevSnapshot snapshot{*adapter.adapter};
    // This option bit selects the snapshot route; the mode page test leaves it unset.
    adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
    std::vector<unsigned char> record = Sim::AacPhyDevSnapshot::record(0, 4, 0);
    // The two descriptors lie next to each other in the record, 176 + 48 = 224. Their patterns run
    // from 0x40 to 0x6F and from 0x90 to 0xBF, so they share no byte value and a swap or a wrong
    // offset is noticed.
    Sim::Aac::Bytes(record).copy(176, descriptor(0x40).data(), 48);
    Sim::Aac::Bytes(record).copy(224, descriptor(0x90).data(), 48);
    snapshot.put(record);
    // The record has to be in the simulator before this call, which loads the configuration that
    // the read then searches.
    ASSERT_EQ(FsaStartGetConfig(adapter.handle()), FSA_STS_SUCCESS);
    ASSERT_EQ(read(), FSA_STS_SUCCESS);
    EXPECT_TRUE(holds(first, descriptor(0x40)));
    EXPECT_TRUE(holds(second, descriptor(0x90)));

    // Only target 4 has a record. The failed read must still clear both descriptors, which read()
    // has just filled with 0xEE.
    info.device.target = 5;
    EXPECT_EQ(read(), FSA_STS_FAILURE) << "no entry for the drive";
    EXPECT_TRUE(cleared(first));
    EXPECT_TRUE(cleared(second));
    EXPECT_EQ(FsaNewGetDiskSasPhyInfo(adapter.handle(), nullptr, &first, &second), FSA_STS_BAD_PARAMETER);
}

TEST_F(DiskSasPhyTest, FromTheModePage)
{
    Sim::AacSasPhyModePage pages{*adapter.adapter};
    struct Case {
        const char* what;
        size_t phys;
        uint8_t pageCode, subpage;
        uint32_t requestStatus;
        FSA_STATUS status;
        bool firstTaken, secondTaken;
    };
    // Request statuses 1, 18 and 35 all let the page be used, while 4 is reported as a refusal.
    // The page code is compared without its two top bits: 0xD9 & 0x3F is 0x19. Fewer than two PHYs
    // is still a success, with the descriptors that have no PHY cleared; PHYs after the second are
    // ignored.
    const Case cases[] = {
        {"two PHYs", 2, 0x19, 1, 1, FSA_STS_SUCCESS, true, true},
        {"one PHY", 1, 0x19, 1, 1, FSA_STS_SUCCESS, true, false},
        {"no PHY", 0, 0x19, 1, 1, FSA_STS_SUCCESS, false, false},
        {"four PHYs", 4, 0x19, 1, 1, FSA_STS_SUCCESS, true, true},
        {"page flags set", 2, 0xD9, 1, 1, FSA_STS_SUCCESS, true, true},
        {"short transfer", 2, 0x19, 1, 18, FSA_STS_SUCCESS, true, true},
        {"request status 35 filling the allocation", 5, 0x19, 1, 35, FSA_STS_SUCCESS, true, true},
        {"another page", 2, 0x1A, 1, 1, FSA_STS_FAILURE, false, false},
        {"another subpage", 2, 0x19, 0, 1, FSA_STS_FAILURE, false, false},
        {"check condition", 2, 0x19, 1, 4, FSA_STS_SCSI_REQUEST_REFUSED, false, false},
    };
    for (const Case& c : cases) {
        Sim::AacSasPhyDrive drive;
        // Seeds go up by 0x30, which is 48, the length of a descriptor. The first therefore covers
        // 0x30 to 0x5F and the second 0x60 to 0x8F, with no value in common.
        for (size_t i = 0; i < c.phys; ++i)
            drive.phys.push_back(descriptor(static_cast<uint8_t>(0x30 * (i + 1))));
        drive.pageCode = c.pageCode;
        drive.subpage = c.subpage;
        pages.srb().srbStatus = c.requestStatus;
        pages.set(0, 4, 0, drive);
        EXPECT_EQ(read(), c.status) << c.what;
        EXPECT_EQ(holds(first, descriptor(0x30)), c.firstTaken) << c.what;
        EXPECT_EQ(cleared(first), !c.firstTaken) << c.what;
        EXPECT_EQ(holds(second, descriptor(0x60)), c.secondTaken) << c.what;
        EXPECT_EQ(cleared(second), !c.secondTaken) << c.what;
    }
    // The command is the same in every case, whatever page the drive returns. It asks for page
    // 0x19, subpage 1, so the cases with another page or subpage test how the answer is checked.
    const std::vector<unsigned char> modeSense = {0x1A, 0x00, 0x19, 0x01, 0xFF, 0x00};
    for (const auto& cdb : pages.cdbs())
        EXPECT_EQ(cdb, modeSense);
    EXPECT_EQ(FsaGetDiskSasPhyInfo(adapter.handle(), &info, &first, nullptr), FSA_STS_BAD_PARAMETER);
}

} // namespace
