// The plug-in's task, event, alarm and controller-log operations, with the
// buffers they allocate and hand over to the caller.
#include "RaidLib/plugin/AdapterOperations.h"
#include "RaidLib/plugin/DeviceGroupOperations.h"
#include "RaidLib/plugin/HardDriveOperations.h"
#include "RaidLib/plugin/LogicalDriveOperations.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidLib/plugin/SES2EnclosureDeviceOperations.h"
#include "RaidLib/plugin/TaskTextServices.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr unsigned long LogBufferSize = 0x200200;
constexpr unsigned long TwoFormLogBufferSize = 0x300200;
const EnumHardwareType NoHardwareType = static_cast<EnumHardwareType>(255);
const char* const EmptyTaskText = "<ProgressCollection>\n\n</ProgressCollection>";
// The smallest buffer the model's XML writer holds its text in.
constexpr unsigned long SmallestWriterBuffer = 512;

// Frees the caller's previous text and stores `fresh` in its place.
void handOver(char** out, char* fresh)
{
    delete[] *out;
    *out = fresh;
}

} // namespace

// --- Tasks ---

Ret NexlorPlugin::getTasks(const Addr& addrIN, char** pXmlOUT)
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation, "Nexlor::getTasks(char**)");
    Ret result(0);
    if (pXmlOUT == nullptr)
        return pluginBadParameter("pXmlOUT==NULL");
    try {
        std::string text = EmptyTaskText;
        unsigned long bufferSize = SmallestWriterBuffer;
        const auto* services =
            curSystem ? dynamic_cast<const TaskTextServices*>(curSystem.get()) : nullptr;
        if (services != nullptr) {
            auto release = [services](ProgressCollection* c) { services->deleteProgressCollection(c); };
            std::unique_ptr<ProgressCollection, decltype(release)> collection(
                services->newProgressCollection(), release);
            result = getTasks(addrIN, *collection);
            text = services->progressCollectionText(*collection, result.ReturnCode == 0,
                                                    bufferSize);
        } else if (!curSystem) {
            findObject(addrIN, result);
        } else {
            // A tree that keeps no task records has none to list.
            result = pluginNotSupported("task list of this tree", 0);
        }
        bufferSize = std::max<unsigned long>(bufferSize, text.size() + 1);
        char* buffer = new char[bufferSize];
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        handOver(pXmlOUT, buffer);
    } catch (...) {
        frameException(result);
    }
    return result;
}

Ret NexlorPlugin::getTasks(const Addr& addrIN, ProgressCollection& collection)
{
    return forward("Nexlor::getTasks(ProgressCollection &)", addrIN,
                   {"Adapter", "HardDrive", "LogicalDrive"}, [&](RaidObjectInterface& object) {
                       auto progress = [&](auto& target) { return target.getProgress(collection); };
                       if (object.isInstanceOf("Adapter"))
                           return callAs<AdapterOperations>(object, progress);
                       if (object.isInstanceOf("HardDrive"))
                           return callAs<HardDriveOperations>(object, progress);
                       return callAs<LogicalDriveOperations>(object, progress);
                   });
}

Ret NexlorPlugin::setTaskPriority(const Addr& addrIN, unsigned long task, EnumPriorityLevel level)
{
    return forward("Nexlor::setTaskPriority()", addrIN, {"Adapter", "LogicalDrive"},
                   [&](RaidObjectInterface& object) {
                       auto priority = [&](auto& target) { return target.setTaskPriority(task, level); };
                       if (object.isInstanceOf("Adapter"))
                           return callAs<AdapterOperations>(object, priority);
                       return callAs<LogicalDriveOperations>(object, priority);
                   });
}

