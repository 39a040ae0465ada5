// The diagnostic reads of a controller's and a drive's answers from
// outside: the controller debug log (its size, then its chunks, BMIC 77h),
// the SSD cache statistics of a cache or a primary logical drive (C1h,
// with the cache logical drive's number as the drive's attribute gives
// it), and a physical drive's workload log, from a SAS drive's log pages
// (36h) and a SATA drive's logs (directory, B6h, Device Statistics). Each
// BMIC read of a simulated controller, each SCSI and each ATA command is
// answered from the input in turn.
#include "fuzz/AnsweringScsiDevice.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/InputBmicAnswers.h"
#include "operations/diagnostics/debuglog/ReadDebugLog.h"
#include "operations/diagnostics/data/ReadPhysicalDriveExtInfo.h"
#include "operations/diagnostics/performance/ReadSSDCacheStats.h"
#include "tests/support/rigs/ConfigRig.h"
#include "transport/commands/ATACommand.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// An ATA device answering each command from the input: a status byte (odd:
// CHECK CONDITION with sense; bit 1: the command is not delivered), a
// length and that many bytes cut to the room, then the result registers.
class AnsweringAtaDevice : public ATADevice {
public:
    explicit AnsweringAtaDevice(FuzzInput& input) : m_input(input) {}
    bool sendATACommand(ATACommand& command) const override
    {
        Interface::SysMod::Command::ATARequest& request = command.Request();
        const uint8_t status = m_input.u8();
        const std::size_t length = m_input.u16();
        if (request.data != nullptr && request.transfer == Interface::SysMod::Command::TransferIn)
            m_input.copy(request.data, length < request.dataLength ? length : request.dataLength);
        m_input.copy(request.result, sizeof request.result);
        request.scsiStatus = (status & 1) != 0 ? 2 : 0;
        if (request.scsiStatus != 0 && request.sense != nullptr)
            m_input.copy(request.sense, request.senseLength);
        return (status & 2) == 0;
    }

private:
    FuzzInput& m_input;
};

constexpr uint8_t DebugLog = 0x77;
constexpr uint8_t CacheStatistics = 0xC1;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    ConfigTest::ControllerRig rig;
    const uint8_t choices = input.u8();

    // The SSD cache statistics: a cache logical drive, or a primary one
    // whose cache logical drive's number is a text of the input.
    const auto array = rig.array(0, PhysicalDriveMap(16));
    const auto cache = rig.logicalDrive(array, input.u8(), {});
    if ((choices & 1) != 0) {
        const std::vector<uint8_t> number = input.bytes(input.u8() % 24);
        cache->Receive(Core::Attribute("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"));
        cache->Receive(Core::Attribute("ATTR_NAME_CACHE_LUN", std::string(number.begin(), number.end())));
    } else {
        cache->Receive(Core::Attribute("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"));
    }

    // The workload log of a drive whose model and firmware revision come
    // from the input (a branded firmware reads on without the directory).
    const auto drive = rig.drive(0);
    if ((choices & 2) != 0)
        drive->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", "ZK01"));
    if ((choices & 4) != 0)
        drive->Receive(Core::Attribute("ATTR_NAME_DRIVE_MODEL", (choices & 8) != 0 ? "ST3000NC002" : "ST3000DM001"));
    AnsweringScsiDevice scsi(input);
    Operations::ReadPhysicalDriveExtInfo::PublishLogInfoSAS(*drive, scsi);
    AnsweringAtaDevice ata(input);
    Operations::ReadPhysicalDriveExtInfo::PublishLogInfoSATA(*drive, ata);

    // The rest of the input answers the controller's reads in turn.
    answerFromInput(*rig.bmic, input, {DebugLog, CacheStatistics});
    Operations::ReadSSDCacheStats().visit(*cache);
    Operations::ReadDebugLog debugLog;
    ConfigTest::setArguments(debugLog, {{"ATTR_NAME_LOG_TYPE", "ATTR_VALUE_LOG_TYPE_CURRENT_STATE"}});
    debugLog.visit(*rig.controller);
    return 0;
}
