// Controllers and drives for the device, chunk and logical-drive tests: a
// controller whose capability flags a test sets (as a back end answers
// them), and the small trees the tests build below it.
#pragma once

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include <map>
#include <memory>

class FlagController : public Adapter {
public:
    explicit FlagController(unsigned long controllerID = 0, bool frameworkFamily = false)
    {
        address.setAdapterID(controllerID);
        if (frameworkFamily)
            flags[featBrisnelController] = 1;
    }
    ~FlagController() override { deleteAllChildren(); }

    int getFeature(FeatureEnum index) override
    {
        auto found = flags.find(index);
        return found == flags.end() ? 0 : found->second;
    }
    void setFeature(FeatureEnum index, int value) override { flags[index] = value; }

    // A SAS channel added below the controller.
    SASChannel* addSASChannel(unsigned long channelID)
    {
        auto* channel = new SASChannel(this, channelID, SPEED_UNSET);
        addChild(channel);
        return channel;
    }

    // A ready drive of `size` blocks added below `channel`.
    HardDrive* addDrive(Channel* channel, unsigned long deviceID, unsigned long long size)
    {
        auto* drive = new HardDrive(this, channel, deviceID, size, PD_STATE_READY, nullptr, nullptr,
                                    nullptr, nullptr, false, static_cast<EnumHardDriveCacheMode>(0),
                                    true, false, false, nullptr, false);
        channel->addChild(drive);
        return drive;
    }

private:
    std::map<int, int> flags;
};