Ret NexlorPlugin::abortTask(const Addr& addrIN, unsigned long task)
{
    return onAdapter("Nexlor::abortTask()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.abortTask(task); });
}

// --- Events and the alarm ---

Ret NexlorPlugin::getEvents(const Addr& addrIN, unsigned long startEventNumberIN, char** xmlINOUT)
{
    return onAdapter("Nexlor::getEvents(char**)", addrIN, [&](AdapterOperations& adapter) {
        if (xmlINOUT == nullptr)
            return pluginBadParameter("xmlINOUT == NULL");
        std::string xmlEvents;
        Ret answer = adapter.getEvents(startEventNumberIN, xmlEvents);
        if (answer.ReturnCode != 0)
            return answer;
        char* pBuffer = new (std::nothrow) char[xmlEvents.size() + 4];
        if (pBuffer == nullptr)
            return pluginResourceError("pBuffer = new char[xmlEvents.size()+4]");
        std::memcpy(pBuffer, xmlEvents.c_str(), xmlEvents.size() + 1);
        handOver(xmlINOUT, pBuffer);
        return answer;
    });
}

Ret NexlorPlugin::getEvents(const Addr& addrIN, unsigned long startEventNumberIN,
                            std::vector<GenericRecord>& eventsINOUT)
{
    return onAdapter("Nexlor::getEvents(const ADDR_T& addr, ULONG startEventNumberIN, "
                     "vector<GENERIC_RECORD>& eventsINOUT)",
                     addrIN, [&](AdapterOperations& adapter) {
                         return adapter.getEvents(startEventNumberIN, eventsINOUT);
                     });
}

Ret NexlorPlugin::getEvents(const Addr& addrIN, StorEventCollection& events)
{
    return forward(
        "Nexlor::getEvents(StorEventCollection &)", addrIN, {"Adapter"},
        [&](RaidObjectInterface& object) {
            auto read = [&](AdapterOperations& adapter) { return adapter.getEvents(events); };
            return callAs<AdapterOperations>(object, read);
        },
        StorDebugTracer::EventReading);
}

Ret NexlorPlugin::setAlarmState(const Addr& addrIN, EnumAlarmState state)
{
    return forward("Nexlor::setAlarmState()", addrIN,
                   {"Adapter", "Enclosure", "SES2EnclosureDevice"}, [&](RaidObjectInterface& object) {
                       auto alarm = [&](auto& target) { return target.setAlarmState(state); };
                       if (object.isInstanceOf("Adapter"))
                           return callAs<AdapterOperations>(object, alarm);
                       if (object.isInstanceOf("Enclosure"))
                           return callAs<EnclosureOperations>(object, alarm);
                       return callAs<SES2EnclosureDeviceOperations>(object, alarm);
                   });
}

Ret NexlorPlugin::getAlarmState(const Addr& addrIN, EnumAlarmState& state)
{
    return onAdapter("Nexlor::getAlarmState()", addrIN, [&](AdapterOperations& adapter) {
        state = adapter.getAlarmState();
        return Ret(0);
    });
}

// --- Controller logs ---

Ret NexlorPlugin::clearControllerLog(const Addr& addrIN, EnumLogTypeRequest type,
                                     unsigned int first, unsigned int second,
                                     EnumDeviceLogErrorCounter counter)
{
    return onAdapter("Nexlor::clearControllerLog()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.clearControllerLog(type, first, second, counter);
    });
}

Ret NexlorPlugin::getControllerLog(const Addr& addrIN, EnumLogTypeRequest type, char* buffer,
                                   unsigned long& length, bool clear, unsigned int flags,
                                   EnumHardwareType hardware)
{
    return onAdapter("Nexlor::getControllerLog(char *)", addrIN, [&](AdapterOperations& adapter) {
        return adapter.getControllerLog(type, buffer, length, clear, flags, hardware);
    });
}

Ret NexlorPlugin::getControllerLog(const Addr& addrIN, EnumLogTypeRequest type, char* xmlBuffer,
                                   unsigned long& xmlLength, char* csvBuffer,
                                   unsigned long& csvLength, bool clear)
{
    return onAdapter("Nexlor::getControllerLog(char *)", addrIN, [&](AdapterOperations& adapter) {
        return adapter.getControllerLog(type, xmlBuffer, xmlLength, csvBuffer, csvLength, clear,
                                        NoHardwareType);
    });
}

