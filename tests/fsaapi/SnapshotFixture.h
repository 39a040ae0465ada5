// An adapter with snapshot support and two ordinary logical drives (1 and
// 2), eight of sixteen numbers visible to the host, for the snapshot tests.
#pragma once

#include "fsaapi/logical/snapshots/CtMakeSnapshot.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSnapshotDrives.h"

#include <memory>

// The serial written to the general information is also the default in at(), so a plain at(1)
// addresses this adapter; pass another serial to address a container that belongs elsewhere.
class SnapshotFixture : public CtRequestFixture {
protected:
    static constexpr uint32_t Serial = 0x5E41A1;

    void SetUp() override
    {
        FSA_GENERAL_INFO2& info = context()->m_generalInfo;
        info.fsaMaxAccessibleContainers = 8;
        info.fsaMaxContainerNumber = 15;
        info.fsaSupportedOptions |= 1;
        info.adapterSerial[0] = Serial;
        drives = Sim::AacSnapshotDrives::install(*adapter.adapter);
        // The map key is the container number, so at(1) and at(2) name these two alike drives and
        // other numbers have no drive set up here.
        drives->drives[1] = {1, 1000, {}};
        drives->drives[2] = {1, 1000, {}};
        answer(CT_MAKE_SNAPSHOT, 232);
    }
    static tag_FSA_CONTAINER at(uint32_t number, uint32_t serial = Serial) { return {number, 0, serial}; }

    // Null until SetUp has run, so the other member initialisers must not use it.
    std::shared_ptr<Sim::AacSnapshotDrives> drives;
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacJobService jobs{*adapter.adapter};
    Sim::AacDiskDriver driver{*adapter.adapter};
};
