#include "RaidLib/types/LogicalDriveSpec.h"

#include "RaidLib/types/Addr.h"
#include "common/text/CharacterCut.h"

#include <cstring>

namespace {
const EnumRaidLevel NoRaidLevel = static_cast<EnumRaidLevel>(Addr::Unset);
const EnumStripeSize DefaultStripeSize = static_cast<EnumStripeSize>(1);
} // namespace

LogicalDriveSpec::LogicalDriveSpec() { reset(); }

LogicalDriveSpec::LogicalDriveSpec(EnumRaidLevel level, EnumStripeSize stripe, const char* text)
{
    reset(level, stripe, text);
}

void LogicalDriveSpec::reset(EnumRaidLevel level, EnumStripeSize stripe, const char* text)
{
    chunks.clear();
    raidLevel = level;
    stripeSize = stripe;
    setName(text);
    readCache = 2;
    writeCache = 2;
    ssdReadCache = 2;
    ssdWriteCache = 2;
    ssdWritePolicy = 0;
    initMethod = 0;
    taskPriority = static_cast<EnumPriorityLevel>(2);
    ssdCacheDrive = false;
}

void LogicalDriveSpec::reset() { reset(NoRaidLevel, DefaultStripeSize, ""); }

void LogicalDriveSpec::setName(const char* text)
{
    std::memset(name, 0, sizeof name);
    // A character the field's end falls inside is left out whole.
    const std::size_t length = Common::characterBoundaryCut(text, sizeof name - 1);
    if (length != 0)
        std::memcpy(name, text, length);
}

void LogicalDriveSpec::addChunk(unsigned long channelID, unsigned long deviceID,
                                unsigned long long start, unsigned long long size,
                                unsigned long group, EnumChunkType type, unsigned long arrayID)
{
    chunks.emplace_back(channelID, deviceID, start, size, group, type, arrayID);
}
