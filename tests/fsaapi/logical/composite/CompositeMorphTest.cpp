// Mirrors of existing logical drives, migration, promotion and an added
// level, end to end against the simulated adapter's logical drives.
#include "fsaapi/logical/composite/CtCompositeRequests.h"
#include "fsaapi/logical/composite/FsaMirror.h"
#include "fsaapi/logical/composite/FsaSecondaryContainer.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/morph/FsaMorphContainer.h"
#include "tests/fsaapi/ContainerOpsWorld.h"
#include "simulator/aac/logical/AacTableSliceLookup.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The unmirror subcommand under a local name, used both to install the success answer in the
// fixture and to find the requests the tests caused.
constexpr uint32_t CtUnmirror = CT_UNMIRROR;

// Logical drive 1 is a RAID 5 on drives 1 to 3, logical drive 2 a volume
// on drive 4, logical drive 3 a mirror on drives 5 and 6. The adapter
// answers the composite and migration requests with success.
class CompositeMorph : public ::testing::Test, protected ContainerOpsWorld {
protected:
    // Builds the three logical drives in the table, then the limits and answers the requests
    // depend on. The lists {0, 1, 2} and {3} count from zero, while the tests name drives from 1,
    // so index 3 is drive 4.
    CompositeMorph() : ContainerOpsWorld(8)
    {
        PlaceLogicalDrive(table, set, 1, 4, {0, 1, 2}, 128, 4096);
        PlaceLogicalDrive(table, set, 2, 1, {3}, 128, 4096);
        // The mirror's halves are in step.
        for (uint16_t half = 0; half < 2; ++half)
            mirrorHalves.push_back(
                set.add(Sim::AacPlacedPartition(4 + half, 3, 2, 128, 4096).memberAt(half).mirroring(2)));
        // The mirror is entered by hand because its two partitions need the mirroring mark.
        // Members, type and serial UID have to be set together, the UID being the one at(3) puts
        // into the address.
        table->drives[3].members = mirrorHalves;
        table->drives[3].type = 2;
        table->serialUids[3] = ContainerOpsUid(3);
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        // These limits decide which stripe sizes pass: 65536 lies between 16384 and 1 MiB and goes
        // through, 12345 is below the minimum and comes back as 26.
        info.minStripeSize = 16384;
        info.maxStripeSize = 1u << 20;
        info.constantThirty = 30;
        adapter->m_busMode[0] = 1;
        // Success has a different status for different subcommands, 253 for a migration but 216
        // for an added level, so one common success value would make most of these requests fail.
        for (const auto& [subcommand, status] : std::vector<std::pair<uint32_t, uint32_t>>{
                 {CT_GEN_MORPH64, 253}, {CT_GEN_MORPH, 253}, {CT_GEN_MIRROR, 37}, {CT_GEN_MIRROR2, 37},
                 {CT_PROMOTE, 186}, {CT_ADD_LEVEL, 216}, {CtUnmirror, 89}})
            answer(subcommand, status);
    }
    // Installs the status returned for one subcommand. The constructor gives every listed
    // subcommand its success; a test calls this again to turn one into a refusal, or to add a
    // subcommand the constructor leaves out, such as CT_SCRUB.
    void answer(uint32_t subcommand, uint32_t ctStatus)
    {
        // The status is captured by value because the handler outlives this call; a reference to
        // the parameter would dangle by the time a request arrives.
        adapter.adapter->setContainerHandler(2, subcommand, [ctStatus](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer a;
            a.ctStatus = ctStatus;
            return a;
        });
    }
    // Returns what the adapter has recorded for the subcommand since the test began or since
    // clearRequests. The list grows from call to call, so a test that sends twice must compare
    // counts or clear in between.
    std::vector<Sim::AacContainerRequest> sent(uint32_t subcommand) const
    {
        return Sim::containerRequestsOf(*adapter.adapter, subcommand);
    }
    // The slice expected for a drive here is its number less one: drive 7 gives 6. Drive 12 is
    // beyond the eight drives and has none, which one of the refusal cases relies on.
    Sim::AacTableSliceLookup slices{*adapter.adapter, table};
    // The numbers set.add returned for the two halves, first half first; they become the member
    // list of logical drive 3.
    std::vector<uint32_t> mirrorHalves;
    // Makes an address from the number alone, without looking at the table, so at(9) can name a
    // logical drive that does not exist.
    static tag_FSA_CONTAINER at(uint32_t n) { return {n, ContainerOpsUid(n), Serial}; }
    static FSA_STORAGE_DEVICE drive(uint32_t target)
    {
        FSA_STORAGE_DEVICE device{};
        device.target = target;
        device.adapterSerial = Serial;
        return device;
    }
    // Calls the migration with everything optional left at zero. An empty list goes down as count
    // 0 with a null pointer, which is how a migration that keeps its present drives is asked for.
    FSA_STATUS morph(uint32_t number, uint32_t target, std::vector<FSA_STORAGE_DEVICE> drives, uint32_t stripe = 0,
                     uint64_t size = 0, int add = 0, uint32_t block = 0)
    {
        const tag_FSA_CONTAINER address = at(number);
        return FsaMorphContainer(adapter.handle(), &address, target, static_cast<uint32_t>(drives.size()),
                                 drives.empty() ? nullptr : drives.data(), stripe, size, add, block);
    }
};

