// The per-controller half of the support archive: the firmware logs, SMART
// statistics, configuration report, PHY and expander logs and performance
// parameters of one controller, the second family's diagnostic reports, and
// the internal logs of a controller that can extract them.
#include "frontend/commands/logs/SaveSupportArchive.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidLib/commands/SmpCommand.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/tuning/GetPerform.h"
#include "frontend/commands/tuning/PerformanceParameters.h"
#include "frontend/commands/logs/SupportArchiveFiles.h"
#include "frontend/files/ParameterFile.h"
#include "frontend/files/UnwrittenFile.h"
#include "frontend/printers/ChannelPrinter.h"
#include "frontend/printers/ControllerPrinter.h"
#include "frontend/printers/LogicalDrivePrinter.h"
#include "frontend/printers/PhyErrorLogPrinters.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"
#include "frontend/printers/SegmentPrinter.h"
#include "frontend/printers/SmpResponsePrinters.h"
#include "frontend/printers/XmlTablePrinter.h"
#include "platform/Kernel.h"
#include "platform/ShownPath.h"
#include "common/records/SmpResponseLayouts.h"
#include "common/streams/NamedFile.h"
#include "common/streams/ReplacedFile.h"
#include "common/text/XmlEscape.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

using Listing::format;
using Listing::write;

namespace {

constexpr const char* FirmwareFolder = "Firmware";
constexpr const char* BasecodeFolder = "Basecode";
constexpr const char* BasecodeKind = "Basecode.txt";
constexpr int MonitorLogType = 8;
constexpr int TextLogType = 7;
constexpr int NoHardwareType = 255;
constexpr unsigned long InternalLogCount = 8;
constexpr std::size_t InternalLogNameSize = 50;
// Passed twice in each expander request below, in the places of the two target arguments that
// follow the command.
constexpr uint32_t UnsetTarget = 0x7FFFFFFF;
constexpr int FailedState = 2;
constexpr int SasChannelType = 4;

// The controller logs fetched for the archive, in order, and their files.
struct LogStep {
    // Cast to EnumLogTypeRequest when the log is requested; the two named types above,
    // MonitorLogType and TextLogType, are values from this same set.
    int32_t type;
    const char* file;
};
// The file name doubles as the kind that saveFirmwareLogs compares to choose how the text is
// written. A name changed here but not there falls through to the printXML branch, which is where
// Deaddrives.txt and Stats.txt go on purpose of having no branch of their own.
constexpr LogStep LogSteps[] = {
    {0, "Device_log.txt"}, {5, "Deaddrives.txt"}, {6, "Event_log.txt"},
    {7, "Logs.txt"},       {8, "Monitor_log.txt"}, {9, "Stats.txt"},
};

std::string rule(char c, std::size_t count) { return std::string(count, c) + "\n"; }

void section(const char* title)
{
    write(rule('-', 70) + title + "\n" + rule('-', 70));
}

void hashSeparator() { write("\n" + std::string(97, '#') + "\n"); }
void dashSeparator() { write("\n" + std::string(97, '-') + "\n"); }

// The text between the quotes that follow `at` in `text`; empty without.
std::string quotedAfter(const std::string& text, std::size_t at)
{
    // The search starts at `at` itself, so a quote standing exactly there counts as the opening
    // one. For a="x.log" the quotes are at 2 and 8, and the result is the 8 - 2 - 1 = 5 characters
    // from position 3, x.log.
    const std::size_t open = text.find('"', at);
    if (open == std::string::npos)
        return std::string();
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string::npos)
        return std::string();
    return text.substr(open + 1, close - open - 1);
}

// The name is matched as plain text at its first occurrence, so callers include the "=" in it. An
// absent attribute and an empty one both give an empty string, and XML escapes in the value are
// undone.
std::string attributeValue(const std::string& text, const char* name)
{
    const std::size_t at = text.find(name);
    return at == std::string::npos ? std::string() : XmlEscape::unescaped(quotedAfter(text, at + std::strlen(name)));
}

