// Any bytes as the answers of a SCSI device to the page sections of the
// diagnostic data: the unit serial number and identification pages, the
// mode pages, the manufacturing buffer of versions and the enclosure
// services configuration and element descriptor pages. Each answer takes
// from the input a status (odd: CHECK CONDITION), a length and that many
// bytes, cut to the room the command gives.
#include "fuzz/FuzzInput.h"
#include "operations/diagnostics/ReadDeviceDiagnosticInfo.h"
#include "transport/ScsiCommand.h"

#include <cstddef>
#include <cstdint>

namespace {

class AnsweringDevice : public SCSIDevice {
public:
    explicit AnsweringDevice(FuzzInput& input) : m_input(input) {}
    bool sendSCSICommand(ScsiCommand& command) const override
    {
        Interface::SysMod::Command::SCSIRequest& request = command.Request();
        const uint8_t status = m_input.u8();
        const std::size_t length = m_input.u16();
        std::size_t moved = 0;
        if (request.data != nullptr && request.transfer == Interface::SysMod::Command::TransferIn)
            moved = m_input.copy(request.data, length < request.dataLength ? length : request.dataLength);
        request.dataLength = static_cast<uint32_t>(moved);
        request.scsiStatus = (status & 1) != 0 ? 2 : 0;
        if (request.scsiStatus != 0 && request.sense != nullptr)
            request.senseLength = static_cast<uint32_t>(m_input.copy(request.sense, request.senseLength));
        return true;
    }
    std::size_t bufferSizeLimit() const override { return 0; }
    bool rescanScsiBus() const override { return false; }
    bool CanSendSMPCommand() const override { return false; }
    bool sendSMPCommand(SMPCommand&) const override { return false; }

private:
    FuzzInput& m_input;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Operations::ReadDeviceDiagnosticInfo;
    FuzzInput input(data, size);
    AnsweringDevice device(input);
    const ReadDeviceDiagnosticInfo::CompositePtr parent(new Core::AttributeComposite());
    ReadDeviceDiagnosticInfo::GetVPDPage80(device, parent);
    ReadDeviceDiagnosticInfo::GetVPDPage83(device, parent);
    ReadDeviceDiagnosticInfo::GetModeSense(device, parent);
    ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions(device, parent);
    ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions2(device, parent);
    return 0;
}
