/*
 * Plays a disk at the SCSI level: answer() takes one command block and replies from pages, blocks
 * and settings held in the object's members. Block writes, accepted WRITE BUFFER pieces, ATA
 * microcode downloads and password changes alter those members and call tookChange(). ATA
 * pass-through runs down a chain: answerAta12() widens the short form, answerAta() checks the
 * length, and answerAtaCommand() produces the output registers, which answerAta() then shows to
 * the host as sense data or drops.
 */
#include "simulator/drives/SimDisk.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/drives/KeptSecret.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/scsi/SimAtaCommands.h"
#include "simulator/scsi/SimScsiOperations.h"

#include <algorithm>

namespace Sim {

namespace {

ScsiAnswer withData(const std::vector<uint8_t>& bytes)
{
    ScsiAnswer answer;
    answer.dataIn = bytes;
    return answer;
}

// ILLEGAL REQUEST with 24h, invalid field in CDB: the command is known but what it asks for is not
// held here.
ScsiAnswer illegalRequest() { return checkConditionAnswer(SenseKey::IllegalRequest, 0x24, 0); }

// 20h, invalid command operation code, tells the host that the command itself is not supported,
// unlike the 24h of illegalRequest().
ScsiAnswer unknownOperationCode() { return checkConditionAnswer(SenseKey::IllegalRequest, 0x20, 0); }

namespace Op = ScsiOperation;
namespace Ata = AtaCommand;

// A page that was never set is refused, while a page set to empty bytes succeeds with no data.
template <class Key>
ScsiAnswer lookUp(const std::map<Key, std::vector<uint8_t>>& pages, const Key& key)
{
    auto it = pages.find(key);
    return it == pages.end() ? illegalRequest() : withData(it->second);
}

// A password field with the byte placed before it in its block put back
// in front: the password as typed when it was placed the older way.
std::vector<uint8_t> withLead(uint8_t lead, const std::vector<uint8_t>& field)
{
    // The vector is filled with the lead byte and then overwritten from index 1, so a 32-byte
    // field becomes 33 bytes and only the first is the lead.
    std::vector<uint8_t> text(field.size() + 1, lead);
    std::copy(field.begin(), field.end(), text.begin() + 1);
    return text;
}

} // namespace

// Builds descriptor-format sense (72h) with one ATA status return descriptor: 8 header bytes plus
// 14 make the 22 bytes. The registers land at bytes 11 to 21, so registers[10], the ATA status, is
// sense byte 21, where answerAta() looks for the error bit. Surplus registers are ignored and
// absent ones stay 0.
ScsiAnswer ataStatusReturn(const std::vector<uint8_t>& registers)
{
    ScsiAnswer answer;
    answer.status = ScsiStatus::CheckCondition;
    answer.sense.assign(22, 0);
    answer.sense[0] = 0x72;
    answer.sense[7] = 14;
    answer.sense[8] = 0x09;
    answer.sense[9] = 0x0C;
    answer.sense[10] = 0x01; // extend
    std::copy_n(registers.begin(), std::min<size_t>(11, registers.size()), answer.sense.begin() + 11);
    return answer;
}

ScsiAnswer SimDisk::answer(const ScsiExchange& exchange)
{
    // Queued answers go out first, in order, whatever the command is. A command answered this way
    // has no effect on the disk: a write served from the queue stores nothing.
    if (!pending.empty()) {
        ScsiAnswer next = pending.front();
        pending.pop_front();
        return next;
    }
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.empty())
        return illegalRequest();
    // Tested ahead of the switch so that a SAS disk never reaches the ATA cases below.
    if (refusesAtaPassThrough(exchange))
        return unknownOperationCode();
    switch (cdb[0]) {
    case Op::TestUnitReady:
        return ScsiAnswer();
    case Op::RequestSense:
        return withData(requestSense);
    case Op::Inquiry:
        // The EVPD bit chooses between a vital product data page, which may be missing, and the
        // standard INQUIRY data.
        return (cdb[1] & 1) != 0 ? lookUp(vpdPages, cdb[2]) : withData(inquiry);
    // These succeed without their parameters being kept, so a later MODE SENSE still returns
    // modeData as it was.
    case Op::ModeSelect6:
    case Op::ModeSelect10:
    case Op::LogSelect:
    case Op::Sanitize:
        return ScsiAnswer();
    case Op::ModeSense10:
        return withData(modeData);
    case Op::LogSense:
        return lookUp(logPages, cdb[2]);
    case Op::ReadDefectData12:
        return defectData12.empty() ? illegalRequest() : withData(defectData12);
    case Op::ReadDefectData10:
        return defectData10.empty() ? illegalRequest() : withData(defectData10);
    case Op::ReadCapacity10: {
        std::vector<uint8_t> answer(8, 0);
        // The field holds the last block address, not the count, and an empty disk reports 0
        // instead of wrapping. A disk of 0x100000001 blocks has last address 0x100000000, capped
        // to FFFFFFFFh, which sends the host to READ CAPACITY (16).
        putBe(answer.data(), 0, 4, std::min<uint64_t>(blockCount == 0 ? 0 : blockCount - 1, 0xFFFFFFFFu));
        putBe(answer.data(), 4, 4, blockSize);
        return withData(answer);
    }
    case Op::ServiceActionIn16: { // READ CAPACITY (16)
        std::vector<uint8_t> answer(32, 0);
        putBe(answer.data(), 0, 8, blockCount == 0 ? 0 : blockCount - 1);
        putBe(answer.data(), 8, 4, blockSize);
        return withData(answer);
    }
    case Op::Read10:
    case Op::Write10:
        // The 10-byte forms carry a 32-bit address at byte 2 and a 16-bit count at byte 7; the
        // 16-byte forms below carry 64 bits at byte 2 and 32 bits at byte 10.
        return answerBlocks(exchange, beWithin(cdb, 2, 4), static_cast<uint32_t>(beWithin(cdb, 7, 2)), cdb[0] == Op::Write10);
    case Op::Read16:
    case Op::Write16:
        return answerBlocks(exchange, beWithin(cdb, 2, 8), static_cast<uint32_t>(beWithin(cdb, 10, 4)), cdb[0] == Op::Write16);
    case Op::MaintenanceIn: // REPORT SUPPORTED OPERATION CODES
        return withData(supportedOpcodes);
    case Op::WriteBuffer: {
        BufferWrite write = bufferWriteOf(exchange);
        // Both refusals come before the firmware sees the piece, so a refused piece neither
        // advances the download nor appears in bufferWrites.
        if (refusesEveryPiece) {
            return checkConditionAnswer(SenseKey::IllegalRequest, 0x26, 0x00);
        }
        // A negative refusedPieceOffset turns this off; 0 refuses the first piece. The failure is
        // reported through commandStatus, with no sense data.
        if (refusedPieceOffset >= 0 && write.offset == static_cast<uint64_t>(refusedPieceOffset)) {
            ScsiAnswer refused;
            refused.commandStatus = refusedPieceCommandStatus;
            return refused;
        }
        if (firmware) {
            const SimDriveFirmware::Answer taken = firmware->take(write.mode, write.offset, exchange.dataOut);
            if (!taken.taken) {
                return checkConditionAnswer(SenseKey::IllegalRequest, taken.asc, 0x00);
            }
            // A revision is named only when this piece made new firmware active; until then the
            // INQUIRY data keeps the old one.
            if (!taken.activated.empty())
                runRevision(taken.activated);
        }
        bufferWrites.push_back(write);
        tookChange();
        return ScsiAnswer();
    }
    case Op::ReadBuffer:
        // Here and in the two cases below, a command block too short to hold the page or opcode
        // byte counts as asking for 0.
        return lookUp(readBuffers, cdb.size() > 2 ? cdb[2] : uint8_t(0));
    case Op::ReceiveDiagnosticResults:
        return lookUp(diagnosticPages, cdb.size() > 2 ? cdb[2] : uint8_t(0));
    case BmicCdb::Read: // of an enclosure processor
        return lookUp(bmicReads, cdb.size() > 6 ? cdb[6] : uint8_t(0));
    case Op::AtaPassThrough16:
        return answerAta(exchange);
    case Op::AtaPassThrough12:
        return answerAta12(exchange);
    default:
        return illegalRequest();
    }
}