// A controller's name for an internal log as a file name: letters, digits,
// "-", "_" and "." kept, anything else "_"; "." and ".." refused (empty).
std::string safeLogName(const char* name)
{
    // The result becomes the tail of one file name, so a slash must not survive: "a/b c" gives
    // "a_b_c". Replacement works byte by byte, so a two-byte UTF-8 letter turns into two
    // underscores.
    std::string safe;
    for (const char* c = name; *c != '\0'; ++c) {
        // Plain char may be signed; the cast makes bytes from 128 up compare as large values,
        // which fall outside the kept ranges.
        const unsigned char u = static_cast<unsigned char>(*c);
        const bool kept = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                          u == '_' || u == '.';
        safe += kept ? static_cast<char>(u) : '_';
    }
    if (safe == "." || safe == "..")
        return std::string();
    return safe;
}

// The program's banner at the head of a report.
void reportBanner()
{
    write("\n");
    write("  | QELM |  Morvane RAID Controller Command Line Utility\n");
    write(format("  | %s |  Version %s.%s (B%d)\n", "QELM", "2", "00", 21811));
    write("\n");
}

// The result may be null when there is no such controller; callers here test it before use.
Adapter* controllerAt(NexlorPlugin* library, unsigned long index)
{
    return Frontend::controllerAt(library, static_cast<long>(index));
}

// A report file made CONFIGOUT, the printers' stream; the message when it
// cannot be opened (and CONFIGOUT left on standard output).
bool openReport(Common::ReplacedFile& file, const std::string& shown)
{
    // CONFIGOUT is shared by the printers, so a caller that gets true must set it back to stdout
    // on each way out, before it hands the file to keep.
    CONFIGOUT = file.stream();
    if (CONFIGOUT == nullptr) {
        CONFIGOUT = stdout;
        std::printf("File Pointer cannot be obtained for log File %s.\n", shown.c_str());
        return false;
    }
    return true;
}

} // namespace

void SaveSupportArchive::unopenedReport(const std::string& path, int error, const std::string& shownName)
{
    // A path refused on its way (a link in place of a folder) has been
    // named with its reason already; a file the kernel would not open has
    // only the line above.
    if (!path.empty() && Common::refusedUnopened(error, SupportArchive::ArchiveNames))
        sayNotWrittenWhole(path, error);
    // Counted whether or not a reason was printed here, since the count is what makes the run
    // fail. A file that partFile has already counted under the same shown name is not counted
    // twice.
    countUnwritten(shownName);
}

std::string SaveSupportArchive::perController(const std::string& file) const
{
    // Indexes start at 0 and the names at 1: index 0 with "Logs.txt" gives
    // "Controller_1_Logs.txt". The number comes from the member controllerIndex, so that must be
    // set before a name is built.
    return format("%s_%d_%s", "Controller", static_cast<int>(controllerIndex + 1), file.c_str());
}

