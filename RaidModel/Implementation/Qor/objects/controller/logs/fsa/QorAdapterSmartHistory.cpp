// The SMART history (monitor) log of a firmware-API controller: fixed-size
// records that name a firmware module and a message number, decoded with
// the dictionary of message templates the controller hands out per module,
// written as a text file and a CSV file in the debug directory; the
// caller's text names the two files. Each file takes its name only once
// written whole; one that could not be fails the read.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/translations/QorHistoryTemplate.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogFile.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"
#include "platform/Kernel.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <new>
#include <vector>

namespace {

// Turns the controller's binary history records into readable lines. getSmartHistoryLog drives it:
// it reads the buffer status, has getQORHistoryLogDictionary load the templates, fetches the
// records, and passes the same bytes to the CSV and text printers. Both printers walk the data
// through eachRecord, which looks up each record's template and skips records without one.
// Dictionary and clock are globals, so they must be set before a printer runs, and the dictionary
// is released only after both are done.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
// The only log kind for which templates are loaded and records printed; the kind itself comes from
// the buffer status.
constexpr uint32_t DictionaryKind = 1;
constexpr uint32_t FirmwareSelector = 0;
using Descriptor = FSA_SMART_HISTORY_DESCRIPTOR;
using Record = FSA_SMART_HISTORY_RECORD;
constexpr size_t DescriptorSize = sizeof(Descriptor);
constexpr size_t EntrySize = FSA_SMART_HISTORY_TEMPLATE_SIZE;
constexpr size_t RecordSize = sizeof(Record);
// A dictionary larger than this is taken as one that cannot be held.
constexpr uint64_t LargestDictionary = 64ull * 1024 * 1024;
// The most history data one read takes in: a stored length beyond it is
// read up to it.
constexpr uint32_t LargestHistory = 64u * 1024 * 1024;

// Statuses reported by this code itself rather than returned by a firmware call. CodeNoDictionary
// appears only in the error print; the caller receives CodeDictionaryFailed in that case.
enum : FSA_STATUS {
    CodeNoModules = 680,
    CodeNoDictionary = 681,
    CodeDictionaryFailed = 682,
    CodeDataFailed = 684,
};

// The three tables are indexed directly by the byte in the record, so the order of entries
// matters: severity 3 prints as "Error", module 5 as "Storage Bus".
constexpr const char* FSA_SMART_LOG_TYPE_STRINGS[] = {"Firmware", "Basecode", "Filler Entry"};
constexpr const char* FSA_QOR_COMPONENT_TYPE_STRINGS[] = {
    "Any",       "Super Thread", "Command Thread", "Response Thread", "Recovery",         "Storage Bus",
    "Container", "CT DiskLog",   "CT PM",          "CT Morph",        "CT Config Change", "CT BG Tasks"};
constexpr const char* FSA_SMART_LOG_SEV_STRINGS[] = {"Emergency", "Alert",        "Critical",      "Error",
                                                     "Warning",   "Notification", "Informational", "Debug"};

// N is deduced from the table, so adding an entry widens the accepted range by itself. A value
// past the end gives the fallback text instead of reading beyond the array.
template <size_t N>
const char* textOf(const char* const (&table)[N], unsigned value, const char* otherwise)
{
    return value < N ? table[value] : otherwise;
}

// A module's templates: where they start in the dictionary and how many.
struct ModulePlace {
    // A byte offset into qorDictionary, not an entry index.
    size_t offset;
    uint32_t count;
};

} // namespace

// The process-wide dictionary, alive from a dictionary read to the end of
// the log read, and the controller clock of the last status read.
std::vector<unsigned char> qorDictionaryDescriptor;
// The templates of all loaded modules, packed one after another in slots of EntrySize bytes. These
// globals are shared by all adapter objects, so loading one controller's dictionary replaces that
// of another.
std::vector<unsigned char> qorDictionary;
std::map<uint32_t, ModulePlace> qorDictionaryMap;
// Ticks per second, used as a divisor. Zero means the clock is unknown, and the printers then show
// raw tick counts.
uint32_t systemClockFrequency = 0;

