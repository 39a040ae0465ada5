// SAS drive firmware download. A firmware-API controller passes SCSI
// commands through to its drives, so the model sends the image itself in
// WRITE BUFFER chunks; a framework-family controller's drive downloads
// through the framework's flash operation, which the back end's drive
// objects reach (flashThroughFramework).
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/records/physical/FirmwareChunkAnswer.h"
#include "common/records/NormalisedSense.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Interface/PhysicalDevice";
// Offsets and lengths of the WRITE BUFFER command are 24 bits.
constexpr unsigned long MaxField = 0xFFFFFF;
constexpr int MaxResends = 2;
// A positive code: the drive did not take a chunk.
constexpr int ChunkRefused = 6;

// The code of a chunk the drive did not take, with what names the reason:
// the drive's sense key, code and qualifier, the resends made, and the
// chunk's offset in the image.
Ret chunkRefused(const SCSICommand& command, unsigned long offset, int resends)
{
    const StructureLayouts::Sense::NormalisedSense decoded = command.receivedSense();
    Ret ret(ChunkRefused);
    ret.SenseKey = decoded.key;
    ret.SenseCode = decoded.asc;
    ret.SenseCodeQualifier = decoded.ascq;
    ret.RetryNumber = resends;
    ret.UnsignedReturnValue = static_cast<uint32_t>(offset);
    return ret;
}

void putField(unsigned char* at, unsigned long value)
{
    at[0] = static_cast<unsigned char>((value >> 16) & 0xFF);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    at[2] = static_cast<unsigned char>(value & 0xFF);
}

} // namespace

