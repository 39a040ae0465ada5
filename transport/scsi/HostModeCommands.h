// What a device reports and accepts about its hosts (vendor opcodes 86h
// and 87h): host attributes, host modes and the access-control list. Each
// report reads into a zeroed buffer of its own and decodes no more entries
// than its length field names and its answer holds.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "transport/scsi/ScsiCommand.h"

#include <cstdint>
#include <string>
#include <vector>

struct HOST_MODE_ATTRIBUTE {
    unsigned char bAttribute = 0;
    unsigned char bOptions = 0;
    unsigned char field1[8] = {};
    unsigned char field2[8] = {};
    unsigned char field3[8] = {};
    unsigned char field4[4] = {};
    bool bFlag = false;
};

struct SSP1_ACLENTRY {
    unsigned char field1[8] = {};
    unsigned char field2[8] = {};
    bool bFlag = false;
};

// The key the 86h/87h CDBs carry: the first 8 characters, zero-filled.
class HostModeKey {
public:
    void set(const std::string& key) { m_key = key; }
    // Writes the 8 key bytes at `target`.
    void copyTo(unsigned char* target) const;

private:
    std::string m_key;
};

// The read shared by the 86h reports: the CDB with the key and the
// allocation, a zeroed buffer of that size, the answer cut to what arrived.
class HostModeReport : public ScsiCommand {
protected:
    // False when the send failed or fewer than `needed` bytes arrived.
    bool readReport(SCSIDevice& device, uint8_t action, uint32_t allocation, std::size_t needed);
    // The answer of the last good read.
    const std::vector<unsigned char>& answer() const { return m_answer; }

    HostModeKey m_key;

private:
    std::vector<unsigned char> m_answer;
};

class ReportHostAttributes : public HostModeReport {
public:
    static constexpr uint32_t Allocation = 5088;
    static constexpr std::size_t MaxEntries = 127;

    ReportHostAttributes(Common::list<HOST_MODE_ATTRIBUTE>* attributes, unsigned int* value)
        : m_attributes(attributes), m_value(value)
    {
    }
    void HostModeKeyIs(const std::string& key) { m_key.set(key); }
    bool sendCommand(SCSIDevice& device) override;

private:
    Common::list<HOST_MODE_ATTRIBUTE>* m_attributes;
    unsigned int* m_value;
};

class MaintainHostAttributes : public ScsiCommand {
public:
    MaintainHostAttributes(Common::list<HOST_MODE_ATTRIBUTE>* attributes, const std::string& name,
                           const unsigned& value)
        : m_attributes(attributes), m_name(name), m_value(value)
    {
    }
    void HostModeKeyIs(const std::string& key) { m_key.set(key); }
    bool sendCommand(SCSIDevice& device) override;

private:
    HostModeKey m_key;
    Common::list<HOST_MODE_ATTRIBUTE>* m_attributes;
    std::string m_name;
    unsigned m_value;
};

class ReportHostModes : public HostModeReport {
public:
    static constexpr uint32_t Allocation = 2588;

    ReportHostModes(Common::map<unsigned char, std::string>* modes, unsigned int* value)
        : m_modes(modes), m_value(value)
    {
    }
    void HostModeKeyIs(const std::string& key) { m_key.set(key); }
    bool sendCommand(SCSIDevice& device) override;

private:
    Common::map<unsigned char, std::string>* m_modes;
    unsigned int* m_value;
};

class SSP1ReportACL : public HostModeReport {
public:
    static constexpr uint32_t Allocation = 2568;

    SSP1ReportACL(bool* enabled, Common::list<SSP1_ACLENTRY>* entries) : m_enabled(enabled), m_entries(entries) {}
    void SSPKeyIs(const std::string& key) { m_key.set(key); }
    bool sendCommand(SCSIDevice& device) override;

private:
    bool* m_enabled;
    Common::list<SSP1_ACLENTRY>* m_entries;
};
