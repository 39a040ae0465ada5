// The FIB sizes an adapter uses for container commands, from its
// general-information record.
#pragma once

#include "fsaapi/context/FsaGeneralInfo.h"

struct CtFibSizes {
    uint32_t fibSize;                 // bytes exchanged per FIB
    uint32_t fibPayloadSize;          // Size of a full FIB
    uint32_t maxContainerRequestSize; // largest data in a normal FIB; page size of 201 answers
};

// The sizes kept in the record; the small-FIB sizes while it holds none.
inline CtFibSizes CtGetFibSizes(const FSA_GENERAL_INFO2& info)
{
    if (info.fibSize == 2048 && info.fibPayloadSize == 2016 && info.maxContainerRequestSize == 1984)
        return {2048, 2016, 1984};
    return {512, 480, 432};
}
