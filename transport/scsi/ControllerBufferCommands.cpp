#include "transport/scsi/ControllerBufferCommands.h"

#include "common/synchronization/Sleep.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "common/bytes/WireBytes.h"
#include "common/records/ScsiOperationCodes.h"

#include <algorithm>
#include <cstring>

using namespace Interface::SysMod::Command;
using Common::WireBytes;

namespace {

namespace Op = StructureLayouts::ScsiOperation;
namespace WriteBufferMode = StructureLayouts::WriteBufferMode;

constexpr unsigned char SobSignature[4] = {0xA5, 0xA5, 0x5A, 0x5A};
// The READ BUFFER length field is 24 bits wide.
constexpr uint32_t LargestSob = 0xFFFFFF;
// The size word lies at bytes 8..11.
constexpr uint32_t SmallestSob = 12;

// Sends TEST UNIT READY up to `tries` times, sleeping `pause` milliseconds
// after each one that fails, until one succeeds.
void waitUntilReady(SCSIDevice& device, unsigned tries, unsigned pause)
{
    for (unsigned i = 0; i < tries; ++i) {
        TestUnitReady ready;
        if (ready(device))
            return;
        Common::Synchronization::Sleep(pause);
    }
}

// The enclosure's SEND and RECEIVE (vendor 0Ah and 08h) of one page code.
unsigned char enclosureCdb(unsigned char (&cdb)[6], bool send, uint8_t page, uint8_t length)
{
    cdb[0] = send ? 0x0A : 0x08;
    cdb[1] = send ? 0xE0 : 0x00;
    cdb[2] = 0x00;
    cdb[3] = page;
    cdb[4] = length;
    cdb[5] = 0x00;
    return sizeof cdb;
}

} // namespace

bool ReadSOB::sendCommand(SCSIDevice& device, unsigned char* buffer, const unsigned& length)
{
    const uint32_t wanted = length & LargestSob;
    unsigned char cdb[10] = {Op::ReadBuffer, 0x05};
    Common::WireBytes command(cdb, sizeof cdb);
    command.setBe(6, 3, wanted);
    if (!sendCdb(device, cdb, sizeof cdb, TransferIn, buffer, wanted))
        return false;
    Common::WireBytes data(buffer, wanted);
    if (!data.has(4, 4) || std::memcmp(buffer + 4, SobSignature, sizeof SobSignature) != 0)
        return true;
    const uint32_t version = data.be32(0);
    const std::size_t words = version <= 1 ? wanted / 4 : std::min<std::size_t>(256, wanted / 4);
    for (std::size_t i = 0; i < words; ++i)
        data.setLe32(4 * i, data.be32(4 * i));
    return true;
}

bool ReadSOB::sendCommand(SCSIDevice& device)
{
    m_buffer.reset();
    m_size = 0;
    uint32_t size = FirstRead;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]());
    if (!sendCommand(device, buffer.get(), size))
        return false;
    // The first read may be shorter than its 1024 bytes (a smaller buffer)
    // but must hold the size word; every later read asks for the size the
    // buffer named and must bring all of it.
    if (bytesMoved() < SmallestSob) {
        markShortResponse();
        return false;
    }
    for (unsigned round = 0; round < MaxRounds; ++round) {
        const uint32_t named = Common::WireBytes(buffer.get(), size).le32(8);
        if (named == size && round > 0) {
            m_buffer = std::move(buffer);
            m_size = size;
            return true;
        }
        if (named < SmallestSob || named > LargestSob) {
            markShortResponse(); // a size the buffer cannot have
            return false;
        }
        size = named;
        buffer.reset(new unsigned char[size]());
        if (!sendCommand(device, buffer.get(), size))
            return false;
        if (bytesMoved() < size) {
            markShortResponse(); // the rest of the buffer would be fill
            return false;
        }
    }
    if (Common::WireBytes(buffer.get(), size).le32(8) != size) {
        markShortResponse(); // the size never settled
        return false;
    }
    m_buffer = std::move(buffer);
    m_size = size;
    return true;
}

std::unique_ptr<unsigned char[]> ReadSOB::takeBuffer()
{
    m_size = 0;
    return std::move(m_buffer);
}

bool ReadAutoRevNumber::sendCommand(SCSIDevice& device)
{
    unsigned char memory[MemorySize] = {};
    for (unsigned offset = 0; offset < MemorySize; offset += 4) {
        unsigned char cdb[6];
        unsigned char request[512] = {0x90, 0x02, 0xAC, static_cast<unsigned char>(offset)};
        if (!sendCdb(device, cdb, enclosureCdb(cdb, true, 0x90, 0x08), TransferOut, request, sizeof request))
            return false;
        unsigned char answer[8] = {0x90, 0x02, 0xAC, static_cast<unsigned char>(offset)};
        if (!sendCdb(device, cdb, enclosureCdb(cdb, false, 0x90, 0x08), TransferIn, answer, sizeof answer))
            return false;
        if (bytesMoved() < 7) {
            markShortResponse();
            return false;
        }
        std::memcpy(memory + offset, answer + 3, 4);
    }
    const unsigned char* end = memory + MemorySize;
    const unsigned char* mark = std::find(static_cast<const unsigned char*>(memory), end, static_cast<unsigned char>(0x73));
    if (end - mark <= 3) {
        markShortResponse(); // no revision in the memory
        return false;
    }
    m_revision.bRevision = mark[3];
    return true;
}

bool ReadChassisSerialNumber::sendCommand(SCSIDevice& device)
{
    unsigned char cdb[6];
    if (!sendCdb(device, cdb, enclosureCdb(cdb, false, 0x93, 0x20), TransferIn, m_page.bytes, sizeof m_page.bytes))
        return false;
    if (bytesMoved() < sizeof m_page.bytes) {
        markShortResponse();
        return false;
    }
    return true;
}

bool WriteChassisSerialNumber::sendCommand(SCSIDevice& device)
{
    unsigned char cdb[6];
    _CHASSIS_SERIAL_NUMBER_PAGE page = m_page;
    if (!sendCdb(device, cdb, enclosureCdb(cdb, true, 0x93, 0x20), TransferOut, page.bytes, sizeof page.bytes))
        return false;
    Common::Synchronization::Sleep(500);
    waitUntilReady(device, 59, 500);
    Common::Synchronization::Sleep(500);
    return true;
}

bool WriteSwitchConfiguration::sendCommand(SCSIDevice& device)
{
    SWITCH_CONFIGURATION_PAGE wire = m_page;
    Common::WireBytes page(wire.bytes, sizeof wire.bytes);
    page.setBe16(2, m_page.reader().le16(2));
    page.setBe16(16, m_page.reader().le16(16));
    unsigned char cdb[10] = {Op::WriteBuffer, WriteBufferMode::VendorSpecific, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x60, 0x00};
    if (!sendCdb(device, cdb, sizeof cdb, TransferOut, wire.bytes, sizeof wire.bytes))
        return false;
    waitUntilReady(device, 120, 2000);
    return true;
}
