#include "fsaapi/handles/FsaApiFrame.h"
#include "common/records/ScsiOperationCodes.h"
#include "common/records/AtaCommandCodes.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Request offsets.
enum : uint32_t {
    ATA_BUS = 4,
    ATA_TARGET = 8,
    ATA_LUN = 12,
    ATA_DIRECTION = 20,
    ATA_DATA_LENGTH = 24,
    ATA_CDB_LENGTH = 32,
    ATA_CDB = 36,
    ATA_REQUEST_DATA = 52,
};
// Answer offsets.
enum : uint32_t {
    ATA_ANSWER_COMMAND = 0,
    ATA_ANSWER_TRANSFERRED = 12,
    ATA_ANSWER_48BIT = 22,
    ATA_ANSWER_REGISTERS = 23,
    ATA_ANSWER_DATA = 68,
};
constexpr uint32_t ATA_REQUEST_HEADER = ATA_REQUEST_DATA;
constexpr uint32_t ATA_ANSWER_HEADER = ATA_ANSWER_DATA;

enum : uint32_t {
    DIRECTION_CODE_NONE = 0,
    DIRECTION_CODE_FROM_DEVICE = 0x40,
    DIRECTION_CODE_TO_DEVICE = 0x80,
};

// Register record bytes in the order the 16-byte command block carries them.
constexpr uint8_t LONG_FORM_ORDER[13] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 10, 11, 12};
// Where the 16-byte answer form puts record bytes 3, 2, 5, 4, 7, 6, 9, 8.
constexpr uint8_t LONG_ANSWER_ORDER[8] = {3, 2, 5, 4, 7, 6, 9, 8};
// Answer offsets of record bytes 0 to 5 in the 12-byte form.
constexpr uint8_t SHORT_ANSWER_OFFSETS[6] = {23, 25, 27, 29, 31, 32};

void writeCommandBlock(FsaByteWriter& out, const FSA_ATA_REGISTERS& registers, bool longForm, uint32_t protocol,
                       uint32_t modeBits, bool fromDevice)
{
    out.u32(ATA_CDB_LENGTH, longForm ? 16 : 12);
    out.u8(ATA_CDB,
           longForm ? StructureLayouts::ScsiOperation::AtaPassThrough16 : StructureLayouts::ScsiOperation::AtaPassThrough12);
    out.u8(ATA_CDB + 1, static_cast<uint8_t>(((protocol & 0xF) << 3) | (longForm ? 0x80 : 0)));
    out.u8(ATA_CDB + 2, static_cast<uint8_t>(((modeBits & 3) << 6) | 0x20 | (fromDevice ? 0x10 : 0)));
    if (longForm) {
        for (size_t i = 0; i < sizeof LONG_FORM_ORDER; ++i)
            out.u8(ATA_CDB + 3 + i, registers.registers[LONG_FORM_ORDER[i]]);
    } else {
        for (size_t i = 0; i < 7; ++i)
            out.u8(ATA_CDB + 3 + i, registers.registers[i]);
        out.u8(ATA_CDB + 11, registers.registers[7]);
    }
}

void readRegisters(const FsaByteReader& answer, FSA_ATA_REGISTERS& registers, bool longForm)
{
    if (answer.u8(ATA_ANSWER_48BIT) != 0) {
        registers.registers[0] = answer.u8(ATA_ANSWER_REGISTERS);
        for (size_t i = 0; i < sizeof LONG_ANSWER_ORDER; ++i)
            registers.registers[LONG_ANSWER_ORDER[i]] = answer.u8(ATA_ANSWER_REGISTERS + 1 + i);
        registers.registers[10] = answer.u8(ATA_ANSWER_REGISTERS + 9);
    } else {
        for (size_t i = 0; i < sizeof SHORT_ANSWER_OFFSETS; ++i)
            registers.registers[i] = answer.u8(SHORT_ANSWER_OFFSETS[i]);
    }
    registers.registers[longForm ? 11 : 6] = static_cast<uint8_t>(answer.u32(ATA_ANSWER_COMMAND));
}

namespace AtaCommand = StructureLayouts::AtaCommand;
namespace AtaSmartFeature = StructureLayouts::AtaSmartFeature;

