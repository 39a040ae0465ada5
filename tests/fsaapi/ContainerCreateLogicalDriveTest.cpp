// Creating a logical drive with the single-request creation against a
// simulated adapter with four empty drives: the checks that keep a bad
// creation from reaching the controller, the request's bytes, and what
// follows the request.
#include "fsaapi/adapter/FsaGeneralInfo.h"
#include "fsaapi/core/FsaBytes.h"
#include "fsaapi/logical/FsaCreateContainer.h"
#include "tests/fsaapi/DeadPartitionWorld.h"
#include "tests/sim/AacContainerInfo.h"
#include "tests/sim/AacCreationCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * KiB;
constexpr uint32_t CreateRequest = 237;

class CreateLogicalDrive : public ::testing::Test, protected DeadPartitionWorld {
protected:
    // Eight drives exist as targets 1 to 8 on bus 0, so a list from chunks() names present drives
    // up to a count of 8.
    CreateLogicalDrive() : DeadPartitionWorld(8)
    {
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        info.minContainerSize = 10 * MiB;
        info.constantThirty = 30;
        info.maxLogicalDriveMembers = 16;
        info.fsaMaxContainerNumber = 7;
        info.fsaMaxAccessibleContainers = 6;
        adapter->m_busMode[0] = 1;
        creation = Sim::AacCreationModel::install(*adapter.adapter);
        // Copies exactly 16 characters and leaves out the literal's terminating null, so `name`
        // fills its array and must not be read as a C string.
        std::memcpy(name, "sixteen-chars-ab", 16);
    }

    // One chunk per drive. Targets count from 1 because the drive handles do: chunk 0 is on target
    // 1, chunk 2 on target 3.
    std::vector<FSA_STORAGE_DEVICE_SPACE> chunks(uint32_t count, uint64_t length = 16 * MiB)
    {
        std::vector<FSA_STORAGE_DEVICE_SPACE> list(count);
        for (uint32_t i = 0; i < count; ++i) {
            list[i].device = FsaTestDeviceAddress(0, i + 1, 0);
            list[i].start = 64 * KiB;
            list[i].length = length;
        }
        return list;
    }
    // The options point into `list` and don't copy it, so the list must outlive them and must not
    // grow before the creation call.
    FSA_CREATE_LD_OPTIONS options(std::vector<FSA_STORAGE_DEVICE_SPACE>& list)
    {
        FSA_CREATE_LD_OPTIONS o{};
        o.chunks = list.data();
        o.cacheParams = cache;
        o.blockSize = 512;
        o.initMethod = 1;
        return o;
    }
    FSA_STATUS create(int raidType, unsigned groups, std::vector<FSA_STORAGE_DEVICE_SPACE>& list)
    {
        return FsaCreateLogicalDrive(adapter.handle(), &address, raidType, name, groups,
                                     static_cast<unsigned>(list.size()), options(list));
    }
    FSA_STATUS create(int raidType, unsigned groups, std::vector<FSA_STORAGE_DEVICE_SPACE>& list,
                      const FSA_CREATE_LD_OPTIONS& o)
    {
        return FsaCreateLogicalDrive(adapter.handle(), &address, raidType, name, groups,
                                     static_cast<unsigned>(list.size()), o);
    }
    std::vector<Sim::AacContainerRequest> sent() { return Sim::containerRequestsOf(*adapter.adapter, CreateRequest); }
    // sent() returns a temporary, so the bytes are copied into `last` before a reader is put over
    // them. Another call replaces them under any earlier reader. At least one creation request
    // must have been sent, since back() on an empty list is undefined.
    FsaByteReader lastRequest()
    {
        last = sent().back().data;
        return FsaByteReader(last.data(), last.size());
    }

    Sim::AacContainerInfo drives{*adapter.adapter, table};
    std::shared_ptr<Sim::AacCreationModel> creation;
    unsigned char name[16];
    uint32_t cache[4] = {0, 0, 0, 0};
    tag_FSA_CONTAINER address{};
    std::vector<unsigned char> last;
};

TEST_F(CreateLogicalDrive, Raid5IsSentWithItsChunksInBlocks)
{
    auto list = chunks(3);
    ASSERT_EQ(create(7, 1, list), FSA_STS_SUCCESS);
    // Also guards lastRequest(), which needs a request to read.
    ASSERT_EQ(sent().size(), 1u);
    const FsaByteReader in = lastRequest();
    ASSERT_GE(last.size(), 128u + 3 * 12);
    EXPECT_EQ(in.u8(0), 1);
    EXPECT_EQ(in.u8(8), 7);
    EXPECT_EQ(in.u16(28), 0) << "one group is sent as none";
    EXPECT_EQ(in.u16(30), 3);
    // Sizes are in 512-byte blocks: 16 MiB is 32768 blocks, and RAID 5 gives one member's worth to
    // parity, so three members leave 65536.
    EXPECT_EQ(in.u64(32), 3 * 32768u - 32768u);
    // Chunk entries are 12 bytes apart from offset 64: the drive's handle, then its 64-bit start,
    // 64 KiB / 512 = 128. The third entry has them at 88 and 92.
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(in.u32(64 + 12 * i), i + 1);
        EXPECT_EQ(in.u64(68 + 12 * i), 128u);
    }
    // `address` starts zeroed, so the serial can only come from the creation call.
    EXPECT_EQ(address.adapterSerial, Serial);
}

} // namespace
