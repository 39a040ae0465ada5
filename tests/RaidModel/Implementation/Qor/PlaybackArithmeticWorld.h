// A controller of the object model with drives on one channel, the flags a
// test chooses, and the back end's System working on it: the ground for
// the RAID and space arithmetic of configuration playback.
#pragma once

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace QorTest {

// A controller whose flags are a plain map.
class FlaggedAdapter : public Adapter {
public:
    int getFeature(FeatureEnum index) override
    {
        auto found = flags.find(index);
        return found == flags.end() ? 0 : found->second;
    }
    // Keeps each specification it is asked to create; answers `answer`.
    Ret createLogicalDrive(const LogicalDriveSpec& spec, bool) override
    {
        requests.push_back(spec);
        return answer;
    }
    std::map<FeatureEnum, int> flags;
    std::vector<LogicalDriveSpec> requests;
    Ret answer{0};
};

class PlaybackArithmeticWorld : public ::testing::Test {
protected:
    PlaybackArithmeticWorld()
    {
        adapter->getAddr().setAdapterID(0);
        adapter->setReservedInBeginning(128);
        channel = new Channel(adapter.get(), 0, CHANNEL_TYPE_SAS, static_cast<EnumSpeed>(0));
        adapter->addChild(channel);
        system.m_spec = std::make_unique<LogicalDriveSpec>();
    }
    ~PlaybackArithmeticWorld() override { adapter->deleteAllChildren(); }

    // A ready drive at device `device` of `sectors`, in enclosure
    // `enclosure` (unset by default).
    HardDrive* addDrive(unsigned long device, unsigned long long sectors, unsigned long enclosure = 0x7fffffff)
    {
        char vendor[] = "SIMDISK";
        char empty[] = "";
        auto* drive = new HardDrive(adapter.get(), channel, device, sectors, PD_STATE_READY, vendor, empty, empty, empty,
                                    false, static_cast<EnumHardDriveCacheMode>(0), false, false, false, empty, false);
        drive->setEnclosureID(enclosure);
        channel->addChild(drive);
        return drive;
    }
    // Members of the creation record being built, by device.
    void members(const std::vector<unsigned long>& devices)
    {
        for (unsigned long device : devices) {
            ChunkSpec chunk;
            chunk.channelID = 0;
            chunk.deviceID = device;
            system.m_spec->chunks.push_back(chunk);
        }
        system.m_driveCount = static_cast<unsigned int>(devices.size());
    }
    std::vector<uint64_t> groups() const
    {
        std::vector<uint64_t> out;
        for (const ChunkSpec& chunk : system.m_spec->chunks)
            out.push_back(chunk.group);
        return out;
    }

    std::unique_ptr<FlaggedAdapter> adapter = std::make_unique<FlaggedAdapter>();
    Channel* channel = nullptr;
    QorSystem system;
};

} // namespace QorTest
