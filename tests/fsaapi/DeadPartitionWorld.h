// An open simulated adapter with a partition table and `drives` drives in
// it, named by narrow handles: drive t is target t on bus 0, handle t, on
// slice t - 1.
#pragma once

#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacDeadPartitions.h"

struct DeadPartitionWorld {
    static constexpr uint32_t Serial = 0x00C0FFEE;

    explicit DeadPartitionWorld(uint32_t drives)
    {
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        info.adapterSerial[0] = Serial;
        info.fsaNumberOfBuses = 1;
        info.fsaDevicesAvailablePerBus = 15;
        for (uint32_t handle = 1; handle <= drives; ++handle)
            set.addDrive(handle);
    }
    FSAAPI_CONTEXT* context() { return adapter.context.get(); }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacPartitionSet set{*adapter.adapter, table, Serial};
};

// The status `body` returns or raises.
template <typename Body>
FSA_STATUS DeadPartitionStatusOf(Body&& body)
{
    try {
        return body();
    } catch (FSA_STATUS status) {
        return status;
    }
}
