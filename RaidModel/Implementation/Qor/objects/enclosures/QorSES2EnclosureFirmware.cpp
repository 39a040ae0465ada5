// Loading images into an expander or enclosure processor: expander
// firmware and its manufacturing image in WRITE BUFFER chunks through the
// device's SCSI pass-through, a CPLD image in packets inside String Out
// pages. The image is read from its file into the device's image buffer
// first. Every limit the formats set (WRITE BUFFER's 24-bit offsets and
// lengths, the packets' 16-bit counts, what one String Out page carries)
// is checked before the first byte is sent.
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "common/bytes/WireBytes.h"
#include "common/firmware/FirmwareImageFile.h"
#include "common/records/aacraid/AacSrbStatus.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorSES2EnclosureDevice";
constexpr const char* FsaErrorLine = "*** FSA API Error: %s fsaStatus=%d ***";
constexpr const char* BadParameterLine = "*** Bad Parameter: %s, paramValue=%d ***";
constexpr int ChunkFailed = 6;

// WRITE BUFFER carries its buffer offset and parameter list length in
// three bytes each.
constexpr unsigned long WriteBufferLimit = 0xFFFFFF;
// A CPLD packet: a 7-byte header (5, the 32-bit offset, the 16-bit count)
// and its data, the whole inside one String Out page of at most 1984
// bytes.
constexpr unsigned long CpldHeaderSize = 7;
constexpr unsigned long CpldLargestChunk = FSA_EM_MAX_TRANSFER - CpldHeaderSize;
constexpr unsigned long CpldFinalPacketSize = 13;
constexpr unsigned char CpldPacketMark = 5;
constexpr unsigned char StringOutPage = 4;
// Far beyond any expander or CPLD image.
constexpr unsigned long LargestImage = 256ul << 20;

constexpr uint32_t NotVirtualSgpioStatus = 694;
constexpr uint32_t InvalidUpgradeTypeStatus = 695;
constexpr uint32_t NoDownloadStatusPage = 696;
constexpr uint32_t ImageReadStatus = 697;
constexpr uint32_t ExpanderFirmwareStatus = 698;
constexpr uint32_t ManufacturingImageStatus = 699;
constexpr uint32_t CpldImageStatus = 707;

bool equalWithoutCase(const char* a, const char* b)
{
    if (a == nullptr)
        return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == '\0' && *b == '\0';
}

Ret fsaFailure(int line, uint32_t status, const char* text)
{
    Ret ret(-5);
    ret.APIReturnCode = static_cast<int32_t>(status);
    QorErrorPrintf(SourceFile, line, FsaErrorLine, text, static_cast<int>(status));
    return ret;
}

Ret badParameter(int line, const char* text, unsigned long value)
{
    Ret ret(-2);
    ret.SignedReturnValue = static_cast<int32_t>(value);
    QorErrorPrintf(SourceFile, line, BadParameterLine, text, static_cast<int>(value));
    return ret;
}

// The fields of a failed packet's result, one line each.
void dumpStatus(const Ret& ret)
{
    const struct {
        const char* label;
        int value;
    } fields[] = {
        {"API Return Code = ", ret.APIReturnCode},
        {"IOCTL Return Code = ", ret.IOCTLReturnCode},
        {"Get Retry no = ", ret.RetryNumber},
        {"Get IOC Status =  ", static_cast<int>(ret.UnsignedReturnValue)},
        {"Get SCSI Status =  ", ret.SignedReturnValue},
        {"Get Sense Data Error = ", ret.SenseDataError},
        {"Code = ", ret.SenseCode},
        {"Key  = ", ret.SenseKey},
        {"Qualifier  = ", ret.SenseCodeQualifier},
    };
    for (const auto& field : fields)
        QorErrorPrintf(SourceFile, __LINE__, FsaErrorLine, field.label, field.value);
}

// The image in the device's buffer (read from `path` when the buffer is
// empty; a failed read's result is the answer) and a chunk size of 1 to
// `largest` bytes.
Ret imageAndChunk(QorSES2EnclosureDevice& device, const char* path, unsigned long chunkSize, unsigned long largest,
                  const char* tooLarge)
{
    Buffer& image = device.getSESImageBuffer();
    if (image.length == 0) {
        Ret read = device.readSESFirmwareFile(path, image);
        if (read.ReturnCode != 0)
            return read;
    }
    if (chunkSize == 0)
        return badParameter(__LINE__, "Chunk size of 0 is not valid", 0);
    if (chunkSize > largest)
        return badParameter(__LINE__, tooLarge, chunkSize);
    return Ret(0);
}

} // namespace

