// Sends what it is given to the debug log's command trace.
#pragma once

#include "common/streams/OutputStream.h"

namespace Common {

class OutputStreamToLog : public OutputStream {
public:
    // The bytes, up to the first zero byte, as one command-trace line; they
    // are never read as a format.
    void Accept(const char* data, const unsigned long& length) override;
};

} // namespace Common
