// Firmware images to drives, tapes and enclosure processors: WRITE BUFFER
// (10) and ATA DOWNLOAD MICROCODE through ATA PASS-THROUGH (16), whole or in
// chunks. Images are checked before the first command goes out, so a
// download is never left half done because of the image or the chunk size.
#pragma once

#include "common/records/ScsiOperationCodes.h"
#include "common/records/AtaCommandCodes.h"
#include "common/synchronization/ProcessMutex.h"
#include "transport/scsi/PieceDownload.h"

#include <cstdint>

// A record whose CDB is kept in it, because it is sent several times.
template <std::size_t CdbLength>
class KeptCdbCommand : public PieceDownload {
public:
    const unsigned char* cdb() const { return m_cdb; }
    bool sendCommand(SCSIDevice& device) override { return sendOnce(device); }

protected:
    // One send of the CDB and the buffer as they stand; nothing goes out
    // while the last buffer given did not fit the CDB. A piece is delivered
    // only when the send ended well, the controller reported plain success
    // (an under-run or over-run of a download is a piece the device did not
    // take whole) and every byte of it moved. A send again (a retry) carries
    // the whole buffer again.
    bool sendOnce(SCSIDevice& device)
    {
        if (m_bufferRefused)
            return false;
        Interface::SysMod::Command::SCSIRequest& request = Request();
        request.cdb = m_cdb;
        request.cdbLength = CdbLength;
        request.dataLength = m_bufferLength;
        if (!ScsiCommand::sendCommand(device))
            return false;
        if (request.commandStatus != 0 || bytesMoved() < m_bufferLength) {
            markShortResponse();
            return false;
        }
        return true;
    }
    // sendOnce for the piece of the image at `offset`: a failed one is noted.
    bool sendPiece(SCSIDevice& device, unsigned offset)
    {
        if (sendOnce(device))
            return true;
        notePieceFailed(offset);
        return false;
    }
    // Records the outcome of a buffer change; a refused one leaves no data.
    bool acceptBuffer(bool fits)
    {
        m_bufferRefused = !fits;
        if (!fits)
            placeBuffer(nullptr, 0);
        return fits;
    }
    // The data of the next sends.
    void placeBuffer(unsigned char* data, uint32_t length)
    {
        Request().data = data;
        Request().dataLength = length;
        m_bufferLength = length;
    }
    unsigned char m_cdb[CdbLength] = {};
    bool m_bufferRefused = false;
    uint32_t m_bufferLength = 0;
};

// WRITE BUFFER (10).
class SCSIWriteBuffer : public KeptCdbCommand<10> {
public:
    static constexpr unsigned MaxField = 0xFFFFFF; // offset and length are 24 bits

    SCSIWriteBuffer(unsigned char mode, unsigned char* buffer, const unsigned& length, unsigned char bufferId);
    // Data and length into the request, offset and length into the CDB;
    // false (nothing changed) when either does not fit its 24 bits.
    bool setIOBuffer(unsigned char* data, const unsigned& length, unsigned offset);
};

class FlashPhysicalDriveFirmware : public SCSIWriteBuffer {
public:
    enum EnFlashType {
        VendorSpecific = StructureLayouts::WriteBufferMode::VendorSpecific,
        DownloadAndActivate = StructureLayouts::WriteBufferMode::DownloadAndActivate,
        DownloadSaveAndActivate = StructureLayouts::WriteBufferMode::DownloadSaveAndActivate,
        DownloadWithOffsetsAndActivate = StructureLayouts::WriteBufferMode::DownloadWithOffsetsAndActivate,
        DownloadWithOffsetsSaveAndActivate = StructureLayouts::WriteBufferMode::DownloadWithOffsetsSaveAndActivate,
        DownloadWithOffsetsSaveDeferActivate = StructureLayouts::WriteBufferMode::DownloadWithOffsetsSaveDeferActivate,
        ActivateDeferred = StructureLayouts::WriteBufferMode::ActivateDeferred
    };
    FlashPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image, const unsigned& length,
                               const unsigned& chunkSize, unsigned char bufferId);
    bool sendCommand(SCSIDevice& device) override;

