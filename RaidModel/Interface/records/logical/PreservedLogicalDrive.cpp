#include "RaidModel/Interface/records/logical/PreservedLogicalDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"

PreservedLogicalDrive::PreservedLogicalDrive()
{
    StorDebugTracer trace(getNexlorType(), StorDebugTracer::LibraryLifetime,
                          "PreservedLogicalDrive::PreservedLogicalDrive()");
}

PreservedLogicalDrive::PreservedLogicalDrive(uint32_t number, uint32_t percentage, uint32_t pageCount,
                                             uint64_t word)
    : logicalDriveNumber(number), preservedPercentage(percentage), preservedPageCount(pageCount), entryWord(word)
{
    StorDebugTracer trace(getNexlorType(), StorDebugTracer::LibraryLifetime,
                          "PreservedLogicalDrive::PreservedLogicalDrive(UINT, UINT, UINT32, UINT64)");
}

PreservedLogicalDrive::PreservedLogicalDrive(const PreservedLogicalDrive& right)
    : RaidObject(right), logicalDriveNumber(right.logicalDriveNumber),
      preservedPercentage(right.preservedPercentage), preservedPageCount(right.preservedPageCount),
      entryWord(right.entryWord)
{
    StorDebugTracer trace(getNexlorType(), StorDebugTracer::LibraryLifetime,
                          "PreservedLogicalDrive::PreservedLogicalDrive(const PreservedLogicalDrive &right)");
}

PreservedLogicalDrive::~PreservedLogicalDrive()
{
    StorDebugTracer trace(getNexlorType(), StorDebugTracer::LibraryLifetime,
                          "PreservedLogicalDrive::~PreservedLogicalDrive()");
}

bool PreservedLogicalDrive::isInstanceOf(const char* name) const
{
    return isClassName(name, "PreservedLogicalDrive") || RaidObject::isInstanceOf(name);
}

const char* PreservedLogicalDrive::typeName() const { return "PreservedLogicalDrive"; }

const char* PreservedLogicalDrive::serializedName() const { return "PreservedLogicalDrive"; }

Ret PreservedLogicalDrive::clearPreservedLogicalDriveCache() { return Ret(-1); }