Ret QorSES2EnclosureDevice::readSESFirmwareFile(const char* path, Buffer& image)
{
    // A folder, a pipe or an image larger than any is no image either.
    FirmwareImageFile file(path);
    if (file.outcome() != FirmwareImageFile::Outcome::Opened || file.size() > LargestImage)
        return Ret(-2);
    unsigned char* bytes = image.Alloc(static_cast<unsigned long>(file.size()), false);
    if (bytes == nullptr)
        return Ret(-3);
    const bool whole = file.readAll(bytes);
    QorTracePrintf("File size  = %d", static_cast<int>(file.size()));
    // A file that ended before its size is no whole image: nothing of it
    // stays to be sent.
    if (!whole) {
        image.Alloc(0, false);
        return Ret(-2);
    }
    return Ret(0);
}

Ret QorSES2EnclosureDevice::upgradeSES2EnclosureFirmware(const char* path, EnumSES2EnclosureUpgradeType type,
                                                          unsigned long chunkSize, unsigned char mode)
{
    if (equalWithoutCase(getModel(), "Virtual SGPIO"))
        return fsaFailure(__LINE__, NotVirtualSgpioStatus, "Expander Upgrade is not Supported on Vitual SGPIO Device.");
    unsigned char bufferID = 0;
    switch (static_cast<int>(type)) {
    case 1: {
        const Buffer page = getPage0E();
        if (page.data == nullptr || page.length < 20)
            return fsaFailure(__LINE__, NoDownloadStatusPage, "Buffer ID could be read from Page 0xE.");
        bufferID = static_cast<unsigned char>(page.getByte(19));
        break;
    }
    case 2:
        bufferID = 1;
        break;
    case 3:
        break;
    default: {
        Ret ret = fsaFailure(__LINE__, InvalidUpgradeTypeStatus, "Invalid Upgrade Type specifed.");
        QorExtraErrorPrintf("Upgrade Type = %d", static_cast<int>(type));
        return ret;
    }
    }
    QorTracePrintf("Upgrade Type = %d", static_cast<int>(type));
    if (readSESFirmwareFile(path, getSESImageBuffer()).ReturnCode != 0)
        return fsaFailure(__LINE__, ImageReadStatus, "Error in reading the expander image file.");
    const Ret result = static_cast<int>(type) == 3 ? upgradeSASExpanderCPLDImage(path, chunkSize)
                                                   : upgradeSASExpanderFirmware(path, chunkSize, mode, bufferID);
    if (result.ReturnCode == 0)
        return Ret(0);
    switch (static_cast<int>(type)) {
    case 1:
        return fsaFailure(__LINE__, ExpanderFirmwareStatus, "Failed to upgrade the expander firmware.");
    case 2:
        return fsaFailure(__LINE__, ManufacturingImageStatus, "Failed to upgrade manufacturing image on the expander.");
    default:
        return fsaFailure(__LINE__, CpldImageStatus, "Failed to upgrade CPLD image on the expander.");
    }
}