void PhysicalDevice::writePassThroughFailure(const char* sourceFile, const Ret& sent, const SCSICommand& command)
{
    const struct {
        const char* label;
        int value;
    } lines[] = {
        {"API Return Code = ", sent.APIReturnCode},
        {"IOCTL Return Code = ", sent.IOCTLReturnCode},
        {"Get Retry no = ", sent.RetryNumber},
        // The record keeps no I/O controller status of its own: the SRB
        // status is the controller's word for the request.
        {"Get IOC Status =  ", static_cast<int>(command.getSrbStatus())},
        {"Get SCSI Status =  ", static_cast<int>(command.getScsiStatus())},
        {"Get Sense Data Error = ", sent.SenseDataError},
        {"Code = ", sent.SenseCode},
        {"Key  = ", sent.SenseKey},
        {"qualifier  = ", sent.SenseCodeQualifier},
    };
    for (const auto& line : lines)
        QorErrorPrintf(sourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", line.label, line.value);
}

Ret PhysicalDevice::upgradeSASDriveFirmware(const char* path, unsigned long chunkSize, unsigned char mode,
                                            unsigned char bufferId)
{
    StorDebugTracer trace(address.getNexlorType(), StorDebugTracer::Operation,
                          "QorHardDrive::upgradeSASDriveFirmware()");
    if (isBrisnelController(adapter))
        return flashThroughFramework(path, mode, bufferId);
    if (interfaceType != CHANNEL_TYPE_SAS) {
        Ret ret(-1);
        ret.SignedReturnValue = interfaceType;
        QorErrorPrintf(SourceFile, __LINE__, "*** Not Supported: %s, value=%d ***", "Device is not SAS",
                       ret.SignedReturnValue);
        return ret;
    }
    Ret ret = flashSasDevice(path, chunkSize, mode);
    if (ret.ReturnCode == 0)
        QorTracePrintf(" scsiPassThruCommand- successful");
    return ret;
}

// Only the back end's hard drives and tape drives reach a framework flash
// operation; any other device has no download on this road, and saying 0
// here would report a flash that never happened.
Ret PhysicalDevice::flashThroughFramework(const char*, unsigned char, unsigned char)
{
    Ret ret(-1);
    ret.SignedReturnValue = interfaceType;
    QorErrorPrintf(SourceFile, __LINE__, "*** Not Supported: %s, value=%d ***",
                   "Device has no firmware download on this controller", ret.SignedReturnValue);
    return ret;
}

Ret PhysicalDevice::flashSasDevice(const char* path, unsigned long chunkSize, unsigned char mode)
{
    StorDebugTracer trace(address.getNexlorType(), StorDebugTracer::Operation, "QorHardDrive::flashSASHarddrive()");
    if (chunkSize == 0)
        return refusedDownloadParameter(SourceFile, __LINE__, "Chunk size must not be 0", chunkSize);
    if (chunkSize > MaxField)
        return refusedDownloadParameter(SourceFile, __LINE__, "Chunk size is too large for one WRITE BUFFER command",
                                        chunkSize);
    const uint32_t passThroughLimit = adapter != nullptr ? adapter->getMaxPassthroughBufferSize() : 0;
    if (passThroughLimit != 0 && chunkSize > passThroughLimit)
        return refusedDownloadParameter(SourceFile, __LINE__, "Chunk size is larger than the pass-through buffer",
                                        chunkSize);

    Ret read = imageFrom(path);
    if (read.ReturnCode != 0)
        return read;
    const unsigned long total = static_cast<unsigned long>(imageBuffer.length);
    if (total == 0)
        return refusedDownloadParameter(SourceFile, __LINE__, "The image file is empty", 0);
    // The last chunk's offset is the largest one sent.
    if ((total - 1) / chunkSize * chunkSize > MaxField)
        return refusedDownloadParameter(SourceFile, __LINE__, "Image is too large for the WRITE BUFFER offsets", total);

    SCSICommand command;
    command.initWriteBuffer(mode, chunkSize);
    Buffer chunk(chunkSize);
    chunk.Clear();
    command.setWriteData(chunk);
    unsigned char* cdb = command.getCdb().data;

    int resends = 0;
    unsigned long offset = 0;
    while (offset < total) {
        const unsigned long length = std::min(chunkSize, total - offset);
        if (length < chunkSize) {
            // The data-out of the last chunk is its own length.
            Buffer last(length);
            command.setWriteData(last);
            putField(cdb + 6, length);
            QorTracePrintf("Value of scsi.scsiCmd[6] = %x", cdb[6]);
            QorTracePrintf("Value of scsi.scsiCmd[7] = %x", cdb[7]);
            QorTracePrintf("Value of scsi.scsiCmd[8] = %x", cdb[8]);
        }
        std::memcpy(command.getWriteData().data, imageBuffer.data + offset, length);
        putField(cdb + 3, offset);
        QorTracePrintf("Value of scsi.scsiCmd[3] = %x", cdb[3]);
        QorTracePrintf("Value of scsi.scsiCmd[4] = %x", cdb[4]);
        QorTracePrintf("Value of scsi.scsiCmd[5] = %x", cdb[5]);

        command.setScsiStatus(0);
        command.setSrbStatus(0);
        const Ret sent = scsiPassThruCommand(command);
        if (sent.ReturnCode == 0) {
            QorTracePrintf(" scsiPassThruCommand- successful");
            offset += length;
            continue;
        }
        // A chunk the pass-through carried and the drive or the SRB
        // answered in error is judged by its kept statuses; any other
        // failure of the send ends the download with its own code.
        if (sent.ReturnCode != PassThroughAnsweredInError) {
            writePassThroughFailure(SourceFile, sent, command);
            return sent;
        }
        // A chunk the drive did not take, after the resends of a not-ready
        // drive or a request to retry are used up, ends the download: the
        // drive holds only part of the image.
        const FirmwareChunkAnswer answer = judgeFirmwareChunkAnswer(command);
        if (answer == FirmwareChunkAnswer::Refused)
            return chunkRefused(command, offset, resends);
        if (resends >= MaxResends) {
            if (answer == FirmwareChunkAnswer::NotReady)
                writePassThroughFailure(SourceFile, sent, command);
            return chunkRefused(command, offset, resends);
        }
        ++resends;
    }
    return Ret(0);
}
