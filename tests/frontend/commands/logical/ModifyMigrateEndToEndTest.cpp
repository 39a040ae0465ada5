// MODIFY FROM … TO through the entry, the back end's library object and the
// simulated "mixed" machine: the RAID 5 of the firmware-API adapter
// (controller 2, drives 0 to 2, drive 5 its dedicated spare) migrated to
// RAID 0 on its own drives. The simulated adapter takes the migration
// request; what the test checks is the request it received.
#include "fsaapi/morph/FsaMorphContainer.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

class ModifyMigrateEndToEnd : public MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        // The firmware takes a migration with its "started" status.
        for (uint32_t subcommand : {CT_GEN_MORPH64, CT_GEN_MORPH})
            machine.adapters[0]->setContainerHandler(Sim::AacVmContainerConfig, subcommand,
                                                     [](const Sim::AacContainerRequest&) {
                                                         Sim::AacContainerAnswer started;
                                                         started.ctStatus = 253;
                                                         return started;
                                                     });
    }

    std::vector<Sim::AacContainerRequest> morphs()
    {
        std::vector<Sim::AacContainerRequest> all = Sim::containerRequestsOf(*machine.adapters[0], CT_GEN_MORPH);
        for (const Sim::AacContainerRequest& wide : Sim::containerRequestsOf(*machine.adapters[0], CT_GEN_MORPH64))
            all.push_back(wide);
        return all;
    }
};

} // namespace

TEST_F(ModifyMigrateEndToEnd, FirmwareAdapterReceivesThePlannedMigration)
{
    // RAID 5 to RAID 0 keeps every member; the spare's assignment listed
    // with the drive's chunks is no member to keep.
    RunResult migrated = run({"MODIFY", "2", "FROM", "0", "TO", "MAX", "0", "0", "0", "0", "1", "0", "2", "noprompt"});
    EXPECT_TRUE(contains(migrated.out, "Reconfiguring logical device: Logical Drive 1\n")) << migrated.out;
    EXPECT_EQ(migrated.exitCode, 0) << migrated.out << migrated.err;
    const std::vector<Sim::AacContainerRequest> sent = morphs();
    ASSERT_EQ(sent.size(), 1u) << migrated.out << migrated.err;
    const std::vector<unsigned char>& data = sent[0].data;
    const bool wide = sent[0].subcommand == CT_GEN_MORPH64;
    ASSERT_GE(data.size(), wide ? CT_GEN_MORPH64_SIZE : CT_GEN_MORPH_SIZE);
    EXPECT_EQ(Sim::le32At(data.data(), 0), 0u) << "logical drive 0";
    EXPECT_EQ(Sim::le32At(data.data(), 4), 3u) << "a stripe set";
    EXPECT_EQ(Sim::le32At(data.data(), 8), 3u) << "its three drives";
    EXPECT_EQ(Sim::le32At(data.data(), 12), 512u) << "the 256 KB stripe a level change takes";
    EXPECT_EQ(Sim::le32At(data.data(), wide ? 24 : 20), 4u) << "drives given";
    // Each drive gives the whole usable drive around its chunk, in whole
    // megabytes: 572324 MB.
    const uint64_t size = wide ? Sim::le32At(data.data(), 16) | uint64_t(Sim::le32At(data.data(), 20)) << 32
                               : Sim::le32At(data.data(), 16);
    EXPECT_EQ(size, 572324ull * 2048);
}

TEST_F(ModifyMigrateEndToEnd, RefusalsReachNoAdapter)
{
    // The drives' order is the source's and the size its data space:
    // nothing to change. A size below the source is refused too: the
    // source's data space holds the 10 MB the firmware keeps of it.
    RunResult same = run({"MODIFY", "2", "FROM", "1", "TO", "409610", "1", "0", "3", "0", "4", "noprompt"});
    EXPECT_EQ(same.exitCode, 2) << same.out;
    EXPECT_TRUE(contains(same.out, "The requested reconfiguration does not define any changes.\n")) << same.out;
    RunResult small = run({"MODIFY", "2", "FROM", "0", "TO", "1000", "0", "0", "0", "0", "1", "0", "2", "noprompt"});
    EXPECT_EQ(small.exitCode, 2) << small.out;
    EXPECT_TRUE(contains(small.out, "The target logical device must be at least as large as the source (614410 MB)\n"))
        << small.out;
    // The framework family's controller does not run the form.
    RunResult second = run({"MODIFY", "1", "FROM", "0", "TO", "MAX", "1", "0", "0", "0", "1", "noprompt"});
    EXPECT_EQ(second.exitCode, 2) << second.out;
    EXPECT_TRUE(contains(second.out, "The requested feature is not supported on this controller.\n")) << second.out;
    EXPECT_TRUE(morphs().empty());
}
