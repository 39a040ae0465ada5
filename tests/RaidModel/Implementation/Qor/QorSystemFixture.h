// A machine for the back end's system: framework-family controllers from
// the scripted framework module and firmware-API adapters behind the
// simulated aacraid driver.
#pragma once

#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/framework/QorOperationPairs.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "schema/enclosures/SEP.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSpareSlices.h"
#include "tests/support/scripted/ScriptedFramework.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A pair that no module of this binary declares, neither the scripted one
// nor a real one, with the type's operation list: enabled by name as the
// back end enables its own pairs, it must add nothing, as a back-end pair
// would whose operation has no class.
constexpr const char* UndeclaredPairType = "ATTR_VALUE_TYPE_SEP";
constexpr const char* UndeclaredPairOperation = "OPERATION_WRITE_EXAMPLE_WITHOUT_CLASS";
inline const Core::OperationList& undeclaredPairTypeOperations() { return Schema::SEP::sm_operations; }

inline std::vector<std::pair<std::string, std::string>> scriptedPairs()
{
    std::vector<std::pair<std::string, std::string>> pairs;
    const QorOperationPair* rows = backEndOperationPairs();
    for (std::size_t i = 0; i < backEndOperationPairCount(); ++i)
        pairs.emplace_back(rows[i].typeName, rows[i].operationName);
    return pairs;
}

class QorSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim->addDirectory("/var/log");
        disableDebugLog = false;
        doStorDebugInitialization(NEXLOR_TYPE_QOR);
        UtilFreeHandleResources();
        module().declare(scriptedPairs());
        module().reset();
        IntializeReturnCodesForBrisnelController();
    }
    void TearDown() override
    {
        module().reset();
        UtilFreeHandleResources();
        StorDebugDeleteAll();
        for (uint64_t& count : storDebugInstanceCounter)
            count = 0;
        storDebugInstanceCounter[NEXLOR_TYPE_QOR] = 1;
    }

    // The lines of the back end's error file.
    std::string errors() { return sim->exists("/var/log/qorerror.txt") ? sim->readFile("/var/log/qorerror.txt") : ""; }

    static Sim::ScriptedFramework& module() { return Sim::ScriptedFramework::instance(); }

    // A framework-family controller the allowed list admits.
    void addFrameworkController(const std::string& name = "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1")
    {
        module().addController(name);
    }
    // A firmware-API adapter at /dev/aac<index> with its product text and
    // first serial word.
    std::shared_ptr<Sim::AacAdapter> addAdapter(unsigned index, const std::string& product, uint32_t serial)
    {
        if (!driverAdded) {
            tree.addDriver();
            driverAdded = true;
        }
        auto adapter = makeAdapter(product, serial);
        tree.addHost(static_cast<int>(index) + 3);
        tree.addAdapter(index, adapter);
        return adapter;
    }

    // An adapter whose supplement information carries its product text,
    // answering the container commands of its settings.
    std::shared_ptr<Sim::AacAdapter> makeAdapter(const std::string& product, uint32_t serial)
    {
        auto adapter = std::make_shared<Sim::AacAdapter>();
        adapter->model().options |= 1u << 16;
        adapter->model().typeText = product;
        adapter->model().serial[0] = serial;
        containerModels.push_back(Sim::AacLogicalDriveModel::install(*adapter));
        spareModels.push_back(Sim::AacSpareSlices::install(*adapter));
        // The partition table and the logical-drive descriptions the
        // controller walks while it builds its children.
        Sim::AacPartitionTable partitions(*adapter);
        Sim::AacContainerInfo descriptions(*adapter, partitions);
        return adapter;
    }

    // A fresh machine of its own for one case of a table: the aacraid
    // driver without adapters and `framework` framework-family controllers.
    struct Machine {
        Sim::Environment sim;
        Sim::AacDriverTree drivers{sim.kernel()};
        void addAdapter(unsigned index, std::shared_ptr<Sim::AacAdapter> adapter)
        {
            drivers.addHost(static_cast<int>(index) + 3);
            drivers.addAdapter(index, adapter);
        }
    };
    std::unique_ptr<Machine> machine(int framework)
    {
        std::unique_ptr<Machine> world(new Machine());
        world->drivers.addDriver();
        module().reset();
        UtilFreeHandleResources();
        for (int i = 0; i < framework; ++i)
            addFrameworkController();
        return world;
    }

    Sim::Environment sim;
    Sim::AacDriverTree tree{sim.kernel()};
    bool driverAdded = false;
    std::vector<std::shared_ptr<Sim::AacSpareSlices>> spareModels;
    std::vector<std::shared_ptr<Sim::AacLogicalDriveModel>> containerModels;
};
