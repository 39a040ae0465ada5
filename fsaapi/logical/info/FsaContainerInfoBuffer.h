// A logical drive's extended information record in a buffer sized for the
// most members a drive of the adapter has.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>
#include <memory>

class FSAAPI_CONTEXT;

struct FsaContainerInfoBuffer {
    std::unique_ptr<unsigned char[]> bytes;
    uint32_t size = 0;

    FSA_CONTAINER_INFO_EXTND* info() const { return reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(bytes.get()); }
    // The member entries the record holds, never more than the buffer carries.
    uint32_t memberCount() const;
};

// Describes `container` into `buffer`: 91 when the buffer cannot be had,
// else the status of the information call.
FSA_STATUS FsaReadContainerInfo(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER& container,
                                FsaContainerInfoBuffer& buffer);