bool SaveSupportArchive::getFirmwareLogs(NexlorPlugin* library, unsigned long index)
{
    // Set before anything else, because perController and the report writers take the controller
    // number from this member and not from a parameter.
    controllerIndex = index;
    Adapter* controller = controllerAt(library, index);
    // A missing controller gives true, so it does not end the run for the others.
    if (controller == nullptr)
        return true;
    // The second family has its own sequence, and its result can be false; the path below returns
    // true throughout.
    if (isBrisnelController(controller))
        return getSecondFamilyLogs(library, controller);
    const Addr address(static_cast<uint64_t>(index));
    // One byte longer than the size told to the library, so that a log filling all 3145728 bytes
    // still ends in a zero. The text is later read with strlen and strstr.
    std::unique_ptr<char[]> buffer(new char[LogBufferSize + 1]);
    for (const LogStep& step : LogSteps) {
        // writeMonitorLog picks its layout by this flag, so it is refreshed for the current
        // controller just before that log is fetched and saved.
        if (step.type == MonitorLogType)
            historyLog = featureOf(controller, featSmartHistoryLog) == 1;
        // The buffer is shared by the six logs. Without clearing, a short log could be followed by
        // the tail of a longer one fetched before it.
        std::memset(buffer.get(), 0, LogBufferSize + 1);
        // Set anew for each request, as the call takes it as a variable it can change;
        // getSecondFamilyLogs reads the delivered length back from it.
        unsigned long length = LogBufferSize;
        returnCodes = library->getControllerLog(address, static_cast<EnumLogTypeRequest>(step.type), buffer.get(),
                                                length, true, 0, static_cast<EnumHardwareType>(NoHardwareType));
        // A log that cannot be captured is named and passed over, so the remaining logs are still
        // tried.
        if (returnCodes.ReturnCode != 0) {
            std::printf("There was an error in capturing %s %s log file.\n", perController(step.file).c_str(),
                        "Firmware");
            continue;
        }
        // The -1 and 0 are placeholders: format and length matter for the Basecode kind alone, and
        // the other kinds are written as zero-terminated text.
        saveFirmwareLogs(step.file, perController(step.file), buffer.get(), -1, 0);
    }
    getSmartStatsLogs(library, index);
    // The result is ignored here: for this family a report that did not open is counted, but the
    // PHY log and parameters are still collected.
    writeConfigurationReport(controller);
    // False means the controller has no hard drives. The performance parameters are then skipped,
    // yet the run goes on to other controllers.
    if (!writePhyLog(controller))
        return true;
    getPerformanceModeFile(library, controller);
    return true;
}

void SaveSupportArchive::saveFirmwareLogs(const std::string& kind, const std::string& name, const char* data,
                                          int format, std::size_t length)
{
    const bool basecode = kind == BasecodeKind;
    // A Basecode log whose format is neither 0 nor 1 is dropped before a file is made, since there
    // is no extension for it.
    if (data == nullptr || (basecode && format != 0 && format != 1))
        return;
    // Format 0 gives ".bin" and 1 gives ".txt" after the name: "Controller_1_trace" with format 0
    // becomes "Controller_1_trace.bin" in the Basecode folder.
    const SupportArchive::ArchiveFile target = basecode
                                                   ? partFile(BasecodeFolder, name + (format == 0 ? ".bin" : ".txt"))
                                                   : partFile(FirmwareFolder, name);
    // partFile has already noted the file as not written, so nothing more is said here.
    if (target.folder < 0)
        return;
    Common::ReplacedFile file(target.folder, target.name, target.path, 0664);
    // These logs may be binary and contain zero bytes, so the given length decides the size and no
    // string function touches the data.
    if (basecode) {
        file.write(data, length);
    } else if (kind == "Logs.txt") {
        // The log text sits in a CDATA section of an XML answer. From <![CDATA[abc]]> the file
        // gets abc and a newline; if the closing mark is absent, everything up to the terminating
        // zero is taken. Without a CDATA section nothing is written and the file stays empty.
        const char* cdata = std::strstr(data, "CDATA[");
        if (cdata != nullptr) {
            // Skips the six characters of "CDATA[" to reach the first character of the log.
            const char* start = cdata + 6;
            const char* end = std::strstr(start, "]]>");
            file.write(start, end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start));
            file.write("\n", 1);
        }
    } else if (kind == "Device_log.txt" || kind == "Event_log.txt" || kind == "SmartStats.xml") {
        file.write(data, std::strlen(data));
    } else if (kind == "Monitor_log.txt") {
        writeMonitorLog(file, data);
    } else if (std::FILE* stream = file.stream()) {
        // printXML needs a FILE*, so this branch writes through the file's stream; when there is
        // none, keep below still judges the file.
        printXML(data, stream);
    }
    keep(file);
}

