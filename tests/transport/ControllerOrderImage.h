// The controller order image as the platform held it when it was loaded:
// places of (subsystem identity, slot, PCI bus, PCI function), each marked
// as filled by this system.
#pragma once

#include "transport/boot/BootRecords.h"

#include <array>
#include <vector>

namespace TransportTest {

inline void loadControllerOrder(const std::vector<std::array<unsigned, 4>>& places)
{
    using Core::SysMod::BootUtils;
    for (std::size_t i = 0; i < places.size(); ++i) {
        BootUtils::ControllerOrderRecord& record = BootUtils::m_records[i];
        for (int b = 0; b < 4; ++b)
            record.subsystemId[b] = static_cast<unsigned char>(places[i][0] >> (24 - 8 * b));
        record.slot = static_cast<unsigned char>(places[i][1]);
        record.pciBus = static_cast<unsigned char>(places[i][2]);
        record.pciFunction = static_cast<unsigned char>(places[i][3]);
        record.flag = 1;
    }
    BootUtils::m_recordsLength = static_cast<int>(8 * places.size());
    BootUtils::m_bRecordsValid = true;
}

} // namespace TransportTest