private:
    EnFlashType m_type;
    unsigned char* m_image;
    unsigned m_length;
    unsigned m_chunkSize;
};

// Enclosure processors: chunks are sent under one process-wide lock and
// retried on unit attention and a full task set.
class FlashSESFirmware : public SCSIWriteBuffer {
public:
    enum EnFlashType {
        VendorSpecific = StructureLayouts::WriteBufferMode::VendorSpecific,
        DownloadSaveAndActivate = StructureLayouts::WriteBufferMode::DownloadSaveAndActivate,
        DownloadWithOffsetsSaveAndActivate = StructureLayouts::WriteBufferMode::DownloadWithOffsetsSaveAndActivate,
        DownloadWithOffsetsSaveDeferActivate = StructureLayouts::WriteBufferMode::DownloadWithOffsetsSaveDeferActivate,
        ActivateDeferred = StructureLayouts::WriteBufferMode::ActivateDeferred,
        TextImageSaveAndActivate = 0x107,
        TextImageSaveDeferActivate = 0x10E
    };
    static constexpr unsigned MaxUnitAttentions = 10;
    static constexpr unsigned MaxQueueFull = 12000;
    static constexpr unsigned RetryPauseMilliseconds = 50;
    // A chunk of text records grows while it holds at most this many bytes.
    static constexpr unsigned TextChunkLimit = 0x2BFF;

    FlashSESFirmware(const EnFlashType& type, unsigned char* image, const unsigned& length,
                     const unsigned& chunkSize, const unsigned char& bufferId);
    // True when every command of the download ended well.
    bool sendCommand(SCSIDevice& device) override;
    // One WRITE BUFFER with its retries; on failure the additional status
    // holds the information field of the sense data.
    bool trySendCommand(SCSIDevice& device);
    unsigned addtionalStatus() const { return m_additionalStatus; }

    static void lock();
    static void unlock();

private:
    bool sendChunked(SCSIDevice& device);
    bool sendTextImage(SCSIDevice& device);

    EnFlashType m_type;
    unsigned char* m_image;
    unsigned m_length;
    unsigned m_chunkSize;
    unsigned m_additionalStatus = 0;

    static Common::Synchronization::ProcessMutex flashMutex;
};

// ATA DOWNLOAD MICROCODE in ATA PASS-THROUGH (16), PIO data-out, counted in
// 512-byte blocks.
class SCSIATADownloadMicrocode : public KeptCdbCommand<16> {
public:
    static constexpr unsigned BlockSize = 512;
    static constexpr unsigned MaxBytes = 0xFFFF * BlockSize; // 16-bit block count and offset

    SCSIATADownloadMicrocode(unsigned char subcommand, unsigned char* image, const unsigned& length);
    // False (nothing changed) unless length and offset are whole blocks
    // the CDB can count.
    bool setIOBuffer(unsigned char* data, const unsigned& length, unsigned offset);
};

class FlashATAPhysicalDriveFirmware : public SCSIATADownloadMicrocode {
public:
    enum EnFlashType {
        DownloadWithOffsetsSave = StructureLayouts::DownloadMicrocodeSubcommand::DownloadWithOffsetsSave,
        DownloadAndSave = StructureLayouts::DownloadMicrocodeSubcommand::DownloadAndSave,
        DownloadWithOffsetsSaveForFuture =
            StructureLayouts::DownloadMicrocodeSubcommand::DownloadWithOffsetsSaveForFuture,
        Activate = StructureLayouts::DownloadMicrocodeSubcommand::Activate
    };
    FlashATAPhysicalDriveFirmware(unsigned char* image, const unsigned& length, const unsigned& chunkSize);
    FlashATAPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image, const unsigned& length,
                                  const unsigned& chunkSize);
    bool sendCommand(SCSIDevice& device) override;

private:
    EnFlashType m_type;
    unsigned char* m_image;
    unsigned m_length;
    unsigned m_chunkSize;
};
