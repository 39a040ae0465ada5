// A command reply held in a copy_ptr, read through the bounds-checked
// reader: members past the bytes the controller gave read as zero.
#pragma once

#include "common/containers/CopyPtr.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

template <class Record>
Common::WireBytes replyBytes(const Common::copy_ptr<Record>& reply)
{
    return Common::WireBytes(reply.bytes(), reply.size());
}

} // namespace Operations
