// The hardware logs of a firmware-API controller's backup unit, cache
// memory and NVSRAM: counters or a text log in one record, written as a
// ControllerHardwareLog element.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "platform/Kernel.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <string>

namespace {

// Reads one hardware log from the controller and turns it into XML in two steps. getHardwareLog
// checks feature and type, fills a zeroed record through FsaGetHardwareLog and writes the outer
// element with the adapter's identity; GetHardwareLogXml then renders the record into a separate
// buffer, which is copied between the outer tags. The LogChildren table links the two: its type
// numbers are the ones getHardwareLog lets through, and it decides the inner element's name and
// counters.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr FSA_STATUS CodeInvalidHardwareType = 738;

// One row per hardware type. The element name carries its opening bracket but no closing one, so
// attributes can be written straight after it.
struct LogChild {
    uint32_t hardwareType;
    const char* element;
    // Attribute names in the order their 32-bit values lie in the record's data. A nullptr ends a
    // list shorter than four, and a full list of four has no terminator, so loops must also stop
    // at 4.
    const char* counters[4];
};
constexpr LogChild LogChildren[] = {
    {1, "<TarnweldLog", {"nandNumBlocks", "nandNumBadBlocks", nullptr, nullptr}},
    {2,
     "<CacheMemoryLog",
     {"correctableErrorCount", "noncorrectableErrorCount", "initScrubCorrectableErrorCount",
      "initScrubNonCorrectableErrorCount"}},
    {3, "<NvsramLog", {"nvsramCrcComparison", nullptr, nullptr, nullptr}},
};

// Returns nullptr for a type without a row; the caller then closes the HardwareLog element with no
// child in it.
const LogChild* logChild(uint32_t hardwareType)
{
    for (const LogChild& child : LogChildren)
        if (child.hardwareType == hardwareType)
            return &child;
    return nullptr;
}

// The backup unit's states in which its log holds nothing to show.
bool backupUnitLogEmpty(uint32_t status) { return status == 3 || status == 130; }

} // namespace

void QorAdapter::GetHardwareLogXml(const FSA_HARDWARE_LOG* record, XMLWriter* writer, Ret& ret)
{
    ret.ReturnCode = 0;
    // A null record or writer yields no output and still counts as success, since the return code
    // was set to 0 just before.
    if (record == nullptr || writer == nullptr)
        return;
    writer->writeRawString("<HardwareLog");
    writer->writeULong("hardwareType", record->logType);
    // Any validity other than 1 means the remaining fields are not reported: only hardwareType is
    // written and the element is closed at once.
    if (record->validity != 1) {
        writer->writeRawString(" >\n</HardwareLog>\n");
        return;
    }
    writer->writeULong("hardwareLogType", record->answerHalf);
    writer->writeULong("hardwareStatus", record->answerWord);
    writer->writeULong("hardwareLogSize", record->dataLength);
    writer->writeRawString(" >\n");
    const LogChild* child = logChild(record->logType);
    if (child == nullptr) {
        writer->writeRawString("</HardwareLog>\n");
        return;
    }
    writer->writeRawString(child->element);
    // The status test applies to type 1 only. A backup unit in state 3 or 130 still gets its child
    // element, but without attributes.
    if (child->hardwareType != 1 || !backupUnitLogEmpty(record->answerWord)) {
        const Common::WireBytes data(const_cast<uint8_t*>(record->data), sizeof record->data);
        // This field selects how the data bytes are read: non-zero means one text, zero means
        // little-endian counters.
        if (record->answerHalf != 0) {
            // The text ends at its NUL, at the latest at the end of the data.
            const char* text = reinterpret_cast<const char*>(record->data);
            writer->writeString("asciiLogData", std::string(text, std::find(text, text + sizeof record->data, '\0'))
                                                    .c_str());
        } else {
            // Counter k sits at byte 4 * k, so for type 2 noncorrectableErrorCount (k = 1) comes
            // from bytes 4 to 7.
            for (unsigned k = 0; k < 4 && child->counters[k] != nullptr; ++k)
                writer->writeULong(child->counters[k], data.le32(4 * k));
        }
    }
    writer->writeRawString(" />\n</HardwareLog>\n");
}

Ret QorAdapter::getHardwareLog(VStream& stream, unsigned long& size, EnumHardwareType hw)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getControllerHardwareLog()");
    Ret ret(0);
    if (isFrameworkFamilyObject(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    try {
        FsaCallScope call(SourceFile, this, ret);
        if (getFeature(featHardwareLog) != 1) {
            call.check(__LINE__, "getControllerHardwareLog not supported on the controller.", FSA_STS_NOT_SUPPORTED);
            return ret;
        }
        // The accepted range matches the rows of LogChildren; a new type needs both a row there
        // and a wider range here.
        if (hw < 1 || hw > 3) {
            call.check(__LINE__, "Invalid harwdare type requested", CodeInvalidHardwareType);
            return ret;
        }
        FSA_HARDWARE_LOG record{};
        record.logType = static_cast<uint32_t>(hw);
        record.logSelector = 0;
        // The record is fetched before anything goes to the stream, so a failed call leaves no
        // half-written element behind.
        if (!call.check(__LINE__, "FsaGetHardwareLog() failed", FsaGetHardwareLog(m_hAdapter, &record)))
            return ret;
        using QorLogText::attribute;
        const std::time_t now = Platform::current().wallClock();
        QorLogText::put(stream, "<ControllerHardwareLog" +
                                    attribute("controllerID", static_cast<uint64_t>(getAddr().getAdapterID())) +
                                    attribute("version", static_cast<uint64_t>(record.validity)) +
                                    attribute("time", static_cast<uint64_t>(now)) +
                                    attribute("deviceVendor", QorLogText::escaped(getDeviceVendor())) +
                                    attribute("deviceName", QorLogText::escaped(getDeviceName())) +
                                    attribute("serialNumber", QorLogText::escaped(getSerialNumber())) + ">\n");
        char* text = nullptr;
        {
            // The writer builds its output in text, and both the pointer and getStrSize() are used
            // inside this block, while the writer still exists.
            XMLWriter writer(&text);
            Ret rendered(0);
            GetHardwareLogXml(&record, &writer, rendered);
            // A rendering failure is only traced. The outer element is still closed, so the caller
            // gets well-formed XML without a HardwareLog child.
            if (rendered.ReturnCode != 0 || text == nullptr)
                QorExtraErrorPrintf("Error in GetHardwareLogXml(): retOUT: %d", rendered.ReturnCode);
            else
                QorLogText::put(stream, std::string(text, writer.getStrSize()));
        }
        QorLogText::put(stream, "</ControllerHardwareLog>\n");
        QorLogText::finish(stream, &size, ret, SourceFile, __LINE__, "getControllerHardwareLog() stream overflow");
    } catch (...) {
        // Exceptions, such as a failed string allocation, end here and are reported through ret
        // instead of reaching the caller.
        fsaCallCaughtException(SourceFile, __LINE__, ret);
    }
    return ret;
}
