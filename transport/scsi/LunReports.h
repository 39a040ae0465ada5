// The controller's LUN reports (vendor opcodes C2h and C3h): a 12-byte CDB
// asks first for the 8-byte header, whose first word is the list length,
// then for the whole list. Entries are 8-byte LUN addresses, or 24-byte
// extended entries (the LUN address and two more 8-byte words) when the
// format asks for them. The entries kept are those that both answers list
// and that arrived in full.
#pragma once

#include "common/containers/List.h"
#include "transport/scsi/ScsiCommand.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct LunAddress {
    unsigned char bytes[8];
};

// Three 8-byte words as received: the LUN address, then two words whose
// meaning depends on the report (a logical report holds the volume
// identifier there, a physical one the device type and flags).
struct ExtendedLunEntry {
    unsigned char bytes[24];
};

// The two-pass exchange shared by every LUN report.
class LunReportCommand : public ScsiCommand {
public:
    // Longest list a controller can mean (a larger length is refused).
    static constexpr uint32_t LargestList = 24u * 65536u;
    static constexpr std::size_t HeaderSize = 8;

    bool sendCommand(SCSIDevice& device) override;

    // Whether header byte 4 must repeat the format byte (a controller that
    // does not know the format answers another value). On by default.
    void RequireFormatEcho(bool on) { m_requireFormatEcho = on; }

protected:
    LunReportCommand(uint8_t opcode, uint8_t format);
    // Called once per whole entry, in list order.
    virtual void takeEntry(const unsigned char* entry) = 0;
    // Called once before the entries of an answer with how many there are.
    virtual void expectEntries(std::size_t) {}
    std::size_t entrySize() const { return m_format == 0x01 || m_format == 0x02 ? 24 : 8; }

private:
    bool sendReport(SCSIDevice& device, unsigned char* data, uint32_t length);

    uint8_t m_opcode;
    uint8_t m_format;
    bool m_requireFormatEcho = true;
};

class ReportLogicalLuns : public LunReportCommand {
public:
    using const_iterator = Common::list<LunAddress>::const_iterator;

    ReportLogicalLuns() : ReportLogicalLuns(false) {}
    explicit ReportLogicalLuns(bool extended) : LunReportCommand(ReportOpcode, extended ? 0x01 : 0x00) {}

    const_iterator begin() const { return m_luns.begin(); }
    const_iterator end() const { return m_luns.end(); }
    // Appends one 8-byte LUN address.
    virtual void AddItem(void* entry);

protected:
    static constexpr uint8_t ReportOpcode = 0xC2;
    ReportLogicalLuns(uint8_t opcode, bool extended) : LunReportCommand(opcode, extended ? 0x01 : 0x00) {}
    void takeEntry(const unsigned char* entry) override { AddItem(const_cast<unsigned char*>(entry)); }

private:
    Common::list<LunAddress> m_luns;
};

class ReportLogicalLunsEx : public ReportLogicalLuns {
public:
    using const_iterator = Common::list<ExtendedLunEntry>::const_iterator;

    ReportLogicalLunsEx() : ReportLogicalLuns(true) {}
    // The same report under another opcode (C4h on aacraid adapters).
    explicit ReportLogicalLunsEx(uint8_t opcode) : ReportLogicalLuns(opcode, true) {}

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    // Appends one 24-byte extended entry.
    void AddItem(void* entry) override;

private:
    Common::list<ExtendedLunEntry> m_entries;
};

class ReportPhysicalLunsType2 : public LunReportCommand {
public:
    // A controller lists every drive, expander and enclosure processor it
    // reaches here: the entries are kept in one block.
    using const_iterator = std::vector<ExtendedLunEntry>::const_iterator;

    ReportPhysicalLunsType2() : LunReportCommand(0xC3, 0x02) {}
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    std::size_t size() const { return m_entries.size(); }

protected:
    void takeEntry(const unsigned char* entry) override;
    void expectEntries(std::size_t count) override { m_entries.reserve(m_entries.size() + count); }

private:
    std::vector<ExtendedLunEntry> m_entries;
};
