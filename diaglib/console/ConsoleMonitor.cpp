#include "diaglib/console/ConsoleMonitor.h"

#include "common/bytes/WireText.h"
#include "common/text/ByteOrder.h"
#include "common/text/Conversion.h"
#include "common/synchronization/Sleep.h"
#include "diaglib/DiscoverySettings.h"
#include "diaglib/console/ConsoleRecords.h"
#include "platform/Kernel.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/bmic/BmicTraits.h"
#include "common/bytes/WireBytes.h"

#include <cstring>
#include <new>

namespace KVXSDL_PRIVATE {

namespace {

using namespace ConsoleRecords;
using Common::Synchronization::Sleep;

constexpr const char* TooLongMessage =
    "Command is too long. A maximum command length of 253 characters is supported.\n";

// The console text of a serial-output event: sMessage up to its first NUL.
std::string messageText(const Common::WireBytes& answer)
{
    return Common::textAt(answer, MessageOffset, MessageLength, Common::WholeFieldText);
}

void sendCancel(BMICDevice& transport)
{
    NoTransferControllerCommand<CancelEventNotifyTrait> cancel;
    cancel(transport);
}

uint64_t nowMilliseconds() { return Platform::current().monotonicMicroseconds() / 1000; }

} // namespace

ConsoleMonitor::ConsoleMonitor(Common::shared_ptr<Core::Device> device, Callback callback, void* context)
    : m_pDevice(device), m_callback(callback), m_pContext(context)
{
    m_worker.monitor = this;
}

ConsoleMonitor::~ConsoleMonitor() { InterruptMonitor(); }

BMICDevice* ConsoleMonitor::transport() const { return dynamic_cast<BMICDevice*>(m_pDevice.get()); }

bool ConsoleMonitor::hasTransport() const { return transport() != nullptr; }

void ConsoleMonitor::StartMonitor()
{
    if (m_thread || transport() == nullptr)
        return;
    // The two threads' commands meet in the transport at once: the
    // controller's cached answers stay out of it while the monitor runs.
    KVXCOMMON::DisableCommandCache(m_pDevice);
    m_thread.reset(new (std::nothrow) Common::Synchronization::Thread(m_worker));
    if (m_thread && !m_thread->attached())
        m_thread.reset();
    if (!m_thread) {
        KVXCOMMON::ClearCommandCache(m_pDevice);
        return;
    }
    // A stop may follow at once: it must find the thread in its loop.
    while (!m_threadRunning)
        Sleep(PollMilliseconds);
}

void ConsoleMonitor::MonitorThreadFunc(ConsoleMonitor* monitor)
{
    monitor->m_threadRunning = true;
    BMICDevice& bmic = *monitor->transport();
    SenseControllerCommand<NotifyOnEventTrait> notify(NotifyParameter);
    notify.NoCache(true);
    while (monitor->m_monitoring) {
        // No answer leaves an earlier event behind to be read again.
        std::memset(notify.payload.bytes(), 0, notify.payload.size());
        if (!notify(bmic)) {
            // A controller that refuses the request is not asked again at
            // once, over and over.
            Sleep(PollMilliseconds);
            continue;
        }
        const Common::WireBytes answer(notify.payload.bytes(), notify.payload.size());
        if (!answer.has(EventClassOffset, 2))
            continue;
        const uint16_t eventClass = answer.le16(EventClassOffset);
        if (eventClass == SerialOutputClass) {
            monitor->SendOutput(messageText(answer));
            monitor->m_outputReceived = true;
        } else if (eventClass == EventNotifierClass) {
            if (monitor->m_awaitingReply && monitor->m_outputReceived)
                monitor->m_awaitingReply = false;
        }
    }
    monitor->m_threadRunning = false;
}

bool ConsoleMonitor::SendCommand(const std::string& line, bool wait)
{
    if (!m_monitoring)
        return false;
    BMICDevice* bmic = transport();
    if (bmic == nullptr)
        return false;
    if (line.size() > MaxCommandLength) {
        SendOutput(TooLongMessage);
        return false;
    }
    unsigned char buffer[CommandBufferSize] = {};
    std::memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\r';
    buffer[line.size() + 1] = '\n';
    SetControllerCommand<CLIPassThroughTrait> command(buffer, sizeof buffer);
    // The controller reads the text size low byte first from CDB bytes 7
    // and 8, which the CDB fills high byte first.
    command.cdbLength = ConvertValueToBigEndian<unsigned short>(
        static_cast<unsigned short>(line.size() + CommandLineEndLength));
    if (wait) {
        m_outputReceived = false;
        m_awaitingReply = true;
    }
    if (command(*bmic))
        return !wait || awaitReply();
    if (wait)
        m_awaitingReply = false;
    reportFailure(command);
    return false;
}

bool ConsoleMonitor::awaitReply()
{
    const uint64_t start = nowMilliseconds();
    while (m_awaitingReply) {
        if (!m_threadRunning || nowMilliseconds() - start >= ReplyTimeoutMilliseconds) {
            m_awaitingReply = false;
            return false;
        }
        Sleep(PollMilliseconds);
    }
    Sleep(PollMilliseconds);
    return true;
}

void ConsoleMonitor::reportFailure(const SCSIStatus& status)
{
    using Conversion::hexToString;
    SendOutput("Error Sending BMIC command.Command Status: 0x" + hexToString<unsigned short>(status.wCommandStatus()) +
               "\n");
    SendOutput("      Low-level Status: 0x" + hexToString<int>(status.i32LowLevelStatus()) + "\n");
    SendOutput("      SCSI Status: 0x" + hexToString<unsigned char>(status.bScsiStatus()) + "\n");
    SendOutput("      Sense Key: 0x" + hexToString<unsigned char>(status.bSenseKey()) + "\n");
    SendOutput("      ASC: 0x" + hexToString<unsigned char>(status.bASC()) + "\n");
    SendOutput("      ASCQ: 0x" + hexToString<unsigned char>(status.bASCQ()) + "\n");
}

void ConsoleMonitor::InterruptMonitor()
{
    if (!m_thread)
        return;
    m_monitoring = false;
    BMICDevice& bmic = *transport();
    uint64_t lastCancel = 0;
    bool cancelled = false;
    while (m_threadRunning) {
        if (!cancelled || nowMilliseconds() - lastCancel >= CancelRepeatMilliseconds) {
            sendCancel(bmic);
            lastCancel = nowMilliseconds();
            cancelled = true;
        }
        Sleep(PollMilliseconds);
    }
    m_thread->Join();
    m_thread.reset();
    KVXCOMMON::ClearCommandCache(m_pDevice);
}

void ConsoleMonitor::SendOutput(const std::string& text)
{
    if (m_callback != nullptr)
        m_callback(m_pContext, text.c_str(), static_cast<unsigned long>(text.size()));
}

} // namespace KVXSDL_PRIVATE