void SaveSupportArchive::writeMonitorLog(Common::ReplacedFile& file, const char* data)
{
    // The answer fetched for this log is not the log itself: it names files on the host, whose
    // contents are appended to the archive's copy.
    const std::string text = data;
    if (!historyLog) {
        // Without the history feature, the file name is the quoted value after the last "=" in the
        // answer. From <log type="m" file="/x/m.log"/> that is /x/m.log. Escapes are undone,
        // because the name is then used to open a file.
        const std::size_t last = text.rfind('=');
        if (last != std::string::npos)
            appendSource(XmlEscape::unescaped(quotedAfter(text, last + 1)), file);
        return;
    }
    // With the history feature the answer names two files. The text one goes into the file the
    // caller opened and will keep; the CSV one gets an archive file of its own, opened and kept
    // here.
    const std::string textFile = attributeValue(text, "textFileName=");
    if (!textFile.empty())
        appendSource(textFile, file);
    const SupportArchive::ArchiveFile csv = partFile(FirmwareFolder, perController("Monitor_log.csv"));
    // Leaves the text part untouched: the caller still puts its file in place.
    if (csv.folder < 0)
        return;
    Common::ReplacedFile csvCopy(csv.folder, csv.name, csv.path, 0664);
    const std::string csvFile = attributeValue(text, "csvFileName=");
    if (!csvFile.empty())
        appendSource(csvFile, csvCopy);
    keep(csvCopy);
}

void SaveSupportArchive::getSmartStatsLogs(NexlorPlugin* library, unsigned long index)
{
    if (controllerAt(library, index) == nullptr)
        return;
    const Addr address(static_cast<uint64_t>(index));
    // The trailing () zeroes the buffer, so the text ends where the library stopped writing.
    std::unique_ptr<char[]> sata(new char[LogBufferSize + 1]());
    std::unique_ptr<char[]> sas(new char[LogBufferSize + 1]());
    // The file merges both documents: a read of either that failed leaves
    // it out, and the archive names it among the files not written.
    unsigned long sataLength = LogBufferSize;
    const Ret sataRead = library->getSmartStats(address, sata.get(), sataLength);
    unsigned long sasLength = LogBufferSize;
    // Read even if the first request failed; both results are judged together afterwards.
    returnCodes = library->getSASSmartStats(address, sas.get(), sasLength);
    // A failure of the SATA read takes the place of the SAS result, so the single test below
    // catches a failure of either and returnCodes keeps it.
    if (sataRead.ReturnCode != 0)
        returnCodes = sataRead;
    sata[LogBufferSize] = '\0';
    sas[LogBufferSize] = '\0';
    if (returnCodes.ReturnCode != 0) {
        const std::string name = perController("SmartStats.xml");
        std::printf("There was an error in capturing %s %s log file.\n", name.c_str(), "Firmware");
        countUnwritten(shown(saveSupportPath + "Support/" + FirmwareFolder + "/" + name));
        return;
    }
    std::string first = sata.get();
    const std::string second = sas.get();
    // The last closing tag is wanted, as the SAS entries are inserted just before it.
    const std::size_t firstClose = first.rfind("</SmartStats>");
    // Searched without its ">", so the opening tag may carry attributes; the next step finds where
    // the tag ends.
    const std::size_t secondOpen = second.find("<SASSmartStats");
    // A search that finds nothing passes npos on to the next one instead of starting it there.
    // Testing secondClose alone therefore covers the opening tag, its end and the closing tag.
    const std::size_t secondOpenEnd = secondOpen == std::string::npos ? secondOpen : second.find('>', secondOpen);
    const std::size_t secondClose =
        secondOpenEnd == std::string::npos ? secondOpenEnd : second.find("</SASSmartStats>", secondOpenEnd);
    if (first.find("<SmartStats") == std::string::npos || firstClose == std::string::npos ||
        secondClose == std::string::npos)
        return;
    // Cuts the closing tag off the first document; it is put back after the SAS entries.
    // <SmartStats><a/></SmartStats> and <SASSmartStats><b/></SASSmartStats> merge into
    // <SmartStats><a/><b/></SmartStats>: in the second, the opening tag ends at 14 and the closing
    // one starts at 19, so 19 - 14 - 1 = 4 characters are taken from 15.
    first.resize(firstClose);
    const std::string merged =
        first + second.substr(secondOpenEnd + 1, secondClose - secondOpenEnd - 1) + "</SmartStats>";
    saveFirmwareLogs("SmartStats.xml", perController("SmartStats.xml"), merged.c_str(), -1, 0);
}

