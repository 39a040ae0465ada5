// The controller-log dispatchers of a firmware-API controller: one log at
// a time by log type, written into the caller's buffer through a stream;
// and the raw reads of the controller's internal logs.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
// The minimum for the one-buffer form. The number is repeated in that form's error message, so the
// two have to change together.
constexpr unsigned long SmallestLogBuffer = 512;

enum LogType : int {
    DeviceLog = 0,
    DeadDriveLog = 5,
    EventLog = 6,
    UartLog = 7,
    MonitorLog = 8,
    StatisticsLog = 9,
    CacheLogOne = 14,
    CacheLogAll = 15,
    HardwareLog = 17,
};

constexpr int OneBufferTypes[] = {DeviceLog,     DeadDriveLog, EventLog,    UartLog,    MonitorLog,
                                  StatisticsLog, CacheLogOne,  CacheLogAll, HardwareLog};
// The one-buffer list without the cache logs 14 and 15. The two-buffer call has no logical drive
// index among its parameters and passes 0 where one is expected.
constexpr int TwoBufferTypes[] = {DeviceLog, DeadDriveLog, EventLog, UartLog, MonitorLog, StatisticsLog, HardwareLog};

template <size_t N>
bool listed(const int (&types)[N], int type)
{
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// The internal log information record as the firmware answers it: the
// firmware API's record packed member after member without its tail
// padding, little-endian. Its meaning does not follow those members: the
// log size is at 2, the log type at 6 and the 16-byte name at 7.
constexpr size_t InfoSize = offsetof(FSA_CONTROLLER_LOG_INFO, fifth) + sizeof(FSA_CONTROLLER_LOG_INFO::fifth);
// Writes each member little-endian at its own offset, so the bytes come out alike whatever the
// byte order of the host. The members take 8, 8, 4, 2 and 1 bytes, 23 together.
void infoBytes(const FSA_CONTROLLER_LOG_INFO& record, unsigned char (&bytes)[InfoSize])
{
    Common::WireBytes out(bytes, sizeof bytes);
    out.setLe64(offsetof(FSA_CONTROLLER_LOG_INFO, first), record.first);
    out.setLe64(offsetof(FSA_CONTROLLER_LOG_INFO, second), record.second);
    out.setLe32(offsetof(FSA_CONTROLLER_LOG_INFO, third), record.third);
    out.setLe16(offsetof(FSA_CONTROLLER_LOG_INFO, fourth), record.fourth);
    out.set8(offsetof(FSA_CONTROLLER_LOG_INFO, fifth), record.fifth);
}
// The name read from offset 7 is 16 bytes long and so ends exactly at 23. A changed record layout
// stops the build here instead of shifting the fields read later.
static_assert(InfoSize == 23, "the information record is 23 bytes on the wire");

} // namespace

// Chooses the reader; both public forms check the type against their list before coming here. Some
// arguments matter to a single kind of log: localTime to the dead-drive log, ldIndex to the cache
// logs and hw to the hardware log.
Ret QorAdapter::readControllerLog(EnumLogTypeRequest type, VStream& stream, unsigned long& size, bool localTime,
                                  unsigned int ldIndex, EnumHardwareType hw)
{
    switch (static_cast<int>(type)) {
    case DeviceLog:
        return getDeviceLog(&stream, &size);
    case DeadDriveLog:
        return getDeadDriveLog(&stream, &size, localTime);
    case EventLog:
        return getEventLog(&stream, &size);
    case MonitorLog:
        if (getFeature(featSmartHistoryLog) == 1)
            return getSmartHistoryLog(&stream, &size);
        return getMonitorArchiveLog(&stream, &size);
    case CacheLogOne:
    case CacheLogAll:
        return getAdapterCacheLog(&stream, &size, ldIndex, type);
    case HardwareLog:
        return getHardwareLog(stream, size, hw);
    case UartLog:
        return getUARTLog(&stream, &size);
    case StatisticsLog:
        // XML alone is asked for, so the CSV stream and its size are null. The third argument is 0
        // here, 1 in the CSV-only call and 2 where both streams are passed.
        return getAdapterStatsLog(&stream, nullptr, 0, &size, nullptr);
    default:
        // A log whose reader this controller object does not carry.
        return QorOperationChecks::notSupported(SourceFile, __LINE__, "No reader for this controller log type", type);
    }
}

Ret QorAdapter::getControllerLog(EnumLogTypeRequest type, char* buffer, unsigned long& size, bool localTime,
                                 unsigned int ldIndex, EnumHardwareType hw)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getControllerLog()");
    Ret ret(0);
    try {
        if (!listed(OneBufferTypes, type)) {
            FsaCallScope(SourceFile, this, ret).badParameter(__LINE__, "Invalid log type", type);
            return ret;
        }
        if (size < SmallestLogBuffer || buffer == nullptr) {
            FsaCallScope(SourceFile, this, ret).badParameter(__LINE__, "Buffer must be at least 512 bytes in size", 0);
            return ret;
        }
        // On entry `size` is the capacity of the caller's buffer, and the stream takes it before
        // the same variable goes to the reader by reference as its output size.
        VStream stream(buffer, size);
        ret = readControllerLog(type, stream, size, localTime, ldIndex, hw);
    } catch (...) {
        fsaCallCaughtException(SourceFile, __LINE__, ret);
    }
    return ret;
}

