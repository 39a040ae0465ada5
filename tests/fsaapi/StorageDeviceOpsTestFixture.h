// A simulated adapter with drives that have slices, for the tests of the
// storage-device operations, the JBOD calls, the slice lookup and the
// software drive blink.
#pragma once

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacDriveSlices.h"

#include <gtest/gtest.h>

#include <vector>

class StorageDeviceOpsTest : public ::testing::Test {
protected:
    static constexpr uint32_t Serial = 0x5150A1;

    StorageDeviceOpsTest()
    {
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        info.fsaNumberOfBuses = 2;
        info.fsaDevicesAvailablePerBus = 15;
        info.adapterSerial[0] = Serial;
    }

    FSAAPI_CONTEXT* context() { return adapter.context.get(); }
    FSA_GENERAL_INFO2& info() { return adapter->m_generalInfo; }

    // The address of the drive at bus 0, `target`, LUN 0 of this adapter.
    static FSA_STORAGE_DEVICE drive(uint32_t target, uint32_t bus = 0)
    {
        FSA_STORAGE_DEVICE device{};
        device.bus = bus;
        device.target = target;
        device.adapterSerial = Serial;
        return device;
    }
    uint32_t handleOf(const FSA_STORAGE_DEVICE& device) { return SCSI_GetInternalID(context(), &device); }

    // Adds the drive at `target` with slice `slice` (and the given settings).
    Sim::AacDriveSlice& addDrive(uint32_t target, int32_t slice, uint32_t type = 6)
    {
        Sim::AacDriveSlice entry;
        entry.handle = handleOf(drive(target));
        entry.slice = slice;
        entry.type = type;
        entry.owner = Serial;
        pending.push_back(entry);
        return pending.back();
    }
    // Hands the drives added so far to the simulated adapter.
    void installDrives()
    {
        for (const Sim::AacDriveSlice& entry : pending)
            slices.add(entry);
        pending.clear();
    }

    std::vector<Sim::AacContainerRequest> requestsOf(uint32_t subcommand) const
    {
        std::vector<Sim::AacContainerRequest> found;
        for (const auto& request : adapter.adapter->containerRequests())
            if (request.subcommand == subcommand)
                found.push_back(request);
        return found;
    }
    std::vector<Sim::AacAdapter::DeviceControl> controlsOf(uint32_t command) const
    {
        std::vector<Sim::AacAdapter::DeviceControl> found;
        for (const auto& control : adapter.adapter->deviceControls())
            if (control.command == command)
                found.push_back(control);
        return found;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacDriveSlices slices{*adapter.adapter};
    std::vector<Sim::AacDriveSlice> pending;
};
