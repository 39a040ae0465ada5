// The instruction records of the deferred drive-firmware package: SCSI
// commands (tag S) with their CDB, and controller actions (tag C) with a
// command byte and its parameters, each rendered as a 40-byte record.
#include "operations/flash/drives/Fendrel.h"

#include "transport/records/drivefirmware/FendrelLayout.h"
#include "common/bytes/WireBytes.h"
#include "common/records/ScsiOperationCodes.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace Operations {

namespace {

namespace Scsi = StructureLayouts::FendrelLayout::ScsiRecord;
namespace Ctrl = StructureLayouts::FendrelLayout::CtrlRecord;
using Common::WireBytes;

// The fields the records are rendered from hold what the tables give room for.
static_assert(std::tuple_size<decltype(Fendrel::ScsiInstruction::bCDB)>::value == Scsi::field("bCDB").size);
static_assert(std::tuple_size<decltype(Fendrel::CtrlInstruction::bParameters)>::value == Ctrl::field("bParameters").size);

constexpr uint8_t ScsiTimeout = 60;
constexpr uint32_t WriteBufferParameterFlags = 0x04;

} // namespace

Fendrel::InstructionInterface::InstructionInterface(const InstructionInterface& other)
    : bTag(other.bTag), bTimeout(other.bTimeout), wFlags(other.wFlags), dwDataOffset(other.dwDataOffset),
      dwDataLength(other.dwDataLength), wRepeatCount(other.wRepeatCount), wRepeatDelay(other.wRepeatDelay)
{
}

Fendrel::InstructionInterface& Fendrel::InstructionInterface::operator=(const InstructionInterface& other)
{
    bTag = other.bTag;
    bTimeout = other.bTimeout;
    wFlags = other.wFlags;
    dwDataOffset = other.dwDataOffset;
    dwDataLength = other.dwDataLength;
    wRepeatCount = other.wRepeatCount;
    wRepeatDelay = other.wRepeatDelay;
    return *this;
}

void Fendrel::InstructionInterface::reset()
{
    bTimeout = 0;
    wFlags = 0;
    dwDataOffset = 0;
    dwDataLength = 0;
    wRepeatCount = 0;
    wRepeatDelay = 0;
    zeroRecord();
}

void Fendrel::InstructionInterface::zeroRecord()
{
    if (m_record)
        m_record->fill(0);
}

constexpr auto ScsiTag = Scsi::at("bTag");
constexpr auto ScsiTimeoutOffset = Scsi::at("bTimeout");
constexpr auto ScsiFlags = Scsi::at("wFlags");
constexpr auto ScsiDataOffset = Scsi::at("dwDataOffset");
constexpr auto ScsiDataLength = Scsi::at("dwDataLength");
constexpr auto ScsiRepeatCount = Scsi::at("wRepeatCount");
constexpr auto ScsiRepeatDelay = Scsi::at("wRepeatDelay");

unsigned char* Fendrel::InstructionInterface::renderCommon()
{
    using Bytes = std::remove_reference_t<decltype(*m_record)>;
    static_assert(std::tuple_size<Bytes>::value == Scsi::RecordSize && Scsi::RecordSize == Ctrl::RecordSize);
    if (!m_record)
        m_record.reset(new Bytes());
    m_record->fill(0);
    // The members both kinds of record share, at the places both tables
    // give them (FendrelLayout.h checks that they agree).
    Common::WireBytes record(m_record->data(), m_record->size());
    record.set8(ScsiTag, bTag);
    record.set8(ScsiTimeoutOffset, bTimeout);
    record.setLe16(ScsiFlags, wFlags);
    record.setLe32(ScsiDataOffset, dwDataOffset);
    record.setLe32(ScsiDataLength, dwDataLength);
    record.setLe16(ScsiRepeatCount, wRepeatCount);
    record.setLe16(ScsiRepeatDelay, wRepeatDelay);
    return m_record->data();
}

// --- SCSI records

Fendrel::ScsiInstruction::ScsiInstruction() : InstructionInterface(Scsi::Tag) {}

uint32_t Fendrel::ScsiInstruction::getInstructionSize() const
{
    return bCDBLength != 0 ? Scsi::RecordSize : 0;
}

constexpr auto ScsiSCSIParameterFlags = Scsi::at("dwSCSIParameterFlags");
constexpr auto ScsiKey = Scsi::at("bKey");
constexpr auto ScsiASC = Scsi::at("bASC");
constexpr auto ScsiASCQ = Scsi::at("bASCQ");
constexpr auto ScsiCDBLength = Scsi::at("bCDBLength");
constexpr auto ScsiCDB = Scsi::at("bCDB");

const unsigned char* Fendrel::ScsiInstruction::getInstruction()
{
    if (getInstructionSize() == 0)
        return nullptr;
    unsigned char* bytes = renderCommon();
    Common::WireBytes record(bytes, Scsi::RecordSize);
    record.setLe32(ScsiSCSIParameterFlags, dwSCSIParameterFlags);
    record.set8(ScsiKey, bKey);
    record.set8(ScsiASC, bASC);
    record.set8(ScsiASCQ, bASCQ);
    record.set8(ScsiCDBLength, bCDBLength);
    record.copyIn(ScsiCDB, bCDB.data(), bCDB.size());
    return bytes;
}

