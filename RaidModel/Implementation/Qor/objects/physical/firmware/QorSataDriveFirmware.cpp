// Downloading a microcode image into a SATA drive.
//
// A framework-family drive performs the framework's drive flash operation
// on its device, with the buffer mode, the download sub-command and the
// transfer size chosen from the operation's capability and the image
// handed over as bytes the argument owns.
//
// A drive of a firmware-API controller gets the image itself, chunk by
// chunk, as ATA DOWNLOAD MICROCODE inside ATA PASS-THROUGH (12) through
// its SCSI pass-through. A busy controller (API status 10) is waited for
// twice for 10 seconds; a NOT READY drive and an SRB status 10 are sent
// the same chunk again, twice over the whole download. What cannot be sent
// whole is refused before the first chunk: a chunk of less than one block,
// an image that is not whole 512-byte blocks, a chunk or an offset the
// command's 16-bit block fields cannot carry. A chunk that still fails
// ends the download with -10 and the SCSI and SRB statuses (detail words 1
// and 2) and the sense fields of the last try; a pass-through that itself
// failed (its code is positive) gives -10 too, with its firmware status.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/locks/OsUtil.h"
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilityChooser.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/records/physical/FirmwareChunkAnswer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorImageFile.h"
#include "common/text/Conversion.h"
#include "common/records/AtaCommandCodes.h"
#include "common/records/NormalisedSense.h"
#include "transport/records/ata/AtaIdentifyLayout.h"
#include "transport/scsi/FirmwareDownloadCommands.h"
#include "core/devicemodel/Device.h"

#include <cstring>
#include <string>

namespace {

namespace Subcommand = StructureLayouts::DownloadMicrocodeSubcommand;
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr const char* FlashOperation = "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE";
constexpr const char* BufferModeArgument = "ATTR_NAME_SCSI_WRITE_BUFFER_MODE";
constexpr const char* SubcommandArgument = "ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND";
constexpr const char* TransferSizeArgument = "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE";
constexpr const char* NotSata = "Hard drive is not SATA";
constexpr unsigned char ModeFromCapability = 255;
constexpr unsigned long BlockSize = 512;
// Bytes 4 and 5 (count) and 6 and 7 (offset) of the command are 16 bits.
constexpr unsigned long MaxBlockField = 0xFFFF;
constexpr int MaxWaits = 2;
constexpr int MaxResends = 2;
constexpr long BusyWaitMilliseconds = 10000;
constexpr int32_t ApiBusy = 10;
constexpr int32_t ChunkFailed = -10;

bool isSataInterface(const std::string& interface)
{
    return interface == "ATTR_VALUE_INTERFACE_SATA" || interface == "ATTR_VALUE_INTERFACE_SATA_SSD";
}

// -10 with the last try's statuses and sense.
Ret chunkFailure(const SCSICommand& command)
{
    Ret ret(ChunkFailed);
    ret.ErrorData1 = static_cast<int32_t>(command.getScsiStatus());
    ret.ErrorData2 = static_cast<int32_t>(command.getSrbStatus());
    const StructureLayouts::Sense::NormalisedSense fixed = command.receivedSense();
    ret.SenseKey = fixed.key;
    ret.SenseCode = fixed.asc;
    ret.SenseCodeQualifier = fixed.ascq;
    return ret;
}

} // namespace

constexpr auto AtaIdentifyMajorVersionNumberWord = StructureLayouts::AtaIdentifyLayout::word("MajorVersionNumber");
constexpr auto AtaIdentifyCommandSetsEnabledMoreWord = StructureLayouts::AtaIdentifyLayout::word("CommandSetsEnabledMore");

