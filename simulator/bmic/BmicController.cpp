/*
 * Turns a SCSI exchange into an answer in fixed stages: INQUIRY pages and the physical device
 * report first, then BMIC commands, which are parsed, recorded, answered from the model and
 * finally altered by a fault. The model, the faults and the request log share one mutex; the
 * private helpers expect it to be held, while the public setters take it themselves. Held readers
 * are the exception, as they run with the lock released. Writes that were taken are reported
 * through tookChange().
 */
#include "simulator/bmic/BmicController.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/CissStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <utility>

namespace Sim {

namespace {

constexpr uint8_t Inquiry = 0x12;

// An under-run of a write with no error beside it: the controller kept the
// bytes the fault names.
bool takenInPart(const BmicController::Fault& fault)
{
    // An under-run that names 0 bytes counts as a refusal, so such a write is not reported as a
    // change.
    return fault.commandStatus == CissStatus::DataUnderrun && fault.dataLength != 0 && fault.scsiStatus == 0 &&
           fault.failErrno == 0 && fault.hostStatus == 0;
}

} // namespace

void BmicController::setBlock(uint8_t opcode, std::vector<uint8_t> bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    blocks_[opcode] = std::move(bytes);
}

void BmicController::setBlock(uint8_t opcode, uint32_t parameter, uint16_t driveIndex, std::vector<uint8_t> bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    specificBlocks_[blockKey(opcode, parameter, driveIndex)] = std::move(bytes);
}

void BmicController::removeBlock(uint8_t opcode, uint32_t parameter, uint16_t driveIndex)
{
    std::lock_guard<std::mutex> lock(mutex_);
    specificBlocks_.erase(blockKey(opcode, parameter, driveIndex));
}

void BmicController::exchangeBlocks(uint8_t opcode, uint16_t a, uint16_t b)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto first = specificBlocks_.find(blockKey(opcode, 0, a));
    auto second = specificBlocks_.find(blockKey(opcode, 0, b));
    std::vector<uint8_t> atA, atB;
    const bool hasA = first != specificBlocks_.end(), hasB = second != specificBlocks_.end();
    if (hasA) {
        atA = std::move(first->second);
        specificBlocks_.erase(first);
    }
    if (hasB) {
        atB = std::move(specificBlocks_[blockKey(opcode, 0, b)]);
        specificBlocks_.erase(blockKey(opcode, 0, b));
    }
    // For two different indexes both blocks have left the map by now, so storing one cannot
    // overwrite the other. If only `a` had a block, it ends up at `b` and `a` has none.
    if (hasA)
        specificBlocks_[blockKey(opcode, 0, b)] = std::move(atA);
    if (hasB)
        specificBlocks_[blockKey(opcode, 0, a)] = std::move(atB);
}

void BmicController::onRead(uint8_t opcode, Reader reader)
{
    std::lock_guard<std::mutex> lock(mutex_);
    readers_[opcode] = std::move(reader);
}

void BmicController::onHeldRead(uint8_t opcode, HeldReader reader)
{
    std::lock_guard<std::mutex> lock(mutex_);
    heldReaders_[opcode] = std::move(reader);
}

void BmicController::onWrite(uint8_t opcode, Writer writer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    writers_[opcode] = std::move(writer);
    // Drops the mark an earlier onWriteChangingNothing may have left, so writes of this opcode
    // count as changes again.
    writesChangingNothing_.erase(opcode);
}

void BmicController::onWriteChangingNothing(uint8_t opcode, Writer writer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    writers_[opcode] = std::move(writer);
    writesChangingNothing_.insert(opcode);
}

void BmicController::injectFault(Fault fault, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // There is one general fault: a second call replaces the first and its remaining count instead
    // of queueing behind it.
    fault_ = std::move(fault);
    faultsLeft_ = times;
}

void BmicController::clearFaults()
{
    // injectFault locks the mutex itself, so it has to be called before the lock below is taken.
    injectFault(Fault(), 0);
    std::lock_guard<std::mutex> lock(mutex_);
    targetedFaults_.clear();
}

