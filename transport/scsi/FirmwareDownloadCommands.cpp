#include "transport/scsi/FirmwareDownloadCommands.h"

#include "common/records/AtaCommandCodes.h"
#include "common/streams/DebugLogger.h"
#include "common/synchronization/Sleep.h"
#include "common/bytes/WireBytes.h"
#include "common/records/NormalisedSense.h"
#include "common/records/ScsiOperationCodes.h"

#include <cctype>
#include <cstring>

using namespace Interface::SysMod::Command;
using Common::WireBytes;

namespace {

// The sense bytes the last send delivered, within the buffer's room.
uint32_t senseDelivered(const Interface::SysMod::Command::SCSIRequest& request)
{
    return request.senseReturned < request.senseLength ? request.senseReturned : request.senseLength;
}

int hexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<unsigned char>(std::toupper(c));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

bool isLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }

} // namespace

// --- WRITE BUFFER

SCSIWriteBuffer::SCSIWriteBuffer(unsigned char mode, unsigned char* buffer, const unsigned& length,
                                 unsigned char bufferId)
{
    m_cdb[0] = StructureLayouts::ScsiOperation::WriteBuffer;
    m_cdb[1] = mode;
    m_cdb[2] = bufferId;
    setIOBuffer(buffer, length, 0);
}

bool SCSIWriteBuffer::setIOBuffer(unsigned char* data, const unsigned& length, unsigned offset)
{
    if (!acceptBuffer(length <= MaxField && offset <= MaxField))
        return false;
    placeBuffer(data, length);
    Request().transfer = data != nullptr || length != 0 ? TransferOut : TransferNone;
    WireBytes cdb(m_cdb, sizeof m_cdb);
    cdb.setBe(3, 3, offset);
    cdb.setBe(6, 3, length);
    return true;
}

// --- drives and tapes

FlashPhysicalDriveFirmware::FlashPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image,
                                                       const unsigned& length, const unsigned& chunkSize,
                                                       unsigned char bufferId)
    : SCSIWriteBuffer(static_cast<unsigned char>(type), image, length, bufferId), m_type(type), m_image(image),
      m_length(length), m_chunkSize(chunkSize)
{
}

bool FlashPhysicalDriveFirmware::sendCommand(SCSIDevice& device)
{
    clearPieceFailure();
    switch (m_type) {
    case DownloadAndActivate:
    case DownloadSaveAndActivate:
        return setIOBuffer(m_image, m_length, 0) && sendPiece(device, 0);
    case ActivateDeferred:
        return setIOBuffer(nullptr, 0, 0) && sendOnce(device);
    case VendorSpecific:
    case DownloadWithOffsetsAndActivate:
    case DownloadWithOffsetsSaveAndActivate:
    case DownloadWithOffsetsSaveDeferActivate:
        if (m_image == nullptr || m_length > MaxField || m_chunkSize > MaxField)
            return false;
        return sendInChunks(m_length, m_chunkSize, [this, &device](unsigned offset, unsigned length) {
            return setIOBuffer(m_image + offset, length, offset) && sendOnce(device);
        });
    default:
        return false;
    }
}

// --- enclosure processors

Common::Synchronization::ProcessMutex FlashSESFirmware::flashMutex;

void FlashSESFirmware::lock() { flashMutex.Lock(); }
void FlashSESFirmware::unlock() { flashMutex.Unlock(); }

FlashSESFirmware::FlashSESFirmware(const EnFlashType& type, unsigned char* image, const unsigned& length,
                                   const unsigned& chunkSize, const unsigned char& bufferId)
    : SCSIWriteBuffer(static_cast<unsigned char>(type & 0xFF), image, length, 0), m_type(type), m_image(image),
      m_length(length), m_chunkSize(chunkSize)
{
    m_cdb[2] = bufferId;
}

bool FlashSESFirmware::trySendCommand(SCSIDevice& device)
{
    unsigned unitAttentions = 0;
    unsigned queueFull = 0;
    SCSIRequest& request = Request();
    for (;;) {
        // Sense of an earlier try must not steer this one.
        if (request.sense != nullptr)
            std::memset(request.sense, 0, request.senseLength);
        if (sendOnce(device))
            return true;
        const bool delivered = request.lowLevelError == 0;
        if (delivered && StructureLayouts::Sense::isUnitAttention(
                             request.scsiStatus,
                             StructureLayouts::Sense::normalise(request.sense, senseDelivered(request)).key)) {
            ++unitAttentions;
            Common::DebugLogger::LogCommand("Unit Attention %d Retrying Command\n", unitAttentions);
        } else if (delivered && request.scsiStatus == StructureLayouts::ScsiStatus::TaskSetFull) {
            ++queueFull;
            Common::DebugLogger::LogCommand("Queue Full %d Retrying Command\n", queueFull);
            Common::Synchronization::Sleep(RetryPauseMilliseconds);
        } else {
            break;
        }
        if (unitAttentions > MaxUnitAttentions || queueFull > MaxQueueFull)
            break;
    }
    // The information field, as the enclosure fills it with its own status.
    m_additionalStatus =
        static_cast<unsigned>(StructureLayouts::Sense::normalise(request.sense, senseDelivered(request)).information);
    return false;
}

