#include "RaidLib/commands/SmpCommand.h"

#include <algorithm>
#include <cstring>

namespace {

namespace Request = StructureLayouts::SmpRequestLayout;

void zeroed(Buffer& buffer, unsigned long length)
{
    buffer.Alloc(length, false);
    buffer.Clear();
}

}  // namespace

unsigned long SmpCommand::fixedResponseLength(uint8_t function)
{
    const unsigned long length = Request::responseSizeOf(function);
    return length > Request::CrcBytes ? length - Request::CrcBytes : 0;
}

void SmpCommand::keepResponse(unsigned long received)
{
    if (received < response.length)
        response.Alloc(received, true);
}

bool SmpCommand::initSMPCommand(uint8_t function, uint32_t requestLength)
{
    constexpr std::size_t FrameType = Request::Header::at("FrameType");
    constexpr std::size_t Function = Request::Header::at("Function");
    if (requestLength <= Function)
        return false;
    zeroed(request, requestLength);
    request.data[FrameType] = Request::RequestFrameType;
    request.data[Function] = function;
    if (unsigned long length = Request::responseSizeOf(function))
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
