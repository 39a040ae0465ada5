// A simulated adapter with drives for the drive-preparation tests: a plain
// drive at target 1 and another at target 6, a drive holding a DOS
// partition (3), one that already carries the adapter's metadata (4) and
// one whose boot record cannot be read (5), all on bus 0; their jobs, the
// physical-device operation and the SSD-cache pool.
#pragma once

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/adapter/CtPhysicalDeviceRequests.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "tests/fsaapi/StorageDeviceOpsTestFixture.h"
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "simulator/aac/jobs/AacDriveSetJobs.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSsdCachePool.h"
#include "simulator/kernel/SimBytes.h"

#include <map>
#include <vector>

class DriveSetTest : public StorageDeviceOpsTest {
protected:
    static constexpr uint32_t CtWriteMbr = 6;
    static constexpr uint32_t CtReadMbr = 15;
    static constexpr uint32_t CtReConfig = 34;
    static constexpr uint32_t CtPhyDevOperation = 251;

    DriveSetTest()
    {
        adapter->m_busMode[0] = 1;
        adapter->m_busMode[1] = 2;
        info().fsaSupportedOptions2 |= 1u << FSA_OPT2_INIT_DRIVE_SET;
        info().fsaSupportedOptions3 |= 1u << FSA_OPT3_DRIVE_PROTECTION;
        info().constantThirty = 30;
        for (uint32_t target : {1u, 6u})
            addTableDrive(target);
        addTableDrive(3).type = 3;
        addTableDrive(4, true);
        addTableDrive(5).bootRecordReadable = false;
        pool = Sim::AacSsdCachePoolModel::install(*adapter.adapter);
        for (const auto& entry : sliceOf)
            pool->devices.insert(entry.second);
    }

    Sim::AacPartitionSlice& addTableDrive(uint32_t target, bool withTable = false)
    {
        Sim::AacDriveSlice entry;
        entry.handle = handleOf(drive(target));
        entry.slice = static_cast<int32_t>(set.addDrive(entry.handle, withTable));
        entry.owner = Serial;
        slices.add(entry);
        sliceOf[target] = static_cast<uint32_t>(entry.slice);
        return table->slices[static_cast<size_t>(entry.slice)];
    }
    std::vector<FSA_STORAGE_DEVICE> drives(std::initializer_list<uint32_t> targets)
    {
        std::vector<FSA_STORAGE_DEVICE> found;
        for (uint32_t target : targets)
            found.push_back(drive(target));
        return found;
    }
    // The requests that change a drive or the adapter's configuration.
    size_t changingRequests() const
    {
        return requestsOf(CtWriteMbr).size() + requestsOf(CtReConfig).size() + requestsOf(CtPhyDevOperation).size() +
               jobs.stopped().size();
    }
    // The slices the last physical-device operation listed, and its code.
    std::vector<uint32_t> operationSlices(uint8_t* operation = nullptr) const
    {
        const auto sent = requestsOf(CtPhyDevOperation);
        if (sent.empty())
            return {};
        const std::vector<unsigned char>& data = sent.back().data;
        if (operation != nullptr)
            *operation = data.at(1);
        std::vector<uint32_t> listed(Sim::le32At(data.data(), 4));
        for (size_t i = 0; i < listed.size(); ++i)
            listed[i] = Sim::le32At(data.data(), 8 + 4 * i);
        return listed;
    }

    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacPartitionSet set{*adapter.adapter, table, Serial};
    Sim::AacDriveSetJobs jobs{*adapter.adapter};
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool;
    std::map<uint32_t, uint32_t> sliceOf; // target -> slice
};