// The same call takes one of two request forms depending on bit 4 of fsaSupportedOptions3. The
// fields lie at different offsets in the two, so both are read back byte by byte.
TEST_F(CompositeMorph, MigrationRequestsInBothForms)
{
    // The 64-bit form goes with drives named by their place in the
    // configuration snapshot.
    adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << 4;
    // The snapshot has to hold a record per drive before the wide form is asked for. Handles 1 to
    // 8 are stored in order, so handle 7 sits at index 6, the value expected at byte 28.
    adapter->m_qorIoConfig = std::make_unique<FsaQorIoAdapterConfig>(adapter.context.get());
    for (uint32_t handle = 1; handle <= 8; ++handle) {
        unsigned char record[QORIO_PHYDEV_INFO_SIZE] = {};
        Sim::putLe32(record, PHYDEV_ID, handle);
        adapter->m_qorIoConfig->m_phyDevs.push_back(std::make_unique<FsaQorIoPhyDevInfo>(record));
    }
    // Target 45 becomes kind 18 in the request, and the stripe is sent in blocks of the size
    // passed last: 65536 / 4096 = 16.
    ASSERT_EQ(morph(1, 45, {drive(7)}, 65536, 0, 0, 4096), FSA_STS_SUCCESS);
    ASSERT_EQ(sent(CT_GEN_MORPH64).size(), 1u);
    const auto wide = sent(CT_GEN_MORPH64)[0];
    ASSERT_GE(wide.data.size(), CT_GEN_MORPH64_SIZE);
    EXPECT_EQ(Sim::le32At(wide.data.data(), 0), 1u);
    EXPECT_EQ(Sim::le32At(wide.data.data(), 4), 18u) << "RAID 6 kind";
    EXPECT_EQ(Sim::le32At(wide.data.data(), 8), 1u);
    EXPECT_EQ(Sim::le32At(wide.data.data(), 12), 16u) << "64 KiB in 4096-byte blocks";
    EXPECT_EQ(Sim::le32At(wide.data.data(), 24), 4u) << "drives given";
    EXPECT_EQ(wide.data[28], 6u) << "drive 7's slice";

    // With the option bit gone the older form is used. Block size 0 is counted as 512 here:
    // 0x40000000 / 512 = 0x200000.
    adapter->m_generalInfo.fsaSupportedOptions3 = 0;
    ASSERT_EQ(morph(1, 4, {}, 0, 0x40000000, 0, 0), FSA_STS_SUCCESS);
    ASSERT_EQ(sent(CT_GEN_MORPH).size(), 1u);
    const auto narrow = sent(CT_GEN_MORPH)[0];
    ASSERT_GE(narrow.data.size(), CT_GEN_MORPH_SIZE);
    EXPECT_EQ(Sim::le32At(narrow.data.data(), 4), 4u);
    EXPECT_EQ(Sim::le32At(narrow.data.data(), 16), 0x200000u) << "1 GiB in 512-byte blocks";
    EXPECT_EQ(Sim::le32At(narrow.data.data(), 20), 1u) << "no drives given";
}

