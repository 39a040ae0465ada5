// Shared by the SAS, SATA and NVMe branches of the extended drive read: the
// text of a set of supported log pages and how the SCSI log reads are sent.
#pragma once

#include "common/containers/Bitset.h"

#include <cstdio>
#include <string>

namespace Operations {
namespace ExtendedInfoPages {

constexpr unsigned ScsiTimeoutSeconds = 15;

// Sends a log-page read as a pass-through command with that time-out.
template <class Command, class Transport>
bool send(Command& command, Transport& transport)
{
    command.PassThrough(true);
    command.SetTimeout(ScsiTimeoutSeconds);
    return command(transport);
}

// Every page in the set, ascending, as two or more lower-case hexadecimal
// digits followed by one blank (the last blank included).
template <std::size_t N>
std::string pageList(const Common::bitset<N>& pages)
{
    std::string list;
    for (std::size_t page = 0; page < N; ++page) {
        if (!pages.test(page))
            continue;
        char text[8];
        std::snprintf(text, sizeof text, "%02x ", static_cast<unsigned>(page));
        list += text;
    }
    return list;
}

} // namespace ExtendedInfoPages
} // namespace Operations
