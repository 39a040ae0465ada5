// The CSMI ioctls of a CSMI host bus adapter (identification, SSP
// pass-through, pause of background activity) and the cciss pass-through
// ioctls of a BMIC controller.
#pragma once

#include "transport/handles/CSMIAddress.h"
#include "transport/records/csmi/CsmiLayout.h"
#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/commands/TransferType.h"

#include <cstdint>

namespace Core {
namespace SysMod {

class CSMICommandHandler {
public:
    explicit CSMICommandHandler(bool flag = false);

    // One CSMI ioctl on `buffer` of `length` bytes; the header is filled
    // here. The return code is the driver's; the result is the ioctl's.
    bool SendCSMICommand(OpenDeviceNode& node, uint32_t controlCode, unsigned char* buffer, uint32_t length,
                         uint32_t& returnCode);

    // Identification: the answer follows the header in answer(). True
    // when the ioctl succeeded and the driver's return code is 0.
    bool SendDriverInfoCommand(OpenDeviceNode& node);
    bool SendHBAControllerConfigCommand(OpenDeviceNode& node);
    bool SendControllerStatusCommand(OpenDeviceNode& node);
    // Prepares a header and sends nothing: always false.
    bool SendBRControllerConfigCommand(OpenDeviceNode& node);

    bool SendCSMISSPPassthruCommand(OpenDeviceNode& node, Interface::SysMod::Command::EnTransferType transfer,
                                    const CSMIAddress& address, const unsigned char* cdb, uint8_t cdbLength,
                                    unsigned char* data, uint32_t& dataLength, unsigned char* sense,
                                    uint32_t senseLength, uint8_t& scsiStatus);

    bool SendPauseBackgroundActivityCommand(OpenDeviceNode& node, const CSMIAddress& address, bool pause);

    // The cciss pass-through of a command to a LUN (CCISS_PASSTHRU or
    // CCISS_BIG_PASSTHRU, or SG_IO on a bsg node).
    bool SendCISSPassthruCommand(OpenDeviceNode& node, const unsigned char (&lun)[8],
                                 Interface::SysMod::Command::EnTransferType transfer, const unsigned char* cdb,
                                 uint8_t cdbLength, uint32_t timeoutSeconds, unsigned char* data,
                                 uint32_t dataLength, unsigned char* sense, uint32_t senseLength,
                                 uint8_t& scsiStatus, uint16_t& commandStatus);
    // A CISS message (transfer 1 or 3), always through CCISS_PASSTHRU.
    bool SendCISSPassthruMessage(OpenDeviceNode& node, const unsigned char (&lun)[8],
                                 Interface::SysMod::Command::EnTransferType transfer, const unsigned char* cdb,
                                 uint8_t cdbLength, uint32_t timeoutSeconds, uint16_t& commandStatus);

    // The identification answer, after the control header.
    const unsigned char* answer() const { return buffer + StructureLayouts::CsmiLayout::Header::RecordSize; }
    std::size_t answerSize() const { return sizeof buffer - StructureLayouts::CsmiLayout::Header::RecordSize; }

    unsigned char buffer[StructureLayouts::CsmiLayout::AnswerBufferSize] = {};
    bool flag;
    uint32_t error = 0;
    // The sense bytes the last SSP pass-through delivered.
    uint32_t senseReturned = 0;

private:
    bool identify(OpenDeviceNode& node, uint32_t controlCode, uint32_t length);
};

// The cciss pass-through of CSMICommandHandler::SendCISSPassthruCommand and
// SendCISSPassthruMessage, with the errno in `error`: a command path that
// sends nothing else through a CSMI handler needs none of its buffer.
// `moved`, when given, takes the bytes of the buffer the command moved: the
// data length less the driver's residual count, or bsg's transferred count
// (0 for a command without data or one that was not delivered).
// `senseReturned`, when given, takes the sense bytes delivered into `sense`.
bool sendCissPassthruCommand(OpenDeviceNode& node, const unsigned char (&lun)[8],
                             Interface::SysMod::Command::EnTransferType transfer, const unsigned char* cdb,
                             uint8_t cdbLength, uint32_t timeoutSeconds, unsigned char* data, uint32_t dataLength,
                             unsigned char* sense, uint32_t senseLength, uint8_t& scsiStatus,
                             uint16_t& commandStatus, uint32_t& error, uint32_t* moved = nullptr,
                             uint32_t* senseReturned = nullptr);
bool sendCissPassthruMessage(OpenDeviceNode& node, const unsigned char (&lun)[8],
                             Interface::SysMod::Command::EnTransferType transfer, const unsigned char* cdb,
                             uint8_t cdbLength, uint32_t timeoutSeconds, uint16_t& commandStatus,
                             uint32_t& error);

// Fills the CSMI control header of a buffer.
void fillCsmiHeader(unsigned char* buffer, std::size_t size, const OpenDeviceNode& node, uint32_t length,
                    uint16_t direction);

} // namespace SysMod
} // namespace Core