Ret QorHardDrive::upgradeSATADriveFirmware(const char* path, unsigned long chunkSize, unsigned char mode)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::upgradeSATADriveFirmware()");
    Ret ret(0);
    if (isBrisnelController(m_pQorAdapter)) {
        const std::string interface = m_pDevice ? m_pDevice->getValueFor("ATTR_NAME_INTERFACE") : std::string();
        if (!isSataInterface(interface)) {
            QorOperationChecks::notSupported(SourceFile, __LINE__, ret, NotSata, getInterfaceType());
            return ret;
        }
        QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(m_pDevice, FlashOperation, ret);
        if (!operation)
            return ret;
        // The file is read before any argument is set, so a refusal leaves
        // nothing on the shared operation object.
        const QorImageFile::Image image = QorImageFile::read(path, SCSIATADownloadMicrocode::MaxBytes);
        if (image.outcome == QorImageFile::Outcome::TooLarge)
            return QorImageFile::tooLarge(SourceFile, __LINE__, "The image file is larger than any drive firmware image");
        if (image.outcome == QorImageFile::Outcome::NotOpened) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "File doesnt exist drive");
            return ret;
        }
        if (image.outcome == QorImageFile::Outcome::NotSized)
            return refusedDownloadParameter(SourceFile, __LINE__, "The image file has no size", 0);
        if (image.outcome == QorImageFile::Outcome::ShortRead)
            return refusedDownloadParameter(SourceFile, __LINE__, "The image file could not be read whole", 0);
        if (image.outcome == QorImageFile::Outcome::NoMemory) {
            ret.ReturnCode = -3;
            QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                           "new file memory in upgradeSATADriveFirmware");
            return ret;
        }
        const Common::shared_ptr<Core::Capability> capability = operation->getCapabilityPtr(m_pDevice);
        const Common::shared_ptr<Common::OutputStream> noStream;
        const std::string bufferMode = mode == ModeFromCapability
                                           ? SelectFromCapability(noStream, "\nFlash Buffer Mode", capability,
                                                                  BufferModeArgument, "")
                                           : std::to_string(static_cast<unsigned>(mode));
        QorFrameworkWrite::set(*operation, BufferModeArgument, bufferMode);
        const std::string subcommand =
            SelectFromCapability(noStream, "\nATA DownloadMicrocode SubCommand", capability, SubcommandArgument, "");
        QorFrameworkWrite::set(*operation, SubcommandArgument, subcommand);
        const unsigned char chosen = Conversion::toNumber<unsigned char>(subcommand);
        if (chosen == Subcommand::DownloadWithOffsetsSave || chosen == Subcommand::DownloadWithOffsetsSaveForFuture ||
            chosen == Subcommand::DeferredThenActivate)
            QorFrameworkWrite::set(*operation, TransferSizeArgument,
                                   SelectFromCapability(noStream, "\nFlash Transfer Size", capability,
                                                        TransferSizeArgument, ""));
        QorImageFile::setArguments(*operation, image);
        QorFrameworkWrite::perform(m_pDevice, operation, ret);
        return ret;
    }

    unsigned long word = 0;
    GetSataIdentifyWord(AtaIdentifyMajorVersionNumberWord, &word);
    if ((word & 0x100) != 0) {
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "ATA 8 is supported",
                       static_cast<int>(word));
        word = 0;
        GetSataIdentifyWord(AtaIdentifyCommandSetsEnabledMoreWord, &word);
        if ((word & 0x10) != 0)
            QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "Mode 3 is supported",
                           static_cast<int>(word));
    }
    if (getInterfaceType() != CHANNEL_TYPE_SATA) {
        QorOperationChecks::notSupported(SourceFile, __LINE__, ret, NotSata, getInterfaceType());
        return ret;
    }
    ret = flashSataHarddrive(path, chunkSize, mode);
    if (ret.ReturnCode == 0)
        QorTracePrintf(" scsiPassThruCommand- successful");
    return ret;
}

uint64_t QorHardDrive::largestFirmwareImage() const
{
    const EnumChannelType type = getInterfaceType();
    if (type == CHANNEL_TYPE_SATA || type == CHANNEL_TYPE_SATA_SSD)
        return SCSIATADownloadMicrocode::MaxBytes;
    return HardDrive::largestFirmwareImage();
}

