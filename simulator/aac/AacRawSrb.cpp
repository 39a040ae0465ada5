/*
 * Answers the raw SRBs an adapter receives, using the devices and expanders of a storage model.
 * The constructor plugs the private answer method into the adapter; that method decodes the
 * request, logs it, and writes a reply directly behind it in the same record. A wrapped CSMI
 * buffer is answered in place by the SSP or SMP method, while a plain CDB is executed by the
 * device at the SRB's address. The mutex covers the log, the two pending queues and the attached
 * expanders, and is released before a device or expander runs.
 */
#include "simulator/aac/AacRawSrb.h"

#include "simulator/aac/AacRawSrbRecord.h"
#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/CissStatus.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/scsi/SgDevice.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace Sim {

namespace {

constexpr uint32_t DataIn = Aac::Srb::FlagDataIn;
constexpr uint32_t DataOut = Aac::Srb::FlagDataOut;
constexpr uint32_t SrbRecovered = 0x23; // completed after error recovery
constexpr uint32_t SenseValidFlag = 0x80;

Address8 address8(const unsigned char* p)
{
    Address8 address{};
    std::memcpy(address.data(), p, 8);
    return address;
}

// The device a storage model holds at one address, looked up for each
// command.
class ModelAddress : public ScsiTarget {
public:
    ModelAddress(std::shared_ptr<StorageModel> model, uint8_t bus, uint8_t target, uint8_t lun)
        : model_(std::move(model)), bus_(bus), target_(target), lun_(lun)
    {
    }

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override
    {
        // The shared pointer keeps the device alive until its command ends, even if the model
        // drops it meanwhile.
        const std::shared_ptr<ScsiTarget> device = model_->atBtl(bus_, target_, lun_);
        if (!device) {
            ScsiAnswer none;
            none.hostStatus = 0x01; // DID_NO_CONNECT
            return none;
        }
        return device->execute(exchange);
    }

private:
    std::shared_ptr<StorageModel> model_;
    uint8_t bus_, target_, lun_;
};

} // namespace

// Only the sysfs address uses bus + 1; the model is asked with the adapter's own bus. Host 2, bus
// 0, target 5, LUN 0 and minor 3 give folder 2:1:5:0 and device number 21:3.
void AacRawSrb::giveGenericNode(Kernel& kernel, int host, uint32_t bus, uint32_t target, uint32_t lun, int minor)
{
    const std::string address = std::to_string(host) + ":" + std::to_string(bus + 1) + ":" + std::to_string(target) +
                                ":" + std::to_string(lun);
    kernel.addFile("/sys/class/scsi_device/" + address + "/device/generic/dev", "21:" + std::to_string(minor) + "\n");
    kernel.addNode("/dev/sg" + std::to_string(minor),
                   std::make_shared<SgDevice>(std::make_shared<ModelAddress>(model_, static_cast<uint8_t>(bus),
                                                                             static_cast<uint8_t>(target),
                                                                             static_cast<uint8_t>(lun))));
}

AacRawSrb::AacRawSrb(AacAdapter& adapter, std::shared_ptr<StorageModel> model) : model_(std::move(model))
{
    // The handler captures this, so the object must stay alive for as long as the adapter can call
    // it.
    adapter.setRawSrbHandler([this](Aac::Bytes record, int& error) { return answer(record, error); });
}

std::vector<AacRawSrb::Record> AacRawSrb::records() const
{
    // The bytes are spelled out under the lock because bytes_ and records_ grow together in
    // answer. The caller gets copies that later SRBs do not change.
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> spelled;
    spelled.reserve(records_.size());
    records_.forEach([&](const KeptRecord& kept) {
        Record record = kept.words;
        record.cdb = ByteLog::bytesOf(kept.cdb);
        record.buffer = ByteLog::bytesOf(kept.buffer);
        spelled.push_back(std::move(record));
    });
    return spelled;
}