void BmicController::injectFaultFor(uint8_t opcode, Fault fault, unsigned times, int64_t driveIndex,
                                    int64_t parameter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    TargetedFault targeted;
    targeted.opcode = opcode;
    targeted.driveIndex = driveIndex;
    targeted.parameter = parameter;
    targeted.fault = std::move(fault);
    targeted.left = times;
    // The order of insertion matters, since takeFault searches from the front. Used-up entries
    // stay in the list, with none left, until clearFaults.
    targetedFaults_.push_back(std::move(targeted));
}

void BmicController::injectFaultAfter(unsigned answered, uint8_t opcode, Fault fault, unsigned times,
                                      int64_t driveIndex, int64_t parameter)
{
    injectFaultFor(opcode, std::move(fault), times, driveIndex, parameter);
    std::lock_guard<std::mutex> lock(mutex_);
    targetedFaults_.back().answeredFirst = answered;
}

void BmicController::setPhysicalDeviceReport(std::vector<ReportEntry> entries)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Kept apart from the list so that an empty report is still answered, as a bare header with
    // length 0.
    hasReport_ = true;
    report_ = std::move(entries);
}

std::vector<BmicController::ReportEntry> BmicController::reportEntries() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return report_;
}

// The caller holds mutex_. The result points into targetedFaults_ or at fault_, so it must be used
// before the lock is released.
const BmicController::Fault* BmicController::takeFault(const Request& request)
{
    for (TargetedFault& targeted : targetedFaults_) {
        // The targets are 64 bits wide, so Any (-1) cannot be mistaken for a real parameter, not
        // even 0xFFFFFFFF.
        if (targeted.left == 0 || targeted.opcode != request.opcode ||
            (targeted.driveIndex != Any && targeted.driveIndex != request.driveIndex) ||
            (targeted.parameter != Any && targeted.parameter != request.parameter))
            continue;
        // Passing a command over does not end the search: a later entry or the general fault may
        // still answer it. Taken alone, an entry with answeredFirst 2 and left 1 lets two matching
        // commands through, answers the third and ignores the fourth.
        if (targeted.answeredFirst > 0) {
            --targeted.answeredFirst;
            continue;
        }
        if (targeted.left != Forever)
            --targeted.left;
        return &targeted.fault;
    }
    if (faultsLeft_ == 0)
        return nullptr;
    if (faultsLeft_ != Forever)
        --faultsLeft_;
    return &fault_;
}

ScsiAnswer BmicController::physicalDeviceReport(const std::vector<uint8_t>& cdb) const
{
    // The room is the big-endian number in CDB bytes 6 to 9; a shorter CDB gets no room and so an
    // empty reply.
    const uint32_t room = cdb.size() >= 10 ? be32At(cdb.data(), 6) : 0;
    // Counts all entries even when the reply is cut. With 3 entries an 8-byte read returns just
    // the header, which says 72, and the caller can size its next read from that.
    const uint32_t listLength = static_cast<uint32_t>(report_.size() * sizeof(ReportEntry));
    // Only the bytes the room takes are made: the header read of a
    // controller with hundreds of drives asks for 8.
    const size_t whole = 8 + report_.size() * sizeof(ReportEntry);
    std::vector<uint8_t> reply(std::min<size_t>(whole, room), 0);
    uint8_t header[8] = {};
    putBe32(header, 0, listLength);
    std::copy(header, header + std::min<size_t>(sizeof header, reply.size()), reply.begin());
    // The last entry may be cut short: with room for 40 bytes, entry 0 fills bytes 8 to 31 and
    // entry 1 gets only its first 8 bytes.
    for (size_t entry = 0, at = 8; entry < report_.size() && at < reply.size(); ++entry, at += sizeof(ReportEntry))
        std::copy_n(report_[entry].begin(), std::min(sizeof(ReportEntry), reply.size() - at), reply.begin() + at);
    ScsiAnswer answer;
    answer.dataIn = std::move(reply);
    return answer;
}

std::vector<BmicController::Request> BmicController::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> copies;
    copies.reserve(requests_.size());
    requests_.forEach([&](const Request& request) { copies.push_back(request); });
    return copies;
}

void BmicController::clearRequests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

uint64_t BmicController::blockKey(uint8_t opcode, uint32_t parameter, uint16_t driveIndex)
{
    // The opcode takes bits 0 to 7, the parameter bits 8 to 39 and the drive index bits 40 to 55.
    // The fields do not overlap, so different triples cannot share a key.
    return uint64_t(opcode) | (uint64_t(parameter) << 8) | (uint64_t(driveIndex) << 40);
}