// Non-data commands that only ask the drive something; every other
// command without data, and every command that sends data, may change the
// drive and needs an open that may write.
struct AtaQuery {
    uint8_t command;
    int feature; // -1: any
};
constexpr AtaQuery NON_DATA_QUERIES[] = {
    {AtaCommand::Smart, AtaSmartFeature::ReturnStatus},
    {AtaCommand::CheckPowerMode, -1},
    {AtaCommand::ReadNativeMaxAddress, -1},
    {AtaCommand::ReadNativeMaxAddressExt, -1},
};

bool isQuery(const FSA_ATA_REGISTERS& registers, bool longForm)
{
    const uint8_t command = registers.registers[longForm ? 11 : 6];
    const uint8_t feature = registers.registers[0];
    for (const AtaQuery& query : NON_DATA_QUERIES)
        if (query.command == command && (query.feature < 0 || query.feature == feature))
            return true;
    return false;
}

bool mayChangeDrive(const FSA_ATA_REGISTERS& registers, uint32_t direction)
{
    if (direction == FSA_ATA_TO_DEVICE)
        return true;
    return direction == FSA_ATA_NO_DATA && !isQuery(registers, registers.is48Bit != 0);
}

} // namespace

FSA_STATUS FsaSendATACommand(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, FSA_ATA_REGISTERS* registers,
                             uint32_t protocol, uint32_t direction, uint32_t modeBits, void* data,
                             uint32_t* dataLength)
{
    return FsaApiCall("FsaSendATACommand", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (device == nullptr || device->bus >= context->m_generalInfo.fsaNumberOfBuses || registers == nullptr ||
            dataLength == nullptr)
            return FSA_STS_BAD_PARAMETER;
        if (mayChangeDrive(*registers, direction)) {
            const FSA_STATUS access = FsaCheckAccess(context->m_access, FsaCallKind::Write);
            if (access != FSA_STS_SUCCESS)
                return access;
        }
        const uint32_t length = *dataLength;
        if (length > std::numeric_limits<uint32_t>::max() - ATA_ANSWER_HEADER)
            return FSA_STS_BAD_PARAMETER;
        uint32_t directionCode = DIRECTION_CODE_NONE;
        uint32_t responseSize = ATA_ANSWER_HEADER;
        switch (direction) {
        case FSA_ATA_FROM_DEVICE:
            directionCode = DIRECTION_CODE_FROM_DEVICE;
            responseSize += length;
            break;
        case FSA_ATA_TO_DEVICE:
            if (length != 0 && data == nullptr)
                return FSA_STS_BAD_PARAMETER;
            directionCode = DIRECTION_CODE_TO_DEVICE;
            break;
        case FSA_ATA_NO_DATA:
            if ((modeBits & 3) != 0)
                return FSA_STS_BAD_PARAMETER;
            break;
        default:
            return FSA_STS_BAD_PARAMETER;
        }

        const bool longForm = registers->is48Bit != 0;
        if (longForm)
            registers->is48Bit = 1;
        std::vector<unsigned char> request(ATA_REQUEST_HEADER + static_cast<size_t>(length), 0);
        FsaByteWriter out(request.data(), request.size());
        out.u32(ATA_BUS, device->bus);
        out.u32(ATA_TARGET, device->target);
        out.u32(ATA_LUN, device->lun);
        out.u32(ATA_DIRECTION, directionCode);
        out.u32(ATA_DATA_LENGTH, length);
        writeCommandBlock(out, *registers, longForm, protocol, modeBits, direction == FSA_ATA_FROM_DEVICE);
        if (direction == FSA_ATA_TO_DEVICE)
            out.copy(ATA_REQUEST_DATA, data, length);

        std::vector<unsigned char> response(responseSize, 0);
        uint32_t received = responseSize;
        const FSA_STATUS sent =
            FsaInternalSendReceiveFibWithLargeTransfer(context, AtaPassThruFIB, request.data(),
                                                       static_cast<uint32_t>(request.size()), response.data(), &received);
        if (sent != FSA_STS_SUCCESS)
            return sent;

        // Only the bytes the exchange delivered are read.
        const FsaByteReader answer(response.data(), std::min(received, responseSize));
        readRegisters(answer, *registers, longForm);
        if (direction == FSA_ATA_FROM_DEVICE && length != 0) {
            const uint32_t held = received > ATA_ANSWER_DATA ? received - ATA_ANSWER_DATA : 0;
            *dataLength = std::min({length, answer.u32(ATA_ANSWER_TRANSFERRED), held});
            if (data != nullptr)
                answer.copy(ATA_ANSWER_DATA, data, *dataLength);
        }
        return FSA_STS_SUCCESS;
    });
}
