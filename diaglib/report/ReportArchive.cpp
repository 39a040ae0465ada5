// The archive of a finished report job and the pieces it is made of.
#include "common/compression/Compression.h"
#include "common/text/Conversion.h"
#include "common/streams/InputStream.h"
#include "core/search/DeviceFinder.h"
#include "core/devicemodel/DeviceOperation.h"
#include "diaglib/DiagReenumeratePredicates.h"
#include "diaglib/DiscoverySettings.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/report/ControllerIdList.h"
#include "diaglib/report/ReportViewerPages.h"
#include "diaglib/report/SDReportHelper.h"
#include "platform/Kernel.h"

#include <cstring>
#include <new>

namespace KVXSDL_PRIVATE {

namespace {

using Common::Compression::_ZipDataStream;

constexpr const char* kSerialOutputFolder = "/var/spool/baldren/qorvell/registry/serial_output/";
constexpr const char* kSaveReportText = "by clicking on the \"Save Report\" button below";
constexpr const char* kSaveReportReplacement = "in KWTReport.xml";

_ZipDataStream streamOf(const std::string& text) { return _ZipDataStream(text.data(), text.size()); }

// A byte that would make a file name climb, split or carry a control code,
// or break the name's line in the checksum member (fields end at ':', the
// line at ';').
bool isUnsafeNameByte(char c)
{
    return c == '/' || c == '\\' || c == ':' || c == ';' || static_cast<unsigned char>(c) < 32;
}

bool isSafeName(const std::string& text)
{
    for (char c : text)
        if (isUnsafeNameByte(c))
            return false;
    return true;
}

std::string safeName(std::string text)
{
    for (char& c : text)
        if (isUnsafeNameByte(c))
            c = '_';
    return text;
}

std::string reportPage(const CReportGenerator& generator)
{
    std::string page(ReportViewerPage());
    const std::string::size_type marker = page.find(DiagHtmlOutputMarker);
    std::string::size_type from = 0;
    if (marker != std::string::npos) {
        const std::string html = generator.FormatReport(KVXSDL::DIAG_OUTPUT_HTML);
        page.replace(marker, DiagHtmlOutputMarker.size(), html);
        from = marker;
    }
    const std::string::size_type textLength = std::strlen(kSaveReportText);
    for (std::string::size_type at = page.find(kSaveReportText, from); at != std::string::npos;
         at = page.find(kSaveReportText, at)) {
        page.replace(at, textLength, kSaveReportReplacement);
        at += std::strlen(kSaveReportReplacement);
    }
    return page;
}

// The last crash dump of the controller, left on the controller; empty
// when it has none or the read fails.
std::string lastCrashDump(const Common::shared_ptr<Core::Device>& controller)
{
    const Common::shared_ptr<Core::DeviceOperation> operation = controller->getOperation("OPERATION_READ_DEBUG_LOG");
    if (operation.isNull())
        return std::string();
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE,
        Core::Attribute("ATTR_NAME_LOG_TYPE", Core::AttributeValue("ATTR_VALUE_LOG_TYPE_LAST_CRASH_DUMP"))));
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE,
        Core::Attribute("ATTR_NAME_CLEAR_CRASH_DUMP_LOG", Core::AttributeValue("ATTR_VALUE_CLEAR_CRASH_DUMP_LOG_FALSE"))));
    const Core::OperationReturn result = controller->perform(operation);
    if (!result || !result.hasAttribute("ATTR_NAME_DEBUG_LOG_SIZE"))
        return std::string();
    unsigned long long size = 0;
    Conversion::toNumber(size, result.getValueFor("ATTR_NAME_DEBUG_LOG_SIZE"));
    if (size == 0)
        return std::string();
    const std::string text = result.getValueFor("ATTR_NAME_DEBUG_LOG_TEXT");
    return text.substr(0, size < text.size() ? static_cast<std::string::size_type>(size) : text.size());
}

} // namespace

std::string GetChecksumStringForFileStream(const std::string& name, const _ZipDataStream& content)
{
    const unsigned int length = static_cast<unsigned int>(content.length);
    const unsigned int checksum =
        Common::Compression::GenerateChecksum(static_cast<unsigned char*>(content.data), length);
    return name + ":" + Conversion::hexToString(length) + ":" + Conversion::hexToString(checksum) + ";\r\n";
}

std::string CrashDumpMemberName(const Common::shared_ptr<Core::Device>& controller)
{
    std::string name = "LockupDetails_";
    if (controller->hasAttribute("ATTR_NAME_SLOT") &&
        controller->getValueFor("ATTR_NAME_SLOT") != "ATTR_VALUE_SLOT_UNKNOWN")
        name += "slot_" + safeName(controller->getValueFor("ATTR_NAME_SLOT"));
    else if (controller->hasAttribute("ATTR_NAME_CONTROLLER_SERIAL_NUMBER"))
        name += "sn_" + safeName(Common::Trim(controller->getValueFor("ATTR_NAME_CONTROLLER_SERIAL_NUMBER")));
    return name + ".bin";
}

