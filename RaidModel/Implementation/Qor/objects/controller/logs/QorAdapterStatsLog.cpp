// The controller statistics log (log type 9) of both families, as XML, CSV
// or both, each wrapped in the same identification header. A framework-
// family controller reads its performance-monitoring statistics (raw
// counts, not reset) and writes the attribute tree it gets: the
// controller's statistics, then one element (and two CSV lines) per
// logical or physical drive. A firmware-API controller fetches its
// statistics buffer and has it rendered by its XML and CSV renderers.
//
// Texts from the controller (its vendor, name and serial number, every
// statistic value) are escaped for the form they go into: XML attribute
// escapes, and CSV fields quoted when they hold a comma, a quote or a line
// end. Names taken from the tree (statistic labels, device element names)
// keep only name characters.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidLib/text/VStream.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidModel/Interface/writers/CSVWriter.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "common/containers/Map.h"
#include "core/attributes/AttributeComposite.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "platform/Kernel.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr const char* PmsOperation = "OPERATION_READ_PMS_DATA";
constexpr uint64_t StatisticsLogType = 9;
constexpr const char* XmlOverflow = "getAdaperStatsLog() XML Only: vsXML";
constexpr const char* CsvOverflow = "getAdaperStatsLog() CSV Only: vsCSV";

using AttributeMap = Common::map<std::string, Core::AttributeValue>;
using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

// A CSV field: as it stands, or quoted (quotes doubled) when it holds a
// separator, a quote or a line end.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// A name from the tree with anything but letters, digits and underscores
// made an underscore.
std::string nameText(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_')
            c = '_';
    }
    return out;
}

std::string cut(const std::string& text, std::size_t prefix) { return text.size() > prefix ? text.substr(prefix) : ""; }

std::string joined(const std::vector<std::string>& texts)
{
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i == 0 ? "" : ",") + texts[i];
    return out;
}

// One device's statistics read from its map.
struct DeviceStatistics {
    std::string element; // the type less "ATTR_VALUE_TYPE_"
    std::string number;  // the first value of the association map
    std::string items;   // label="value" followed by a blank, each
    std::vector<std::string> labels;
    std::vector<std::string> values;

    explicit DeviceStatistics(const CompositePtr& composite)
    {
        const AttributeMap map = composite->second.get<AttributeMap>();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it->first == "ATTR_NAME_TYPE") {
                element = nameText(cut(it->second.text(), 16));
            } else if (it->first == "ATTR_NAME_ASSOCIATION") {
                const AttributeMap association = it->second.get<AttributeMap>();
                if (association.begin() != association.end())
                    number = association.begin()->second.text();
            } else {
                const std::string label = nameText(cut(it->first, 10));
                const std::string value = it->second.text();
                items += label + "=\"" + QorLogText::escaped(value) + "\" ";
                labels.push_back(label);
                values.push_back(csvField(value));
            }
        }
    }
};

CompositePtr statisticsTree(const Core::OperationReturn& result)
{
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it) {
        if (it->second.holds<CompositePtr>()) {
            CompositePtr tree = it->second.get<CompositePtr>();
            if (tree)
                return tree;
        }
    }
    return CompositePtr();
}

} // namespace

std::string QorAdapter::statsLogXmlHeader(std::time_t now) const
{
    return QorLogText::controllerLogOpening(getAddr().getAdapterID(), StatisticsLogType, static_cast<uint64_t>(now)) +
           QorLogText::attribute("deviceVendor", QorLogText::escaped(getDeviceVendor())) +
           QorLogText::attribute("deviceName", QorLogText::escaped(getDeviceName())) +
           QorLogText::attribute("serialNumber", QorLogText::escaped(getSerialNumber())) + ">\n<statslog>\n";
}

std::string QorAdapter::statsLogCsvHeader(std::time_t now, bool blankAfterTitle) const
{
    return std::string("controllerID,type,time,deviceVendor,deviceName,") +
           (blankAfterTitle ? "serialNumber \n" : "serialNumber\n") + std::to_string(getAddr().getAdapterID()) + "," +
           std::to_string(StatisticsLogType) + "," + std::to_string(static_cast<long long>(now)) + "," +
           csvField(getDeviceVendor()) + "," + csvField(getDeviceName()) + "," + csvField(getSerialNumber());
}

