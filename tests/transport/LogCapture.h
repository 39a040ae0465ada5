// Collects what the debug log writes while it lives: one registered stream
// with the given mask; the lines without their time stamps.
#pragma once

#include "common/streams/DebugLogger.h"
#include "common/streams/OutputStream.h"
#include "common/containers/SharedPtr.h"

#include <string>
#include <vector>

namespace TransportTest {

class LogCapture {
public:
    explicit LogCapture(int mask = ~0)
    {
        // The shared pointer owns the stream; `stream_` only looks at it and is valid while the
        // logger keeps it registered.
        Common::DebugLogger::RegisterDebugOutputStream(mask, Common::shared_ptr<Common::OutputStream>(stream_));
    }
    // Ends every registered stream, not just this one, so two captures cannot overlap.
    ~LogCapture() { Common::DebugLogger::UnRegisterAllDebugOutputStreams(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::string::size_type start = 0;
        const std::string& text = stream_->text;
        // A final line break adds no empty line: "a\nb\n" gives two lines, as does "a\nb". Blank
        // lines in between are kept.
        while (start < text.size()) {
            std::string::size_type end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            // Cuts through the first "] " of a line that begins with a bracket: "[10:15] ready"
            // becomes "ready". Other lines stay whole.
            const std::string::size_type stamp = line.find("] ");
            if (!line.empty() && line[0] == '[' && stamp != std::string::npos)
                line.erase(0, stamp + 2);
            result.push_back(line);
            start = end + 1;
        }
        return result;
    }
    bool has(const std::string& line) const
    {
        for (const std::string& l : lines())
            if (l == line)
                return true;
        return false;
    }

private:
    struct Stream : Common::OutputStream {
        // Pieces are joined as they come, so a line written in several calls is still one line.
        void Accept(const char* data, const unsigned long& length) override { text.append(data, length); }
        std::string text;
    };
    Stream* stream_ = new Stream;
};

} // namespace TransportTest