bool SaveSupportArchive::writeConfigurationReport(Adapter* controller)
{
    const std::string name = perController("Config.txt");
    const SupportArchive::ArchiveFile target = partFile(FirmwareFolder, name);
    Common::ReplacedFile file(target.folder, target.name, target.path, 0666);
    const std::string shownName = shown(saveSupportPath + "Support/Firmware/" + name);
    if (!openReport(file, shownName)) {
        // An empty path tells unopenedReport that partFile refused the folder and has given the
        // reason, so it is not printed again.
        unopenedReport(target.folder < 0 ? std::string() : target.path, file.error(), shownName);
        return false;
    }
    // The family decides two sections: arrays are listed for the second family, and the Tembra
    // section is considered for the other one.
    const bool second = isBrisnelController(controller);
    reportBanner();
    write("\n");
    section("Controller Information");
    printAdapter(controller);
    printConnectors(controller);
    if (second) {
        section("Array Information");
        bool printed = false;
        for (Array* array : Frontend::arraysOf(controller)) {
            // Arrays named "Cache" are left out and do not count as printed, so a controller with
            // nothing else still gets the "No arrays" line.
            if (sameWord(array->arrayName.c_str(), "Cache"))
                continue;
            printArray(array);
            printed = true;
        }
        if (!printed)
            write("   No arrays configured\n");
        write("\n");
    }
    section("Logical Device Information");
    const std::vector<LogicalDrive*> logical = Frontend::logicalDrivesOf(controller);
    for (LogicalDrive* drive : logical)
        printLogicalDrive(drive);
    if (logical.empty())
        write("   No logical devices configured\n");
    write("\n");
    section("Physical Device Information");
    const std::vector<Channel*> channels = Listing::below<Channel>(controller, "Channel", true);
    if (!channels.empty()) {
        // The first channel's type decides for the whole controller: SAS devices are printed in
        // one call, other types channel by channel.
        if (channels.front()->getChannelType() == SasChannelType)
            printSASPhysicalDevices(controller);
        else
            for (Channel* channel : channels)
                printChannel(controller, channel);
    }
    write("\n");
    if (!second) {
        if (featureOf(controller, featTB3Supported) == 1) {
            section("Tembra 3.0 Information");
            // One drive is enough: the first logical drive flagged isTembra is printed.
            auto cache = std::find_if(logical.begin(), logical.end(), [](LogicalDrive* d) { return d->isTembra; });
            if (cache != logical.end())
                printTembra(*cache);
            else
                write(" No Tembra 3.0 found\n");
        }
        write("\n");
    }
    // Must come before keep, so that later output of the printers goes to standard output and not
    // to a stream the report is finished with.
    CONFIGOUT = stdout;
    keep(file);
    return true;
}