namespace {

void releaseDictionary()
{
    // clear() alone would keep the capacity; shrink_to_fit() asks for the memory back, which
    // matters for a dictionary that may take up to 64 MiB.
    qorDictionaryDescriptor.clear();
    qorDictionaryDescriptor.shrink_to_fit();
    qorDictionary.clear();
    qorDictionary.shrink_to_fit();
    qorDictionaryMap.clear();
}

// The record's template, when its module and message lie in the dictionary.
bool templateOf(const Common::WireBytes& record, std::string& text)
{
    const uint8_t module = record.u8(Record::Module);
    const auto found = qorDictionaryMap.find(module);
    if (found == qorDictionaryMap.end()) {
        QorTracePrintf("Component Type: %d not found in the QOR Dictionary", module);
        return false;
    }
    const uint8_t message = record.u8(Record::Message);
    // A message number at or above the module's count would land in the templates of the next
    // module.
    if (message >= found->second.count)
        return false;
    // With a module that starts at slot 10, message 3 is found in slot 13, that is at byte
    // EntrySize * 13.
    const size_t at = found->second.offset + EntrySize * message;
    if (at + EntrySize > qorDictionary.size())
        return false;
    const char* entry = reinterpret_cast<const char*>(qorDictionary.data() + at);
    size_t length = 0;
    // A template may fill its slot completely and then has no NUL, so the scan is bounded by the
    // slot size as well.
    while (length < EntrySize && entry[length] != '\0')
        ++length;
    text.assign(entry, length);
    return true;
}

// Unpacks the record's little-endian parameter words into host integers, because the template
// expansion takes them as a plain array in record order.
std::string expanded(const Common::WireBytes& record, const std::string& text)
{
    uint32_t parameters[Record::ParameterCount];
    for (unsigned k = 0; k < Record::ParameterCount; ++k)
        parameters[k] = record.le32(Record::Parameters + 4 * k);
    return qorExpandHistoryTemplate(text, parameters);
}

// Date ("%x"), time of day ("%X") and the six microsecond digits of a tick
// count; false when the seconds give no calendar time.
bool recordTime(uint64_t ticks, std::string& date, std::string& time, std::string& micro)
{
    // The frequency must not be zero here; both callers test systemClockFrequency first.
    const uint64_t frequency = systemClockFrequency;
    const std::time_t seconds = static_cast<std::time_t>(ticks / frequency);
    std::tm when{};
    // The seconds are taken as time since 1970 and broken down in UTC, so the output does not
    // depend on the host's time zone. The %x and %X forms do follow the C locale.
    if (gmtime_r(&seconds, &when) == nullptr)
        return false;
    char text[64];
    std::strftime(text, sizeof text, "%x", &when);
    date = text;
    std::strftime(text, sizeof text, "%X", &when);
    time = text;
    // The remainder is below a 32-bit frequency, so multiplying by 1000000 cannot overflow 64
    // bits. For 2500 ticks at 1000 per second the seconds are 2 and the remainder 500, which gives
    // "500000".
    std::snprintf(text, sizeof text, "%06llu",
                  static_cast<unsigned long long>((ticks % frequency) * 1000000 / frequency));
    micro = text;
    return true;
}

// Pads with zeros to at least the given number of digits and never cuts: 0x1f gives "0000001f"
// with 8 digits and "1f" with 0.
std::string hex(uint64_t value, int digits, bool upper)
{
    char text[32];
    std::snprintf(text, sizeof text, upper ? "%0*llX" : "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// Each whole record below the valid length.
template <class Visit>
void eachRecord(const char* buffer, unsigned int length, Visit&& visit)
{
    // A null buffer becomes an empty view, so no record is visited whatever the length says.
    const Common::WireBytes data(reinterpret_cast<unsigned char*>(const_cast<char*>(buffer)),
                                       buffer == nullptr ? 0 : length);
    // A partial record at the end is left out: with two and a half records of data, the loop
    // visits two.
    for (size_t at = 0; at + RecordSize <= data.size(); at += RecordSize) {
        const Common::WireBytes record(data.data() + at, RecordSize);
        std::string text;
        // Records without a usable template are dropped from both files, since the visitor is
        // called only when the lookup succeeds.
        if (templateOf(record, text))
            visit(record, text);
    }
}

// The CSV form: the header line, then one row of 22 columns per record.
void writeHistoryRows(Common::ReplacedFile& file, const char* buffer, unsigned int length)
{
    std::string header = "Date,Time,Microseconds,\"Log Type\",\"Module Type\",\"Module Type Desc\",\"Message ID\","
                         "Severity,\"Severity Desc\",\"Device ID\",Nexus,\"Horizontal ID\",\"Vertical ID\",";
    for (unsigned k = 0; k < Record::ParameterCount; ++k)
        header += "Param" + std::to_string(k) + ",";
    header += "Description\n";
    file.write(header);
    eachRecord(buffer, length, [&](const Common::WireBytes& record, const std::string& text) {
        const uint64_t ticks = record.le64(Record::Ticks);
        std::string row;
        // Without a clock the raw ticks go into the Time column as 16 hex digits, with Date and
        // Microseconds left empty. Each branch must produce three columns, or the rest of the row
        // shifts against the header.
        if (systemClockFrequency == 0) {
            row = "," + hex(ticks, 16, false) + ",,";
        } else {
            std::string date, time, micro;
            if (recordTime(ticks, date, time, micro)) {
                row = date + "," + time + "," + micro + ",";
            } else {
                QorTracePrintf("printSmartHistoryDataCSV():record entry time object is null");
                row = ",,,";
            }
        }
        const uint8_t module = record.u8(Record::Module);
        const uint8_t severity = record.u8(Record::Severity);
        row += std::string(textOf(FSA_SMART_LOG_TYPE_STRINGS, record.u8(Record::LogType), "Unknown")) + ",";
        row += std::to_string(module) + "," + textOf(FSA_QOR_COMPONENT_TYPE_STRINGS, module, "Unknown") + ",";
        row += std::to_string(record.u8(Record::Message)) + ",";
        row += std::to_string(severity) + "," + textOf(FSA_SMART_LOG_SEV_STRINGS, severity, "") + ",";
        const uint8_t idKind = record.u8(Record::IdentifierKind);
        // The identifier kind decides which of the four ID columns are filled: above 3 none, 2
        // adds the horizontal ID to device and nexus, 3 adds horizontal and vertical, 0 and 1 give
        // device and nexus only. Every case emits four commas.
        if (idKind > 3) {
            row += ",,,,";
        } else {
            row += hex(record.le32(Record::DeviceId), 8, false) + "," + hex(record.le32(Record::Nexus), 8, false) + ",";
            if (idKind == 2)
                row += hex(record.le32(Record::HorizontalId), 0, false) + ",,";
            else if (idKind == 3)
                row += hex(record.le32(Record::HorizontalId), 0, false) + "," +
                       hex(record.le32(Record::VerticalId), 8, false) + ",";
            else
                row += ",,";
        }
        // Parameters appear here as raw words, for example 42 as 0x0000002A, in addition to their
        // expanded form in the description.
        for (unsigned k = 0; k < Record::ParameterCount; ++k)
            row += "0x" + hex(record.le32(Record::Parameters + 4 * k), 8, true) + ",";
        row += expanded(record, text) + "\n";
        file.write(row);
    });
}

} // namespace

// Loads the templates in three stages: the module count, one descriptor per module with its ID and
// template count, then the templates of each module. Success means the descriptors were read, not
// that every module's templates were; modules that failed are simply absent from qorDictionaryMap.
Ret QorAdapter::getQORHistoryLogDictionary(unsigned int kind)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getQORHistoryLogDictionary");
    Ret ret(0);
    if (isFrameworkFamilyObject(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    FsaCallScope call(SourceFile, this, ret);
    uint32_t modules = 0;
    if (!call.check(__LINE__, "FsaGetSmartHistoryModuleCount() for QOR",
                    FsaGetSmartHistoryModuleCount(m_hAdapter, FirmwareSelector, &modules)))
        return ret;
    if (modules == 0) {
        call.check(__LINE__, "FsaGetSmartHistoryModuleCount() for QOR", CodeNoModules);
        return ret;
    }
    releaseDictionary();
    // Another kind returns success with an empty dictionary, as the previous one has just been
    // released. The printers test the kind too and then write no records.
    if (kind != DictionaryKind)
        return ret;
    // Computed in 64 bits so a large module count cannot wrap before it is compared with the
    // limit.
    const uint64_t descriptorBytes = uint64_t{modules} * DescriptorSize;
    try {
        // An oversized request is thrown as bad_alloc so that it takes the same path as a real
        // allocation failure and ends with return code -3.
        if (descriptorBytes > LargestDictionary)
            throw std::bad_alloc();
        qorDictionaryDescriptor.assign(descriptorBytes, 0);
    } catch (const std::bad_alloc&) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                       "Could not allocate memory to qorDictionaryDescriptor");
        return ret;
    }
    if (!call.check(__LINE__, "FsaGetSmartHistoryDescriptor() for QOR",
                    FsaGetSmartHistoryDescriptor(m_hAdapter, FirmwareSelector,
                                                 static_cast<uint32_t>(descriptorBytes),
                                                 qorDictionaryDescriptor.data())))
        return ret;
    const Common::WireBytes descriptors(qorDictionaryDescriptor.data(), qorDictionaryDescriptor.size());
    uint64_t total = 0;
    // Counts are summed before any template is read, so the dictionary is allocated once at full
    // size and each later copy has room.
    for (size_t d = 0; d < modules; ++d)
        total += descriptors.le32(DescriptorSize * d + Descriptor::TemplateCount);
    try {
        if (total * EntrySize > LargestDictionary)
            throw std::bad_alloc();
        qorDictionary.assign(total * EntrySize, 0);
    } catch (const std::bad_alloc&) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "Could not allocate memory to qorDictionary");
        return ret;
    }
    size_t offset = 0;
    for (size_t d = 0; d < modules; ++d) {
        const uint32_t module = descriptors.le32(DescriptorSize * d + Descriptor::Module);
        const uint32_t entries = descriptors.le32(DescriptorSize * d + Descriptor::TemplateCount);
        const size_t size = EntrySize * entries;
        // Each module is read into its own buffer first, so a call that fails midway leaves
        // nothing of it in the shared dictionary.
        std::vector<unsigned char> moduleData;
        try {
            moduleData.assign(size, 0);
        } catch (const std::bad_alloc&) {
            QorTracePrintf("Could not allocate memory to qorModuleData for qorModuleID: %d", module);
            continue;
        }
        const FSA_STATUS status = FsaGetSmartHistoryDictionary(m_hAdapter, FirmwareSelector, module,
                                                               static_cast<uint32_t>(size), moduleData.data());
        if (status != FSA_STS_SUCCESS) {
            QorTracePrintf("FsaGetSmartHistoryDictionary Failed: %d for QOR Module ID: %d", status, module);
            // A failed module is skipped without moving the offset, so the next one takes its
            // place. With counts 10, 5 and 20 and the second failing, the third starts at slot 10
            // and the last five slots stay zero.
            continue;
        }
        std::copy(moduleData.begin(), moduleData.end(), qorDictionary.begin() + static_cast<std::ptrdiff_t>(offset));
        // emplace keeps an existing entry, so for a repeated module ID the first set of templates
        // stays in use. The offset still advances past the second set.
        if (!qorDictionaryMap.emplace(module, ModulePlace{offset, entries}).second)
            QorTracePrintf("QOR module ID: %d already exists in the map", module);
        offset += size;
    }
    return ret;
}

