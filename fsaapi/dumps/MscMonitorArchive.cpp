#include "fsaapi/dumps/MscMonitorArchive.h"

#include "fsaapi/ctrequests/adapter/CtLogRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/FsaStatus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The largest history chunk one read delivers.
constexpr uint32_t CHUNK_SIZE = 432;
// The most characters one printed piece carries.
constexpr size_t SEGMENT_LIMIT = 255;
// The encoding the adapter names for plain-text history chunks.
constexpr uint32_t PLAIN_TEXT = 0xFFFFFFFFu;

class ArchivePrinter {
public:
    ArchivePrinter(const FsaApiEntryExit& trace, FSA_PRINT_CALLBACK callback, void* user)
        : trace_(trace), callback_(callback), user_(user)
    {
    }

    // Passes `length` bytes at `text` (zero-terminated there) as they are,
    // with the length stored first; nothing once the callback asked to stop.
    void emit(const char* text, size_t length)
    {
        if (stopped_)
            return;
        if (user_ != nullptr) {
            const int32_t stored = static_cast<int32_t>(length);
            std::memcpy(user_, &stored, sizeof stored);
        }
        callback_(text, user_);
        if (user_ != nullptr) {
            int32_t left = 0;
            std::memcpy(&left, user_, sizeof left);
            stopped_ = left == MSC_ARCHIVE_STOP;
        }
    }
    // The callback asked for no more.
    bool stopped() const { return stopped_; }
    void emit(const std::string& text) { emit(text.c_str(), text.size()); }
    // One printed piece, cut to the segment limit.
    void segment(std::string text)
    {
        if (text.size() > SEGMENT_LIMIT)
            text.resize(SEGMENT_LIMIT);
        emit(text);
    }

    // One plain chunk of history text.
    void plainChunk(char* chunk, size_t length, bool last)
    {
        std::replace(chunk, chunk + length, '\r', ' ');
        const char* at = chunk;
        const char* end = chunk + std::strlen(chunk);
        while (at < end) {
            const char* feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            const std::string line(at, feed != nullptr ? feed : end);
            if (feed == nullptr && last) {
                trace_.logToFileV("Partial:%s", line.c_str());
                break; // an unfinished last line is dropped
            }
            if (lineStart_) {
                char prefix[16];
                std::snprintf(prefix, sizeof prefix, "[%02d]: ", ++lineNumber_);
                segment(prefix);
            }
            if (feed != nullptr) {
                trace_.logToFileV(lineStart_ ? "Newline:%s" : "Partial/Newline:%s", line.c_str());
                segment(line + "\n");
                lineStart_ = true;
                at = feed + 1;
            } else {
                trace_.logToFileV("Partial:%s", line.c_str());
                segment(line);
                lineStart_ = false;
                at = end;
            }
        }
        emit("\n", 1);
    }

private:
    const FsaApiEntryExit& trace_;
    FSA_PRINT_CALLBACK callback_;
    void* user_;
    bool lineStart_ = true;
    int lineNumber_ = 0;
    bool stopped_ = false;
};

void dumpArchive(FSAAPI_CONTEXT* context, const FsaApiEntryExit& trace, FSA_PRINT_CALLBACK callback, void* user)
{
    // The adapter answers the log size in the status word.
    uint32_t size = 0;
    uint32_t word1 = 0;
    uint32_t word2 = 0;
    CT_NewGetLogSize(context, &size, &word1, &word2, CT_GET_HIST_LOG_SIZE);
    if (size == 0)
        return;
    uint32_t method = 1;
    CT_SetGetNvLogObfuscationMethod(context, &method);
    const bool plain = method == PLAIN_TEXT;
    char methodText[16];
    std::snprintf(methodText, sizeof methodText, "%d", static_cast<int32_t>(method));
    trace.logToFileV("obfuscationMethod:%s", methodText);

    ArchivePrinter printer(trace, callback, user);
    if (plain) {
        printer.emit("\n\n", 2);
        printer.emit(std::string(" ***      HISTORY BUFFER FROM CONTROLLER     ***\n"));
    }
    char chunk[CHUNK_SIZE + 1] = {};
    chunk[0] = static_cast<char>(method & 0xFF);
    uint32_t offset = 0;
    while (offset < size && !printer.stopped()) {
        uint32_t position = offset;
        uint32_t length = CHUNK_SIZE;
        try {
            CT_NewGetNvLogEntry(context, &position, &length, chunk, CT_GET_HIST_LOG_ENTRY);
        } catch (FSA_STATUS status) {
            // The adapter saying that the log has no more ends the dump;
            // any other refusal is a dump cut short and fails it.
            if (status == FSA_STS_HISTORY_LOG_NOT_FOUND)
                return;
            throw;
        }
        length = std::min(length, CHUNK_SIZE);
        if (length == 0)
            return; // a read that delivers nothing would never reach the end
        chunk[length] = '\0';
        const bool last = static_cast<uint64_t>(offset) + length >= size;
        if (plain)
            printer.plainChunk(chunk, length, last);
        else
            printer.emit(chunk, length);
        offset += length;
    }
}

} // namespace

FSA_STATUS MSC_DumpMonitorArchive(FSAAPI_CONTEXT* context, uint32_t flags, FSA_PRINT_CALLBACK callback, void* user)
{
    FsaApiEntryExit trace("MSC_DumpMonitorArchive");
    if (context == nullptr || callback == nullptr)
        return FSA_STS_BAD_PARAMETER;
    if ((flags & MSC_DUMP_MONITOR_ARCHIVE) == 0)
        return FSA_STS_SUCCESS;
    try {
        dumpArchive(context, trace, callback, user);
    } catch (FSA_STATUS status) {
        return status;
    }
    return FSA_STS_SUCCESS;
}
