// An OutputStream whose bytes go to an AppendedLog in whole lines (the
// controller console's output, handed over in pieces of any length): a
// piece is held until its line end, and what is left without one goes at
// close(). A line the log could not take whole is named once (see
// AppendedLog.h); from then on nothing more is added, so that the log
// keeps every line up to the first it lost and none after it.
#pragma once

#include "common/streams/AppendedLog.h"
#include "common/streams/OutputStream.h"

#include <string>

namespace Common {

class AppendedLogStream : public OutputStream {
public:
    AppendedLogStream() = default;
    ~AppendedLogStream() override { close(); }

    // The log the lines go to; opened by the caller.
    AppendedLog& log() { return log_; }
    const AppendedLog& log() const { return log_; }

    void Accept(const char* data, const unsigned long& length) override;
    // Adds what is held without a line end, then closes the log.
    void close();
    // Adds what is held without a line end; the log stays open.
    void flush();
    // True once a line could not be added.
    bool failed() const { return failed_; }

private:
    void add(const std::string& text);

    AppendedLog log_;
    std::string held_; // the start of a line not yet ended
    bool failed_ = false;
};

} // namespace Common
