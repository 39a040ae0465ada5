// The monitor archive of a controller without a SMART history log: the
// firmware API streams it in chunks into one 12 MiB collection, which goes
// unchanged to "Controller N Monitor_log.txt" in the debug directory; the
// caller's text names that file. A dump the adapter cut short, or a file
// not written whole, is a failure: no file takes the name and none is named. Also the UART dump callback, which
// collects a console dump in the caller's stream.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogFile.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/dumps/MscMonitorArchive.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr unsigned long ArchiveCollectionSize = 12582912;

// What the firmware API hands the archive callback: the length of the
// coming chunk (set before each call) and the collecting stream.
struct MonitorArchiveContext {
    uint32_t chunkLength;
    VStream* stream;
};

// The streams a UART dump has filled up: once a chunk did not fit, later
// chunks are dropped too.
constexpr uint32_t UartFullMark = 0x80000000u;

bool consoleByteKept(unsigned char byte)
{
    return byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte <= 0x7F);
}

} // namespace

std::string QorAdapter::monitorLogFileName(const char* suffix) const
{
    char name[sizeof gStorDebugFilePath + 64];
    std::snprintf(name, sizeof name, "%s%s %d %s", gStorDebugFilePath, "Controller",
                  static_cast<int>(getAddr().getAdapterID() + 1), suffix);
    return name;
}

void QorAdapter::fsaMonArchDumpCallBack(char const* chunk, void* context)
{
    auto* archive = static_cast<MonitorArchiveContext*>(context);
    if (archive == nullptr || archive->stream == nullptr || chunk == nullptr)
        return;
    QorLogText::put(*archive->stream, std::string(chunk, archive->chunkLength));
    // A full collection takes nothing more: the dump is asked to stop
    // reading the controller.
    if (archive->stream->isOverflowed())
        archive->chunkLength = static_cast<uint32_t>(MSC_ARCHIVE_STOP);
}

void QorAdapter::fsaUartDumpCallBack(char const* chunk, void* context)
{
    auto* stream = static_cast<VStream*>(context);
    if (stream == nullptr || chunk == nullptr || (stream->state & UartFullMark) != 0)
        return;
    std::string text(chunk);
    if (stream->getCapacity() < stream->length + text.size() + 2) {
        stream->state |= UartFullMark;
        return;
    }
    for (char& c : text)
        if (!consoleByteKept(static_cast<unsigned char>(c)))
            c = ' ';
    QorLogText::put(*stream, text);
}

Ret QorAdapter::getMonitorArchiveLog(VStream* stream, unsigned long* size)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getMonitorArchiveLog()");
    Ret ret(0);
    if (isFrameworkFamilyObject(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    const std::time_t now = Platform::current().wallClock();
    const std::string fileName = monitorLogFileName("Monitor_log.txt");
    std::unique_ptr<char[]> collection(new (std::nothrow) char[ArchiveCollectionSize]);
    if (!collection) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "pTmpBuf = new char[tmpBufSize]");
        return ret;
    }
    VStream archive(collection.get(), ArchiveCollectionSize);
    MonitorArchiveContext context{0, &archive};
    uint32_t option = 0xFFFFFFFFu;
    FsaCallScope call(SourceFile, this, ret);
    if (!call.check(__LINE__, "FsaDiagnostic(FSA_DIAG_MONITOR_ARCHIVE)",
                    FsaDiagnostic(m_hAdapter, FSA_DIAG_MONITOR_ARCHIVE, &option, fsaMonArchDumpCallBack, &context)))
        return ret;
    // An archive larger than the collection would be a cut file reported
    // as whole: no file is written.
    if (archive.isOverflowed()) {
        ret.ReturnCode = -14;
        QorErrorPrintf(SourceFile, __LINE__, "*** Output Overflow: %s ***", "getMonitorArchiveLog(): archive");
        if (stream != nullptr) {
            stream->Discard();
            QorLogText::terminate(*stream);
        }
        if (size != nullptr)
            *size = 0;
        return ret;
    }
    // The file replaces the one of an earlier read only once whole; one the
    // disk could not take whole is no log to name. The program names the
    // file: a link at the name is refused, what it leads to left as it is.
    Common::ReplacedFile file(fileName, QorLogFile::Mode, Common::NamedFile::Links::Refused);
    if (!file.isOpen()) {
        ret.ReturnCode = -3;
        ret.SignedReturnValue = file.error();
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "logFile.Open");
        return ret;
    }
    file.write(archive.getData(), archive.length);
    if (!QorLogFile::placed(file, ret, SourceFile, __LINE__))
        return ret;
    if (stream == nullptr)
        return ret;
    using QorLogText::attribute;
    QorLogText::put(*stream, QorLogText::controllerLogOpening(getAddr().getAdapterID(), 8, static_cast<uint64_t>(now)) +
                                 attribute("filename", QorLogText::escaped(fileName)) + "/>\n");
    QorLogText::finish(*stream, size, ret, SourceFile, __LINE__, "getMonitorArchiveLog(): vs");
    return ret;
}