// Returns 0 once a reply is written, even one that reports a failure; -1 with error set is kept
// for a request whose size is wrong.
int AacRawSrb::answer(Aac::Bytes srb, int& error)
{
    // The SRB's words; its CDB and the data it sends are read where they lie.
    KeptRecord kept;
    Record& record = kept.words;
    record.function = srb.u32(Aac::Srb::Function);
    record.channel = srb.u32(Aac::Srb::Channel);
    record.id = srb.u32(Aac::Srb::Id);
    record.lun = srb.u32(Aac::Srb::Lun);
    record.timeout = srb.u32(Aac::Srb::Timeout);
    record.flags = srb.u32(Aac::Srb::Flags);
    record.count = srb.u32(Aac::Srb::Count);
    record.cdbSize = srb.u32(Aac::Srb::CdbSize);
    // The record keeps the size the caller asked for, while at most 16 CDB bytes are used.
    const size_t cdbBytes = std::min<size_t>(record.cdbSize, Aac::Srb::CdbRoom);
    if (cdbBytes != 0)
        srb.u8(Aac::Srb::Cdb + cdbBytes - 1); // a CDB past the record's end throws, as every access outside it does
    const unsigned char* cdb = srb.data() + Aac::Srb::Cdb;
    record.sgCount = srb.u32(Aac::Srb::SgCount);
    unsigned char* data = nullptr;
    size_t sent = 0;
    // The address and length words are read only when a segment is announced, as a request without
    // data ends at byte 56, before them. Only the first segment is used.
    if (record.sgCount != 0) {
        const uint64_t address =
            srb.u32(Aac::Srb::SgAddressLow) | (static_cast<uint64_t>(srb.u32(Aac::Srb::SgAddressHigh)) << 32);
        data = reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(address));
        record.sgLength = srb.u32(Aac::Srb::SgLength);
        if (data != nullptr && (record.flags & DataOut))
            sent = record.sgLength;
    }
    {
        // Logging comes before the size check, so a refused SRB shows up in records() as well.
        std::lock_guard<std::mutex> lock(mutex_);
        kept.cdb = bytes_.keep(cdb, cdbBytes);
        kept.buffer = bytes_.keep(data, sent);
        records_.emplace_back(kept);
    }
    if (record.count != Aac::Srb::SizeWithoutData && record.count != Aac::Srb::SizeWithData) {
        error = EINVAL;
        return -1;
    }
    const size_t reply = record.count;
    // Clearing first lets the early returns below leave the fields they do not set at zero. For a
    // 68-byte request the reply takes bytes 68 to 119.
    srb.clear(reply, Aac::SrbReply::Size);
    srb.u32(reply + Aac::SrbReply::Status, firmwareStatus);
    srb.u32(reply + Aac::SrbReply::SrbStatus, srbStatus);
    if (firmwareStatus != 0)
        return 0;

    // The length test keeps the read of cdb[5] within the bytes the SRB declared. A wrapper
    // without a data address is not treated as one and goes on to the device lookup.
    const bool wrapped = cdbBytes >= 9 && cdb[0] == BmicCdb::Write && cdb[BmicCdb::Command] == BmicOpcode::CsmiWrapper;
    if (wrapped && data != nullptr) {
        if (cdb[5] == 0x18)
            answerWrappedSsp(data, record.sgLength);
        else if (cdb[5] == 0x17)
            answerWrappedSmp(data, record.sgLength);
        srb.u32(reply + Aac::SrbReply::ScsiStatus, wrapperScsiStatus);
        // The inner minimum stops the subtraction from wrapping: a 400-byte buffer short by 500
        // reports 0 bytes.
        srb.u32(reply + Aac::SrbReply::DataTransferLength, record.sgLength - std::min(wrapperShortBy, record.sgLength));
        return 0;
    }
    std::shared_ptr<ScsiTarget> target =
        model_->atBtl(static_cast<uint8_t>(record.channel), static_cast<uint8_t>(record.id),
                      static_cast<uint8_t>(record.lun));
    if (!target) {
        srb.u32(reply + Aac::SrbReply::SrbStatus, 0x20); // selection time-out
        return 0;
    }
    // Wrapped buffers and SRBs to an absent device have returned by now, so they use up no queued
    // status.
    uint32_t queuedStatus = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!pendingSrbStatus.empty()) {
            queuedStatus = pendingSrbStatus.front();
            pendingSrbStatus.pop_front();
        }
    }
    // A queued 0 uses up its turn but still lets srbStatusFor choose; if that gives 0 as well,
    // srbStatus stands. The callback runs without the lock.
    if (queuedStatus == 0 && srbStatusFor)
        queuedStatus = srbStatusFor(std::vector<uint8_t>(cdb, cdb + cdbBytes));
    if (queuedStatus != 0) {
        srb.u32(reply + Aac::SrbReply::SrbStatus, queuedStatus);
        // Status 0x04 ends the SRB here, while 0x84 and 0x23 go on to the device.
        if (queuedStatus != 1 && queuedStatus != SrbRecovered && (queuedStatus & 0x80) == 0)
            return 0;
    }
    ScsiExchange exchange;
    exchange.via = "srb";
    exchange.cdb.assign(cdb, cdb + cdbBytes);
    if (sent != 0)
        exchange.dataOut.assign(data, data + sent);
    exchange.dataInLength = (record.flags & DataIn) ? record.sgLength : 0;
    exchange.senseLength = Aac::SrbReply::SenseRoom;
    const ScsiAnswer answer = target->execute(exchange);
    uint32_t moved = (record.flags & DataOut) ? record.sgLength : 0;
    if (record.flags & DataOut) {
        std::lock_guard<std::mutex> lock(mutex_);
        // One entry is used up per data-out SRB that reached its device. An entry above the
        // segment length is cut to that length.
        if (!pendingMovedOut.empty()) {
            moved = std::min(moved, pendingMovedOut.front());
            pendingMovedOut.pop_front();
        }
    }
    // With both direction flags set, the count read replaces the count written.
    if (record.flags & DataIn)
        moved = static_cast<uint32_t>(copyUpTo(data, record.sgLength, answer.dataIn));
    // A device that took a write in part (a data under-run with the bytes
    // it left): the SRB ends in a data under-run with the bytes it moved.
    if ((record.flags & DataOut) && answer.commandStatus == CissStatus::DataUnderrun && answer.residualOverride >= 0) {
        // For a 4096-byte write with a residual of 1024, moved becomes 3072, or less if a queued
        // count was already smaller. A residual above the length counts as the whole length, which
        // gives 0.
        moved = std::min(moved, record.sgLength - std::min<uint32_t>(record.sgLength,
                                                                      static_cast<uint32_t>(answer.residualOverride)));
        srb.u32(reply + Aac::SrbReply::SrbStatus, 0x12);
    }
    srb.u32(reply + Aac::SrbReply::ScsiStatus, answer.status);
    srb.u32(reply + Aac::SrbReply::DataTransferLength, moved);
    // The sense of a CHECK CONDITION comes flagged valid, as the firmware
    // flags the sense it fetched (autosense), the registers an ATA
    // PASS-THROUGH returns in the sense its translation made among them.
    if (answer.status == ScsiStatus::CheckCondition && !answer.sense.empty())
        srb.u32(reply + Aac::SrbReply::SrbStatus, srb.u32(reply + Aac::SrbReply::SrbStatus) | SenseValidFlag);
    // The size the device returned, which may pass the area; the area holds
    // what fits, and the padding after it stays clear.
    const size_t sense = std::min<size_t>(answer.sense.size(), Aac::SrbReply::SenseRoom);
    srb.u32(reply + Aac::SrbReply::SenseSize, static_cast<uint32_t>(answer.sense.size()));
    srb.copy(reply + Aac::SrbReply::Sense, answer.sense.data(), sense);
    return 0;
}

