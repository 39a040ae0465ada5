#include "RaidLib/commands/SCSICommand.h"

#include "common/records/AtaCommandCodes.h"
#include "common/bytes/WireBytes.h"
#include "common/records/InquiryCdbLayout.h"
#include "common/records/LogSenseCdbLayout.h"
#include "common/records/ScsiOperationCodes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

namespace Op = StructureLayouts::ScsiOperation;
namespace Ata = StructureLayouts::AtaCommand;
namespace ServiceAction = StructureLayouts::ScsiServiceAction;

constexpr unsigned long DefaultSense = 255;
constexpr unsigned long LongSense = 512;
constexpr unsigned long BlockSize = 512;
constexpr unsigned long AtaBlockSize = 512;

// ATA PASS-THROUGH: byte 1 the protocol shifted left by one, byte 2 the
// length and direction bits.
constexpr uint8_t AtaPioIn = 0x08;
constexpr uint8_t AtaPioOut = 0x0a;

// A CDB a builder made, as the record's CDB.
template <std::size_t N>
void copyCdb(unsigned char* to, const std::array<unsigned char, N>& cdb)
{
    std::memcpy(to, cdb.data(), N);
}

// The record's CDB, to write its big-endian fields.
Common::WireBytes cdbBytes(Buffer& cdb) { return Common::WireBytes(cdb.data, static_cast<std::size_t>(cdb.length)); }

// Zeroes bytes the compiler may not drop as dead stores.
void wipeBytes(Buffer& buffer)
{
    volatile unsigned char* bytes = buffer.data;
    for (uint64_t i = 0; i < buffer.length; ++i)
        bytes[i] = 0;
}

}  // namespace

SCSICommand::SCSICommand(Buffer& cdbIN, EnumDirection directionIN)
    : direction(directionIN), cdb(cdbIN)
{
}

SCSICommand::SCSICommand(const SCSICommand& other)
    : direction(other.direction), cdb(other.cdb), readData(other.readData),
      writeData(other.writeData), senseData(other.senseData), secret(other.secret)
{
}

SCSICommand& SCSICommand::operator=(const SCSICommand& other)
{
    if (this != &other) {
        wipeSecret();
        direction = other.direction;
        cdb = other.cdb;
        readData = other.readData;
        writeData = other.writeData;
        senseData = other.senseData;
        scsiStatus = 0;
        srbStatus = 0;
        transferred = 0;
        senseReceived = 0;
        secret = other.secret;
    }
    return *this;
}

SCSICommand::~SCSICommand() { wipeSecret(); }

void SCSICommand::wipeSecret()
{
    if (secret)
        wipeBytes(writeData);
    secret = false;
}

void SCSICommand::setReadData(Buffer& data) { readData = data; }

Buffer SCSICommand::receivedData() const
{
    const unsigned long received = transferred < readData.length ? transferred : static_cast<unsigned long>(readData.length);
    return Buffer(received, readData.data);
}

StructureLayouts::Sense::NormalisedSense SCSICommand::receivedSense() const
{
    const uint64_t received = std::min<uint64_t>(senseReceived, senseData.length);
    return StructureLayouts::Sense::normalise(senseData.data, static_cast<std::size_t>(received));
}

void SCSICommand::setWriteData(Buffer& data)
{
    wipeSecret();
    writeData = data;
}

void SCSICommand::setSenseData(Buffer& data) { senseData = data; }

long SCSICommand::getMaxTransferLength() const
{
    switch (direction) {
    case DIRECTION_READ:
    case DIRECTION_READ_WITH_SENSE:
        return static_cast<long>(readData.length);
    case DIRECTION_WRITE:
    case DIRECTION_WRITE_WITH_SENSE:
        return static_cast<long>(writeData.length);
    case DIRECTION_BIDIRECTIONAL:
        return static_cast<long>(std::max(readData.length, writeData.length));
    default:
        return 0;
    }
}

unsigned char* SCSICommand::newCdb(unsigned long length)
{
    sized(cdb, length);
    return cdb.data;
}

void SCSICommand::sized(Buffer& buffer, unsigned long length)
{
    buffer.Alloc(length, false);
    buffer.Clear();
}

void SCSICommand::withSense(EnumDirection dir, unsigned long senseLength)
{
    direction = dir;
    sized(senseData, senseLength);
}

void SCSICommand::expectRead(unsigned long dataLength, unsigned long senseLength)
{
    sized(readData, dataLength);
    withSense(DIRECTION_READ_WITH_SENSE, senseLength);
}