bool SDReportHelper::ReadFileToMemory(const std::string& folder, const std::string& name, _ZipDataStream& stream)
{
    const std::string path = folder + "/" + name;
    Common::InputStreamFromFile file(path.c_str());
    if (!file.isOpen())
        return false;
    std::string bytes;
    file.GetBuffer(bytes);
    unsigned char* buffer = new (std::nothrow) unsigned char[bytes.size() + 1];
    if (buffer == nullptr)
        return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    stream.data = buffer;
    stream.length = bytes.size();
    return true;
}

bool SDReportHelper::GetSOBLogLocation(const std::string& id, std::string& folder, std::string& name,
                                       std::string& oldName)
{
    folder.clear();
    const Common::shared_ptr<Core::Device> root = SDLGlobals.m_pRoot;
    if (root.isNull())
        return false;
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_UNIQUE_ID", Core::AttributeValue(id)));
    const Common::shared_ptr<Core::Device> device = finder.find(Core::DeviceFinder::DOWN);
    if (device.isNull() || !device->hasAttribute("ATTR_NAME_SLOT"))
        return false;
    const std::string slot = device->getValueFor("ATTR_NAME_SLOT");
    // The slot becomes part of a path: one that could leave the folder or
    // name another file names no log.
    if (!isSafeName(slot))
        return false;
    folder = Platform::path(kSerialOutputFolder);
    name = "slot." + slot;
    oldName = name + ".old";
    return true;
}

void SDReportHelper::addMember(const std::string& name, const long* time, const _ZipDataStream& content,
                               std::string& checksums)
{
    AddDataStreamToCompleteReport(name, time, content, archiveHandle);
    checksums += GetChecksumStringForFileStream(name, content);
}

void SDReportHelper::addSerialLogs(const std::string& ids, const long* time, std::string& checksums)
{
    std::string list = ids;
    bool more = !list.empty();
    while (more) {
        std::string item;
        LoopControllerList(more, list, item);
        std::string folder, name, oldName;
        if (!GetSOBLogLocation(item, folder, name, oldName))
            continue;
        for (const std::string& file : {name, oldName}) {
            _ZipDataStream log;
            if (!ReadFileToMemory(folder, file, log))
                continue;
            // An empty log is left out: the checksum member may list only
            // members with content, or the archive would not validate.
            if (log.length != 0)
                addMember(file, time, log, checksums);
            delete[] static_cast<unsigned char*>(log.data);
        }
    }
}

void SDReportHelper::addCrashDumps(const std::string& ids, const long* time, std::string& checksums)
{
    const Common::shared_ptr<Core::Device> root = SDLGlobals.m_pRoot;
    if (root.isNull())
        return;
    KVXCOMMON::ClearCommandCache(root);
    KVXCOMMON::TopLevelReenumeratePredicate predicate(root);
    root->Reenumerate(predicate);
    for (auto it = root->beginChild(); it != root->endChild(); ++it) {
        const Common::shared_ptr<Core::Device> controller = *it;
        if (controller->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" ||
            !ControllerIdListHolds(ids, controller->getValueFor("ATTR_NAME_UNIQUE_ID")) ||
            !controller->hasOperation("OPERATION_READ_DEBUG_LOG"))
            continue;
        const std::string dump = lastCrashDump(controller);
        if (!dump.empty())
            addMember(CrashDumpMemberName(controller), time, streamOf(dump), checksums);
    }
}

void SDReportHelper::buildArchive(const std::string& ids, bool ssdOnly, long reportTime)
{
    // A previous archive never closed is closed before the file is reused.
    if (archiveFile.isOpen() && archiveHandle != nullptr)
        Common::Compression::ZipClose(archiveHandle);
    archiveHandle = Common::Compression::ZipOpen(archiveFile);
    const long* time = &reportTime;
    std::string checksums;
    if (ssdOnly) {
        addMember("WendleWearGaugeReport.txt", time, streamOf(generator.FormatReport(KVXSDL::DIAG_OUTPUT_TEXT)),
                  checksums);
        const std::string_view page = WearReportViewerPage();
        addMember("WendleWearGaugeReport.htm", time, _ZipDataStream(page.data(), page.size()), checksums);
        addMember("WendleWearGaugeReport.json", time, streamOf(generator.FormatReport(KVXSDL::DIAG_OUTPUT_JSON)),
                  checksums);
    } else {
        addMember("KWTReport.htm", time, streamOf(reportPage(generator)), checksums);
        addMember("KWTReport.txt", time, streamOf(generator.FormatReport(KVXSDL::DIAG_OUTPUT_TEXT)), checksums);
        addMember("KWTReport.xml", time, streamOf(generator.FormatReport(KVXSDL::DIAG_OUTPUT_XML)), checksums);
        addSerialLogs(ids, time, checksums);
        addCrashDumps(ids, time, checksums);
    }
    // The checksum member lists the others, not itself.
    AddDataStreamToCompleteReport("report.checksum", time, streamOf(checksums), archiveHandle);
}

} // namespace KVXSDL_PRIVATE