Ret QorHardDrive::flashSataHarddrive(const char* path, unsigned long chunkSize, unsigned char mode)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::flashSataHarddrive()");
    const unsigned long blocksPerChunk = chunkSize / BlockSize;
    if (blocksPerChunk == 0)
        return refusedDownloadParameter(SourceFile, __LINE__, "Chunk size must be at least one 512-byte block",
                                        chunkSize);
    if (blocksPerChunk > MaxBlockField)
        return refusedDownloadParameter(SourceFile, __LINE__, "Chunk size is too large for one download command",
                                        chunkSize);

    Ret read = imageFrom(path);
    if (read.ReturnCode != 0)
        return read;
    Buffer& image = getImageBuffer();
    if (image.length % BlockSize != 0)
        return refusedDownloadParameter(SourceFile, __LINE__, "Image is not whole 512-byte blocks",
                                        static_cast<unsigned long>(image.length));
    const unsigned long totalBlocks = static_cast<unsigned long>(image.length / BlockSize);
    if (totalBlocks == 0)
        return Ret(0);
    // The last chunk's offset is the largest one sent.
    if ((totalBlocks - 1) / blocksPerChunk * blocksPerChunk > MaxBlockField)
        return refusedDownloadParameter(SourceFile, __LINE__, "Image is too large for the download offsets",
                                        static_cast<unsigned long>(image.length));

    SCSICommand command;
    command.initAtaPassthrough12DownloadMicrocode(mode, blocksPerChunk);
    Buffer chunk(chunkSize);
    chunk.Clear();
    command.setWriteData(chunk);
    unsigned char* cdb = command.getCdb().data;
    unsigned char* data = command.getWriteData().data;

    int waits = 0;
    int resends = 0;
    unsigned long offset = 0;
    while (offset < totalBlocks) {
        unsigned long blocks = blocksPerChunk;
        if (totalBlocks - offset < blocksPerChunk) {
            blocks = totalBlocks - offset;
            cdb[4] = static_cast<unsigned char>(blocks & 0xFF);
            cdb[5] = static_cast<unsigned char>((blocks >> 8) & 0xFF);
            QorTracePrintf("Value of scsi.scsiCmd[4] = %x", cdb[4]);
            QorTracePrintf("Value of scsi.scsiCmd[5] = %x", cdb[5]);
        }
        std::memcpy(data, image.data + offset * BlockSize, blocks * BlockSize);
        cdb[6] = static_cast<unsigned char>(offset & 0xFF);
        cdb[7] = static_cast<unsigned char>((offset >> 8) & 0xFF);
        QorTracePrintf("Value of scsi.scsiCmd[6] = %x", cdb[6]);
        QorTracePrintf("Value of scsi.scsiCmd[7] = %x", cdb[7]);

        command.setScsiStatus(0);
        command.setSrbStatus(0);
        Ret sent;
        {
            StorDebugTracer inner(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                  "QorHardDrive::flashSataHarddrive()calling scsiPassThruCommand() ");
            sent = scsiPassThruCommand(command);
        }
        const uint32_t scsiStatus = command.getScsiStatus();
        const uint32_t srbStatus = command.getSrbStatus();
        QorTracePrintf("Value of scsi.getScsiStatus = %d, scsi.getSrbStatus  = %d", static_cast<int>(scsiStatus),
                       static_cast<int>(srbStatus));

        // A chunk the drive or the SRB answered in error (-10, its
        // statuses kept) is judged by those statuses below: a drive that
        // is not ready, or a status that asks for a retry, is sent again.
        const bool answeredInError = sent.ReturnCode == PassThroughAnsweredInError;
        if (sent.ReturnCode != 0 && !answeredInError) {
            if (sent.APIReturnCode == ApiBusy && waits < MaxWaits) {
                StorDebugTracer wait(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                     "QorHardDrive::flashSataHarddrive() waiting for the controller");
                MilliSleep(BusyWaitMilliseconds);
                ++waits;
                continue;
            }
            writePassThroughFailure(SourceFile, sent, command);
            // The pass-through's own failure code is positive; the caller
            // gets -10 with the statuses, the firmware status kept.
            if (sent.ReturnCode < 0)
                return sent;
            Ret failed = chunkFailure(command);
            failed.APIReturnCode = sent.APIReturnCode;
            failed.IOCTLReturnCode = sent.IOCTLReturnCode;
            return failed;
        }
        if (!answeredInError) {
            QorTracePrintf(" scsiPassThruCommand- successful");
            offset += blocks;
            continue;
        }
        const bool transient = judgeFirmwareChunkAnswer(command) != FirmwareChunkAnswer::Refused;
        if (transient && resends < MaxResends) {
            ++resends;
            continue;
        }
        writePassThroughFailure(SourceFile, sent, command);
        return chunkFailure(command);
    }
    return Ret(0);
}