std::vector<uint8_t> BmicController::blockOf(uint8_t opcode, uint32_t parameter, uint16_t driveIndex) const
{
    // Goes through read(), so readers and editors take part as in a real command, but they see a
    // request with only these three fields set; its CDB is empty and its bufferSize 0.
    Request request;
    request.opcode = opcode;
    request.parameter = parameter;
    request.driveIndex = driveIndex;
    std::lock_guard<std::mutex> lock(mutex_);
    bool known = false;
    return read(request, known);
}

void BmicController::onAnswer(uint8_t opcode, Editor editor)
{
    std::lock_guard<std::mutex> lock(mutex_);
    editors_[opcode] = std::move(editor);
}

std::vector<uint8_t> BmicController::read(const Request& request, bool& known) const
{
    // Runs under the caller's lock. The editor changes this copy, so the stored block stays as it
    // was set.
    std::vector<uint8_t> answer = modelAnswer(request, known);
    auto editor = editors_.find(request.opcode);
    if (known && editor != editors_.end())
        editor->second(request, answer);
    return answer;
}

std::vector<uint8_t> BmicController::modelAnswer(const Request& request, bool& known) const
{
    // The first match wins: the opcode's reader, then the block for this exact parameter and drive
    // index, then the opcode's general block. `known` is separate from the bytes because a block
    // may be empty and still be an answer.
    known = true;
    auto reader = readers_.find(request.opcode);
    if (reader != readers_.end())
        return reader->second(request);
    auto specific = specificBlocks_.find(blockKey(request.opcode, request.parameter, request.driveIndex));
    if (specific != specificBlocks_.end())
        return specific->second;
    auto block = blocks_.find(request.opcode);
    if (block != blocks_.end())
        return block->second;
    known = false;
    return {};
}