bool FlashSESFirmware::sendChunked(SCSIDevice& device)
{
    if (m_image == nullptr || m_length > MaxField || m_chunkSize > MaxField)
        return false;
    return sendInChunks(m_length, m_chunkSize, [this, &device](unsigned offset, unsigned length) {
        if (!setIOBuffer(m_image + offset, length, offset))
            return false;
        lock();
        const bool sent = trySendCommand(device);
        unlock();
        // The pause after each full chunk lets downloads to other enclosure
        // processors take turns.
        if (sent && length == m_chunkSize)
            Common::Synchronization::Sleep(RetryPauseMilliseconds);
        return sent;
    });
}

bool FlashSESFirmware::sendTextImage(SCSIDevice& device)
{
    if (m_image == nullptr || m_length > MaxField)
        return false;
    const Common::WireBytes image(m_image, m_length);
    unsigned position = 0;
    for (int skipped = 0; skipped < 2 && position < m_length && isLineEnd(image.u8(position)); ++skipped)
        ++position;
    while (position < m_length) {
        const unsigned start = position;
        while (position < m_length && position - start <= TextChunkLimit) {
            // One S-record: "S", its type, a two-digit byte count, then
            // count byte pairs; a malformed record or one that runs past the
            // image stops the download before its chunk is sent.
            if (image.u8(position) != 'S' || !image.has(position, 4))
                return false;
            const int high = hexDigit(image.u8(position + 2));
            const int low = hexDigit(image.u8(position + 3));
            if (high < 0 || low < 0)
                return false;
            const unsigned size = 2u * static_cast<unsigned>(high * 16 + low) + 4;
            if (!image.has(position, size))
                return false;
            position += size;
            for (int ends = 0; ends < 2 && position < m_length && isLineEnd(image.u8(position)); ++ends)
                ++position;
        }
        if (!setIOBuffer(m_image + start, position - start, start))
            return false;
        if (!trySendCommand(device)) {
            notePieceFailed(start);
            return false;
        }
    }
    return true;
}

bool FlashSESFirmware::sendCommand(SCSIDevice& device)
{
    clearPieceFailure();
    switch (m_type) {
    case VendorSpecific:
    case DownloadWithOffsetsSaveAndActivate:
    case DownloadWithOffsetsSaveDeferActivate:
        return sendChunked(device);
    case DownloadSaveAndActivate:
        if (trySendCommand(device))
            return true;
        notePieceFailed(0);
        return false;
    case ActivateDeferred:
        return trySendCommand(device);
    case TextImageSaveAndActivate:
    case TextImageSaveDeferActivate:
        return sendTextImage(device);
    default:
        return false;
    }
}

// --- ATA drives

SCSIATADownloadMicrocode::SCSIATADownloadMicrocode(unsigned char subcommand, unsigned char* image,
                                                   const unsigned& length)
{
    m_cdb[0] = StructureLayouts::ScsiOperation::AtaPassThrough16;
    m_cdb[1] = 0x0A; // PIO data-out
    m_cdb[2] = 0x06; // length in blocks, from the count field, to the device
    m_cdb[4] = subcommand;
    m_cdb[14] = StructureLayouts::AtaCommand::DownloadMicrocode;
    Request().transfer = TransferOut;
    setIOBuffer(image, length, 0);
}

bool SCSIATADownloadMicrocode::setIOBuffer(unsigned char* data, const unsigned& length, unsigned offset)
{
    if (!acceptBuffer(length % BlockSize == 0 && offset % BlockSize == 0 && length <= MaxBytes && offset <= MaxBytes))
        return false;
    Request().transfer = TransferOut;
    placeBuffer(data, length);
    m_cdb[6] = static_cast<unsigned char>(length >> 9);
    m_cdb[8] = static_cast<unsigned char>(length >> 17);
    m_cdb[10] = static_cast<unsigned char>(offset >> 9);
    m_cdb[12] = static_cast<unsigned char>(offset >> 17);
    return true;
}

FlashATAPhysicalDriveFirmware::FlashATAPhysicalDriveFirmware(unsigned char* image, const unsigned& length,
                                                             const unsigned& chunkSize)
    : FlashATAPhysicalDriveFirmware(DownloadWithOffsetsSave, image, length, chunkSize)
{
}

FlashATAPhysicalDriveFirmware::FlashATAPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image,
                                                             const unsigned& length, const unsigned& chunkSize)
    : SCSIATADownloadMicrocode(static_cast<unsigned char>(type), image, length), m_type(type), m_image(image),
      m_length(length), m_chunkSize(chunkSize)
{
}

bool FlashATAPhysicalDriveFirmware::sendCommand(SCSIDevice& device)
{
    clearPieceFailure();
    switch (m_type) {
    case DownloadAndSave:
        return m_image != nullptr && setIOBuffer(m_image, m_length, 0) && sendPiece(device, 0);
    case Activate:
        return setIOBuffer(nullptr, 0, 0) && sendOnce(device);
    case DownloadWithOffsetsSave:
    case DownloadWithOffsetsSaveForFuture:
        // Every chunk must be whole blocks the CDB can count, checked
        // before the first one goes out.
        if (m_image == nullptr || m_length > MaxBytes || m_chunkSize % BlockSize != 0 || m_length % BlockSize != 0)
            return false;
        return sendInChunks(m_length, m_chunkSize, [this, &device](unsigned offset, unsigned length) {
            return setIOBuffer(m_image + offset, length, offset) && sendOnce(device);
        });
    default:
        return false;
    }
}
