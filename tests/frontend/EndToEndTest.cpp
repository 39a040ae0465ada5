// The real entry over the back end's library object and the simulated
// machine: firmware-API adapters behind the simulated aacraid driver, and
// the framework module with no controller of its own.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "frontend/entry/ProgramEntry.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "tests/support/KeptOutput.h"

#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace FrontendTest;

namespace {

class EndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        // The framework family runs its real modules, as in every other
        // test of this binary: the framework's registry keeps the first
        // creator of each operation name for the whole process, so a
        // scripted module declared here would stand in for the real one in
        // every test that runs later. The machine has no framework
        // controller, so the family finds none.
        UtilFreeHandleResources();
        IntializeReturnCodesForBrisnelController();
        world.kernel().addDirectory("/var/log");
    }
    void TearDown() override { UtilFreeHandleResources(); }

    // A firmware-API adapter at /dev/aac<index> with its product text.
    std::shared_ptr<Sim::AacAdapter> addAdapter(unsigned index, const std::string& product)
    {
        if (!driverAdded) {
            drivers.addDriver();
            driverAdded = true;
        }
        auto adapter = std::make_shared<Sim::AacAdapter>();
        adapter->model().options |= 1u << 16;
        adapter->model().typeText = product;
        adapter->model().serial[0] = 0x100 + index;
        containers.push_back(Sim::AacLogicalDriveModel::install(*adapter));
        drivers.addHost(static_cast<int>(index) + 3);
        drivers.addAdapter(index, adapter);
        return adapter;
    }

    RunResult run(std::vector<std::string> words)
    {
        std::vector<std::vector<char>> storage;
        std::vector<char*> argv;
        for (const std::string& word : words)
            storage.emplace_back(word.begin(), word.end() + 1);
        for (auto& word : storage) {
            word.back() = '\0';
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        RunResult result;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        result.exitCode = Frontend::runProgram(static_cast<int>(words.size()), argv.data(), [] {
            return std::unique_ptr<NexlorPlugin>(new QorLib());
        });
        result.out = testing::internal::GetCapturedStdout();
        result.err = testing::internal::GetCapturedStderr();
        return result;
    }

    Sim::Environment world;
    Sim::AacDriverTree drivers{world.kernel()};
    bool driverAdded = false;
    std::vector<std::shared_ptr<Sim::AacLogicalDriveModel>> containers;
};

} // namespace

TEST_F(EndToEnd, NoControllersAlone)
{
    RunResult run = this->run({"veldran"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.rfind("Controllers Found: 0\n\n  | QELM |", 0), 0u) << run.out;
    EXPECT_TRUE(contains(run.out, " GETCONFIG               | prints controller information\n"));
}

TEST_F(EndToEnd, OneFirmwareControllerIsFoundAndListed)
{
    addAdapter(0, "Sim RAID 8i");
    RunResult alone = run({"veldran"});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_EQ(alone.out.rfind("Controllers Found: 1\n\n  | QELM |", 0), 0u) << alone.out;

    // The controller section against its golden listing.
    RunResult controller = run({"veldran", "GETCONFIG", "1", "AD"});
    std::ifstream in(TestSupport::sourceFolderOf(__FILE__) / "golden" / "e2e-firmware-AD.txt");
    std::string expected((std::istreambuf_iterator<char>(in)), {});
    std::string actual = controller.out + "exit " + std::to_string(controller.exitCode) + "\n";
    EXPECT_EQ(actual, expected) << TestSupport::keptWhenDifferent("e2e-firmware-AD", actual, expected);

    // The other sections as far as the back end builds the controller's
    // children.
    RunResult all = run({"veldran", "GETCONFIG", "1", "al"});
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_EQ(all.out.find(controller.out.substr(0, controller.out.find("\nCommand completed"))), 0u);
    EXPECT_TRUE(contains(all.out, "Logical Device Information\n"));
    EXPECT_TRUE(contains(all.out, "Physical Device Information\n"));
    EXPECT_FALSE(contains(all.out, "Array Information")) << "no arrays on this family";

    RunResult connectors = run({"veldran", "GETCONFIG", "1", "CN"});
    EXPECT_EQ(connectors.exitCode, 2);
    EXPECT_TRUE(contains(connectors.out, "CN option is not allowed in this controller.\n"));
    RunResult arrays = run({"veldran", "GETCONFIG", "1", "AR"});
    EXPECT_EQ(arrays.exitCode, 0);
    EXPECT_EQ(arrays.out, "Controllers Found: 1\n\nCommand completed successfully.\n");

    EXPECT_EQ(run({"veldran", "GETCONFIG", "9"}).exitCode, 6);
    EXPECT_EQ(run({"veldran", "GETCONFIG", "1", "ZZ"}).exitCode, 3);
    std::vector<std::string> log = linesOf(world->readFile("/var/log/QelmEvt.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().substr(26), "Status: invalid arguments, ReturnCode: 0x3");
    EXPECT_EQ(log.front(), std::to_string(log.size() - 2));
}