ScsiAnswer BmicController::answer(const ScsiExchange& exchange)
{
    ScsiAnswer answer;
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.size() == 6 && cdb[0] == Inquiry && (cdb[1] & 1) != 0 && cdb[2] == 0x80) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<uint8_t> page = {0, 0x80, 0, static_cast<uint8_t>(serialNumber.size())};
        page.insert(page.end(), serialNumber.begin(), serialNumber.end());
        // The header's length byte was set before this cut, so it gives the whole serial number's
        // length even when the page is shortened.
        page.resize(std::min<size_t>(page.size(), cdb[4]));
        answer.dataIn = page;
        return answer;
    }
    if (cdb.size() == 6 && cdb[0] == Inquiry && (cdb[1] & 1) != 0 && cdb[2] == 0x83) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without descriptors control falls through to the opcode check below, which refuses this
        // six-byte CDB.
        if (!identificationDescriptors.empty()) {
            const std::size_t length = identificationDescriptors.size();
            std::vector<uint8_t> page = {0, 0x83, 0, 0};
            putBe16(page.data(), 2, static_cast<uint16_t>(length));
            page.insert(page.end(), identificationDescriptors.begin(), identificationDescriptors.end());
            page.resize(std::min<size_t>(page.size(), be16At(cdb.data(), 3)));
            answer.dataIn = page;
            return answer;
        }
    }
    if (!cdb.empty() && cdb[0] == BmicCdb::ReportPhysicalDevices) {
        std::lock_guard<std::mutex> lock(mutex_);
        // With no report set the command falls through and is refused below as an unknown opcode.
        if (hasReport_)
            return physicalDeviceReport(cdb);
    }
    // The length test also guards the parsing below, which reads the CDB up to byte 9.
    if (cdb.size() < 10 || (cdb[0] != BmicCdb::Read && cdb[0] != BmicCdb::Write)) {
        answer.status = ScsiStatus::CheckCondition;
        answer.sense = fixedSense(SenseKey::IllegalRequest, 0x20, 0); // invalid command operation code
        answer.commandStatus = CissStatus::TargetStatus;
        return answer;
    }
    Request request;
    request.via = exchange.via;
    request.cdb = cdb;
    request.opcode = cdb[BmicCdb::Command];
    // Physical drive 0x0102 arrives as parameter 0x02000000 and drive index 0x0100, so a block for
    // a physical drive has to be set with both values.
    request.parameter = be32At(cdb.data(), BmicCdb::Parameter);
    request.driveIndex = bmicDriveIndex(cdb);
    request.length = be16At(cdb.data(), BmicCdb::Length);
    request.dataOut = exchange.dataOut;
    if (cdb[0] == BmicCdb::Read) {
        request.direction = Direction::In;
        request.bufferSize = exchange.dataInLength;
    } else {
        // A write CDB without data has direction None; it still passes through the faults and the
        // writer, but gets no residual.
        request.direction = exchange.dataOut.empty() ? Direction::None : Direction::Out;
        request.bufferSize = static_cast<uint32_t>(exchange.dataOut.size());
    }

    std::unique_lock<std::mutex> lock(mutex_);
    if (request.direction == Direction::In) {
        auto found = heldReaders_.find(request.opcode);
        if (found != heldReaders_.end()) {
            requests_.emplace_back(request);
            // Copied because the lock is released before the call, and onHeldRead could replace
            // the map's entry in the meantime.
            const HeldReader held = found->second;
            if (held) {
                lock.unlock(); // a held reader answers without the lock
                return held(request);
            }
        }
    }

    // Answered from the list's own record, which stays where it is.
    const Request& kept = requests_.emplace_back(std::move(request));
    bool known = true;
    std::vector<uint8_t> data;
    // The model is asked before the faults, so a read it does not know is refused without using
    // one up. A reader therefore runs even when a fault then replaces its answer.
    if (kept.direction == Direction::In) {
        data = read(kept, known);
        if (!known) {
            answer.status = ScsiStatus::CheckCondition;
            answer.sense = fixedSense(SenseKey::IllegalRequest, 0x24, 0); // invalid field in CDB
            answer.commandStatus = CissStatus::TargetStatus;
            return answer;
        }
    }
    // Declared out here because `fault` may point at it until the answer is filled in. The writer
    // is called only when no injected fault applies, so a faulted write does not reach it.
    Fault refusal;
    const Fault* fault = takeFault(kept);
    if (fault == nullptr && kept.direction != Direction::In) {
        auto writer = writers_.find(kept.opcode);
        if (writer != writers_.end() && writer->second(kept, refusal))
            fault = &refusal;
    }
    // A write the controller took, whole or in part (an under-run that
    // names the bytes it kept), changed it; a refused one did not, nor one
    // that changes nothing it holds.
    if (cdb[0] == BmicCdb::Write && (fault == nullptr || takenInPart(*fault)) &&
        writesChangingNothing_.count(kept.opcode) == 0)
        tookChange();
    // Copied while the lock is still held, since the fault may be a member that another thread
    // could replace.
    if (fault != nullptr) {
        answer.failErrno = fault->failErrno;
        answer.status = fault->scsiStatus;
        answer.sense = fault->sense;
        answer.commandStatus = fault->commandStatus;
        answer.hostStatus = fault->hostStatus;
        if (fault->commandStatus == CissStatus::DataUnderrun)
            data.resize(std::min<size_t>(data.size(), fault->dataLength));
        // A 512-byte write of which the fault takes 200 leaves a residual of 312. The minimum
        // keeps the unsigned subtraction from wrapping when the fault names more bytes than were
        // sent.
        if (fault->commandStatus == CissStatus::DataUnderrun && kept.direction == Direction::Out)
            answer.residualOverride =
                static_cast<int>(kept.bufferSize - std::min<uint32_t>(kept.bufferSize, fault->dataLength));
        // Comes after the under-run cut, so a SCSI status drops whatever the cut left unless the
        // fault keeps its data.
        if (fault->scsiStatus != 0 && !fault->dataWithStatus)
            data.clear();
    }
    answer.dataIn = std::move(data);
    return answer;
}

BmicController::Fault checkCondition(uint8_t key, uint8_t asc, uint8_t ascq)
{
    // The non-zero SCSI status also keeps a write refused this way from counting as a change.
    BmicController::Fault fault;
    fault.scsiStatus = ScsiStatus::CheckCondition;
    fault.sense = fixedSense(key, asc, ascq);
    fault.commandStatus = CissStatus::TargetStatus;
    return fault;
}

} // namespace Sim
