#include "RaidModel/Implementation/Qor/objects/controller/logs/QorDriveReport.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "platform/Kernel.h"

#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";

} // namespace

Ret writeQorDriveReport(const QorAdapter& adapter, const char* getter, const char* tag, char* out,
                        unsigned long& size, const std::function<void(VStream&, Ret&)>& drives, bool* whole)
{
    const std::string operation = std::string("QorAdapter::") + getter + "()";
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, operation.c_str());
    Ret ret(0);
    if (whole != nullptr)
        *whole = false;
    if (size == 0 || out == nullptr) {
        FsaCallScope(SourceFile, &adapter, ret).badParameter(__LINE__, "Buffer must be greater than zero in size", 0);
        return ret;
    }
    VStream stream(out, size);
    try {
        using QorLogText::attribute;
        using QorLogText::escaped;
        const std::time_t now = Platform::current().wallClock();
        QorLogText::put(stream, std::string("<") + tag +
                                    attribute("controllerID", uint64_t{adapter.getAddr().getAdapterID()}) +
                                    attribute("time", static_cast<uint64_t>(now)) +
                                    attribute("deviceVendor", escaped(adapter.getDeviceVendor())) +
                                    attribute("deviceName", escaped(adapter.getDeviceName())) +
                                    attribute("serialNumber", escaped(adapter.getSerialNumber())) + ">\n");
        drives(stream, ret);
        QorLogText::put(stream, std::string("</") + tag + ">\n");
    } catch (...) {
        fsaCallCaughtException(SourceFile, __LINE__, ret);
        QorLogText::terminate(stream);
        return ret;
    }
    if (whole != nullptr)
        *whole = !stream.isOverflowed();
    const std::string what = std::string(getter) + "(): vs";
    QorLogText::finish(stream, &size, ret, SourceFile, __LINE__, what.c_str());
    return ret;
}
