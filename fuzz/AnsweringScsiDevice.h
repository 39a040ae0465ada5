// A SCSI device for the fuzz targets that answers every command from the
// input: a status byte (odd: CHECK CONDITION with sense), a length and that
// many bytes, cut to the room the command gives.
#pragma once

#include "fuzz/FuzzInput.h"
#include "transport/commands/CommandTransports.h"
#include "transport/scsi/ScsiCommand.h"

#include <cstddef>
#include <cstdint>

class AnsweringScsiDevice : public SCSIDevice {
public:
    explicit AnsweringScsiDevice(FuzzInput& input) : m_input(input) {}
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