bool SimDisk::refusesAtaPassThrough(const ScsiExchange& exchange) const
{
    return sas && !exchange.cdb.empty() &&
           (exchange.cdb[0] == Op::AtaPassThrough16 || exchange.cdb[0] == Op::AtaPassThrough12);
}

// The buffer offset is 24 bits, big-endian, in bytes 3 to 5: 02 00 00 is 131072. Bytes missing
// from a short command block give mode and buffer 0.
SimDisk::BufferWrite SimDisk::bufferWriteOf(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    BufferWrite write;
    write.mode = cdb.size() > 1 ? cdb[1] : 0;
    write.bufferId = cdb.size() > 2 ? cdb[2] : 0;
    write.offset = static_cast<uint32_t>(beWithin(cdb, 3, 3));
    write.data = exchange.dataOut;
    return write;
}

void SimDisk::runRevision(const std::string& revision)
{
    // The product revision level of the standard INQUIRY data.
    constexpr std::size_t RevisionAt = 32, RevisionLength = 4;
    // Short INQUIRY data is extended with blanks so that the four revision bytes exist.
    if (inquiry.size() < RevisionAt + RevisionLength)
        inquiry.resize(RevisionAt + RevisionLength, ' ');
    // Pads with blanks or cuts to four characters: "A1" becomes "A1" and two blanks. The
    // onNewRevision hook still receives the whole string.
    for (std::size_t i = 0; i < RevisionLength; ++i)
        inquiry[RevisionAt + i] = static_cast<uint8_t>(i < revision.size() ? revision[i] : ' ');
    if (onNewRevision)
        onNewRevision(revision);
}

