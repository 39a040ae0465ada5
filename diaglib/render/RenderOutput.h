// Writing into a rendering's stream: bytes as they are, runs of blanks.
#pragma once

#include "common/streams/OutputStream.h"

#include <string>

namespace KVXSDL_PRIVATE {

constexpr const char* kCrLf = "\r\n";

inline void write(Common::OutputStream& stream, const std::string& bytes)
{
    if (bytes.empty())
        return;
    const unsigned long length = bytes.size();
    stream.Accept(bytes.data(), length);
}

inline void writeSpaces(Common::OutputStream& stream, std::size_t count) { write(stream, std::string(count, ' ')); }

} // namespace KVXSDL_PRIVATE
