// The command cache: per controller (keyed by the sysfs directory of its
// handle), the answers of BMIC and SCSI reads and the device lists of the
// discovery routines; and, for the whole process, the adapter lists of the
// first adapter discovery. Off at start. Any BMIC or SCSI command that
// writes or moves no data empties its device's entry first.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "transport/commands/CommandRequests.h"

#include <cstdint>
#include <string>

// One kept BMIC answer. An encryption answer (opcode 0x1E) may carry a key
// name or the answer of a recovery question: it is `secret`, and its bytes
// are zeroed when it goes or another answer takes its place.
struct _BMIC_READ_CACHE {
    std::string data;
    std::string sense;
    uint32_t received = 0; // of the bytes in data, those the controller returned
    uint32_t cdbLength = 0;
    uint8_t scsiStatus = 0;
    uint16_t commandStatus = 0;
    bool secret = false;

    _BMIC_READ_CACHE() = default;
    _BMIC_READ_CACHE(const _BMIC_READ_CACHE&) = default;
    _BMIC_READ_CACHE& operator=(const _BMIC_READ_CACHE& other);
    ~_BMIC_READ_CACHE();
    // Zeroes a secret answer's bytes and empties them.
    void forget();
};

struct _SCSI_READ_CACHE {
    std::string data;
    std::string sense;
    uint8_t scsiStatus = 0;
    uint16_t commandStatus = 0;
};

// 0x53, the device's SAS address, the CDB with its allocation length
// cleared; ordered bytewise, then by the device's whole address (the Address
// field of its handle). The address tells apart the devices that share one node
// and have no SAS address of their own: the logical drives and drives a
// controller reaches by CISS LUN or BMIC number.
struct _SCSI_KEY {
    unsigned char bytes[25] = {};
    std::string address;
    bool operator<(const _SCSI_KEY& other) const;
    bool operator==(const _SCSI_KEY& other) const;
};

struct LogicalDeviceListCache {
    bool filled = false;
    Common::list<std::string> external;
    Common::map<unsigned short, std::string> local;
};

struct AdapterListCache {
    bool filled = false;
    Common::list<std::string> controllers;
    Common::list<std::string> csmiAdapters;
    Common::list<std::string> nvmeAdapters;
    Common::list<std::string> otherAdapters;
};

struct _CACHE_STATE {
    bool enabled = false;
    Common::map<unsigned long long, _BMIC_READ_CACHE> bmicReads;
    Common::map<_SCSI_KEY, _SCSI_READ_CACHE> scsiReads;
    bool physicalDevicesFilled = false;
    Common::map<unsigned short, Common::list<std::string>> physicalDevices;
    LogicalDeviceListCache logicalDevices;
    bool storageVolumesFilled = false;
    Common::list<std::string> storageVolumes;
};

extern bool g_commandCacheEnabled;
extern bool g_defaultCacheFlag;
extern AdapterListCache g_modRootCacheState;
extern Common::map<std::string, _CACHE_STATE> g_cacheStateMap;

// Command code in bits 0-7, block / parameter in 8-39, drive index in 40-55.
unsigned long long MAKE_BMIC_KEY(const Interface::SysMod::Command::BMICRequest& request);
_SCSI_KEY MAKE_SCSI_KEY(const std::string& handle, const unsigned char* cdb, uint8_t cdbLength);

bool GetCommandCacheState();
void SetCommandCacheState(bool on);
bool GetDefaultCacheFlag();
void SetDefaultCacheFlag(bool on);
void InsertCacheState(const std::string& handle);
bool IsValidDeviceHandle(const std::string& handle);
bool GetCacheStateForDevice(const std::string& handle);
bool GetCacheHasContentsForDevice(const std::string& handle);
void SetCacheStateForDevice(const std::string& handle, bool on);
void SetCacheStateFor(const std::string& handle, const bool& on);
void ClearCacheContentsForDevice(const std::string& handle);
void EmptyCacheFor(const std::string& handle);
void ClearModRootCache();

// The command fronts of the BMIC and SCSI transports.
bool ProcessBMICCommand(const std::string& handle, Interface::SysMod::Command::BMICRequest& request,
                        bool passThrough, bool noCache);
bool ProcessSCSICommand(const std::string& handle, Interface::SysMod::Command::SCSIRequest& request,
                        bool passThrough, bool noCache);
