// The controller's serial (UART) console. On a framework-family controller
// the diagnostics library carries command lines to the console and hands
// its output to a callback: the interactive console shows it and appends it
// to "/var/log/Controller_<number + 1>_log.txt"; the UART log request runs
// the console for one empty command and returns the whole log file. A
// firmware-API controller's UART log is its text dump through the firmware
// API, wrapped in a ControllerLog element (an end-of-section marker in the
// dump is defused).
//
// The log file holds every typed line and every answer: it is created
// with mode 0600, opened once for writing by each run (the banner and the
// answers go to that one file), and never opened through a symbolic link,
// for writing or for reading back; a pipe, a device node or a folder at
// its name is refused unopened, never waited on. It takes whole lines
// only (see Common::AppendedLogStream): a line it could not take (a full
// disk, the file-size limit) is named once on standard error and fails
// the console and the UART log, the file being what they were asked to
// make. The interactive console ends on "exit" or at the end of its input.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/translations/QorCdataText.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/framework/QorDiagnosticsLibrary.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/framework/TeeOutputStream.h"
#include "core/devicemodel/Device.h"
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "common/streams/AppendedLogStream.h"
#include "platform/Kernel.h"
#include "platform/ShownPath.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr int CannotCollect = 162;
// The log opened, but a line of it could not be written.
constexpr int CannotWrite = 164;
constexpr uint64_t UartLogType = 7;
constexpr const char* Closing = "]]></ControllerLog>\n";
constexpr unsigned long ClosingLength = 20;
// The closing text and its NUL, with the room the dump callback keeps.
constexpr unsigned long ClosingRoom = 22;

// The whole log file, read through the descriptor it was written by (the
// name is never looked up again); false when it cannot be reopened or read.
bool readLogFile(const Common::AppendedLog& log, std::string& text, bool& noMemory)
{
    noMemory = false;
    const int fd = log.reopenForReading();
    if (fd < 0)
        return false;
    struct stat info {};
    if (Platform::current().fstat(fd, info) != 0) {
        Platform::current().close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size + 1]);
    if (!bytes) {
        Platform::current().close(fd);
        noMemory = true;
        return false;
    }
    size_t got = 0;
    while (got < size) {
        const ssize_t n = Platform::current().read(fd, bytes.get() + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    Platform::current().close(fd);
    text.assign(bytes.get(), got);
    return true;
}

// One line of `input` without its line end; false at the end of input.
bool readLine(std::FILE* input, std::string& line)
{
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(input)) != EOF) {
        any = true;
        if (c == '\n')
            return true;
        line += static_cast<char>(c);
    }
    return any;
}

// The log file opened for appending whole lines; empty when it does not
// open.
Common::shared_ptr<Common::AppendedLogStream> appendingLog(const std::string& path)
{
    auto* file = new (std::nothrow) Common::AppendedLogStream();
    if (file != nullptr && !file->log().openProgramLog(path, Platform::shownPath(path))) {
        delete file;
        file = nullptr;
    }
    return Common::shared_ptr<Common::AppendedLogStream>(file);
}

// A console log that lost a line: the run fails (its file is what it was
// asked to make), after the log has been named on standard error.
void failUnwrittenLog(Ret& ret, int line)
{
    ret.ReturnCode = -5;
    ret.APIReturnCode = CannotWrite;
    QorErrorPrintf(SourceFile, line, "*** FSA API Error: %s fsaStatus=%d ***",
                   "cannot write the UART log to its file", CannotWrite);
}

} // namespace

std::string QorAdapter::consoleLogPath() const
{
    return Platform::path("/var/log/") + "Controller_" + std::to_string(getAddr().getAdapterID() + 1) + "_log" +
           ".txt";
}

void QorAdapter::writeConsoleBanner(Common::OutputStream& log) const
{
    const std::time_t now = Platform::current().wallClock();
    std::tm local {};
    char when[80] = {};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(when, sizeof when, "%c", &local);
    const std::string banner =
        std::string("\n\n**************************** ") + when + " ******************************* \n\n";
    log.Accept(banner.data(), static_cast<unsigned long>(banner.size()));
}

std::string QorAdapter::diagnosticUniqueId() const
{
    const Common::shared_ptr<Core::Device>& device = getFrameworkDevice();
    return device ? device->getValueFor("ATTR_NAME_UNIQUE_ID") : std::string();
}

Ret QorAdapter::startUARTConsole()
{
    return startUARTConsole(stdin, stdout);
}

