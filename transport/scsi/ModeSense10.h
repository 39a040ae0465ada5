// All mode pages of a device (current values) read with one MODE SENSE (10):
// the mode parameter header with its block descriptors, and every whole
// page by its page code (pages in the sub-page format included; of pages
// that share a code, the last one listed).
#pragma once

#include "common/containers/Map.h"
#include "transport/scsi/ScsiCommand.h"

#include <string>

class ModeSense10 : public ScsiCommand {
public:
    static constexpr unsigned Length = 0xFC00;
    using const_iterator = Common::map<unsigned char, std::string>::const_iterator;

    ModeSense10() = default;
    bool sendCommand(SCSIDevice& device) override;
    std::string header() const { return m_header; }
    const_iterator begin() const { return m_pages.begin(); }
    const_iterator end() const { return m_pages.end(); }

private:
    std::string m_header;
    Common::map<unsigned char, std::string> m_pages;
};