// Storage is sparse: blocks holds the blocks that were written, and others read back as zeros. The
// range may end exactly at the disk's end: with 100 blocks, 4 blocks from 96 pass and 5 are
// refused.
ScsiAnswer SimDisk::answerBlocks(const ScsiExchange& exchange, uint64_t lba, uint32_t count, bool write)
{
    if (lba + count > blockCount)
        return illegalRequest();
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < count; ++i) {
        if (write) {
            const size_t from = static_cast<size_t>(i) * blockSize;
            // Starting from zeros means that data shorter than the count promises leaves the rest
            // of the range zeroed, not at its old content.
            std::vector<uint8_t> block(blockSize, 0);
            for (size_t j = 0; j < blockSize && from + j < exchange.dataOut.size(); ++j)
                block[j] = exchange.dataOut[from + j];
            blocks[lba + i] = block;
        } else {
            auto it = blocks.find(lba + i);
            const std::vector<uint8_t> block = it != blocks.end() ? it->second : std::vector<uint8_t>(blockSize, 0);
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
    }
    // A transfer of zero blocks is valid and changes nothing, so it is not reported as a change.
    if (write && count != 0)
        tookChange();
    return withData(bytes);
}

ScsiAnswer SimDisk::answerAta(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.size() < 16)
        return illegalRequest();
    ScsiAnswer answer = answerAtaCommand(exchange);
    // Without CK_COND a command that ended well returns GOOD; one that ended
    // with ERR returns its registers as ABORTED COMMAND.
    const bool error = answer.sense.size() > 21 && (answer.sense[21] & 0x01) != 0;
    // Bit 20h of byte 2 is CK_COND. When it is clear, success drops the registers but keeps
    // dataIn. When it is set, success still ends as CHECK CONDITION, which is how the host gets to
    // read them.
    if ((cdb[2] & 0x20) == 0 && !error) {
        answer.status = 0;
        answer.sense.clear();
    } else if (error) {
        // In descriptor-format sense the key is in byte 1, and 0Bh is ABORTED COMMAND.
        answer.sense[1] = 0x0B;
    }
    return answer;
}

// Widening the command and handing it to answerAta() gives both forms the same CK_COND and error
// handling.
ScsiAnswer SimDisk::answerAta12(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.size() < 12)
        return illegalRequest();
    // Features, count, LBA low, mid and high, device and command move to
    // their places in the 16-byte form (the extended bytes stay 0).
    ScsiExchange wide = exchange;
    wide.cdb.assign(16, 0);
    wide.cdb[0] = Op::AtaPassThrough16;
    wide.cdb[1] = cdb[1];
    wide.cdb[2] = cdb[2];
    wide.cdb[4] = cdb[3];
    wide.cdb[6] = cdb[4];
    wide.cdb[8] = cdb[5];
    wide.cdb[10] = cdb[6];
    wide.cdb[12] = cdb[7];
    wide.cdb[13] = cdb[8];
    wide.cdb[14] = cdb[9];
    wide.cdb[15] = cdb[11];
    return answerAta(wide);
}

