/*
 * Stands between the transports and the command senders, answering repeated BMIC and SCSI reads
 * from memory. A command finds its device's entry in the shared map by the handle's unique key;
 * with no active entry it is simply sent. Otherwise a read is looked up by a key built from the
 * request, served if a stored answer fits, or sent and kept if the answer is good. Entries come
 * from InsertCacheState, and caching needs both the global switch and the entry's own flag. The
 * device lists share the entry and are emptied with the answers.
 */
#include "transport/cache/CommandCache.h"

#include "common/text/SecretWipe.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/commands/CommandRequests.h"
#include "transport/cache/CommandWriteCount.h"
#include "transport/handles/DeviceHandle.h"

#include <algorithm>
#include <cstring>

using namespace Interface::SysMod::Command;

bool g_commandCacheEnabled = false;
bool g_defaultCacheFlag = false;
AdapterListCache g_modRootCacheState;
Common::map<std::string, _CACHE_STATE> g_cacheStateMap;

namespace {

constexpr uint8_t EncryptionOpcode = 0x1E;

// Returns nullptr for a device that was not inserted. The pointer leads into the map itself, so it
// must not be used after SetCommandCacheState has cleared the map.
_CACHE_STATE* entryFor(const std::string& handle)
{
    // Every command looks its device up here, with the key read in place.
    // The lookup leaves the map's remembered answer as it is: commands of
    // other threads (a console monitor's, an event poller's) look up the
    // same map at the same time, and a lookup that remembered its answer
    // would write where they read.
    auto found = g_cacheStateMap.findText(Core::SysMod::handleFieldView(handle, Core::SysMod::HandleField::UniqueKey));
    return found == g_cacheStateMap.end() ? nullptr : &found->second;
}

// The entry that may serve or keep answers: the cache is on and the
// device's entry exists and is enabled.
_CACHE_STATE* activeEntryFor(const std::string& handle)
{
    if (!g_commandCacheEnabled)
        return nullptr;
    _CACHE_STATE* entry = entryFor(handle);
    return entry != nullptr && entry->enabled ? entry : nullptr;
}

std::string bytesOf(const unsigned char* data, uint32_t length)
{
    // A null buffer gives an empty string whatever the length. An answer kept without its sense
    // buffer therefore fails the size check in serve for a request that has sense room.
    return data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data), length);
}

// Serves a read from a stored answer at least as long as asked, whose sense
// bytes are exactly as long as the request's sense room.
template <typename Request, typename Stored>
bool serve(Request& request, const Stored& stored)
{
    // With 96 bytes stored, a request for 36 is served from them, while one for 128 must go to the
    // device.
    if (stored.data.size() < request.dataLength || stored.sense.size() != request.senseLength)
        return false;
    if (request.dataLength != 0 && request.data == nullptr)
        return false;
    if (request.dataLength != 0)
        std::memcpy(request.data, stored.data.data(), request.dataLength);
    // Only an answer of exactly the requested length replays its stored statuses. A longer one is
    // cut to fit, so it is reported as a data overrun with zeroed sense, as the 36 of 96 bytes
    // would be.
    if (stored.data.size() == request.dataLength) {
        if (request.sense != nullptr && !stored.sense.empty())
            std::memcpy(request.sense, stored.sense.data(), stored.sense.size());
        request.scsiStatus = stored.scsiStatus;
        request.commandStatus = stored.commandStatus;
    } else {
        if (request.sense != nullptr && request.senseLength != 0)
            std::memset(request.sense, 0, request.senseLength);
        request.scsiStatus = 0;
        request.commandStatus = DataOverrunStatus;
    }
    request.lowLevelError = 0;
    // A stored answer is a good one: it brings no sense.
    request.senseReturned = 0;
    return true;
}

// Only a good answer is kept: a CHECK CONDITION or a rejected command
// served again would hide the controller's next answer (and defeat the
// retries of unit attention).
template <typename Request>
bool worthKeeping(bool sent, bool noCache, const Request& request)
{
    // Underrun and overrun still count as good, since they concern only the amount of data moved;
    // any nonzero SCSI status rules the answer out.
    return sent && !noCache && request.scsiStatus == 0 &&
           (request.commandStatus == 0 || request.commandStatus == DataUnderrunStatus ||
            request.commandStatus == DataOverrunStatus);
}

template <typename Request, typename Stored>
void keep(const Request& request, Stored& stored)
{
    // The whole requested room is stored, not just the bytes that arrived, so serve compares
    // requested lengths with each other.
    stored.data = bytesOf(request.data, request.dataLength);
    stored.sense = bytesOf(request.sense, request.senseLength);
    stored.scsiStatus = request.scsiStatus;
    stored.commandStatus = request.commandStatus;
}

