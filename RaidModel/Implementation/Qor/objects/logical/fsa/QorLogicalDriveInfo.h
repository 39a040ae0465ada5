// The back end's copy of one firmware-API container description with the
// container's cache-parameter and cache-mode records. It feeds the
// logical drive it is linked to: every time the description is replaced or
// linked, the drive's state, names, cache, power-management and snapshot
// settings, partition flag and Unix mount point are worked out again.
// It is never written as an element of its own; writeTo adds its
// attributes to the element of the drive that owns it.
#pragma once

#include "RaidModel/Interface/tree/ModelEnums.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>
#include <vector>

class QorBasicLogicalDrive;
class Writer;

// A container's cache record: read flags, write flags, 8 further bytes.
struct tag_FSA_CONTAINER_PARAMS {
    uint32_t readFlags = 0;
    uint32_t writeFlags = 0;
    uint32_t reserved[2] = {};
};
static_assert(sizeof(tag_FSA_CONTAINER_PARAMS) == 16, "cache record is 16 bytes");

class QorLogicalDriveInfo {
public:
    // The description buffer a container description is read into holds
    // this many elements; a record announcing more is cut to it.
    static constexpr uint32_t MaxElements = 129;

    // Any argument may be null.
    QorLogicalDriveInfo(const FSA_CONTAINER_INFO_EXTND* info, const tag_FSA_CONTAINER_PARAMS* cacheParams,
                        const tag_FSA_CONTAINER_PARAMS* cacheMode);
    // The same link, cache records and a copy of the description; no
    // update runs.
    QorLogicalDriveInfo(const QorLogicalDriveInfo& right);
    QorLogicalDriveInfo& operator=(const QorLogicalDriveInfo&) = delete;
    ~QorLogicalDriveInfo();

    // Copies what is given, then updates the linked drive. `info` is read
    // as a record of FsaContainerInfoSizeFor(its element count) bytes, at
    // most that of MaxElements.
    void setFsaInfo(const FSA_CONTAINER_INFO_EXTND* info, const tag_FSA_CONTAINER_PARAMS* cacheParams,
                    const tag_FSA_CONTAINER_PARAMS* cacheMode);
    void setLogicalDrive(QorBasicLogicalDrive* drive);
    // Takes the morph descriptors and the task-in-progress word of `info`.
    void setOriginalMorphInfo(const FSA_CONTAINER_INFO_EXTND* info);
    // 2 (high) for a delay below 30, 1 (medium) below 80, else 0 (low).
    EnumPriorityLevel GetTaskPriority() const;
    // True when an element's first word equals `n`.
    bool hasComponent(unsigned long n) const;
    void writeTo(Writer* writer) const;
    void writeToXML(Writer* writer) const;
    // Pushes the description into the linked drive.
    void UpdateLogicalDrive();

    QorBasicLogicalDrive* getLogicalDrive() const { return drive_; }
    // Moves the link of a copied description to the drive it was copied
    // for, without pushing the description into it again.
    void relinkLogicalDrive(QorBasicLogicalDrive* drive) { drive_ = drive; }
    // Null until a description is set.
    FSA_CONTAINER_INFO_EXTND* getContainerInfo() { return info(); }
    const FSA_CONTAINER_INFO_EXTND* getContainerInfo() const { return info(); }
    uint32_t getContainerNum() const;
    // The element count, never above what the copy holds.
    uint32_t getElementCount() const;
    FSA_PARTITION* element(uint32_t index);
    const FSA_PARTITION* element(uint32_t index) const;
    const tag_FSA_CONTAINER_PARAMS& getCacheParams() const { return cacheParams_; }
    const tag_FSA_CONTAINER_PARAMS& getCacheMode() const { return cacheMode_; }

private:
    FSA_CONTAINER_INFO_EXTND* info() { return storage_.empty() ? nullptr : reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(storage_.data()); }
    const FSA_CONTAINER_INFO_EXTND* info() const
    {
        return storage_.empty() ? nullptr : reinterpret_cast<const FSA_CONTAINER_INFO_EXTND*>(storage_.data());
    }
    void copyDescription(const FSA_CONTAINER_INFO_EXTND* source);

    QorBasicLogicalDrive* drive_ = nullptr;
    tag_FSA_CONTAINER_PARAMS cacheParams_;
    tag_FSA_CONTAINER_PARAMS cacheMode_;
    // The description, 8-byte aligned; room for capacity_ elements.
    std::vector<uint64_t> storage_;
    uint32_t capacity_ = 0;
};

// The priority of the description's background-task delay, as
// GetTaskPriority gives it; high (as for delay 0) without a description.
EnumPriorityLevel QorGetTaskPriority(const QorLogicalDriveInfo* info);