Ret QorAdapter::startUARTConsole(std::FILE* input, std::FILE* screen)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::startUARTConsole()");
    Ret ret(0);
    if (!isBrisnelController(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    const std::string path = consoleLogPath();
    const Common::shared_ptr<Common::AppendedLogStream> log = appendingLog(path);
    if (log)
        writeConsoleBanner(*log);
    QorDiagnosticsLibrary::forControllerDevice(diagnosticUniqueId(), [&](QorDiagnosticsLibrary& library) {
        TeeOutputStream tee(true, screen);
        // The path named is where the user finds the file after the run.
        const std::string shown = Platform::shownPath(path);
        if (log) {
            tee.addStream(log);
            std::fprintf(screen, "Content will be saved to file: %s\n", shown.c_str());
        } else {
            std::fprintf(screen, "Unable to open file: %s\n", shown.c_str());
        }
        library.SDLStartControllerConsoleMonitor(&TeeOutputStream::ConsoleContentsAvailableCallbackFunction, &tee);
        std::string line;
        for (;;) {
            std::fputs("> ", screen);
            std::fflush(screen);
            if (!readLine(input, line)) {
                // The end of input ends the console as "exit" does.
                std::fputs("\n", screen);
                break;
            }
            if (line == "exit")
                break;
            library.SDLSendContollerConsoleCommand(line);
        }
        library.SDLStopControllerConsoleMonitor();
        tee.clearStreams();
        return true;
    });
    if (log) {
        log->close();
        if (log->failed())
            failUnwrittenLog(ret, __LINE__);
    }
    return ret;
}

Ret QorAdapter::getUARTLog(VStream* stream, unsigned long* size)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getUARTLog()");
    Ret ret(0);
    if (stream == nullptr) {
        ret.ReturnCode = -2;
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "No output stream", 0);
        return ret;
    }
    if (isBrisnelController(this))
        frameworkUartLog(*stream, size, ret);
    else
        firmwareUartLog(*stream, size, ret);
    return ret;
}

void QorAdapter::frameworkUartLog(VStream& stream, unsigned long* size, Ret& ret)
{
    const std::string path = consoleLogPath();
    const Common::shared_ptr<Common::AppendedLogStream> log = appendingLog(path);
    if (log)
        writeConsoleBanner(*log);
    bool listed = false;
    QorDiagnosticsLibrary::forControllerDevice(diagnosticUniqueId(), [&](QorDiagnosticsLibrary& library) {
        listed = true;
        {
            TeeOutputStream tee(false);
            if (!log) {
                fsaApiError(SourceFile, __LINE__, ret, "cannot open file for outstream for logging UART log",
                            CannotCollect);
                return false;
            }
            tee.addStream(log);
            library.SDLStartControllerConsoleMonitor(&TeeOutputStream::ConsoleContentsAvailableCallbackFunction, &tee);
            library.SDLSendContollerConsoleCommand("");
            library.SDLStopControllerConsoleMonitor();
        }
        log->flush();
        if (log->failed()) {
            failUnwrittenLog(ret, __LINE__);
            return false;
        }
        std::string text;
        bool noMemory = false;
        if (!readLogFile(log->log(), text, noMemory)) {
            if (noMemory) {
                ret.ReturnCode = -3;
                QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "couldnt allocate the memory");
            } else {
                fsaApiError(SourceFile, __LINE__, ret, "cannot open file to collect logs", CannotCollect);
            }
            return false;
        }
        QorLogText::put(stream, text);
        QorLogText::finish(stream, size, ret, SourceFile, __LINE__, "getUARTLog(): vs");
        return ret.ReturnCode == 0;
    });
    // Without a diagnostics library that lists the controller there is no
    // console output: the log is empty, not the caller's whole buffer.
    if (!listed && log && log->failed())
        failUnwrittenLog(ret, __LINE__);
    else if (!listed)
        QorLogText::finish(stream, size, ret, SourceFile, __LINE__, "getUARTLog(): vs");
}

void QorAdapter::firmwareUartLog(VStream& stream, unsigned long* size, Ret& ret)
{
    const unsigned long capacity = stream.getCapacity();
    if (capacity < ClosingRoom) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "Buffer too small for the UART log",
                                         static_cast<int32_t>(capacity));
        return;
    }
    const std::time_t now = Platform::current().wallClock();
    QorLogText::put(stream, QorLogText::controllerLogOpening(getAddr().getAdapterID(), UartLogType,
                                                             static_cast<uint64_t>(now)) +
                                "><![CDATA[");
    const unsigned long dumpStart = static_cast<unsigned long>(stream.length);
    if (stream.isOverflowed()) {
        QorLogText::finish(stream, size, ret, SourceFile, __LINE__, "getUARTLog(): vs");
        return;
    }
    uint32_t selector = 0xFFFFFFFFu;
    const FSA_STATUS status = FsaDiagnostic(m_hAdapter, 0, &selector, &QorAdapter::fsaUartDumpCallBack, &stream);
    if (status != FSA_STS_SUCCESS) {
        fsaApiError(SourceFile, __LINE__, ret, "FsaDiagnostic()", status);
        return;
    }
    // A dump piece the stream could not take after all leaves no usable
    // text: the stream reports the overflow.
    if (stream.isOverflowed()) {
        QorLogText::finish(stream, size, ret, SourceFile, __LINE__, "getUARTLog(): vs");
        return;
    }
    // The closing text goes after the dump, or over its end where the
    // buffer cannot take both.
    char* data = stream.getData();
    QorCdataText::defuse(data, dumpStart, static_cast<std::size_t>(stream.length));
    const unsigned long cut = std::min<unsigned long>(static_cast<unsigned long>(stream.length), capacity - ClosingRoom);
    std::memcpy(data + cut, Closing, ClosingLength);
    data[cut + ClosingLength] = '\0';
    stream.length = cut + ClosingLength;
    if (size != nullptr)
        *size = cut + ClosingLength;
}
