// Scratch records shaped like the firmware API's, each owned by a grabber
// that lives for one operation: a container description to read into, the
// storage-device addresses of a drive list (filled from a controller's
// hard drives for chunk lists), device stretches, container identifiers,
// and the pair of identifiers of a migration.
//
// A grabber that cannot get its memory, or that is handed a chunk list it
// cannot use, writes its line and throws FsaThrownReturnCode; the FSA call
// frame hands that code back as the operation's result.
#pragma once

#include "RaidModel/Implementation/Qor/familycalls/fsa/FsaThrownReturnCode.h"
#include "fsaapi/checks/PckSpaceChecks.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

class Adapter;
class ChunkSpec;
class QorBasicLogicalDrive;
class Ret;

// Room for one extended container description of the most members.
constexpr uint32_t FSA_MAX_CONTAINER_INFO_EXTND_SIZE = static_cast<uint32_t>(FsaContainerInfoSizeFor(129));
static_assert(FSA_MAX_CONTAINER_INFO_EXTND_SIZE == 9872, "the description buffer is 9872 bytes");

class FsaContainerInfoGrabber {
public:
    // A zero-filled buffer of FSA_MAX_CONTAINER_INFO_EXTND_SIZE bytes.
    FsaContainerInfoGrabber();
    ~FsaContainerInfoGrabber();
    FsaContainerInfoGrabber(const FsaContainerInfoGrabber&) = delete;
    FsaContainerInfoGrabber& operator=(const FsaContainerInfoGrabber&) = delete;

    FSA_CONTAINER_INFO_EXTND* get() const { return pContainerInfoExtnd; }
    static constexpr uint32_t size() { return FSA_MAX_CONTAINER_INFO_EXTND_SIZE; }

private:
    std::unique_ptr<uint64_t[]> storage;
    FSA_CONTAINER_INFO_EXTND* pContainerInfoExtnd = nullptr;
};

class FsaStorageDeviceArrayGrabber {
public:
    // The most chunks one request names.
    static constexpr size_t MaxChunks = 256;

    // `count` records, not filled.
    explicit FsaStorageDeviceArrayGrabber(unsigned long count);
    // One record per chunk, in list order, copied from the address the
    // attachment of the chunk's hard drive below `adapter` holds. Refused
    // (every bad chunk reported into `ret`, then -2 thrown): no adapter, no
    // chunks, more than MaxChunks, or chunks whose drive is missing, is no
    // hard drive or has no firmware-API attachment.
    FsaStorageDeviceArrayGrabber(Adapter* adapter, const std::vector<ChunkSpec>& chunks, Ret& ret);
    ~FsaStorageDeviceArrayGrabber();
    FsaStorageDeviceArrayGrabber(const FsaStorageDeviceArrayGrabber&) = delete;
    FsaStorageDeviceArrayGrabber& operator=(const FsaStorageDeviceArrayGrabber&) = delete;

    FSA_STORAGE_DEVICE* get() const { return pStorageDevice; }
    unsigned long count() const { return numItems; }

private:
    void allocate(unsigned long count, const char* resourceLine);
    void release();

    unsigned long numItems = 0;
    FSA_STORAGE_DEVICE* pStorageDevice = nullptr;
};

class FsaStorageDeviceSpaceGrabber {
public:
    // `count` records, not filled.
    explicit FsaStorageDeviceSpaceGrabber(unsigned long count);
    ~FsaStorageDeviceSpaceGrabber();
    FsaStorageDeviceSpaceGrabber(const FsaStorageDeviceSpaceGrabber&) = delete;
    FsaStorageDeviceSpaceGrabber& operator=(const FsaStorageDeviceSpaceGrabber&) = delete;

    FSA_STORAGE_DEVICE_SPACE* get() const { return pStorageDeviceSpace; }
    unsigned long count() const { return numItems; }

private:
    unsigned long numItems = 0;
    FSA_STORAGE_DEVICE_SPACE* pStorageDeviceSpace = nullptr;
};

class FsaContainerArrayGrabber {
public:
    // One identifier per drive, in list order: the first 12 bytes of the
    // drive's cached description (zero when the drive has none).
    explicit FsaContainerArrayGrabber(const std::vector<QorBasicLogicalDrive*>& drives);
    ~FsaContainerArrayGrabber();
    FsaContainerArrayGrabber(const FsaContainerArrayGrabber&) = delete;
    FsaContainerArrayGrabber& operator=(const FsaContainerArrayGrabber&) = delete;

    tag_FSA_CONTAINER* get() const { return pContainer; }
    unsigned long count() const { return numItems; }

private:
    unsigned long numItems = 0;
    tag_FSA_CONTAINER* pContainer = nullptr;
};

// The two containers of a migration, zeroed.
struct FsaMorphRelationship {
    FsaMorphRelationship();
    ~FsaMorphRelationship();

    tag_FSA_CONTAINER source;
    tag_FSA_CONTAINER destination;
};
static_assert(sizeof(FsaMorphRelationship) == 24, "the migration pair is 24 bytes");
