#include "transport/scsi/HostModeCommands.h"

#include "common/streams/DebugLogger.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Interface::SysMod::Command;
using Common::WireBytes;

namespace {

constexpr std::size_t KeyLength = 8;
constexpr std::size_t HostAttributeEntry = 40;
constexpr std::size_t HostModeEntry = 20;
constexpr std::size_t AclEntry = 40;

// A read-only view of a report answer.
Common::WireBytes reportBytes(const std::vector<unsigned char>& answer)
{
    return Common::WireBytes(const_cast<unsigned char*>(answer.data()), answer.size());
}

// The entries a report answer holds: its length field (bytes 0..3, which
// count the 4-byte value word too) in whole entries, cut to the bytes that
// arrived.
std::size_t listedEntries(const Common::WireBytes& answer, std::size_t entrySize)
{
    const uint32_t length = answer.be32(0);
    const std::size_t listed = length < 4 ? 0 : (length - 4) / entrySize;
    const std::size_t arrived = answer.size() > 8 ? (answer.size() - 8) / entrySize : 0;
    return std::min(listed, arrived);
}

} // namespace

bool HostModeReport::readReport(SCSIDevice& device, uint8_t action, uint32_t allocation, std::size_t needed)
{
    // Opcode, service action, the key in bytes 2..9, the allocation length
    // in bytes 10..13.
    unsigned char cdb[16] = {0x86, action};
    m_key.copyTo(cdb + 2);
    Common::WireBytes(cdb, sizeof cdb).setBe32(10, allocation);
    m_answer.assign(allocation, 0);
    if (!sendCdb(device, cdb, sizeof cdb, TransferIn, m_answer.data(), allocation))
        return false;
    m_answer.resize(std::min<std::size_t>(bytesMoved(), m_answer.size()));
    if (m_answer.size() < needed) {
        markShortResponse();
        return false;
    }
    return true;
}

void HostModeKey::copyTo(unsigned char* target) const
{
    std::memset(target, 0, KeyLength);
    std::memcpy(target, m_key.data(), std::min(m_key.size(), KeyLength));
}

bool ReportHostAttributes::sendCommand(SCSIDevice& device)
{
    if (m_attributes != nullptr)
        m_attributes->clear();
    if (!readReport(device, 0x19, Allocation, 8))
        return false;
    const Common::WireBytes answer = reportBytes(this->answer());
    if (m_value != nullptr)
        *m_value = answer.be32(4);
    const std::size_t count = std::min(listedEntries(answer, HostAttributeEntry), MaxEntries);
    for (std::size_t i = 0; i < count && m_attributes != nullptr; ++i) {
        const std::size_t entry = 8 + i * HostAttributeEntry;
        HOST_MODE_ATTRIBUTE attribute;
        attribute.bAttribute = answer.u8(entry);
        attribute.bOptions = answer.u8(entry + 1);
        answer.copyOut(entry + 8, attribute.field1, sizeof attribute.field1);
        answer.copyOut(entry + 16, attribute.field2, sizeof attribute.field2);
        answer.copyOut(entry + 24, attribute.field3, sizeof attribute.field3);
        answer.copyOut(entry + 32, attribute.field4, sizeof attribute.field4);
        m_attributes->push_back(attribute);
    }
    return true;
}

bool MaintainHostAttributes::sendCommand(SCSIDevice& device)
{
    std::size_t count = m_attributes != nullptr ? m_attributes->size() : 0;
    count = std::min(count, ReportHostAttributes::MaxEntries);
    std::vector<unsigned char> list(28 + HostAttributeEntry * count, 0);
    Common::WireBytes parameters(list.data(), list.size());
    m_key.copyTo(list.data() + 4);
    HostModeKey name;
    name.set(m_name);
    name.copyTo(list.data() + 12);
    parameters.setBe32(24, m_value);
    std::size_t i = 0;
    if (m_attributes != nullptr) {
        for (auto it = m_attributes->begin(); it != m_attributes->end() && i < count; ++it, ++i) {
            const std::size_t entry = 28 + i * HostAttributeEntry;
            parameters.set8(entry, it->bAttribute);
            parameters.set8(entry + 1, it->bFlag ? 0x80 : 0x00);
            parameters.copyIn(entry + 8, it->field1, sizeof it->field1);
            parameters.copyIn(entry + 16, it->field2, sizeof it->field2);
            parameters.copyIn(entry + 24, it->field3, sizeof it->field3);
        }
    }
    unsigned char cdb[16] = {0x87, 0x19};
    Common::WireBytes(cdb, sizeof cdb).setBe32(10, static_cast<uint32_t>(list.size()));
    return sendCdb(device, cdb, sizeof cdb, TransferOut, list.data(), static_cast<uint32_t>(list.size()));
}

bool ReportHostModes::sendCommand(SCSIDevice& device)
{
    if (m_modes != nullptr)
        m_modes->clear();
    if (!readReport(device, 0x18, Allocation, 8))
        return false;
    const Common::WireBytes answer = reportBytes(this->answer());
    if (m_value != nullptr)
        *m_value = answer.be32(4);
    const std::size_t count = listedEntries(answer, HostModeEntry);
    for (std::size_t i = 0; i < count && m_modes != nullptr; ++i) {
        const std::size_t entry = 8 + i * HostModeEntry;
        char name[16] = {};
        answer.copyOut(entry + 4, name, sizeof name);
        const std::size_t length = std::find(name, name + sizeof name, '\0') - name;
        (*m_modes)[answer.u8(entry)] = std::string(name, length);
    }
    return true;
}

bool SSP1ReportACL::sendCommand(SCSIDevice& device)
{
    if (m_entries != nullptr)
        m_entries->clear();
    if (!readReport(device, 0x00, Allocation, 4))
        return false;
    const Common::WireBytes answer = reportBytes(this->answer());
    if (m_enabled != nullptr)
        *m_enabled = (answer.u8(1) & 1) != 0;
    Common::DebugLogger::LogCommand("Data Buffer: ");
    const uint16_t count = answer.be16(2);
    for (uint16_t i = 0; i < count && m_entries != nullptr; ++i) {
        const std::size_t entry = 32 + AclEntry * i;
        if (!answer.has(entry, 16))
            break; // the count names more entries than arrived
        SSP1_ACLENTRY acl;
        answer.copyOut(entry + 8, acl.field1, sizeof acl.field1);
        answer.copyOut(entry, acl.field2, sizeof acl.field2);
        m_entries->push_back(acl);
    }
    return true;
}
