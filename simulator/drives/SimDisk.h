// A simulated disk drive or enclosure processor answering the SCSI commands
// of the command records from one model: inquiry data and VPD pages, mode
// pages, log pages, capacity and blocks, sense data, supported operation
// codes, read and write buffers, diagnostic pages, sanitize; and, behind
// ATA PASS-THROUGH (16), an ATA drive (identify data, logs, sanitize, the
// SMART verdict, microcode download and the security password) answering
// with descriptor sense; ATA PASS-THROUGH (12) reaches the same ATA drive
// (a SAS drive has none and refuses both).
// Answers queued in `pending` go out first, one per command (faults,
// retries).
#pragma once

#include "simulator/drives/SimDriveFirmware.h"
#include "simulator/scsi/ScsiTarget.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Sim {

class SimDisk : public ScsiTarget {
public:
    // INQUIRY: standard data and VPD pages by page code.
    std::vector<uint8_t> inquiry;
    std::map<uint8_t, std::vector<uint8_t>> vpdPages;
    // MODE SENSE (10) data as a whole (header, block descriptors, pages).
    std::vector<uint8_t> modeData;
    // LOG SENSE pages by CDB byte 2 (page control and page code).
    std::map<uint8_t, std::vector<uint8_t>> logPages;
    // READ DEFECT DATA (12) and (10): the grown-list answers (none: the
    // command is refused).
    std::vector<uint8_t> defectData12;
    std::vector<uint8_t> defectData10;
    // READ CAPACITY and the blocks read and written.
    uint64_t blockCount = 0;
    uint32_t blockSize = 512;
    std::map<uint64_t, std::vector<uint8_t>> blocks;
    std::vector<uint8_t> requestSense;
    std::vector<uint8_t> supportedOpcodes;
    // READ BUFFER by buffer id; RECEIVE DIAGNOSTIC RESULTS by page code.
    std::map<uint8_t, std::vector<uint8_t>> readBuffers;
    std::map<uint8_t, std::vector<uint8_t>> diagnosticPages;
    // An enclosure processor's BMIC-form reads (26h) by CDB byte 6 (none:
    // refused as an illegal request).
    std::map<uint8_t, std::vector<uint8_t>> bmicReads;

    struct BufferWrite {
        uint8_t mode = 0;
        uint8_t bufferId = 0;
        uint32_t offset = 0;
        std::vector<uint8_t> data;
    };
    std::vector<BufferWrite> bufferWrites;
    // The WRITE BUFFER piece at this buffer offset is refused, and not
    // kept: the controller answers it with `refusedPieceCommandStatus` and
    // GOOD SCSI status (none refused while negative).
    int64_t refusedPieceOffset = -1;
    uint16_t refusedPieceCommandStatus = 0;
    // Every WRITE BUFFER piece is refused by the drive itself: CHECK
    // CONDITION, ILLEGAL REQUEST, invalid field in parameter list
    // (05/26/00), and nothing kept.
    bool refusesEveryPiece = false;
    // The drive's microcode, when it looks at the images it is sent (none:
    // every WRITE BUFFER is kept as it comes): every WRITE BUFFER goes to
    // it, which takes an image made for the drive in a download mode and
    // refuses anything else, and an image activated becomes the revision of
    // the drive's INQUIRY data, which `onNewRevision` is told too.
    std::shared_ptr<SimDriveFirmware> firmware;
    std::function<void(const std::string& revision)> onNewRevision;

    // A SAS drive has no ATA drive behind it: it refuses ATA PASS-THROUGH
    // (12 and 16) as an operation code it does not implement (CHECK
    // CONDITION, ILLEGAL REQUEST, invalid command operation code 20h/00h).
    bool sas = false;

    // The ATA drive behind the pass-through.
    std::vector<uint8_t> ataIdentify;                           // 512 bytes
    std::map<std::pair<uint8_t, uint8_t>, std::vector<uint8_t>> ataLogs; // (log address, page)
    uint16_t sanitizeProgress = 0;
    bool ataAborts = false; // every ATA command ends with ABRT
    // SMART RETURN STATUS answers that a threshold is exceeded (F4h/2Ch in
    // LBA mid and high) instead of the signature (4Fh/C2h).
    bool smartThresholdExceeded = false;
    struct Microcode {
        uint8_t subcommand = 0;
        uint16_t blocks = 0;
        uint16_t offsetBlocks = 0;
        std::vector<uint8_t> data;
    };
    std::vector<Microcode> microcode;
    // The ATA security password (the 32-byte field of SECURITY SET
    // PASSWORD's block); empty while none is set. Setting or disabling it
    // keeps IDENTIFY DEVICE word 85 bit 1 and word 128 bit 1 (security
    // enabled) in step; a set while one is held, or a disable with another
    // password, aborts.
    std::vector<uint8_t> ataPassword;
    // True when the password held is a kept stand-in: it was set by a
    // replayed run (simulator/drives/KeptSecret.h).
    bool ataPasswordIsStandIn = false;
    // Byte 1 of the block that set the password (the byte before the
    // field): the first character of a password placed the older way,
    // which the drive does not hold in its field. A kept stand-in is made
    // from the password as typed, so a replayed disable is matched against
    // the text from here on as well.
    uint8_t ataPasswordLead = 0;
    // Locks the drive as SECURITY SET PASSWORD does with a block that holds
    // `password` from byte `blockOffset` on: 2 is the password field, 1 the
    // placement older releases used (the drive then keeps the text from its
    // second character on).
    void lockAtaSecurity(const std::string& password, size_t blockOffset = 2);

    std::deque<ScsiAnswer> pending;

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;
    // True when the command is an ATA PASS-THROUGH this drive refuses, a
    // SAS drive's.
    bool refusesAtaPassThrough(const ScsiExchange& exchange) const;
    // A WRITE BUFFER as it is kept: its mode, buffer id, offset and data.
    static BufferWrite bufferWriteOf(const ScsiExchange& exchange);

private:
    ScsiAnswer answerAta(const ScsiExchange& exchange);
    // The 12-byte form, as its 16-byte equivalent.
    ScsiAnswer answerAta12(const ScsiExchange& exchange);
    ScsiAnswer answerAtaCommand(const ScsiExchange& exchange);
    ScsiAnswer answerBlocks(const ScsiExchange& exchange, uint64_t lba, uint32_t count, bool write);
    // The drive runs `revision` from now on.
    void runRevision(const std::string& revision);
};

// An ATA Status Return descriptor sense answer (CHECK CONDITION) holding
// the 11 output registers in result order (error first, status last).
ScsiAnswer ataStatusReturn(const std::vector<uint8_t>& registers);

} // namespace Sim