// Each case must be turned down before anything reaches the adapter. The last one asks for 2^42
// bytes, which is 2^33 blocks of 512 bytes and more than the 32-bit size field of the older form
// holds.
TEST_F(CompositeMorph, MigrationRefusalsSendNothing)
{
    struct Case {
        const char* what;
        uint32_t number, target;
        std::vector<FSA_STORAGE_DEVICE> drives;
        uint32_t stripe;
        uint64_t size;
        int add;
        FSA_STATUS expected;
    } const cases[] = {
        {"stripe for a volume", 1, 3, {}, 65536, 0, 0, 577},
        {"a stripe size the adapter cannot make", 1, 4, {}, 12345, 0, 0, 26},
        {"target not migratable", 1, 5, {}, 0, 0, 0, 22},
        {"add without drives", 1, 4, {}, 0, 0, 1, 323},
        {"a drive without a slice", 1, 4, {drive(12)}, 0, 0, 0, 12},
        {"no such drive", 9, 4, {}, 0, 0, 0, FSA_STS_CONTAINER_NOT_FOUND},
        {"a size the older form cannot carry", 1, 4, {}, 0, 0x40000000000ull, 0, FSA_STS_BAD_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(morph(c.number, c.target, c.drives, c.stripe, c.size, c.add), c.expected);
        // Requests are not cleared between cases, so an unwanted one would also show up in the
        // cases after it. Both forms are looked at, whichever one the adapter options select.
        EXPECT_TRUE(sent(CT_GEN_MORPH).empty());
        EXPECT_TRUE(sent(CT_GEN_MORPH64).empty());
    }
}

// Going between a mirror and a volume is not sent as a migration: a mirror turned into a volume
// becomes an unmirror, and a volume turned into a mirror becomes a mirror request.
TEST_F(CompositeMorph, MirrorAndVolumeMigrationsUnmirrorOrMirror)
{
    // The first 3 is the logical drive's number, the second the volume type asked for. The number
    // is what has to arrive as the request's first parameter.
    ASSERT_EQ(morph(3, 3, {drive(5)}), FSA_STS_SUCCESS);
    ASSERT_EQ(sent(CtUnmirror).size(), 1u);
    EXPECT_EQ(sent(CtUnmirror)[0].parameters[0], 3u);

    // The volume's own drive listed first: the mirror goes onto the second.
    ASSERT_EQ(morph(2, 1, {drive(4), drive(7)}), FSA_STS_SUCCESS);
    // Drive 4 already holds volume 2, so it is passed over and drive 7 becomes the new half, sent
    // as slice 6. Taking the first entry blindly would send slice 3.
    ASSERT_EQ(sent(CT_GEN_MIRROR).size(), 1u);
    EXPECT_EQ(sent(CT_GEN_MIRROR)[0].parameters[0], 2u);
    EXPECT_EQ(sent(CT_GEN_MIRROR)[0].parameters[1], 6u);
    EXPECT_TRUE(sent(CT_GEN_MORPH).empty());
}

// A volume takes exactly one further drive here: three give 27, none gives 154, and one is
// accepted. The check that nothing was sent comes before the accepted call, which does send a
// request.
TEST_F(CompositeMorph, MirroringChecksTheDriveCount)
{
    tag_FSA_CONTAINER volume = at(2);
    const std::vector<FSA_STORAGE_DEVICE> three = {drive(6), drive(7), drive(8)};
    EXPECT_EQ(FsaCreateMirrorFromVolume(adapter.handle(), &volume, 3, three.data()), 27);
    EXPECT_EQ(FsaCreateMirrorFromVolume(adapter.handle(), &volume, 0, nullptr), 154) << "no drive to mirror onto";
    EXPECT_TRUE(sent(CT_GEN_MIRROR).empty());
    const FSA_STORAGE_DEVICE one = drive(7);
    ASSERT_EQ(FsaCreateMirrorFromVolume(adapter.handle(), &volume, 1, &one), FSA_STS_SUCCESS);
    EXPECT_EQ(volume.adapterSerial, Serial);
}

TEST_F(CompositeMorph, MirrorOperations)
{
    tag_FSA_CONTAINER mirror = at(3);
    // Operations 2 and 3 are refused with 30 on a mirror that exists and is open for writing, so
    // the operation itself is what is turned down.
    EXPECT_EQ(FsaMirror(adapter.handle(), 2, &mirror, nullptr), 30);
    EXPECT_EQ(FsaMirror(adapter.handle(), 3, &mirror, nullptr), 30);
    answer(CT_SCRUB, 163);
    adapter.adapter->clearRequests();
    EXPECT_EQ(FsaMirror(adapter.handle(), FSA_MIRROR_SCRUB, &mirror, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(sent(CT_SCRUB).size(), 1u);
    // Set last because it holds for the rest of the test. The adapter would still answer an
    // unmirror with success, so the refusal comes from the open mode.
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaMirror(adapter.handle(), FSA_MIRROR_UNMIRROR, &mirror, nullptr), FSA_STS_NEEDS_READ_WRITE);
}

// One entry point serves both operations: code 18 adds a level and code 9 promotes. For both, the
// success answer from the fixture is tried first and then a refusing status, which must be
// translated: 5 becomes 127 for the level, 189 becomes 22 for the promotion.
TEST_F(CompositeMorph, PromoteAndAddLevelReachTheirRequests)
{
    const tag_FSA_CONTAINER drive1 = at(1);
    ASSERT_EQ(FsaContainer(adapter.handle(), &drive1, 18, nullptr), FSA_STS_SUCCESS);
    ASSERT_EQ(sent(CT_ADD_LEVEL).size(), 1u);
    EXPECT_EQ(sent(CT_ADD_LEVEL)[0].parameters[0], 1u);
    answer(CT_ADD_LEVEL, 5);
    EXPECT_EQ(FsaContainer(adapter.handle(), &drive1, 18, nullptr), 127);

    ASSERT_EQ(FsaContainer(adapter.handle(), &drive1, 9, nullptr), FSA_STS_SUCCESS);
    ASSERT_EQ(sent(CT_PROMOTE).size(), 1u);
    answer(CT_PROMOTE, 189);
    EXPECT_EQ(FsaContainer(adapter.handle(), &drive1, 9, nullptr), 22);
    // Every hidden number taken: 388, nothing sent.
    adapter->m_generalInfo.fsaMaxAccessibleContainers = 32;
    // Promotions have already been sent above, so the count is kept and compared; a check for an
    // empty list could not pass here.
    const size_t promotions = sent(CT_PROMOTE).size();
    EXPECT_EQ(FsaContainer(adapter.handle(), &drive1, 9, nullptr), 388);
    EXPECT_EQ(sent(CT_PROMOTE).size(), promotions);
}

// Volume 2 and volume 4 presented to the host, and an adapter that
// renumbers its logical drives as it is asked, each move recorded.
class SecondaryOfTwoVolumes : public CompositeMorph {
protected:
    // Volume 4 has the same type, start and length as volume 2 but lies on drive 7. Both disks are
    // presented because a member the host does not present is refused with 93.
    SecondaryOfTwoVolumes()
    {
        PlaceLogicalDrive(table, set, 4, 1, {6}, 128, 4096);
        presentDisk(2);
        presentDisk(4);
        // Acts out the renumbering: parameter 0 is the old number, parameter 1 the new one. The
        // table entry really moves, so later lookups find the member under its new number and the
        // old one reads as free.
        adapter.adapter->setContainerHandler(2, CT_MOVE_CONTAINER, [this](const Sim::AacContainerRequest& r) {
            moves.emplace_back(r.parameters[0], r.parameters[1]);
            table->drives[r.parameters[1]] = table->drives[r.parameters[0]];
            table->drives.erase(r.parameters[0]);
            Sim::AacContainerAnswer a;
            a.ctStatus = 64;
            return a;
        });
    }
    // Old and new number of every move in the order asked, so both the way out and the way back
    // can be checked.
    std::vector<std::pair<uint32_t, uint32_t>> moves;
};

TEST_F(SecondaryOfTwoVolumes, AVolumeSetOfLogicalDrivesMovesItsMembersOutOfTheHostsRange)
{
    answer(CT_CREATE_VOLUME_SET, 7);
    const tag_FSA_CONTAINER members[] = {at(2), at(4)};
    tag_FSA_CONTAINER made{};
    // The members are moved first and the set is created second, so the request must name them by
    // the numbers they have by then.
    ASSERT_EQ(FsaCreateSecondaryContainer(adapter.handle(), &made, 3, nullptr, 2, members, {0, 1, 0}),
              FSA_STS_SUCCESS);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].first, 2u);
    EXPECT_EQ(moves[1].first, 4u);
    const auto created = sent(CT_CREATE_VOLUME_SET);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].parameters[0], made.containerNumber);
    EXPECT_EQ(made.containerNumber, 0u) << "the lowest free number, below the lowest member";
    ASSERT_GE(created[0].data.size(), 16u);
    // The request data starts with the member count. The member numbers begin at byte 8, four
    // bytes apart, in the order given by the caller.
    EXPECT_EQ(Sim::le32At(created[0].data.data(), 0), 2u);
    EXPECT_EQ(Sim::le32At(created[0].data.data(), 8), moves[0].second);
    EXPECT_EQ(Sim::le32At(created[0].data.data(), 12), moves[1].second);
    EXPECT_GE(moves[0].second, 24u) << "beyond the numbers the host sees";
    EXPECT_EQ(driver.deleted(), (std::vector<uint32_t>{2, 4})) << "the members' disks leave the host";
}

