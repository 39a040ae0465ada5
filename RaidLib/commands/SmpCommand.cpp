#include "RaidLib/commands/SmpCommand.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t RequestFrameType = 0x40;

// The response length of a function; 0 when it is not known here.
unsigned long responseLengthOf(uint8_t function)
{
    switch (function) {
    case SmpCommand::ReportGeneral:
        return 32;
    case SmpCommand::ReportManufacturerInformation:
        return 64;
    case SmpCommand::Discover:
        return 56;
    case SmpCommand::ReportPhyErrorLog:
        return 32;
    default:
        return 0;
    }
}

void zeroed(Buffer& buffer, unsigned long length)
{
    buffer.Alloc(length, false);
    buffer.Clear();
}

}  // namespace

unsigned long SmpCommand::fixedResponseLength(uint8_t function)
{
    constexpr unsigned long Crc = 4;
    const unsigned long length = responseLengthOf(function);
    return length > Crc ? length - Crc : 0;
}

void SmpCommand::keepResponse(unsigned long received)
{
    if (received < response.length)
        response.Alloc(received, true);
}

bool SmpCommand::initSMPCommand(uint8_t function, uint32_t requestLength)
{
    if (requestLength < 2)
        return false;
    zeroed(request, requestLength);
    request.data[0] = RequestFrameType;
    request.data[1] = function;
    if (unsigned long length = responseLengthOf(function))
        zeroed(response, length);
    return true;
}

bool SmpCommand::setphyID(uint8_t phy)
{
    if (request.length <= PhyIdentifierByte)
        return false;
    request.data[PhyIdentifierByte] = phy;
    return true;
}

void SmpCommand::createSMPCommand(uint32_t requestLength, uint32_t responseLength,
                                  const unsigned char* data)
{
    if (requestLength != 0) {
        const unsigned long length = std::min<unsigned long>(requestLength, MaxFrameLength);
        zeroed(request, length);
        if (data != nullptr)
            std::memcpy(request.data, data, length);
    }
    if (responseLength != 0)
        zeroed(response, std::min<unsigned long>(responseLength, MaxFrameLength));
}