Ret NexlorPlugin::getControllerLog(const Addr& addrIN, EnumLogTypeRequest type, char** pBufferOUT,
                                   unsigned long* buffSizeOUT, bool clear)
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation, "Nexlor::getControllerLog(char **)");
    Ret result(0);
    try {
        RaidObjectInterface* object = findObject(addrIN, result);
        if (object == nullptr)
            return result;
        if (pBufferOUT == nullptr)
            return pluginBadParameter("pBufferOUT==NULL");
        if (buffSizeOUT == nullptr)
            return pluginBadParameter("buffSizeOUT==NULL");
        if (ofClass(object, {"Adapter"}, result) == nullptr)
            return result;
        auto* adapter = dynamic_cast<AdapterOperations*>(object);
        if (adapter == nullptr)
            return pluginBadParameter(pInvalidObjectString);
        unsigned long buffSize = LogBufferSize;
        std::unique_ptr<char[]> pBuffer(new (std::nothrow) char[buffSize]);
        if (!pBuffer)
            return pluginResourceError("pBuffer = new char[buffSize]");
        pBuffer[0] = '\0';
        result = adapter->getControllerLog(type, pBuffer.get(), buffSize, clear, 0, NoHardwareType);
        const bool answered = result.ReturnCode == 0;
        handOver(pBufferOUT, answered ? pBuffer.release() : nullptr);
        *buffSizeOUT = answered ? buffSize : 0;
    } catch (...) {
        frameException(result);
    }
    return result;
}

Ret NexlorPlugin::getControllerLog(const Addr& addrIN, EnumLogTypeRequest type,
                                   char** pXmlBufferOUT, unsigned long* xmlBuffSizeOUT,
                                   char** pCsvBufferOUT, unsigned long* csvBuffSizeOUT, bool clear)
{
    const bool wantXml = pXmlBufferOUT != nullptr && xmlBuffSizeOUT != nullptr;
    const bool wantCsv = pCsvBufferOUT != nullptr && csvBuffSizeOUT != nullptr;
    return onAdapter(
        "Nexlor::getControllerLog(char **, ULONG*, char**, ULONG *)", addrIN,
        [&](AdapterOperations& adapter) {
            unsigned long xmlSize = TwoFormLogBufferSize;
            unsigned long csvSize = TwoFormLogBufferSize;
            std::unique_ptr<char[]> xml;
            std::unique_ptr<char[]> csv;
            if (wantXml) {
                xml.reset(new (std::nothrow) char[xmlSize]);
                if (!xml)
                    return pluginResourceError("pXMLBuffer = new char[buffSize]");
                xml[0] = '\0';
            }
            if (wantCsv) {
                csv.reset(new (std::nothrow) char[csvSize]);
                if (!csv)
                    return pluginResourceError("pCSVBuffer = new char[buffSize]");
                csv[0] = '\0';
            }
            Ret answer = adapter.getControllerLog(type, xml.get(), xmlSize, csv.get(), csvSize,
                                                  clear, NoHardwareType);
            const bool answered = answer.ReturnCode == 0;
            if (wantXml) {
                handOver(pXmlBufferOUT, answered ? xml.release() : nullptr);
                *xmlBuffSizeOUT = answered ? xmlSize : 0;
            }
            if (wantCsv) {
                handOver(pCsvBufferOUT, answered ? csv.release() : nullptr);
                *csvBuffSizeOUT = answered ? csvSize : 0;
            }
            return answer;
        });
}

Ret NexlorPlugin::getControllerInternalLogInfo(const Addr& addrIN, unsigned int log, int* first,
                                               int* second, char* name, unsigned char* data,
                                               unsigned long length)
{
    return onAdapter("Nexlor::getControllerInternalLogInfo()", addrIN,
                     [&](AdapterOperations& adapter) {
                         return adapter.getControllerInternalLogInfo(log, first, second, name,
                                                                     data, length);
                     });
}

Ret NexlorPlugin::getControllerInternalLogData(const Addr& addrIN, unsigned int log,
                                               unsigned char* data, unsigned long length)
{
    return onAdapter("Nexlor::getControllerInternalLogData()", addrIN,
                     [&](AdapterOperations& adapter) {
                         return adapter.getControllerInternalLogData(log, data, length);
                     });
}

Ret NexlorPlugin::getDiagnosticDataBuffer(const Addr& addrIN, char* first,
                                          unsigned long* firstLength, char* second,
                                          unsigned long* secondLength)
{
    return onAdapter("Nexlor::getDiagnosticDataBuffer()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.getDiagnosticDataBuffer(first, firstLength, second, secondLength);
    });
}
