// The main road with the real framework modules: a simulated controller of
// the framework family found through sysfs and a firmware-API adapter
// behind the aacraid driver, discovered through the library object. The
// framework's registry lasts for the process and keeps the first creator of
// every operation, so each case runs in a fresh copy of the test program,
// where the scripted module has declared nothing.
#include "RaidLib/types/Ret.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSpareSlices.h"
#include "simulator/bmic/BmicControlNode.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/kernel/KernelOverride.h"
#include "simulator/kernel/ReadOnlyLinuxKernel.h"
#include "simulator/scsi/StorageModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class MainRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        UtilFreeHandleResources();
    }
};

// A framework-family controller at PCI identity ABCD:0101/ABCD:<subsystem>
// on the cciss driver with two drives, and one firmware-API adapter.
struct Machine {
    explicit Machine(const std::string& subsystemDevice)
    {
        Sim::Kernel& k = sim.kernel();
        Sim::PciFunction pci;
        pci.subsystemDevice = subsystemDevice;
        const std::string function = Sim::addPciFunction(k, pci);
        k.addDirectory(function + "/disk0/block:cciss!c0d0");
        auto model = std::make_shared<Sim::StorageModel>();
        auto controller = std::make_shared<Sim::BmicController>();
        controller->serialNumber = "PSER0001";
        Sim::BmicControllerProfile profile;
        profile.drivesPresent = {0, 1};
        profile.applyTo(*controller);
        model->attachLun(Sim::Address8{}, controller);
        k.addNode("/dev/cciss/c0d0", std::make_shared<Sim::BmicControlNode>(model));

        tree.addDriver();
        tree.addHost(3);
        auto adapter = std::make_shared<Sim::AacAdapter>();
        adapter->model().options |= 1u << 16;
        containers = Sim::AacLogicalDriveModel::install(*adapter);
        spares = Sim::AacSpareSlices::install(*adapter);
        // The partition table and the logical-drive descriptions the
        // controller walks while it builds its children.
        Sim::AacPartitionTable partitions(*adapter);
        Sim::AacContainerInfo descriptions(*adapter, partitions);
        tree.addAdapter(0, adapter);
    }

    Sim::Environment sim;
    Sim::AacDriverTree tree{sim.kernel()};
    std::shared_ptr<Sim::AacLogicalDriveModel> containers;
    std::shared_ptr<Sim::AacSpareSlices> spares;
    QorLib library;
};

TEST_F(MainRoad, FrameworkControllersComeFirstThenTheFirmwareOnes)
{
    EXPECT_EXIT(
        {
            Machine machine("0x0a01");
            QorLib& library = machine.library;
            Ret ret = library.getSystemConfig();
            unsigned long count = 0;
            Ret counted = library.getControllerCount(count);
            QorAdapter* framework = library.getQorAdapter(0);
            QorAdapter* firmware = library.getQorAdapter(1);
            bool ok = ret == Ret(0) && counted == Ret(0) && count == 2 && library.getNumQorAdapters() == 2 &&
                      framework != nullptr && isBrisnelController(framework) &&
                      framework->getAddr().getAdapterID() == 0 && framework->getChild(0) != nullptr &&
                      firmware != nullptr && !isBrisnelController(firmware) &&
                      firmware->getAddr().getAdapterID() == 1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MainRoad, AModelOutsideTheAllowedListIsNotDiscovered)
{
    EXPECT_EXIT(
        {
            // A family the allowed list does not name.
            Machine machine("0x0b02");
            QorLib& library = machine.library;
            Ret ret = library.getSystemConfig();
            QorAdapter* only = library.getQorAdapter(0);
            bool ok = ret == Ret(0) && library.getNumQorAdapters() == 1 && only != nullptr &&
                      !isBrisnelController(only) && only->getAddr().getAdapterID() == 0;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MainRoad, TheControllerLessRealMachineHasAnEmptyTree)
{
    EXPECT_EXIT(
        {
            Sim::ReadOnlyLinuxKernel kernel;
            Sim::KernelOverride realMachine(kernel);
            QorLib library;
            Ret ret = library.getSystemConfig();
            bool ok = ret.ReturnCode == -5 && ret.APIReturnCode == 3 && library.getNumQorAdapters() == 0;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