bool SaveSupportArchive::writePhyLog(Adapter* controller)
{
    const std::string name = perController("Phy_log.txt");
    const SupportArchive::ArchiveFile target = partFile(FirmwareFolder, name);
    Common::ReplacedFile file(target.folder, target.name, target.path, 0666);
    const std::string shownName = shown(saveSupportPath + "Support/Firmware/" + name);
    if (!openReport(file, shownName)) {
        unopenedReport(target.folder < 0 ? std::string() : target.path, file.error(), shownName);
        // True although nothing was written: false is reserved for a controller without drives,
        // and the caller would skip the performance parameters on it.
        return true;
    }
    const int number = static_cast<int>(controllerIndex + 1);
    const std::vector<SASPhy*>& phys = controller->getControllerSASPhys();
    if (!phys.empty()) {
        write("\n");
        displayControllerPHYLogBanner(controller);
        for (SASPhy* phy : phys)
            displayControllerPHYInfo(phy);
    } else {
        write(format("No PHY logs reported by controller %d\n", number));
    }
    write("\n");
    hashSeparator();
    write("Expander Logs");
    hashSeparator();
    writeExpanderLogs(controller);
    hashSeparator();
    write("Drive Logs");
    hashSeparator();
    // The file is still completed and kept, with a line saying that there are no drives; false
    // then ends this controller's collection.
    if (Frontend::hardDrivesOf(controller).empty()) {
        write(format("No physical devices connected to controller %d\n", number));
        CONFIGOUT = stdout;
        keep(file);
        return false;
    }
    writeDrivePhyLogs(controller);
    CONFIGOUT = stdout;
    keep(file);
    return true;
}

void SaveSupportArchive::writeExpanderLogs(Adapter* controller)
{
    // Clears the result of an earlier step, since the early return below would otherwise leave it
    // standing.
    returnCodes = Ret(0);
    // The expander count is requested only if SMP passthrough is reported, and its status is
    // checked before the loop uses the number.
    if (featureOf(controller, featSMPPassthrough) != 1 || controller->getExpanderCount().ReturnCode != 0)
        return;
    for (uint32_t expander = 0; expander < controller->getNumberOfExpanders(); ++expander) {
        write(rule('-', 17) + format("Expander ID : %d\n", static_cast<int>(expander)) + rule('-', 17));
        // Each expander takes two stages: a general report tells how many PHYs it has, then one
        // error log request is sent per PHY. If the first stage fails, the expander keeps just its
        // heading.
        SmpCommand general;
        general.initSMPCommand(SmpCommand::ReportGeneral, SmpCommand::PlainRequestLength);
        if (controller->smpPassThrough(SmpCommand::ReportGeneral, expander, general, UnsetTarget, UnsetTarget)
                .ReturnCode != 0 ||
            !validateSMPResponse(general.getResponseData()))
            continue;
        const Buffer& answer = general.getResponseData();
        // The answer belongs to `general`, which must stay alive while it is read; the loop below
        // works from the copied count.
        const unsigned phys = StructureLayouts::SmpReportGeneralLayout::read(answer.data, answer.length).phyCount;
        for (unsigned phy = 0; phy < phys; ++phy) {
            SmpCommand log;
            log.initSMPCommand(SmpCommand::ReportPhyErrorLog, SmpCommand::PhyRequestLength);
            log.setphyID(static_cast<uint8_t>(phy));
            // Two checks are needed: the request must have been carried out, and the expander's
            // own response must be valid. A PHY that fails either prints nothing but its
            // separator.
            if (controller->smpPassThrough(SmpCommand::ReportPhyErrorLog, expander, log, UnsetTarget, UnsetTarget)
                        .ReturnCode == 0 &&
                validateSMPResponse(log.getResponseData()))
                printSMPResponse(SmpCommand::ReportPhyErrorLog, log.getResponseData(), true, false);
            dashSeparator();
        }
    }
}