// The offset and width of a CDB's allocation length, by CDB length.
void clearAllocationLength(unsigned char* cdb, uint8_t cdbLength)
{
    // Without this, reads that differ only in their allocation length would get separate keys, and
    // a longer answer could not serve a shorter request. A CDB of another length keeps all its
    // bytes in the key.
    switch (cdbLength) {
    case 6:
        cdb[4] = 0;
        break;
    case 10:
        cdb[7] = cdb[8] = 0;
        break;
    case 12:
        std::memset(cdb + 6, 0, 4);
        break;
    case 16:
        std::memset(cdb + 10, 0, 4);
        break;
    default:
        break;
    }
}

} // namespace

_BMIC_READ_CACHE& _BMIC_READ_CACHE::operator=(const _BMIC_READ_CACHE& other)
{
    // Must come before forget, which would otherwise wipe the very bytes to be copied.
    if (this == &other)
        return *this;
    // Wipes the old bytes under the old secret flag, before the assignments below replace both.
    forget();
    data = other.data;
    sense = other.sense;
    received = other.received;
    cdbLength = other.cdbLength;
    scsiStatus = other.scsiStatus;
    commandStatus = other.commandStatus;
    secret = other.secret;
    return *this;
}

_BMIC_READ_CACHE::~_BMIC_READ_CACHE() { forget(); }

void _BMIC_READ_CACHE::forget()
{
    // Ordinary answers are left untouched, and the flag itself stays as it was.
    if (!secret)
        return;
    Common::wipeText(data);
    Common::wipeText(sense);
}

bool _SCSI_KEY::operator<(const _SCSI_KEY& other) const
{
    // Compares all 25 bytes, as zero bytes are ordinary content in a SAS address or CDB.
    const int order = std::memcmp(bytes, other.bytes, sizeof bytes);
    return order != 0 ? order < 0 : address < other.address;
}
bool _SCSI_KEY::operator==(const _SCSI_KEY& other) const
{
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0 && address == other.address;
}

unsigned long long MAKE_BMIC_KEY(const BMICRequest& request)
{
    // Each field is widened before its shift, so the drive index is not lost at bit 40. Opcode
    // 0x1E, block 2 and drive 3 give 0x3000000021E. The block count has no place in the key, so
    // ProcessBMICCommand compares it separately.
    return static_cast<unsigned long long>(request.opcode) | (static_cast<unsigned long long>(request.block) << 8) |
           (static_cast<unsigned long long>(request.driveIndex) << 40);
}

_SCSI_KEY MAKE_SCSI_KEY(const std::string& handle, const unsigned char* cdb, uint8_t cdbLength)
{
    // The key starts zeroed, so a CDB shorter than 16 bytes is padded with zeros. The tag is byte
    // 0, the SAS address starts at byte 1 and the CDB at byte 9. For a 6-byte CDB the cleared
    // length is key byte 13, so requests for 36 and 96 bytes that are otherwise equal share one
    // key.
    _SCSI_KEY key;
    key.bytes[0] = 0x53;
    Core::SysMod::getSasAddress(handle, key.bytes + 1);
    key.address = Core::SysMod::handleField(handle, Core::SysMod::HandleField::Address);
    const uint8_t length = std::min<uint8_t>(cdbLength, 16);
    if (cdb != nullptr && length != 0)
        std::memcpy(key.bytes + 9, cdb, length);
    clearAllocationLength(key.bytes + 9, cdbLength);
    return key;
}

bool GetCommandCacheState() { return g_commandCacheEnabled; }
bool GetDefaultCacheFlag() { return g_defaultCacheFlag; }
void SetDefaultCacheFlag(bool on) { g_defaultCacheFlag = on; }

void SetCommandCacheState(bool on)
{
    // A real change in either direction drops the entries themselves, not just their contents, so
    // devices must be inserted again afterwards. Setting the current state again keeps them.
    if (on != g_commandCacheEnabled)
        g_cacheStateMap.clear();
    g_commandCacheEnabled = on;
    if (!on)
        g_defaultCacheFlag = false;
}

void InsertCacheState(const std::string& handle)
{
    // An existing entry keeps its contents and flag. A new one takes the default flag as it stands
    // now; changing the default later does not reach it.
    const std::string key = Core::SysMod::getDeviceUniqueKey(handle);
    if (g_cacheStateMap.find(key) != g_cacheStateMap.end())
        return;
    _CACHE_STATE state;
    state.enabled = g_defaultCacheFlag;
    g_cacheStateMap.insert(Common::pair<std::string, _CACHE_STATE>(key, state));
}

bool IsValidDeviceHandle(const std::string& handle) { return entryFor(handle) != nullptr; }

bool GetCacheStateForDevice(const std::string& handle)
{
    // Reports the entry's own flag alone; the global switch may still be off.
    const _CACHE_STATE* entry = entryFor(handle);
    return entry != nullptr && entry->enabled;
}

bool GetCacheHasContentsForDevice(const std::string& handle)
{
    const _CACHE_STATE* entry = entryFor(handle);
    // Looks at command answers only: an entry holding nothing but device lists counts as empty.
    return entry != nullptr && (!entry->bmicReads.empty() || !entry->scsiReads.empty());
}

