// A firmware-API logical drive's migration over the simulated adapter: the
// members after the morph (the existing ones and one on free space), the
// stripe in blocks of the requested block size, and the task delay of the
// priority set on the drive's container afterwards.
#include "RaidLib/types/ChunkSpec.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareTreeWorld.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/jobs/AacMorphJob.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t SetDelay = 25;
constexpr uint64_t Blocks = 40000;

class QorLogicalDriveMorphTest : public QorTest::FirmwareTreeWorld {
protected:
    void SetUp() override
    {
        FirmwareTreeWorld::SetUp();
        for (uint32_t target : {0u, 1u, 2u})
            addDevice(0, target, 0);
        addLogicalDrive(0, 1, {0, 1}, Blocks);
        morph = Sim::AacMorphJob::install(*adapter, jobs);
        open();
        Ret ret(0);
        controller->buildChildren(ret);
        ASSERT_EQ(ret.ReturnCode, 0) << errors();
    }
    HardDrive* hardDrive(uint32_t target)
    {
        RaidObject* found = controller->getChild(qorDeviceAddress(0, 0, target), true);
        return found != nullptr && found->isInstanceOf("HardDrive") ? static_cast<HardDrive*>(found) : nullptr;
    }
    // The members' chunks as the drive holds them, then a chunk at the start
    // of target 2's largest free extent.
    std::vector<ChunkSpec> chunks(QorBasicLogicalDrive& drive)
    {
        std::vector<ChunkSpec> out;
        RaidObjectList members;
        drive.getChildren(members, "Chunk", false, true);
        for (RaidObject* object : members) {
            auto* chunk = static_cast<Chunk*>(object);
            out.emplace_back(chunk->getAddr().getChannelID(), chunk->getAddr().getDeviceID(), chunk->getStartSector(),
                             Blocks, 0, CHUNK_TYPE_LOGICAL_MEMBER, Addr::Unset);
        }
        HardDrive* spare = hardDrive(2);
        spare->InitFreeSpace(0);
        out.emplace_back(0, 2, spare->getFreeSpace().getLargestStartSector(), Blocks, 0, CHUNK_TYPE_LOGICAL_MEMBER,
                         Addr::Unset);
        return out;
    }
    std::vector<std::pair<uint32_t, uint32_t>> delays() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const Sim::AacContainerRequest& request : adapter->containerRequests())
            if (request.subcommand == SetDelay)
                out.emplace_back(request.parameters[0], request.parameters[1]);
        return out;
    }

    Sim::AacJobService jobs{*adapter};
    std::shared_ptr<Sim::AacMorphJob> morph;
};

TEST_F(QorLogicalDriveMorphTest, AMirrorBecomesRaid5OnThreeDrives)
{
    auto* drive = dynamic_cast<QorBasicLogicalDrive*>(controller->getLogicalDrive(0));
    ASSERT_NE(drive, nullptr);
    LogicalDriveSpec spec(RAID_5, static_cast<EnumStripeSize>(64), "");
    spec.blockSize = 4096;
    spec.taskPriority = static_cast<EnumPriorityLevel>(1);
    spec.chunks = chunks(*drive);
    ASSERT_EQ(spec.chunks.size(), 3u);
    adapter->clearRequests();

    Ret ret = drive->modify(spec);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    ASSERT_EQ(morph->requests.size(), 1u);
    const std::vector<unsigned char>& sent = morph->requests[0].data;
    ASSERT_GE(sent.size(), 27u);
    EXPECT_EQ(Sim::le32At(sent.data(), 0), 0u) << "the drive's container";
    EXPECT_EQ(Sim::le32At(sent.data(), 8), 3u) << "three members";
    EXPECT_EQ(Sim::le32At(sent.data(), 12), 16u) << "64 KB in 4096-byte blocks";
    EXPECT_EQ(Sim::le32At(sent.data(), 16), Blocks) << "the first chunk's size, in the requested blocks";
    // The members in the order requested, by their slices.
    EXPECT_EQ(sent[24], sliceIndex[0]);
    EXPECT_EQ(sent[25], sliceIndex[1]);
    EXPECT_EQ(sent[26], sliceIndex[2]);

    // Medium priority: a delay of 50, first on the drive's own container.
    const std::vector<std::pair<uint32_t, uint32_t>> set = delays();
    ASSERT_FALSE(set.empty()) << errors();
    EXPECT_EQ(set[0], std::make_pair(0u, 50u));
    for (const auto& one : set)
        EXPECT_EQ(one.second, 50u);
}

} // namespace