// Works in place on the caller's buffer, whose data area starts at byte 368. A shorter buffer is
// left untouched, and the subtraction of Data from size further down relies on that check.
void AacRawSrb::answerWrappedSsp(unsigned char* buffer, uint32_t size)
{
    constexpr uint32_t Data = 368;
    if (size < Data)
        return;
    std::shared_ptr<ScsiTarget> target = model_->atLun(address8(buffer + 40));
    if (!target) {
        putLe32(buffer, 20, 1); // return code: no device
        return;
    }
    // The device must exist for this status to be given; the command is not run and the moved
    // count at 364 is not written.
    if (wrappedConnectionStatus != 0) {
        buffer[100] = wrappedConnectionStatus;
        return;
    }
    const uint32_t flags = le32At(buffer, 68);
    // A buffer of 880 bytes that claims 4096 bytes of data is held to the 512 it has room for.
    const uint32_t length = std::min<uint32_t>(le32At(buffer, 96), size - Data);
    ScsiExchange exchange;
    exchange.via = "srb-ssp";
    // Sixteen bytes is all the room there is: the CDB starts at 52 and the flags follow at 68.
    exchange.cdb.assign(buffer + 52, buffer + 52 + std::min<int>(buffer[48], 16));
    exchange.lun = address8(buffer + 40);
    if (flags & 2)
        exchange.dataOut.assign(buffer + Data, buffer + Data + length);
    if (flags & 1)
        exchange.dataInLength = length;
    // The sense area runs from byte 108 to 363, right up to the moved count at 364.
    exchange.senseLength = 256;
    const ScsiAnswer answer = target->execute(exchange);
    // A write moves the whole area (or what the residual leaves of it); a
    // read moves what the device answered.
    uint32_t moved = (flags & 2) ? length : 0;
    if (!answer.dataIn.empty())
        moved = std::max(moved, static_cast<uint32_t>(copyUpTo(buffer + Data, length, answer.dataIn)));
    // A residual that is not negative overrides both counts above: length 512 with residual 100
    // gives 412.
    if (answer.residualOverride >= 0)
        moved = length - std::min<uint32_t>(length, static_cast<uint32_t>(answer.residualOverride));
    buffer[105] = answer.status;
    if (!answer.sense.empty()) {
        buffer[104] = 2;
        const size_t n = copyUpTo(buffer + 108, 256, answer.sense);
        // The sense length is stored big-endian, unlike the little-endian words around it.
        putBe16(buffer, 106, static_cast<uint16_t>(n));
    }
    putLe32(buffer, 364, moved);
}