void SaveSupportArchive::writeDrivePhyLogs(Adapter* controller)
{
    for (HardDrive* drive : Frontend::hardDrivesOf(controller)) {
        const int channel = static_cast<int>(drive->getAddr().getChannelID());
        const int device = static_cast<int>(drive->getDeviceID());
        // Tested before the interface type, so a failed drive is reported as such and receives no
        // command.
        if (drive->getState() == FailedState) {
            write(format("Cannot issue drive PHY error log command to a failed drive, channel: %d device: %d\n",
                         channel, device));
            continue;
        }
        const int type = drive->getInterfaceType();
        if (type != CHANNEL_TYPE_SATA && type != CHANNEL_TYPE_SAS) {
            write(format("Interface type not supported channel: %d device: %d.\n", channel, device));
            continue;
        }
        // The two functions print the log themselves; only the status comes back. A failed request
        // adds a line and the loop moves on to the next drive.
        returnCodes = type == CHANNEL_TYPE_SATA ? getSATAPhyErrorLog(drive, true) : getSASPhyErrorLog(drive, true);
        if (returnCodes.ReturnCode != 0)
            write(format("Drive PHY error command failed for drive, channel: %d device: %d\n", channel, device));
    }
}

void SaveSupportArchive::getPerformanceModeFile(NexlorPlugin* library, Adapter* controller)
{
    // Both features must be reported as 1; otherwise the controller gets no parameter file and no
    // message.
    if (featureOf(controller, featUserdefinedSPM) != 1 || featureOf(controller, featPerformanceMode) != 1)
        return;
    // Kept in a member, together with the parameters, because PerfModeWriteInFile builds the
    // file's text from the two members.
    perfMode = static_cast<int32_t>(controller->getPerformanceMode());
    // The structure is reused from controller to controller, so old values are cleared before the
    // library fills it.
    Performance::clear(perfParams);
    returnCodes = library->GetPerfModeParameters(Addr(static_cast<uint64_t>(controllerIndex)),
                                                 static_cast<EnumPerformanceMode>(perfMode), perfParams);
    if (returnCodes.ReturnCode != 0)
        return;
    PerfModeWriteInFile(controller);
}

bool SaveSupportArchive::PerfModeWriteInFile(Adapter*)
{
    const SupportArchive::ArchiveFile target = partFile(FirmwareFolder, perController(GetPerform::DefaultFile));
    // An empty path means that the name did not fit, which has its own message; a folder that
    // could not be had leaves the path set and is caught by the next test.
    if (target.path.empty()) {
        std::fputs("The specified filepath is invalid", stdout);
        return false;
    }
    if (target.folder < 0 || !config_may_replace(target.path))
        return false;
    // Made in the folder held, its name the archive's own: a link in its
    // place is refused. A file not written whole has been named with its
    // reason by the writer.
    Common::ReplacedFile file(target.folder, target.name, target.path, 0666);
    // Separates the outcomes when the write returns false: a nonzero value is counted as an
    // unwritten file, zero is not.
    int error = 0;
    if (config_write_whole(file, GetPerform::FileText(perfMode, perfParams), error, SupportArchive::ArchiveNames))
        return true;
    if (error != 0)
        countUnwritten(Platform::shownPath(target.path));
    return false;
}