void SetCacheStateForDevice(const std::string& handle, bool on)
{
    const _CACHE_STATE* entry = entryFor(handle);
    // Acts only on a change, so an entry already off is not emptied again.
    if (entry != nullptr && entry->enabled != on)
        SetCacheStateFor(handle, on);
}

void SetCacheStateFor(const std::string& handle, const bool& on)
{
    // Emptied when switched off, so that switching on later cannot bring back answers from before
    // the pause.
    if (!on)
        EmptyCacheFor(handle);
    if (_CACHE_STATE* entry = entryFor(handle))
        entry->enabled = on;
}

void ClearCacheContentsForDevice(const std::string& handle)
{
    const _CACHE_STATE* entry = entryFor(handle);
    // Leaves a disabled entry alone, where EmptyCacheFor empties it regardless.
    if (entry != nullptr && entry->enabled)
        EmptyCacheFor(handle);
}

void EmptyCacheFor(const std::string& handle)
{
    _CACHE_STATE* entry = entryFor(handle);
    if (entry == nullptr)
        return;
    // The entry and its enabled flag stay. Destroying the BMIC answers also wipes the secret ones,
    // and each filled flag falls with its list so that an emptied list is not taken for a finished
    // discovery that found nothing.
    entry->bmicReads.clear();
    entry->scsiReads.clear();
    entry->physicalDevices.clear();
    entry->physicalDevicesFilled = false;
    entry->logicalDevices.external.clear();
    entry->logicalDevices.local.clear();
    entry->logicalDevices.filled = false;
    entry->storageVolumes.clear();
    entry->storageVolumesFilled = false;
}

void ClearModRootCache()
{
    g_modRootCacheState.controllers.clear();
    g_modRootCacheState.csmiAdapters.clear();
    g_modRootCacheState.nvmeAdapters.clear();
    g_modRootCacheState.otherAdapters.clear();
    g_modRootCacheState.filled = false;
}

bool ProcessBMICCommand(const std::string& handle, BMICRequest& request, bool passThrough, bool noCache)
{
    // Counted before the cache is consulted, so writes are counted even for devices without an
    // active entry.
    if (request.transfer != TransferIn)
        Core::SysMod::noteCommandWrite();
    _CACHE_STATE* entry = activeEntryFor(handle);
    if (entry == nullptr)
        return SendBMICCommand(handle, request);
    if (request.transfer != TransferIn) {
        // Emptying before the send means that even a command that fails partway leaves no earlier
        // answers behind.
        EmptyCacheFor(handle);
        return SendBMICCommand(handle, request);
    }
    const unsigned long long key = MAKE_BMIC_KEY(request);
    // Pass-through neither uses nor replaces the stored answer. The noCache flag is weaker: it
    // stops only the keeping below, and an answer already stored is still served.
    if (passThrough)
        return SendBMICCommand(handle, request);
    auto found = entry->bmicReads.find(key);
    // The stored cdbLength holds the request's block count, so a read with another count misses
    // and, if good, replaces this answer.
    if (found != entry->bmicReads.end() && found->second.cdbLength == request.blockCount &&
        serve(request, found->second)) {
        // A short answer served again is as short as it came.
        request.received = std::min(found->second.received, request.dataLength);
        return true;
    }
    const bool sent = SendBMICCommand(handle, request);
    if (worthKeeping(sent, noCache, request)) {
        _BMIC_READ_CACHE& stored = entry->bmicReads[key];
        // Has to run before keep: it wipes the previous secret bytes, and afterwards it would wipe
        // the new ones.
        stored.forget();
        keep(request, stored);
        stored.received = std::min(request.received, request.dataLength);
        stored.cdbLength = request.blockCount;
        stored.secret = request.opcode == EncryptionOpcode;
    }
    return sent;
}

bool ProcessSCSICommand(const std::string& handle, SCSIRequest& request, bool passThrough, bool noCache)
{
    if (request.transfer != TransferIn)
        Core::SysMod::noteCommandWrite();
    _CACHE_STATE* entry = activeEntryFor(handle);
    if (entry == nullptr)
        return SendSCSICommand(handle, request);
    if (request.transfer != TransferIn) {
        EmptyCacheFor(handle);
        return SendSCSICommand(handle, request);
    }
    const _SCSI_KEY key = MAKE_SCSI_KEY(handle, request.cdb, request.cdbLength);
    if (passThrough)
        return SendSCSICommand(handle, request);
    auto found = entry->scsiReads.find(key);
    // No further comparison is needed here, as the CDB is part of the key and serve checks the
    // lengths.
    if (found != entry->scsiReads.end() && serve(request, found->second))
        return true;
    const bool sent = SendSCSICommand(handle, request);
    if (worthKeeping(sent, noCache, request))
        keep(request, entry->scsiReads[key]);
    return sent;
}
