// The operations of an array of the tree that the plug-in calls. The
// object model's Array implements this interface, answering Ret(-1) (not
// supported); the back end's array overrides them.
#pragma once

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/types/Ret.h"

class ArrayOperations {
public:
    virtual ~ArrayOperations() = default;

    virtual Ret deleteArray() = 0;
    virtual Ret splitMirrorBackup(EnumSplitMirrorAction action) = 0;
    virtual Ret setSpareType(EnumSpareType type) = 0;
    virtual Ret consolidateSpace() = 0;
    virtual Ret setSSDLintra(bool enable) = 0;
    virtual Ret modifyArray(EnumModifyArrayType type, AddrCollection& drives, bool flag) = 0;
    // Starts (true) or stops the blinking of the array's drives.
    virtual Ret identifyDevice(bool start, unsigned int value) = 0;
};
