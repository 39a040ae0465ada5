// The phases of building a firmware-API controller's children, one
// function each, with the working lists of one build.
#pragma once

#include "RaidLib/Ret.h"
#include "RaidModel/Implementation/Qor/QorAdapter.h"
#include "fsaapi/device/FsaChannelEnum.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class Channel;
class QorBasicLogicalDrive;

struct QorAdapterChildBuilder {
    static constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
    // Failed device queries after which the device scan gives up.
    static constexpr unsigned MaxDeviceQueryFailures = 1024;

    QorAdapterChildBuilder(QorAdapter& controller, Ret& ret) : controller(controller), ret(ret) {}

    // The speed class of a channel record's type and rate.
    static EnumSpeed speedOf(uint32_t channelType, uint32_t rateMBps);
    // One channel object for the record, added to the controller.
    void addChannel(const _tagFSA_CHANNEL_ENUM_INFO& record);

    // Phases; false ends the build.
    bool readGeneralInformation();
    void enumerateChannels();
    bool scanDevices();
    void readGlobalSpares();
    bool readContainers();
    bool createLogicalDrives();
    void readDedicatedSpares();

    void apiError(int line, const char* what, FSA_STATUS status);
    void resourceError(int line, const char* what);
    void busyError(int line, const char* what);

    QorAdapter& controller;
    Ret& ret;
    std::vector<Channel*> channels;
    std::vector<Channel*> placeholders;
    std::vector<QorBasicLogicalDrive*> created;
};

// A little-endian word of a record of `size` bytes; 0 past its end.
inline uint32_t qorRecordWord(const void* record, size_t size, size_t offset)
{
    uint32_t value = 0;
    if (record != nullptr && offset + sizeof(value) <= size)
        std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof(value));
    return value;
}

inline uint64_t qorRecordU64(const void* record, size_t size, size_t offset)
{
    uint64_t value = 0;
    if (record != nullptr && offset + sizeof(value) <= size)
        std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof(value));
    return value;
}