// The stream parameter is not used; the output goes to the file alone, and the result tells
// whether that file was put in place.
Ret QorAdapter::printSmartHistoryDataText(VStream*, unsigned int kind, char* buffer, unsigned int length)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::printSmartHistoryDataText");
    Ret ret(0);
    // The program names the file: a link at the name is refused, what it
    // leads to left as it is.
    Common::ReplacedFile file(monitorLogFileName("Monitor_log.txt"), QorLogFile::Mode,
                              Common::NamedFile::Links::Refused);
    if (!file.isOpen())
        QorTracePrintf("Could not open the file handle to the monitor log text file");
    // Another kind leaves the file empty.
    if (file.isOpen() && kind == DictionaryKind) {
        eachRecord(buffer, length, [&](const Common::WireBytes& record, const std::string& text) {
            const uint64_t ticks = record.le64(Record::Ticks);
            std::string line;
            std::string date, time, micro;
            // The zero test has to come first because recordTime divides by the frequency. Both an
            // unknown clock and a time that cannot be converted fall back to the raw ticks,
            // whereas the CSV leaves its three columns empty in the second case.
            if (systemClockFrequency != 0 && recordTime(ticks, date, time, micro))
                line = date + " " + time + "." + micro + ": ";
            else
                line = hex(ticks, 16, false) + ": ";
            line += expanded(record, text) + "\n";
            file.write(line);
        });
    }
    // Called for a file that did not open as well, since the trace above does not set ret and this
    // is the only step that can turn the failure into a return code.
    QorLogFile::placed(file, ret, SourceFile, __LINE__);
    return ret;
}

