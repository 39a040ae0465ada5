// The BIOS's table of bootable device kinds (the initial program load
// table), read out of the BIOS image in physical memory: the signature
// "$IPL" followed by 16-byte entries whose first two bytes are the device
// type (little-endian); a type of 0 ends the table, and at most 16
// entries are read.
#pragma once

#include "common/text/IString.h"
#include "common/containers/Map.h"

namespace Core {
namespace SysMod {

class IPLTable {
public:
    static constexpr unsigned long long ImageAddress = 0xF0000;
    static constexpr unsigned long long ImageSize = 65536;
    static constexpr unsigned long MaxEntries = 16;
    static constexpr unsigned long EntrySize = 16;

    struct _IPL_TABLE_ENTRY {
        unsigned short deviceType = 0;
        Common::istring text;
    };

    // Reads the table from the BIOS image; an unreadable image or one
    // without the signature leaves the table as it was. Entries are set by
    // position: entries beyond those read by an earlier Init stay.
    void Init();
    unsigned long count() const { return static_cast<unsigned long>(m_entries.size()); }
    // The entry at `position`; a position the table does not hold gives
    // the last entry, and an empty table a blank entry.
    _IPL_TABLE_ENTRY& operator[](unsigned long position);
    void DebugPrint() {}

    // The text of a device type's low byte; empty for a type the table of
    // texts does not name.
    static const char* deviceTypeText(unsigned short deviceType);

private:
    Common::map<unsigned long, _IPL_TABLE_ENTRY> m_entries;
};

} // namespace SysMod
} // namespace Core
