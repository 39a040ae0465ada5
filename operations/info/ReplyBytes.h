// A command reply held in a copy_ptr, read through the bounds-checked
// reader: members past the bytes the controller gave read as zero.
#pragma once

#include "common/containers/CopyPtr.h"
#include "transport/WireBytes.h"

namespace Operations {

template <class Record>
Core::SysMod::WireBytes replyBytes(const Common::copy_ptr<Record>& reply)
{
    return Core::SysMod::WireBytes(reply.bytes(), reply.size());
}

} // namespace Operations