Ret QorSES2EnclosureDevice::upgradeSASExpanderFirmware(const char* path, unsigned long chunkSize,
                                                        unsigned char mode, unsigned char bufferID)
{
    Buffer& image = getSESImageBuffer();
    Ret ready = imageAndChunk(*this, path, chunkSize, WriteBufferLimit, "Chunk size does not fit WRITE BUFFER");
    if (ready.ReturnCode != 0)
        return ready;
    const unsigned long chunks = image.length / chunkSize;
    const unsigned long remainder = image.length % chunkSize;
    // The offset of the last command sent must fit its three bytes.
    const unsigned long lastOffset = remainder != 0 ? chunks * chunkSize : (chunks - 1) * chunkSize;
    if (lastOffset > WriteBufferLimit)
        return badParameter(__LINE__, "Image is too large for WRITE BUFFER offsets", image.length);

    SCSICommand command;
    command.initSESDownloadMicrocode(chunkSize, mode);
    Buffer data(chunkSize);
    command.setWriteData(data);
    Common::WireBytes cdb(command.getCdb().data, command.getCdb().length);
    cdb.set8(2, bufferID);
    auto send = [&](unsigned long offset, unsigned long length) {
        cdb.setBe(3, 3, offset);
        cdb.setBe(6, 3, length);
        Buffer& out = command.getWriteData();
        out.Alloc(length, false);
        std::memcpy(out.data, image.data + offset, length);
        return scsiPassThruCommand(command);
    };
    // The full chunks, then the rest (a piece of 0 bytes is no command).
    for (unsigned long i = 0; i <= chunks; ++i) {
        const bool rest = i == chunks;
        const unsigned long length = rest ? remainder : chunkSize;
        if (length == 0)
            break;
        const Ret ret = send(i * chunkSize, length);
        if (ret.ReturnCode != 0) {
            if (rest) {
                QorTracePrintf("SES Firmware Upgrade Remaining Data - FAILED");
            } else {
                QorTracePrintf("SES Firmware Upgrade - FAILED for Packet %d", static_cast<int>(i + 1));
                QorTracePrintf("Data Sent = %d", static_cast<int>(i * chunkSize));
            }
            dumpStatus(ret);
            return Ret(ChunkFailed);
        }
        if (command.getSrbStatus() != StructureLayouts::AacLayout::SrbStatus::Success) {
            dumpStatus(ret);
            return Ret(ChunkFailed);
        }
        QorTracePrintf(" SES Firmware Upgrade - SUCCESSFUL");
    }
    QorTracePrintf("SES Firmware Upgrade - SUCCESSFUL");
    return Ret(0);
}

Ret QorSES2EnclosureDevice::upgradeSASExpanderCPLDImage(const char* path, unsigned long chunkSize)
{
    Buffer& image = getSESImageBuffer();
    // The packet count field is 16 bits wide, and a packet rides in one
    // String Out page.
    Ret ready = imageAndChunk(*this, path, chunkSize, CpldLargestChunk, "Chunk size does not fit a CPLD packet");
    if (ready.ReturnCode != 0)
        return ready;
    if (image.length > 0xFFFFFFFFul)
        return badParameter(__LINE__, "Image is too large for CPLD packet offsets", image.length);
    const unsigned long chunks = image.length / chunkSize;
    const unsigned long remainder = image.length % chunkSize;

    std::vector<unsigned char> packet(chunkSize + 32);
    auto send = [&](unsigned long offset, unsigned long count, unsigned long dataOffset, unsigned long dataCount) {
        std::fill(packet.begin(), packet.end(), 0);
        packet[0] = CpldPacketMark;
        Common::WireBytes header(packet.data(), packet.size());
        header.setBe(1, 4, offset);
        header.setBe(5, 2, count);
        if (dataCount != 0)
            std::memcpy(&packet[CpldHeaderSize], image.data + dataOffset, dataCount);
        return sendDiagnosticPage(static_cast<EnumSESPageCodes>(StringOutPage), packet.data(),
                                  CpldHeaderSize + count);
    };
    for (unsigned long i = 0; i <= chunks; ++i) {
        const bool rest = i == chunks;
        const unsigned long count = rest ? remainder : chunkSize;
        if (count == 0)
            break;
        const Ret ret = send(i * chunkSize, count, i * chunkSize, count);
        if (ret.ReturnCode != 0) {
            if (rest)
                QorTracePrintf("SAS Expander CPLD Upgrade - Failed for remaining data");
            else
                QorTracePrintf("SAS Expander CPLD Upgrade - Failed for Packet %d", static_cast<int>(i + 1));
            dumpStatus(ret);
            return Ret(ChunkFailed);
        }
    }
    // The closing packet: offset 0xFFFF, six data bytes, which are the
    // first remaining image bytes again (zero when there were none).
    const unsigned long finalData = remainder < 6 ? remainder : 6;
    const Ret last = send(0xFFFF, CpldFinalPacketSize - CpldHeaderSize, chunks * chunkSize, finalData);
    if (last.ReturnCode != 0) {
        QorTracePrintf("SAS Expander CPLD Upgrade - Failed for final packet");
        dumpStatus(last);
        return Ret(ChunkFailed);
    }
    QorTracePrintf("SAS Expander CPLD Upgrade - SUCCESSFUL");
    return Ret(0);
}
