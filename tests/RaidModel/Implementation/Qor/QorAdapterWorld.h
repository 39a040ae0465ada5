// One simulated firmware-API adapter at /dev/aac0 behind the aacraid driver,
// the enumeration record the firmware API reports for it, and the back
// end's error file to read the lines a test expects.
#pragma once

#include "RaidLib/debug/StorDebug.h"
#include "fsaapi/entry/FsaAdapterEnum.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/aac/AacDriverTree.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QorTest {

class QorAdapterWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        sim->addDirectory("/var/log");
        disableDebugLog = false;
        doStorDebugInitialization(NEXLOR_TYPE_QOR);
        tree.addDriver();
        tree.addHost(3);
        model().options = (1u << 16) | (1u << 11); // supplement information, alarm
        tree.addAdapter(0, adapter);
        logicalDrives = Sim::AacLogicalDriveModel::install(*adapter);
    }
    void TearDown() override
    {
        // Every controller object is gone: no handle of any kind is left open.
        EXPECT_EQ(sim->openDescriptors(), 0u);
        StorDebugDeleteAll();
        for (uint64_t& count : storDebugInstanceCounter)
            count = 0;
        storDebugInstanceCounter[NEXLOR_TYPE_QOR] = 1;
        UtilFreeHandleResources();
    }

    Sim::AacAdapterModel& model() { return adapter->model(); }

    // The record enumeration reports for /dev/aac0.
    _tagFSA_ADAPTER_ENUM_INFO enumerationRecord()
    {
        records.clear();
        FsaEnumAdaptersA(nullptr, "", this, collect);
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? _tagFSA_ADAPTER_ENUM_INFO{} : records.front();
    }

    // The lines of the back end's error file.
    std::string errors() { return sim->exists("/var/log/qorerror.txt") ? sim->readFile("/var/log/qorerror.txt") : ""; }

    // Simulated opens of the adapter's node.
    size_t nodeOpens()
    {
        size_t count = 0;
        for (const auto& call : sim->calls())
            if (call.what == "open" && call.path == "/dev/aac0")
                ++count;
        return count;
    }

    Sim::Environment sim;
    Sim::AacDriverTree tree{sim.kernel()};
    std::shared_ptr<Sim::AacAdapter> adapter = std::make_shared<Sim::AacAdapter>();
    // The container commands of settings such as the automatic failover.
    std::shared_ptr<Sim::AacLogicalDriveModel> logicalDrives;

private:
    static FSA_STATUS collect(FSA_STATUS event, _tagFSA_ADAPTER_ENUM_INFO* record, void* data)
    {
        if (event == FSA_ENUM_ADAPTER_FOUND && record != nullptr)
            static_cast<QorAdapterWorld*>(data)->records.push_back(*record);
        return FSA_STS_SUCCESS;
    }
    std::vector<_tagFSA_ADAPTER_ENUM_INFO> records;
};

} // namespace QorTest