void SCSICommand::initTestUnitReady()
{
    newCdb(6)[0] = Op::TestUnitReady;
    withSense(DIRECTION_NO_TRANSFER, DefaultSense);
}

void SCSICommand::initInquiry(uint8_t page, unsigned long size, bool evpd)
{
    namespace Inquiry = StructureLayouts::InquiryCdbLayout;
    // The block asks for no more than its length field holds.
    const auto allocation = static_cast<uint16_t>(std::min<unsigned long>(size, Inquiry::LongestAllocation));
    copyCdb(newCdb(Inquiry::RecordSize), Inquiry::build(evpd, page, allocation));
    expectRead(size, size);
}

void SCSICommand::initInquiry(uint8_t page)
{
    namespace Inquiry = StructureLayouts::InquiryCdbLayout;
    copyCdb(newCdb(Inquiry::RecordSize), Inquiry::build(page != 0, page, static_cast<uint16_t>(DefaultSense)));
    expectRead(DefaultSense, DefaultSense);
}

void SCSICommand::reportLuns12(uint8_t selectReport)
{
    unsigned char* c = newCdb(12);
    c[0] = Op::ReportLuns;
    c[2] = selectReport;
    cdbBytes(cdb).setBe(6, 4, 32);
    expectRead(32, LongSense);
}

void SCSICommand::initReadCapacity16()
{
    unsigned char* c = newCdb(16);
    c[0] = Op::ServiceActionIn16;
    c[1] = ServiceAction::ReadCapacity16;
    cdbBytes(cdb).setBe(10, 4, 32);
    expectRead(32, LongSense);
}

void SCSICommand::initReadCapacity10()
{
    newCdb(10)[0] = Op::ReadCapacity10;
    expectRead(8, LongSense);
}

void SCSICommand::initReadDefectData12()
{
    unsigned char* c = newCdb(12);
    c[0] = Op::ReadDefectData12;
    c[1] = 0x0c;
    cdbBytes(cdb).setBe(6, 4, 8);
    expectRead(8, LongSense);
}

void SCSICommand::initReadDefectData10()
{
    unsigned char* c = newCdb(10);
    c[0] = Op::ReadDefectData10;
    c[2] = 0x0c;
    cdbBytes(cdb).setBe(7, 2, 4);
    expectRead(4, LongSense);
}

void SCSICommand::initLogSenseCommand(uint8_t page)
{
    namespace LogSense = StructureLayouts::LogSenseCdbLayout;
    constexpr unsigned long PageRoom = 512;
    copyCdb(newCdb(LogSense::RecordSize), LogSense::cumulative(page, static_cast<uint16_t>(PageRoom)));
    expectRead(PageRoom, LongSense);
}

void SCSICommand::initModeSense(uint8_t page)
{
    unsigned char* c = newCdb(6);
    c[0] = Op::ModeSense6;
    c[1] = 0x08;
    c[2] = page;
    c[4] = 0xfc;
    expectRead(252, 252);
}

void SCSICommand::initModeSelect(uint8_t length, const unsigned char* data)
{
    unsigned char* c = newCdb(6);
    c[0] = Op::ModeSelect6;
    c[1] = 0x11;
    c[4] = length;
    wipeSecret();
    sized(writeData, length);
    if (data != nullptr && length != 0)
        std::memcpy(writeData.data, data, length);
    withSense(DIRECTION_WRITE_WITH_SENSE, DefaultSense);
}

void SCSICommand::initRead(unsigned long lba, unsigned long blocks, bool fua)
{
    unsigned char* c = newCdb(10);
    c[0] = Op::Read10;
    c[1] = fua ? 0x08 : 0x00;
    cdbBytes(cdb).setBe(2, 4, lba);
    cdbBytes(cdb).setBe(7, 2, blocks);
    expectRead(blocks * BlockSize, DefaultSense);
}

void SCSICommand::initWrite(unsigned long lba, unsigned long blocks, const unsigned char* data,
                            bool fua)
{
    unsigned char* c = newCdb(10);
    c[0] = Op::Write10;
    c[1] = fua ? 0x08 : 0x00;
    cdbBytes(cdb).setBe(2, 4, lba);
    cdbBytes(cdb).setBe(7, 2, blocks);
    wipeSecret();
    sized(writeData, blocks * BlockSize);
    if (data != nullptr && writeData.length != 0)
        std::memcpy(writeData.data, data, static_cast<size_t>(writeData.length));
    withSense(DIRECTION_WRITE_WITH_SENSE, DefaultSense);
}