Ret QorAdapter::getAdapterStatsLog(VStream* xml, VStream* csv, int format, unsigned long* xmlSize,
                                   unsigned long* csvSize)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getAdapterStatsLog()");
    Ret ret(0);
    const std::time_t now = Platform::current().wallClock();
    const unsigned long size = statsBufferSize();
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (!buffer) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "pBuff = new char[buffsize]");
        return ret;
    }
    if (!getStatisticDataCollectionEnabled()) {
        if (xmlSize != nullptr)
            *xmlSize = 0;
        if (csvSize != nullptr)
            *csvSize = 0;
        return ret;
    }
    const bool wantXml = format == 0 || format == 2;
    const bool wantCsv = format == 1 || format == 2;
    if ((wantXml && xml == nullptr) || (wantCsv && csv == nullptr)) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "No output stream for the statistics format",
                                         format);
        return ret;
    }
    try {
        if (isBrisnelController(this))
            frameworkStatsLog(wantXml ? xml : nullptr, wantCsv ? csv : nullptr, xmlSize, csvSize, now, ret);
        else
            firmwareStatsLog(buffer.get(), size, format, xml, csv, xmlSize, csvSize, now, ret);
    } catch (...) {
        // The result stands as it was; sizes not yet stored stay as given.
    }
    return ret;
}

void QorAdapter::frameworkStatsLog(VStream* xml, VStream* csv, unsigned long* xmlSize, unsigned long* csvSize,
                                   std::time_t now, Ret& ret)
{
    const Common::shared_ptr<Core::Device> device = getFrameworkDevice();
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(device, PmsOperation, ret);
    if (!operation)
        return;
    QorFrameworkWrite::set(*operation, "ATTR_NAME_RESET_PMS_COUNTERS", "ATTR_VALUE_RESET_PMS_COUNTERS_FALSE");
    QorFrameworkWrite::set(*operation, "ATTR_NAME_PMS_DATA_TYPE", "ATTR_VALUE_PMS_DATA_TYPE_RAW");
    const Core::OperationReturn result = device->perform(operation);
    if (!result) {
        fsaApiError(SourceFile, __LINE__, ret, "getAdapterStatsLog()", 6);
        return;
    }
    const CompositePtr tree = statisticsTree(result);
    if (!tree)
        return;
    const DeviceStatistics controller(tree);
    std::string xmlText = statsLogXmlHeader(now) + "<controllerStats " + controller.items + ">\n";
    std::string csvText = statsLogCsvHeader(now, false) + "\n" + joined(controller.labels) + "\n" +
                          joined(controller.values) + "\n";
    for (auto child = tree->beginChild(); child != tree->endChild(); ++child) {
        if (!*child)
            continue;
        const DeviceStatistics drive(*child);
        xmlText += "<" + drive.element + " ID=\"" + QorLogText::escaped(drive.number) + "\" " + drive.items + ">\n" +
                   "</" + drive.element + ">\n";
        std::vector<std::string> title{drive.element + "_ID"};
        title.insert(title.end(), drive.labels.begin(), drive.labels.end());
        std::vector<std::string> values{csvField(drive.number)};
        values.insert(values.end(), drive.values.begin(), drive.values.end());
        csvText += joined(title) + "\n" + joined(values) + "\n";
    }
    xmlText += "</controllerStats>\n</statslog>\n</ControllerLog>\n";
    if (xml != nullptr) {
        QorLogText::put(*xml, xmlText);
        QorLogText::finish(*xml, xmlSize, ret, SourceFile, __LINE__, XmlOverflow);
    }
    if (csv != nullptr) {
        QorLogText::put(*csv, csvText);
        QorLogText::finish(*csv, csvSize, ret, SourceFile, __LINE__, CsvOverflow);
    }
}

void QorAdapter::firmwareStatsLog(char* buffer, unsigned long size, int format, VStream* xml, VStream* csv,
                                  unsigned long* xmlSize, unsigned long* csvSize, std::time_t now, Ret& ret)
{
    // The renderings read only the bytes the controller answered.
    unsigned long delivered = 0;
    if (!fetchStatistics(buffer, size, delivered, ret))
        return;
    size = delivered;
    if (format == 0 || format == 2) {
        QorLogText::put(*xml, statsLogXmlHeader(now));
        char* text = nullptr;
        {
            XMLWriter writer(&text);
            GetStatsXml(buffer, size, &writer, ret);
            if (ret.ReturnCode == 0 && text != nullptr)
                QorLogText::put(*xml, text);
            else if (ret.ReturnCode == 0 && format == 2)
                QorTracePrintf("getAdapterStatsLog():XmlData is null");
        }
        QorLogText::put(*xml, "</statslog>\n</ControllerLog>\n");
        QorLogText::finish(*xml, xmlSize, ret, SourceFile, __LINE__, XmlOverflow);
    }
    if (format == 1 || format == 2) {
        QorLogText::put(*csv, statsLogCsvHeader(now, format == 2));
        char* text = nullptr;
        {
            CSVWriter writer(&text);
            GetStatsCSV(buffer, size, &writer, ret);
            if (ret.ReturnCode == 0 && text != nullptr)
                QorLogText::put(*csv, text);
            else if (ret.ReturnCode == 0 && format == 2)
                QorTracePrintf("getAdapterStatsLog():CSV data is null");
        }
        QorLogText::finish(*csv, csvSize, ret, SourceFile, __LINE__, CsvOverflow);
    }
}