void Fendrel::ScsiInstruction::reset()
{
    InstructionInterface::reset();
    zero();
}

void Fendrel::ScsiInstruction::zero()
{
    bCDB.fill(0);
    bCDBLength = 0;
    bKey = 0;
    bASC = 0;
    bASCQ = 0;
    dwSCSIParameterFlags = 0;
}

void Fendrel::ScsiInstruction::setCdb(const unsigned char* cdb, uint8_t length)
{
    bCDB.fill(0);
    bCDBLength = static_cast<uint8_t>(std::min<std::size_t>(length, bCDB.size()));
    if (cdb != nullptr)
        std::copy(cdb, cdb + bCDBLength, bCDB.begin());
}

Fendrel::RequestSenseInstruction::RequestSenseInstruction(uint8_t allocationLength, bool descriptorFormat)
{
    const unsigned char cdb[6] = {StructureLayouts::ScsiOperation::RequestSense, static_cast<unsigned char>(descriptorFormat ? 1 : 0), 0, 0, allocationLength, 0};
    setCdb(cdb, sizeof cdb);
    bTimeout = ScsiTimeout;
    wFlags = 1;
    dwDataOffset = 0;
    dwDataLength = allocationLength;
}

Fendrel::WriteBufferInstruction::WriteBufferInstruction(uint8_t mode, uint64_t& chunk, uint64_t& offset,
                                                        uint64_t& remaining)
{
    const uint64_t length = std::min(chunk, remaining);
    unsigned char cdb[10] = {StructureLayouts::ScsiOperation::WriteBuffer, mode, 0x00};
    WireBytes bytes(cdb, sizeof cdb);
    bytes.setBe(3, 3, offset);
    bytes.setBe(6, 3, length);
    setCdb(cdb, sizeof cdb);
    bTimeout = ScsiTimeout;
    dwSCSIParameterFlags = WriteBufferParameterFlags;
    dwDataLength = static_cast<uint32_t>(length);
    remaining -= length;
    offset += length;
    chunk = length;
}

Fendrel::StartStopUnitInstruction::StartStopUnitInstruction()
{
    const unsigned char cdb[6] = {StructureLayouts::ScsiOperation::StartStopUnit, 0x00, 0x00, 0x00, 0x01, 0x00};
    setCdb(cdb, sizeof cdb);
    bTimeout = ScsiTimeout;
    wFlags = 1;
    wRepeatCount = 120;
    wRepeatDelay = 500;
}

Fendrel::TestUnitReadyInstruction::TestUnitReadyInstruction()
{
    const unsigned char cdb[6] = {StructureLayouts::ScsiOperation::TestUnitReady};
    setCdb(cdb, sizeof cdb);
    bTimeout = ScsiTimeout;
    wFlags = 1;
    wRepeatCount = 120;
    wRepeatDelay = 500;
}

// --- controller records

Fendrel::CtrlInstruction::CtrlInstruction() : InstructionInterface(Ctrl::Tag) {}

uint32_t Fendrel::CtrlInstruction::getInstructionSize() const
{
    return bCommand != 0 ? Ctrl::RecordSize : 0;
}

constexpr auto CtrlCommandLength = Ctrl::at("bCommandLength");
constexpr auto CtrlCommand = Ctrl::at("bCommand");
constexpr auto CtrlParameters = Ctrl::at("bParameters");

const unsigned char* Fendrel::CtrlInstruction::getInstruction()
{
    if (getInstructionSize() == 0)
        return nullptr;
    unsigned char* bytes = renderCommon();
    Common::WireBytes record(bytes, Ctrl::RecordSize);
    record.set8(CtrlCommandLength, bCommandLength);
    record.set8(CtrlCommand, bCommand);
    record.copyIn(CtrlParameters, bParameters.data(), bParameters.size());
    return bytes;
}

void Fendrel::CtrlInstruction::reset()
{
    InstructionInterface::reset();
    zero();
}

void Fendrel::CtrlInstruction::zero()
{
    bCommandLength = 0;
    bCommand = 0;
    bParameters.fill(0);
    parameterCount = 0;
}

void Fendrel::CtrlInstruction::purgeParams()
{
    bParameters.fill(0);
    bCommandLength = static_cast<uint8_t>(bCommandLength - parameterCount);
    parameterCount = 0;
}

void Fendrel::CtrlInstruction::setCmd(uint8_t command)
{
    if (bCommand == 0)
        ++bCommandLength;
    else if (bCommand != command)
        purgeParams();
    bCommand = command;
}

void Fendrel::CtrlInstruction::addParams(const unsigned char* bytes, uint8_t count)
{
    for (uint8_t i = 0; i < count && parameterCount < bParameters.size(); ++i) {
        bParameters[parameterCount++] = bytes[i];
        ++bCommandLength;
    }
}

Fendrel::CtrlSleepInstruction::CtrlSleepInstruction(uint16_t time)
{
    setCmd(1);
    unsigned char parameters[2] = {};
    WireBytes(parameters, sizeof parameters).setLe16(0, time);
    addParams(parameters, sizeof parameters);
}

Fendrel::CtrlBusDeviceResetInstruction::CtrlBusDeviceResetInstruction()
{
    setCmd(2);
}

} // namespace Operations