void SCSICommand::initWriteBuffer(uint8_t mode, unsigned long length)
{
    unsigned char* c = newCdb(10);
    c[0] = Op::WriteBuffer;
    c[1] = mode;
    cdbBytes(cdb).setBe(6, 3, length);
    withSense(DIRECTION_WRITE_WITH_SENSE, DefaultSense);
}

void SCSICommand::initSESDownloadMicrocode(unsigned long length, uint8_t mode)
{
    initWriteBuffer(mode, length);
}

void SCSICommand::initReadSES(uint8_t page, unsigned long size)
{
    // Every byte of the block is written.
    cdb.Alloc(6, false);
    unsigned char* c = cdb.data;
    c[0] = Op::ReceiveDiagnosticResults;
    c[1] = 0x01;
    c[2] = page;
    cdbBytes(cdb).setBe(3, 2, size);
    c[5] = 0;
    expectRead(size, DefaultSense);
}

void SCSICommand::initAtaPassthrough12IdentifyDevice()
{
    unsigned char* c = newCdb(12);
    c[0] = Op::AtaPassThrough12;
    c[1] = AtaPioIn;
    c[2] = 0x0e;
    c[4] = 0x01;
    c[9] = Ata::IdentifyDevice;
    expectRead(AtaBlockSize, DefaultSense);
}

void SCSICommand::initATAReadLogExt()
{
    unsigned char* c = newCdb(12);
    c[0] = Op::AtaPassThrough12;
    c[1] = AtaPioIn;
    c[2] = 0x0a;
    c[4] = 0x01;
    c[5] = 0x11;
    c[9] = Ata::ReadLogExt;
    expectRead(AtaBlockSize, DefaultSense);
}

void SCSICommand::initRead(uint8_t features, uint8_t command, EnumDirection directionIN)
{
    unsigned char* c = newCdb(12);
    c[0] = Op::AtaPassThrough12;
    c[1] = AtaPioIn;
    c[2] = 0x0e;
    c[3] = features;
    c[4] = 0x01;
    c[6] = 0x4f;
    c[7] = 0xc2;
    c[9] = command;
    sized(readData, AtaBlockSize);
    direction = directionIN;
    if (directionIN == DIRECTION_READ_WITH_SENSE)
        sized(senseData, DefaultSense);
}

void SCSICommand::initAtaPassthrough12DownloadMicrocode(uint8_t subcommand, unsigned long blocks)
{
    unsigned char* c = newCdb(12);
    c[0] = Op::AtaPassThrough12;
    c[1] = AtaPioOut;
    c[2] = 0x06;
    c[3] = subcommand;
    c[4] = static_cast<unsigned char>(blocks & 0xff);
    c[5] = static_cast<unsigned char>((blocks >> 8) & 0xff);
    c[9] = Ata::DownloadMicrocode;
    withSense(DIRECTION_WRITE_WITH_SENSE, DefaultSense);
}

bool SCSICommand::buildPasswordCommand(const char* password, uint8_t command,
                                       unsigned long offset, unsigned long capacity)
{
    unsigned char* c = newCdb(16);
    c[0] = Op::AtaPassThrough16;
    c[1] = AtaPioOut;
    c[2] = 0x02;
    c[6] = 0x02;
    c[14] = command;
    wipeSecret();
    sized(writeData, AtaBlockSize);
    secret = true;
    withSense(DIRECTION_WRITE_WITH_SENSE, DefaultSense);
    if (password == nullptr)
        return false;
    const size_t length = strnlen(password, capacity + 1);
    if (length > capacity)
        return false;
    // Byte 0, the low byte of the control word, stays 0: the user password.
    std::memcpy(writeData.data + offset, password, length);
    return true;
}

bool SCSICommand::initAtaPassthroughSetPassword(const char* password)
{
    return buildPasswordCommand(password, Ata::SecuritySetPassword, 2, MaxAtaPasswordLength);
}

bool SCSICommand::initAtaPassthroughDisablePassword(const char* password)
{
    return buildPasswordCommand(password, Ata::SecurityDisablePassword, 2, MaxAtaPasswordLength);
}

bool SCSICommand::initAtaPassthroughDisablePasswordEarlyBlock(const char* password)
{
    return buildPasswordCommand(password, Ata::SecurityDisablePassword, 1, MaxAtaPasswordLength - 1);
}