// The adapter refuses the new drive once its members have left the host's
// range: each member goes back to its own number, last moved first, and
// its disk is shown to the host again; the refusal is the result.
TEST_F(SecondaryOfTwoVolumes, ARefusedVolumeSetGivesItsMembersBack)
{
    // Status 5 is the controller's refusal of the set and reaches the caller as 210, even though
    // moving the members back afterwards succeeds.
    answer(CT_CREATE_VOLUME_SET, 5);
    const tag_FSA_CONTAINER members[] = {at(2), at(4)};
    tag_FSA_CONTAINER made{};
    EXPECT_EQ(FsaCreateSecondaryContainer(adapter.handle(), &made, 3, nullptr, 2, members, {0, 1, 0}), 210);
    // Two moves out and two back. If 2 went to a and 4 to b, the list reads (2,a), (4,b), (b,4),
    // (a,2).
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[2], std::make_pair(moves[1].second, 4u));
    EXPECT_EQ(moves[3], std::make_pair(moves[0].second, 2u));
    EXPECT_EQ(table->drives.count(2), 1u);
    EXPECT_EQ(table->drives.count(4), 1u);
    // The temporary number must be free again; a leftover entry there would mean that the member
    // exists twice.
    EXPECT_EQ(table->drives.count(moves[0].second), 0u);
    // Giving the members back removes no further disk: the list still holds the two removals from
    // the way out.
    EXPECT_EQ(driver.deleted(), (std::vector<uint32_t>{2, 4}));
    // Shown again through the kernel's SCSI list (each line written over
    // the one before), member 2 last.
    EXPECT_EQ(sim->readFile("/proc/scsi/scsi").rfind("scsi add-single-device 2 0 2 0\n", 0), 0u);
}

