// A logical drive whose cache contents the controller holds preserved: one
// per such drive, a child of its controller. The front end prints its
// numbers in a cache section; clearing the preserved cache is for the
// controller families to implement (here: not supported).
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>

class PreservedLogicalDrive : public RaidObject {
public:
    static constexpr uint32_t UnknownPageCount = 0x7FFFFFFF;

    PreservedLogicalDrive();
    PreservedLogicalDrive(uint32_t logicalDriveNumber, uint32_t percentage, uint32_t pageCount, uint64_t entryWord);
    PreservedLogicalDrive(const PreservedLogicalDrive& right);
    PreservedLogicalDrive& operator=(const PreservedLogicalDrive&) = delete;
    ~PreservedLogicalDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;

    // -1: not supported.
    virtual Ret clearPreservedLogicalDriveCache();

    uint32_t getLogicalDriveNumber() const { return logicalDriveNumber; }
    uint32_t getPreservedPercentage() const { return preservedPercentage; }
    uint32_t getPreservedPageCount() const { return preservedPageCount; }
    uint64_t getEntryWord() const { return entryWord; }

    // Sorted by the logical-drive number.
    int64_t getSortNumber() const override { return logicalDriveNumber; }

private:
    uint32_t logicalDriveNumber = 0;
    uint32_t preservedPercentage = 0;
    uint32_t preservedPageCount = UnknownPageCount;
    uint64_t entryWord = 0;
};
