// The phases of building a firmware-API controller's children, one
// function each, with the working lists of one build.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosureRecord.h"
#include "fsaapi/device/channels/FsaChannelEnum.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Channel;
class PhysicalDevice;
class QorBasicLogicalDrive;
class QorSES2EnclosureDevice;

// One SES-2 enclosure processor of the enumeration, and the enclosure
// object made for it once its device turns up (none until then).
struct FsaSes2EnumInfo {
    uint64_t bus = 0;
    uint64_t target = 0;
    uint64_t lun = 0;
    uint32_t index = 0;
    QorSES2EnclosureDevice* pEnclosure = nullptr;
};

// One SAF-TE processor's record: owned here until a QorEnclosure takes it.
struct FsaSafteEnumInfo {
    QorEnclosureRecord* record = nullptr;
    std::unique_ptr<QorEnclosureRecord> owned;
};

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
    // The global spares; when `refreshed` names one device, only a spare at
    // its address is marked and the controller's spare count stays.
    void readGlobalSpares(const FSA_STORAGE_DEVICE* refreshed = nullptr);
    bool readContainers();
    // One container description with its cache records, appended to the
    // controller's list; false when it cannot be made.
    bool addContainerDescription(FSA_CONTAINER_INFO_EXTND* record);
    bool createLogicalDrives();
    // The dedicated spares of `drives`, each spare found recorded with its
    // logical drive (only a spare at the address of `refreshed` when it
    // names one device, the spare count then left as it is).
    void readDedicatedSpares(const std::vector<QorBasicLogicalDrive*>& drives,
                             const FSA_STORAGE_DEVICE* refreshed = nullptr);
    bool enumerateEnclosures();
    void keyEnclosures();
    void mapSafteSlots();
    void mapEnclosureSlots();
    void mapSesElements();
    void buildExpanderLists();
    void readPreservedCaches();
    void readCachePoolState();
    void readErrorTunableProfile();

    // The device objects for processor devices (types 3 and 13) whose
    // address matches an enumerated processor; null when none does.
    PhysicalDevice* safteEnclosureFor(const FSA_STORAGE_DEVICE& device, Channel* channel, unsigned long deviceID);
    PhysicalDevice* ses2EnclosureFor(const FSA_STORAGE_DEVICE& device, Channel* channel, unsigned long deviceID);

    void apiError(int line, const char* what, FSA_STATUS status);
    void resourceError(int line, const char* what);
    void busyError(int line, const char* what);

    QorAdapter& controller;
    Ret& ret;
    std::vector<Channel*> channels;
    std::vector<Channel*> placeholders;
    std::vector<QorBasicLogicalDrive*> created;
    std::vector<FsaSes2EnumInfo> ses2;
    std::vector<FsaSafteEnumInfo> safte;
    // Enclosure key -> enclosure index + 1, keys in byte order.
    std::map<std::string, uint32_t> enclosureKeys;
};
