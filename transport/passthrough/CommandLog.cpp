#include "transport/passthrough/CommandLog.h"

#include "transport/TransportLog.h"

#include <cstdio>

namespace Core {
namespace SysMod {

using Interface::SysMod::Command::EnTransferType;

namespace {

std::string hex(uint64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string dec(uint64_t value) { return std::to_string(value); }

std::string bytesHex(const unsigned char* bytes, std::size_t length)
{
    std::string text;
    if (bytes == nullptr)
        return text;
    for (std::size_t i = 0; i < length; ++i)
        text += hex(bytes[i], 2);
    return text;
}

// CDBs are at most 16 bytes; a longer claimed length is not read past that.
std::string cdbHex(const unsigned char* cdb, unsigned char length)
{
    return bytesHex(cdb, length < 16 ? length : 16);
}

const char* statusWord(bool result) { return result ? "OK" : "Failed"; }

void write(int mask, const std::string& line) { transportLogText(mask, line.c_str()); }

} // namespace

bool CheckCommandLogActive() { return transportLogActive(); }

const char* transferWord(EnTransferType transfer)
{
    switch (transfer) {
    case Interface::SysMod::Command::TransferIn:
        return "In";
    case Interface::SysMod::Command::TransferOut:
        return "Out";
    case Interface::SysMod::Command::TransferInOut:
        return "InOut";
    case Interface::SysMod::Command::TransferNone:
        return "None";
    default:
        return "";
    }
}

void BeginLogBMICCommand(Interface::SysMod::Command::BMICRequest* request)
{
    if (request == nullptr)
        return;
    std::string line = "BMIC(" + hex(request->opcode, 2) + "," + hex(request->block, 8) + ")" + " Dir:" +
                       transferWord(request->transfer) + ",DBS:";
    line += request->blockCount != 0 ? "(Blocks)" + dec(request->blockCount) : dec(request->dataLength);
    write(LogMask::Bmic, line);
}

void EndLogBMICCommand(bool result, Interface::SysMod::Command::BMICRequest* request, int)
{
    if (request == nullptr)
        return;
    write(LogMask::Bmic, "BMIC(" + hex(request->opcode, 2) + ")" + " Status:" + statusWord(result));
}

void BeginLogSCSICommand(Interface::SysMod::Command::SCSIRequest* request)
{
    if (request == nullptr)
        return;
    write(LogMask::Scsi, "SCSI(" + cdbHex(request->cdb, request->cdbLength) + ")");
}

void EndLogSCSICommand(bool result, Interface::SysMod::Command::SCSIRequest* request)
{
    if (request == nullptr)
        return;
    write(LogMask::Scsi, "SCSI(" + cdbHex(request->cdb, request->cdbLength) + ")" + " Status:" +
                             statusWord(result) + ",bStatus:" + dec(request->scsiStatus) + ",LLCode:0x" +
                             hex(request->lowLevelError, 8));
}

void BeginLogPTSCSICommand(EnTransferType transfer, const unsigned char* cdb, unsigned char cdbLength,
                           uint32_t dataLength, uint32_t senseLength)
{
    write(LogMask::Scsi, "SCSIPT(" + cdbHex(cdb, cdbLength) + ")" + " Dir:" + transferWord(transfer) +
                             ",DBS:" + dec(dataLength) + ",SBS:" + dec(senseLength));
}

void EndLogPTSCSICommand(bool result, const unsigned char* cdb, unsigned char cdbLength, uint32_t dataLength,
                         uint32_t lowLevelCode)
{
    std::string line = "SCSIPT(" + cdbHex(cdb, cdbLength) + ")" + " Status:" + statusWord(result);
    if (!result)
        line += ",LLCode:0x" + hex(lowLevelCode, 8);
    write(LogMask::Scsi, line + ",DBS:" + dec(dataLength));
}

void BeginLogPTCSMICommand(unsigned char phy, const unsigned char* sasAddress, EnTransferType transfer,
                           const unsigned char* cdb, unsigned char cdbLength, uint32_t dataLength,
                           uint32_t senseLength)
{
    write(LogMask::Csmi, "CSMIPT(" + cdbHex(cdb, cdbLength) + ") Address:" + hex(phy, 2) + "," +
                             bytesHex(sasAddress, 8) + ",Dir:" + transferWord(transfer) + ",DBS:" +
                             dec(dataLength) + ",SBS:" + dec(senseLength));
}

void EndLogPTCSMICommand(bool result, const unsigned char* cdb, unsigned char cdbLength, uint32_t dataLength,
                         unsigned char scsiStatus, uint32_t lowLevelCode)
{
    write(LogMask::Csmi, "CSMIPT(" + cdbHex(cdb, cdbLength) + ")" + ",Status:" + statusWord(result) +
                             ",DBS:" + dec(dataLength) + ",bStatus:" + dec(scsiStatus) + ",LLCode:" +
                             hex(lowLevelCode, 8));
}

} // namespace SysMod
} // namespace Core
