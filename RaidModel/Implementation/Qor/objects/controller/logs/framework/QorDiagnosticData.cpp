// The two report archives of a framework-family controller that the
// diagnostics library produces: the controller diagnostic report and the
// SSD wear report, written as files into a directory the caller names or
// holds open, or copied into the caller's buffers (a file only once written whole, never
// through a link at its name; a report that could not be is a failure, -1
// with the errno as the signed value). The controller's device is selected
// first; the library reports on whatever it has selected, so where it does
// not list the controller or refuses to select it no report is made for
// it. Each report is generated on the calling thread. A buffer variant's archive that does not fit the
// capacity given is not copied: the result is -14 and the size output
// holds the length needed.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/framework/QorDiagnosticsLibrary.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "common/streams/OutputStream.h"
#include "common/streams/OutputStreamToBuffer.h"
#include "common/streams/ReplacedFile.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";

enum class Report { Controller, Ssd };

// True when the library started (and, without a callback, finished) the
// report.
bool begin(QorDiagnosticsLibrary& library, Report report)
{
    if (report == Report::Controller)
        return library.SDLBeginKWTReport(true, nullptr, nullptr);
    return library.SDLBeginSSDReport(true, nullptr, nullptr);
}

// The archive of `report` into `buffer` of `*size` bytes; the length
// copied (or needed) goes back to `*size`.
void copyReport(QorDiagnosticsLibrary& library, Report report, char* buffer, unsigned long* size, Ret& ret)
{
    begin(library, report);
    Common::OutputStreamToBuffer collected;
    library.SDLGetCompleteReportContents(collected);
    const unsigned long length = collected.size();
    if (length > *size) {
        ret.ReturnCode = -14;
        ret.UnsignedReturnValue = static_cast<uint32_t>(length);
        QorErrorPrintf(SourceFile, __LINE__, "*** Output Overflow: %s ***",
                       report == Report::Controller ? "getDiagnosticDataBuffer(): diagnostic report"
                                                    : "getDiagnosticDataBuffer(): SSD report");
    } else if (length != 0) {
        std::memcpy(buffer, collected.buffer().data(), length);
    }
    *size = length;
}

// The report's bytes into a file put in place once written whole.
class ToReplacedFile : public Common::OutputStream {
public:
    explicit ToReplacedFile(Common::ReplacedFile& file) : m_file(file) {}
    void Accept(const char* data, const unsigned long& length) override { m_file.write(data, length); }

private:
    Common::ReplacedFile& m_file;
};

} // namespace

std::string QorAdapter::reportFileName(const char* kind) const
{
    return std::string(kind) + "Report_Controller_" + std::to_string(getAddr().getAdapterID() + 1) + ".zip";
}

bool QorAdapter::selectInLibrary() const
{
    bool selected = false;
    QorDiagnosticsLibrary::forControllerDevice(diagnosticUniqueId(), [&](QorDiagnosticsLibrary&) {
        selected = true;
        return true;
    });
    return selected;
}

std::shared_ptr<QorDiagnosticsLibrary> QorAdapter::reportingLibrary(const char* call) const
{
    std::shared_ptr<QorDiagnosticsLibrary> library = QorDiagnosticsLibrary::installed();
    if (!library) {
        QorTracePrintf("%s: no diagnostics library, no reports", call);
        return nullptr;
    }
    if (!selectInLibrary()) {
        QorTracePrintf("%s: controller not selected in the diagnostics library, no reports", call);
        return nullptr;
    }
    return library;
}

void QorAdapter::writeReports(QorDiagnosticsLibrary& library, int folder, const std::string& shown, Ret& ret) const
{
    const struct {
        Report report;
        const char* kind;
    } reports[] = {{Report::Controller, "KWT"}, {Report::Ssd, "SSD"}};
    for (const auto& one : reports) {
        const std::string name = reportFileName(one.kind);
        const std::string path = shown + (!shown.empty() && shown.back() == '/' ? "" : "/") + name;
        // A report the library did not make leaves no file behind.
        if (!begin(library, one.report))
            continue;
        // Replaced when it exists, and only by a whole archive: one that
        // could not be written whole (a full disk) is not left there. The
        // name is the program's own in the folder held: a link found in its
        // place is nobody's choice of where the report goes, and is refused
        // (ELOOP), not followed; and the folder is the one held, whatever
        // has become of the names that led to it.
        Common::ReplacedFile file(folder, name, path, 0600);
        ToReplacedFile contents(file);
        if (file.isOpen())
            library.SDLGetCompleteReportContents(contents);
        if (!file.commit()) {
            ret.ReturnCode = -1;
            ret.SignedReturnValue = file.error();
            QorErrorPrintf(SourceFile, __LINE__, "*** File Error: %s could not be written whole, errno=%d ***",
                           path.c_str(), file.error());
        }
    }
}

Ret QorAdapter::getDiagnosticData(char* directory, unsigned long length)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getDiagnosticData()");
    Ret ret(0);
    if (!isBrisnelController(this))
        return ret;
    if (directory == nullptr || length == 0 || std::memchr(directory, '\0', length) == nullptr) {
        ret.ReturnCode = -2;
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***",
                       "directory not terminated within its length", 0);
        return ret;
    }
    std::shared_ptr<QorDiagnosticsLibrary> library = reportingLibrary("QorAdapter::getDiagnosticData()");
    if (!library)
        return ret;
    // The folder is the caller's, the links on its way the kernel's to
    // follow; it is held from here on and the reports are made in it.
    Platform::Kernel& kernel = Platform::current();
    const int folder = kernel.open(directory, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        ret.ReturnCode = -1;
        ret.SignedReturnValue = errno;
        QorErrorPrintf(SourceFile, __LINE__, "*** File Error: %s could not be opened, errno=%d ***", directory,
                       ret.SignedReturnValue);
        return ret;
    }
    writeReports(*library, folder, directory, ret);
    kernel.close(folder);
    return ret;
}

Ret QorAdapter::getDiagnosticDataInFolder(int folder, const std::string& shown)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getDiagnosticDataInFolder()");
    Ret ret(0);
    if (!isBrisnelController(this))
        return ret;
    if (folder < 0) {
        ret.ReturnCode = -2;
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "no folder held", folder);
        return ret;
    }
    std::shared_ptr<QorDiagnosticsLibrary> library = reportingLibrary("QorAdapter::getDiagnosticDataInFolder()");
    if (library)
        writeReports(*library, folder, shown, ret);
    return ret;
}

Ret QorAdapter::getDiagnosticDataBuffer(char* first, unsigned long* firstLength, char* second,
                                        unsigned long* secondLength)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getDiagnosticDataBuffer()");
    Ret ret(0);
    std::shared_ptr<QorDiagnosticsLibrary> library = QorDiagnosticsLibrary::installed();
    if (!isBrisnelController(this) || !library) {
        ret.ReturnCode = -1;
        return ret;
    }
    if (first == nullptr || firstLength == nullptr || second == nullptr || secondLength == nullptr) {
        ret.ReturnCode = -2;
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "report buffer missing", 0);
        return ret;
    }
    if (!selectInLibrary()) {
        ret.ReturnCode = -1;
        QorTracePrintf("QorAdapter::getDiagnosticDataBuffer(): controller not selected in the diagnostics library, no reports");
        return ret;
    }
    copyReport(*library, Report::Controller, first, firstLength, ret);
    copyReport(*library, Report::Ssd, second, secondLength, ret);
    return ret;
}