void AacRawSrb::attachSmpExpander(std::shared_ptr<SimSmpExpander> expander)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The expander must not be null. Its address is read as the key before the assignment empties
    // the pointer, and a second expander with the same address replaces the first.
    smpExpanders_[expander->sasAddress] = std::move(expander);
}

// The required 2092 bytes are exactly the response offset 1072, a 4-byte header and 1016 bytes of
// data, so the fixed offsets below stay inside the buffer.
void AacRawSrb::answerWrappedSmp(unsigned char* buffer, uint32_t size)
{
    constexpr uint32_t Size = 2092;
    if (size < Size)
        return;
    std::shared_ptr<SimSmpExpander> full;
    {
        // Copying the pointer under the lock keeps the expander alive while it answers outside it.
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = smpExpanders_.find(address8(buffer + 32));
        if (found != smpExpanders_.end())
            full = found->second;
    }
    if (full) {
        constexpr uint32_t Header = 44, RequestData = 48, DataRoom = 1016, ResponseCount = 1068, Response = 1072;
        constexpr uint32_t Crc = 4;
        // The request frame's header and its data lie side by side.
        const uint32_t length = std::min<uint32_t>(le32At(buffer, 40), DataRoom);
        // A request length of 8 passes on 12 bytes, from 44 to 55.
        const std::vector<uint8_t> request(buffer + Header, buffer + RequestData + length);
        std::vector<uint8_t> response = full->answer(request);
        // The response frame without its CRC, its data cut to the buffer's room.
        if (response.size() >= 4 + Crc)
            response.resize(response.size() - Crc);
        // The limit of 1020 bytes ends the copy at byte 2092. A 36-byte answer loses its CRC and
        // is stored with a count of 32; one shorter than 8 bytes is kept whole.
        response.resize(std::min<std::size_t>(response.size(), 4 + DataRoom));
        std::copy(response.begin(), response.end(), buffer + Response);
        putLe32(buffer, ResponseCount, static_cast<uint32_t>(response.size()));
        return;
    }
    // Only an address with no attached expander gets here, so an attached one takes precedence
    // over the model's.
    const SasExpander* expander = model_->expanderAt(address8(buffer + 32));
    if (expander == nullptr) {
        putLe32(buffer, 20, 1);
        return;
    }
    // The response opens with the SMP response frame type and echoes the function asked for.
    buffer[1072] = 0x41;
    buffer[1073] = buffer[45];
    if (buffer[45] == 0x00) { // REPORT GENERAL: the phy count in response byte 9
        buffer[1076 + 5] = static_cast<unsigned char>(expander->phys.size());
        buffer[1075] = 0x1C;
    } else {
        buffer[1074] = 0x01; // unknown function
    }
    // The count is 32 for an unknown function too; the result byte at 1074 tells the two cases
    // apart.
    putLe32(buffer, 1068, 32);
}

} // namespace Sim
