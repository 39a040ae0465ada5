// The progress of one long-running task of a controller (building,
// verifying, clearing or rebuilding a logical drive, work on a physical
// drive and the like), and an ordered collection of such records that the
// getProgress operations of the tree's objects fill.
#pragma once

#include "RaidLib/types/Addr.h"
#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstdint>
#include <string>
#include <vector>

class Writer;

// The kinds and states of tasks are the back ends' codes.
enum EnumTaskType : int32_t {};
enum EnumTaskState : int32_t {};

class Progress {
public:
    static constexpr uint64_t Unset = Addr::Unset;
    static constexpr EnumPriorityLevel DefaultPriority = static_cast<EnumPriorityLevel>(2);

    Progress() = default;
    // A task on the object at `addr`.
    Progress(EnumTaskType type, Addr addr, EnumTaskState status, unsigned long percent);
    // A task on a logical drive.
    Progress(EnumTaskType type, unsigned long logicalDrive, EnumTaskState status,
             unsigned long percent);

    EnumTaskType getType() const { return type; }
    void setType(EnumTaskType value) { type = value; }
    uint64_t getLogicalDrive() const { return logicalDrive; }
    void setLogicalDrive(uint64_t value) { logicalDrive = value; }
    EnumTaskState getStatus() const { return status; }
    void setStatus(EnumTaskState value) { status = value; }
    uint64_t getPercent() const { return percent; }
    void setPercent(uint64_t value) { percent = value; }
    uint64_t getTaskID() const { return taskID; }
    void setTaskID(uint64_t value) { taskID = value; }
    EnumPriorityLevel getPriority() const { return priority; }
    void setPriority(EnumPriorityLevel value) { priority = value; }
    uint64_t getExplanation() const { return explanation; }
    void setExplanation(uint64_t value) { explanation = value; }
    Addr* getDeviceAddr() { return &deviceAddr; }
    const Addr* getDeviceAddr() const { return &deviceAddr; }
    // Also takes the address's logical-drive ID (unset when it names none).
    void setDeviceAddr(const Addr& addr);

    bool operator==(const Progress& other) const;
    bool operator!=(const Progress& other) const { return !(*this == other); }

    // The record as one "Progress" element.
    std::string toXML() const;

private:
    EnumTaskType type{};
    uint64_t logicalDrive = Unset;
    Addr deviceAddr;
    EnumTaskState status{};
    uint64_t percent = 0;
    uint64_t explanation = 0;
    EnumPriorityLevel priority = DefaultPriority;
    uint64_t taskID = Unset;
};

class ProgressCollection;

// The collection form of a getProgress operation: `query` fills a fresh
// record (the object's getProgress(Progress&)); when it succeeds, a copy
// joins `collection`. Returns the query's result.
template <class Query>
Ret fileProgress(ProgressCollection& collection, Query query);

class ProgressCollection {
public:
    // Appends a copy.
    void add(Progress& progress) { records.push_back(progress); }
    unsigned long getProgressCount() const { return static_cast<unsigned long>(records.size()); }
    std::vector<Progress> getCollection() const { return records; }

    bool operator==(const ProgressCollection& other) const { return records == other.records; }
    bool operator!=(const ProgressCollection& other) const { return !(*this == other); }

    // Every record's element, one after the other.
    void writeTo(Writer* writer) const;
    // The records inside a "ProgressCollection" element.
    std::string toXML() const;

private:
    std::vector<Progress> records;
};

template <class Query>
Ret fileProgress(ProgressCollection& collection, Query query)
{
    Progress record;
    Ret result = query(record);
    if (result.ReturnCode == 0)
        collection.add(record);
    return result;
}