bool SaveSupportArchive::getSecondFamilyLogs(NexlorPlugin* library, Adapter* controller)
{
    // Must run before the folder names below are built, as it sets saveSupportPath from the kept
    // words.
    getPath();
    const std::string firmwareFolder = saveSupportPath + "Support/Firmware/";
    const std::string folder = onDisk(firmwareFolder);
    const Addr address(static_cast<uint64_t>(controllerIndex));
    // The library writes the controller's report archives by name into the
    // folder held, refusing a link in place of either file; one it could
    // not write whole is not left there. A link in place of the folder
    // itself is refused here, and a folder exchanged once held is not
    // looked up again: the library writes nothing through a link.
    int folderError = 0;
    Ret reports(0);
    const int held = folders.part(FirmwareFolder, folderError);
    if (held < 0) {
        // A folder that cannot be had is given the shape of a failed library call, with the error
        // in SignedReturnValue, so that one message below serves both cases.
        reports.ReturnCode = -1;
        reports.SignedReturnValue = folderError;
    } else {
        reports = library->getDiagnosticDataInFolder(address, held, folder);
    }
    if (reports.ReturnCode != 0) {
        // A positive value is taken as the system's error number; zero or a negative one gives no
        // reason to print, so EIO stands in. With -1 the message carries the text for EIO.
        const int error = reports.SignedReturnValue > 0 ? reports.SignedReturnValue : EIO;
        std::printf("The diagnostic reports of controller %d could not be written whole in %s: %s.\n",
                    static_cast<int>(controllerIndex + 1), Platform::shownPath(folder).c_str(),
                    Common::writtenFileErrorText(error).c_str());
        // The folder is counted, not a file, since the library chooses the report names itself.
        countUnwritten(Platform::shownPath(folder));
    }

    std::unique_ptr<char[]> buffer(new char[LogBufferSize + 1]());
    unsigned long length = LogBufferSize;
    returnCodes = library->getControllerLog(address, static_cast<EnumLogTypeRequest>(TextLogType), buffer.get(),
                                            length, true, 0, static_cast<EnumHardwareType>(NoHardwareType));
    const int number = static_cast<int>(controllerIndex + 1);
    if (returnCodes.ReturnCode == 0) {
        // For controller index 0 this is "Controller_1_Log.txt". Unlike the first family's
        // Logs.txt, the answer is stored as delivered, with no CDATA text cut out.
        const SupportArchive::ArchiveFile target =
            partFile(FirmwareFolder, format("%s%d%s", "Controller_", number, "_Log.txt"));
        // The length is the one the call left, capped at the buffer size so that the write cannot
        // read past the fetched data.
        if (target.folder >= 0)
            saveBytes(target, buffer.get(), std::min<unsigned long>(length, LogBufferSize));
    } else {
        std::printf("There was an error in capturing %s %s log file.\n",
                    shown(format("%s%s%d%s", firmwareFolder.c_str(), "Controller_", number, "_Log.txt")).c_str(), "text");
    }
    getSmartStatsLogs(library, controllerIndex);
    // The one result here that can end the run; failed reports, text log or statistics do not stop
    // it.
    return writeConfigurationReport(controller);
}

void SaveSupportArchive::getBasecodeLogs(NexlorPlugin* library, unsigned long index)
{
    controllerIndex = index;
    const Addr address(static_cast<uint64_t>(index));
    // One buffer serves both calls for each log, so a log must be saved before the next is asked
    // for.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[LogBufferSize]());
    for (unsigned int log = 0; log < InternalLogCount; ++log) {
        int size = 0;
        int format = 0;
        char name[InternalLogNameSize] = {};
        returnCodes =
            library->getControllerInternalLogInfo(address, log, &size, &format, name, buffer.get(), LogBufferSize);
        // Ends the whole loop, not just this pass: if log 3 fails or has no size, logs 4 to 7 are
        // not asked for. A size above the buffer's also stops here, before its data is requested.
        if (returnCodes.ReturnCode != 0 || size <= 0 || static_cast<unsigned long>(size) > LogBufferSize)
            return;
        returnCodes = library->getControllerInternalLogData(address, log, buffer.get(), LogBufferSize);
        if (returnCodes.ReturnCode != 0)
            return;
        // The file holds the bytes the data call delivered, never more than
        // the size the log's record gave.
        const std::size_t delivered =
            std::min<std::size_t>(static_cast<std::size_t>(size), returnCodes.GetUnsignedReturnValue());
        // The name may fill all 50 bytes, so the last one is forced to zero before safeLogName
        // scans for the end.
        name[InternalLogNameSize - 1] = '\0';
        const std::string safe = safeLogName(name);
        // Unlike the failures above, an unusable name costs this log alone and the loop continues.
        if (safe.empty())
            continue;
        // The length passed is the smaller of the two sizes: a record saying 100 bytes with 80
        // delivered writes 80. The format chooses the extension, or drops the log, in
        // saveFirmwareLogs.
        saveFirmwareLogs(BasecodeKind, perController(safe), reinterpret_cast<const char*>(buffer.get()), format,
                         delivered);
    }
}