ScsiAnswer SimDisk::answerAtaCommand(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    // Output registers in result order: error, count 15:8, count 7:0,
    // LBA 31:24, 7:0, 39:32, 15:8, 47:40, 23:16, device, status.
    std::vector<uint8_t> out(11, 0);
    // 50h is a ready drive without error. The refusals below use 51h, which adds the ERR bit, with
    // 04h (command aborted) in the error register.
    out[10] = 0x50;
    if (ataAborts) {
        out[0] = 0x04;
        out[10] = 0x51;
        return ataStatusReturn(out);
    }
    const uint8_t command = cdb[14];
    const uint8_t features = cdb[4];
    ScsiAnswer answer;
    switch (command) {
    case Ata::IdentifyDevice:
        answer = ataStatusReturn(out);
        answer.dataIn = ataIdentify;
        return answer;
    case Ata::ReadLogExt: {
        // The key is the log address from LBA 7:0 and the page number from LBA 15:8, so each page
        // of a log is set separately.
        auto it = ataLogs.find({cdb[8], cdb[10]});
        if (it == ataLogs.end()) {
            out[0] = 0x04;
            out[10] = 0x51;
            return ataStatusReturn(out);
        }
        answer = ataStatusReturn(out);
        answer.dataIn = it->second;
        return answer;
    }
    case Ata::Smart:
        if (features == AtaSmartFeature::ReturnStatus) { // the verdict in LBA mid and high
            // ATA defines 4Fh/C2h as the passing signature and F4h/2Ch as a threshold exceeded.
            out[6] = smartThresholdExceeded ? 0xF4 : 0x4F;
            out[8] = smartThresholdExceeded ? 0x2C : 0xC2;
            // As the kernel's ATA layer answers a command that asked for
            // its registers: RECOVERED ERROR, ATA pass-through information
            // available (00h/1Dh).
            answer = ataStatusReturn(out);
            // The host sees this key only if it set CK_COND; otherwise answerAta() clears it,
            // since the status has no ERR bit.
            answer.sense[1] = 0x01;
            answer.sense[3] = 0x1D;
            return answer;
        }
        return ataStatusReturn(out);
    case Ata::SanitizeDevice:
        // Progress 0x1234 goes out as 34h in LBA low and 12h in LBA mid. Other sanitize features
        // succeed and start nothing.
        if (features == 0x00) { // status: progress in LBA 15:0
            out[4] = static_cast<uint8_t>(sanitizeProgress);
            out[6] = static_cast<uint8_t>(sanitizeProgress >> 8);
        }
        return ataStatusReturn(out);
    case Ata::DownloadMicrocode: {
        Microcode record;
        record.subcommand = features;
        // The block count takes its high byte from LBA low: count 40h with LBA low 01h is 0x0140,
        // or 320 blocks. The offset sits in LBA mid and high.
        record.blocks = static_cast<uint16_t>(cdb[6] | (cdb[8] << 8));
        record.offsetBlocks = static_cast<uint16_t>(cdb[10] | (cdb[12] << 8));
        record.data = exchange.dataOut;
        microcode.push_back(record);
        tookChange();
        return ataStatusReturn(out);
    }
    case Ata::SecuritySetPassword:
    case Ata::SecurityDisablePassword: {
        // The password field: words 1 to 16 of the block.
        std::vector<uint8_t> given(32, 0);
        // Skips word 0, the control word. A short block leaves the rest of the field zero.
        for (size_t i = 0; i < given.size() && 2 + i < exchange.dataOut.size(); ++i)
            given[i] = exchange.dataOut[2 + i];
        // A password kept by its stand-in matches the password itself; a
        // replayed run gives the stand-in.
        const bool givenIsStandIn = replayingKeptRuns();
        const bool accepted =
            command == Ata::SecuritySetPassword ? ataPassword.empty()
                            : !ataPassword.empty() &&
                                  (passwordMatches(ataPassword, ataPasswordIsStandIn, given, givenIsStandIn) ||
                                   (givenIsStandIn && !ataPasswordIsStandIn && ataPasswordLead != 0 &&
                                    passwordMatches(withLead(ataPasswordLead, ataPassword), false, given, true)));
        // Refusing here leaves the password, its flags and the IDENTIFY data as they were.
        if (!accepted) {
            out[0] = 0x04;
            out[10] = 0x51;
            return ataStatusReturn(out);
        }
        tookChange();
        ataPassword = command == Ata::SecuritySetPassword ? given : std::vector<uint8_t>();
        ataPasswordIsStandIn = command == Ata::SecuritySetPassword && givenIsStandIn;
        ataPasswordLead = command == Ata::SecuritySetPassword && exchange.dataOut.size() > 1 ? exchange.dataOut[1] : 0;
        // Security enabled: word 85 bit 1 and word 128 bit 1.
        for (const size_t enabled : {size_t(170), size_t(256)})
            if (ataIdentify.size() > enabled)
                ataIdentify[enabled] = static_cast<uint8_t>((ataIdentify[enabled] & ~0x02) |
                                                            (command == Ata::SecuritySetPassword ? 0x02 : 0));
        return ataStatusReturn(out);
    }
    // Other ATA commands report success and do nothing.
    default:
        return ataStatusReturn(out);
    }
}

} // namespace Sim