// The calls go from wrong members to a wrong type, and neither kind of set may be requested by any
// of them.
TEST_F(CompositeMorph, SecondaryContainerRefusals)
{
    const tag_FSA_CONTAINER mixed[] = {at(1), at(2)};
    tag_FSA_CONTAINER made{};
    EXPECT_EQ(FsaCreateSecondaryContainer(adapter.handle(), &made, 3, nullptr, 2, mixed, {0, 1, 0}), 421)
        << "members of two types";
    const tag_FSA_CONTAINER one[] = {at(2)};
    EXPECT_EQ(FsaCreateSecondaryContainer(adapter.handle(), &made, 3, nullptr, 0, one, {0, 1, 0}),
              FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaCreateSecondaryContainer(adapter.handle(), &made, 3, nullptr, 1, one, {0, 1, 0}), 93)
        << "a drive the host does not present";
    // Volume 2 is now visible to the host, so the 22 that follows is about type 9 and cannot be
    // the presentation error seen just before.
    presentDisk(2);
    EXPECT_EQ(FsaCreateSecondaryContainer(adapter.handle(), &made, 9, nullptr, 1, one, {0, 1, 0}), 22);
    EXPECT_TRUE(sent(CT_CREATE_VOLUME_SET).empty());
    EXPECT_TRUE(sent(CT_CREATE_STRIPE_SET).empty());
}

// Start and length are given in bytes, the length is sent in blocks. 16 MiB is below the minimum
// and gives 310; exactly 32 MiB is accepted, so the limit itself is allowed.
TEST_F(CompositeMorph, GrowingAVolumeSetAddsOneChunkOfAtLeast32MiB)
{
    answer(CT_VOLUME_ADD, 7);
    const tag_FSA_CONTAINER volume = at(2);
    FSA_STORAGE_DEVICE_SPACE chunk{};
    chunk.device = drive(7);
    chunk.start = 64 * 1024;
    chunk.length = 16 * 1024 * 1024;
    EXPECT_EQ(FsaGrowPrimaryVolumeSet(adapter.handle(), &volume, &chunk, 0, 512), 310);
    EXPECT_TRUE(sent(CT_VOLUME_ADD).empty());
    chunk.length = 32 * 1024 * 1024;
    ASSERT_EQ(FsaGrowPrimaryVolumeSet(adapter.handle(), &volume, &chunk, 0, 512), FSA_STS_SUCCESS);
    const auto added = sent(CT_VOLUME_ADD);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].parameters[0], 2u);
    EXPECT_EQ(added[0].parameters[1], 6u) << "drive 7's slice";
    EXPECT_EQ(added[0].parameters[2], 65536u) << "32 MiB in 512-byte blocks";
}

} // namespace