// The two sizes choose the output. With XML alone the one-buffer form does the work; with CSV
// alone the statistics are given as CSV; with both, the statistics log fills both buffers, while
// any other type fills the XML and leaves just the heading line in the CSV.
Ret QorAdapter::getControllerLog(EnumLogTypeRequest type, char* xmlBuffer, unsigned long& xmlSize, char* csvBuffer,
                                 unsigned long& csvSize, bool localTime, EnumHardwareType hw)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorAdapter::getControllerLog() with xml and csv buffer");
    Ret ret(0);
    try {
        if (!listed(TwoBufferTypes, type)) {
            FsaCallScope(SourceFile, this, ret).badParameter(__LINE__, "Invalid log type", type);
            return ret;
        }
        if (xmlSize == 0 && csvSize == 0) {
            FsaCallScope(SourceFile, this, ret).badParameter(__LINE__, "Buffer size is too small", 0);
            return ret;
        }
        // A null buffer gets capacity 0 whatever csvSize says, so the stream has no room to write
        // through the null pointer.
        VStream csv(csvBuffer, csvBuffer == nullptr ? 0 : csvSize);
        if (csvSize != 0 && csvBuffer != nullptr)
            QorLogText::put(csv, "ControllerLog \n");
        // Handing over to the one-buffer form brings in its 512-byte minimum and its null check.
        // When both sizes are given, this function applies no such minimum.
        if (xmlSize != 0 && csvSize == 0)
            return getControllerLog(type, xmlBuffer, xmlSize, localTime, 0, hw);
        if (xmlSize == 0) {
            // The hardware log has no CSV form here: the call succeeds with no more than the
            // heading line written.
            if (static_cast<int>(type) == HardwareLog)
                return ret;
            // Every other type gives the statistics log in CSV form.
            if (csvBuffer == nullptr) {
                FsaCallScope(SourceFile, this, ret).badParameter(__LINE__, "Buffer size is too small", 0);
                return ret;
            }
            return getAdapterStatsLog(nullptr, &csv, 1, nullptr, &csvSize);
        }
        if (xmlBuffer == nullptr) {
            FsaCallScope(SourceFile, this, ret).badParameter(__LINE__, "Buffer size is too small", 0);
            return ret;
        }
        VStream xml(xmlBuffer, xmlSize);
        if (static_cast<int>(type) == StatisticsLog) {
            if (csvBuffer == nullptr) {
                FsaCallScope(SourceFile, this, ret).badParameter(__LINE__, "Buffer size is too small", 0);
                return ret;
            }
            return getAdapterStatsLog(&xml, &csv, 2, &xmlSize, &csvSize);
        }
        ret = readControllerLog(type, xml, xmlSize, localTime, 0, hw);
    } catch (...) {
        fsaCallCaughtException(SourceFile, __LINE__, ret);
    }
    return ret;
}

// Each output pointer may be null and is then skipped. A framework-family controller is refused
// with -1 before any firmware call is made.
Ret QorAdapter::getControllerInternalLogInfo(unsigned int log, int* size, int* logType, char* name,
                                             unsigned char* buffer, unsigned long length)
{
    Ret ret(0);
    if (isFrameworkFamilyObject(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    FsaCallScope call(SourceFile, this, ret);
    FSA_CONTROLLER_LOG_INFO record{};
    if (!call.check(__LINE__, "FsaGetControllerInternalLogInfo()",
                    FsaGetControllerInternalLogInfo(m_hAdapter, log, &record)))
        return ret;
    unsigned char bytes[InfoSize] = {};
    infoBytes(record, bytes);
    // Copies at most 23 bytes: a shorter buffer gets the front part, and in a longer one the bytes
    // from 23 on keep their old content.
    if (buffer != nullptr)
        std::memcpy(buffer, bytes, std::min<unsigned long>(length, InfoSize));
    const Common::WireBytes in(bytes, sizeof bytes);
    // The size lies across bytes 2 to 5, inside the record's first 8-byte member, which is why it
    // is read from the byte form. Bytes 00 10 00 00 there give 4096.
    if (size != nullptr)
        *size = static_cast<int>(in.le32(2));
    if (logType != nullptr)
        *logType = in.u8(6);
    // `name` needs room for 16 bytes, and a name that fills all 16 arrives without a NUL. As an
    // example, "LOG 0/1" becomes "LOG_0_1"; bytes after the first NUL are copied unchanged.
    if (name != nullptr) {
        // The name later names a file: blanks and slashes before its end
        // become underscores.
        std::memcpy(name, bytes + 7, 16);
        for (size_t k = 0; k < 16 && name[k] != '\0'; ++k)
            if (name[k] == ' ' || name[k] == '/')
                name[k] = '_';
    }
    return ret;
}

// `length` is the room in `data`. The count delivered is stored in the result when the call
// succeeds, so the return code has to be looked at before that count is used.
Ret QorAdapter::getControllerInternalLogData(unsigned int log, unsigned char* data, unsigned long length)
{
    Ret ret(0);
    if (isFrameworkFamilyObject(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    FsaCallScope call(SourceFile, this, ret);
    uint32_t delivered = 0;
    // The bytes of the log that arrived go back as the unsigned value.
    if (call.check(__LINE__, "FsaGetControllerInternalLogData()",
                   FsaGetControllerInternalLogData(m_hAdapter, log, data, static_cast<uint32_t>(length), &delivered)))
        ret.UnsignedReturnValue = delivered;
    return ret;
}
