#include "common/streams/AppendedLogStream.h"

namespace {

// A line longer than this (output that never ends a line) goes to the log
// in pieces of this size, so that what is held stays small.
constexpr std::size_t HeldLimit = 65536;

} // namespace

namespace Common {

void AppendedLogStream::Accept(const char* data, const unsigned long& length)
{
    if (data == nullptr || length == 0)
        return;
    held_.append(data, length);
    // Each line on its own: the log keeps every line that fits.
    std::size_t start = 0;
    for (std::size_t end; (end = held_.find('\n', start)) != std::string::npos; start = end + 1)
        add(held_.substr(start, end + 1 - start));
    held_.erase(0, start);
    while (held_.size() >= HeldLimit) {
        add(held_.substr(0, HeldLimit));
        held_.erase(0, HeldLimit);
    }
}

void AppendedLogStream::flush()
{
    if (!held_.empty())
        add(held_);
    held_.clear();
}

void AppendedLogStream::close()
{
    flush();
    log_.close();
}

void AppendedLogStream::add(const std::string& text)
{
    if (!failed_ && log_.isOpen() && !log_.add(text))
        failed_ = true;
}

} // namespace Common