// Same course as the text printer, but with a header line. For the dictionary kind the header is
// written even when no record can be decoded.
Ret QorAdapter::printSmartHistoryDataCSV(VStream*, unsigned int kind, char* buffer, unsigned int length)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::printSmartHistoryDataCSV()");
    Ret ret(0);
    // The program names the file: a link at the name is refused, what it
    // leads to left as it is.
    Common::ReplacedFile file(monitorLogFileName("Monitor_log.csv"), QorLogFile::Mode,
                              Common::NamedFile::Links::Refused);
    if (!file.isOpen())
        QorTracePrintf("Could not open the file handle to the monitor log csv file to write the header");
    // Another kind leaves the file empty.
    if (file.isOpen() && kind == DictionaryKind)
        writeHistoryRows(file, buffer, length);
    QorLogFile::placed(file, ret, SourceFile, __LINE__);
    return ret;
}

// Every exit after the dictionary load has to release the dictionary: the failure paths do it
// through the lambda or directly, the normal path once both files are done.
Ret QorAdapter::getSmartHistoryLog(VStream* stream, unsigned long* size)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getSmartHistoryLog()");
    Ret ret(0);
    const std::time_t now = Platform::current().wallClock();
    // Cleared first so that a failed status call does not leave the clock of an earlier read,
    // possibly from another controller, in place.
    systemClockFrequency = 0;
    uint32_t kind = 0, word = 0, bufferSize = 0, dataLength = 0, clock = 0;
    {
        // The inner block ends this call scope before getQORHistoryLogDictionary opens its own.
        FsaCallScope call(SourceFile, this, ret);
        if (!call.check(__LINE__, "FsaGetSmartHistoryBufferStatus()",
                        FsaGetSmartHistoryBufferStatus(m_hAdapter, &kind, &word, &bufferSize, &dataLength, &clock)))
            return ret;
    }
    systemClockFrequency = clock;
    const Ret dictionary = getQORHistoryLogDictionary(kind);
    // Frees the templates, records the code in ret and returns a copy, so that a failing step can
    // finish with a single return statement.
    auto failed = [&](FSA_STATUS code, const char* text) {
        releaseDictionary();
        fsaApiError(SourceFile, __LINE__, ret, text, code);
        return ret;
    };
    if (dictionary.ReturnCode != 0) {
        QorTracePrintf("getQORHistoryLogDictionary(): FAILED");
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                       "Could not retrieve any dictionary from firmware", CodeNoDictionary);
        return failed(CodeDictionaryFailed, "Could not retrieve smart history log data from firmware");
    }
    // The buffer holds the data the controller says it stores, not the
    // whole of the buffer it says it has: the call reads no more than that.
    const uint32_t held = std::min({bufferSize, dataLength, LargestHistory});
    std::vector<char> data;
    try {
        data.assign(held, 0);
    } catch (const std::bad_alloc&) {
        releaseDictionary();
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                       "Could not allocate memory to smartHistoryBufferData");
        return ret;
    }
    uint32_t read = dataLength;
    const FSA_STATUS status = FsaGetSmartHistoryBufferData(m_hAdapter, held, &read, data.data());
    if (status != FSA_STS_SUCCESS) {
        QorTracePrintf("FsaGetSmartHistoryBufferData Failed: %d", status);
        return failed(CodeDataFailed, "Could not retrieve smart history log data from firmware");
    }
    // No more than was fetched is read.
    read = std::min(read, held);
    // Both files are written; one not written whole fails the read, and
    // the text names neither.
    const Ret csv = printSmartHistoryDataCSV(stream, kind, data.data(), read);
    // Runs even when the CSV failed, so one bad file does not prevent the other from being
    // written.
    const Ret text = printSmartHistoryDataText(stream, kind, data.data(), read);
    // Only now may the templates go, because both printers look them up for each record.
    releaseDictionary();
    // If both failed, the result of the CSV is the one returned.
    if (csv.ReturnCode != 0 || text.ReturnCode != 0)
        return csv.ReturnCode != 0 ? csv : text;
    // Without a stream the two files are still written; only the text naming them is left out.
    if (stream == nullptr)
        return ret;
    using QorLogText::attribute;
    // The names are built by the same monitorLogFileName calls as in the printers, so a changed
    // suffix must be changed in both places.
    QorLogText::put(*stream, QorLogText::controllerLogOpening(getAddr().getAdapterID(), 8, static_cast<uint64_t>(now)) +
                                 attribute("csvFileName", QorLogText::escaped(monitorLogFileName("Monitor_log.csv"))) +
                                 attribute("textFileName", QorLogText::escaped(monitorLogFileName("Monitor_log.txt"))) +
                                 "/>\n");
    QorLogText::finish(*stream, size, ret, SourceFile, __LINE__, "getSmartHistoryLog(): vs");
    return ret;
}
