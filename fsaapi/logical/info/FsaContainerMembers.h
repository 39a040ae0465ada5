// Writing the member entries of an extended logical-drive record inside
// the buffer the caller gave: an entry that does not fit is not written.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>

class FsaContainerMemberWriter {
public:
    FsaContainerMemberWriter(FSA_CONTAINER_INFO_EXTND* info, uint32_t infoSize);

    // How many entries the buffer holds.
    uint32_t capacity() const { return capacity_; }
    bool fits(uint32_t index) const { return index < capacity_; }

    // Sets every byte of the first `count` entries (as far as they fit).
    void fill(uint32_t count, uint8_t byte);
    // A drive member: member kind in word 0, bus, target and LUN in words 2
    // to 4, the adapter serial in word 12; the other words are left alone.
    void setDrive(uint32_t index, uint32_t kind, uint32_t bus, uint32_t target, uint32_t lun, uint32_t serial);
    // A drive member given as a whole address.
    void setDevice(uint32_t index, const FSA_STORAGE_DEVICE& device);
    // A member that is itself a logical drive.
    void setContainer(uint32_t index, const tag_FSA_CONTAINER& container);
    // The member's place on its drive, in bytes.
    void setExtent(uint32_t index, uint64_t start, uint64_t size);

private:
    FsaByteWriter bytes_;
    uint32_t capacity_;
};

// A logical-drive address.
inline tag_FSA_CONTAINER FsaContainerTag(uint32_t number, uint32_t uid, uint32_t serial)
{
    return tag_FSA_CONTAINER{number, uid, serial};
}
