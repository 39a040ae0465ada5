// Configuration playback: a saved configuration is parsed into a System of
// its own, the controllers are discovered into another, and the back end
// compares the two and applies the saved one, while progress and failures
// go to the playback log and the error file.
#include "RaidLib/library/Nexlor.h"

#include "RaidLib/library/RaidObjectInterface.h"
#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidLib/debug/StorTimeInfo.h"
#include "common/streams/AppendedLog.h"
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

const char* const SourcePath = "RaidLib/Nexlor";
constexpr size_t TimeTextSize = 27;

// The time text of the playback log lines.
char timeEntr[TimeTextSize];

// The playback log: one line per event, each "<time>   <text>." and a
// newline (with a blank before it where `blankBeforeNewline`), each
// written out whole at once because the back end appends to the same
// file. The name is opened by the rule every writer of a user's name
// follows, as the command's own opens of it are: a link to nothing, a
// folder, a pipe or a device node put at the name since the command
// looked is refused unopened.
class PlaybackLog {
public:
    PlaybackLog(Nexlor& library, const char* path) : library_(library)
    {
        if (path != nullptr)
            file_.open(path);
    }
    PlaybackLog(const PlaybackLog&) = delete;
    PlaybackLog& operator=(const PlaybackLog&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    // Why the log did not open, as an errno (ENOENT for no name).
    int error() const { return file_.error(); }
    void line(const char* text, bool blankBeforeNewline)
    {
        if (file_.isOpen())
            file_.addFormatted(blankBeforeNewline ? "%s   %s. \n" : "%s   %s.\n", library_.getTime(timeEntr), text);
    }
    void close() { file_.close(); }

private:
    Nexlor& library_;
    Common::AppendedLog file_;
};

} // namespace

char* Nexlor::getTime(char* buffer)
{
    std::time_t now = Platform::current().wallClock();
    std::tm local{};
    std::memset(buffer, ' ', TimeTextSize - 1);
    if (::localtime_r(&now, &local) != nullptr && local.tm_mon >= 0 && local.tm_mon < 12 &&
        local.tm_wday >= 0 && local.tm_wday < 7) {
        // asctime's form, without its newline; a year of five digits is cut.
        char text[64];
        int length = std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d",
                                   dowAbbrev[local.tm_wday], monthAbbrev[local.tm_mon],
                                   local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                   local.tm_year + 1900);
        if (length > 0)
            std::memcpy(buffer, text, std::min<size_t>(static_cast<size_t>(length), 24));
    }
    buffer[TimeTextSize - 1] = '\0';
    return buffer;
}

Ret Nexlor::playConfig(char** pXmlIN, long buffersize, EnumForceOption force, char* logFile,
                       bool slotIDFlag)
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation,
                           "Nexlor::playConfig(char** pXmlIN, long buffersize, EnumForceOption "
                           "force, char *logFile, bool slotIDFlag)");
    Ret result(0);
    PlaybackLog log(*this, logFile);
    if (!log.isOpen()) {
        std::printf("\n %s \n", "Unable to find log file");
        if (logFile != nullptr && Common::refusedUnopened(log.error()))
            std::printf("%s\n", Common::unopenedFileText(logFile, log.error()).c_str());
        result.ReturnCode = -3;
        return result;
    }
    if (pXmlIN == nullptr || *pXmlIN == nullptr || buffersize < 0) {
        StorErrorPrintf(libType, SourcePath, __LINE__, "%s", "NULL Input XML file");
        log.line("NULL Input XML file", false);
        result = badParameter(buffersize < 0 ? "buffersize<0" : "pXmlIN==NULL", __LINE__);
        log.close();
        return result;
    }
    try {
        // The parser cuts its text into pieces in place, and the parsed
        // System keeps pointers into it: it works on a copy that lives as
        // long as that System.
        std::vector<char> text(*pXmlIN, *pXmlIN + buffersize);
        SimpleXmlParser parser(text.data(), text.size());

        RefSystem parsed;
        RefSystem live;
        try {
            parsed.Set(newSystem());
            live.Set(newSystem());
        } catch (...) {
            StorErrorPrintf(libType, SourcePath, __LINE__, "%s", "Exception in creating newSystem()");
            log.line("Exception in creating newSystem()", true);
            parsed.Release();
            live.Release();
        }
        if (parsed)
            parsed->buildChildren(parser);
        if (live)
            live->buildChildren(this, result);

        newParsedSystem.Set(parsed);
        parsedText.swap(text);
        curSystem.Set(live);

        if (!newParsedSystem) {
            StorErrorPrintf(libType, SourcePath, __LINE__, "%s", "NULL newParsedSystem");
            log.line("NULL newParsedSystem", true);
            result.ReturnCode = -3;
            StorErrorPrintf(libType, SourcePath, __LINE__, "*** Resource Error: %s ***",
                            "NULL newParsedSystem");
            log.close();
            return result;
        }
        if (!curSystem) {
            // Only a System of the back end can apply the configuration.
            StorErrorPrintf(libType, SourcePath, __LINE__, "*** Resource Error: %s ***",
                            "NULL curSystem");
            result.ReturnCode = -3;
            log.close();
            return result;
        }
        RefSystem current(curSystem);
        result = current->compareConfig(this, *newParsedSystem.get(), *current.get(), logFile,
                                        force, slotIDFlag);
    } catch (...) {
        StorErrorPrintf(libType, SourcePath, __LINE__, "%s", "Exception Captured");
        log.line("Exception Captured", true);
        exceptionCaught(result, __LINE__);
    }
    log.close();
    return result;
}
