// The CSMI control nodes of the mpt2sas driver matched with the adapters the
// PCI pass held back, by PCI location.
#include "common/text/Conversion.h"
#include "transport/passthrough/CSMICommandHandler.h"
#include "transport/records/csmi/CsmiIdentificationLayout.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/adapters/StorageAdapterPasses.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"

#include <cstdio>

namespace Interface {
namespace SysMod {
namespace Discovery {
namespace AdapterPass {

using namespace Core::SysMod;
namespace ConfigAnswer = StructureLayouts::CsmiIdentificationLayout::ControllerConfig;
namespace DriverAnswer = StructureLayouts::CsmiIdentificationLayout::DriverInfo;
namespace StatusAnswer = StructureLayouts::CsmiIdentificationLayout::ControllerStatus;

namespace {

constexpr unsigned LastControlNode = 255;
constexpr const char* ControlNode = "/dev/mpt2ctl:CSMIDEVID:";

Common::WireBytes answerOf(const CSMICommandHandler& handler)
{
    return Common::WireBytes(const_cast<unsigned char*>(handler.answer()), handler.answerSize());
}

// Four 16-bit revision numbers joined as a "." b sep c "." d.
std::string revision(const Common::WireBytes& answer, std::size_t offset, const char* middle)
{
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u%s%u.%u", answer.le16(offset), answer.le16(offset + 2), middle,
                  answer.le16(offset + 4), answer.le16(offset + 6));
    return text;
}

// The held adapter at this bus, device and function. The configuration
// answer carries no PCI domain, so a location held in two domains cannot be
// told apart and matches neither.
CsmiCandidates::iterator heldAt(CsmiCandidates& held, uint8_t bus, uint8_t device, uint8_t function)
{
    char busDeviceFunction[8];
    std::snprintf(busDeviceFunction, sizeof busDeviceFunction, "%02X%02X%02X", bus, device, function);
    CsmiCandidates::iterator match = held.end();
    for (CsmiCandidates::iterator it = held.begin(); it != held.end(); ++it) {
        if (it->first.compare(4, std::string::npos, busDeviceFunction) != 0)
            continue;
        if (match != held.end())
            return held.end();
        match = it;
    }
    return match;
}

const char* statusText(uint32_t status)
{
    switch (status) {
    case 1:
        return "OK";
    case 2:
        return "FAILED";
    case 3:
        return "OFFLINE";
    case 4:
        return "POWEROFF";
    default:
        return "UNKNOWN";
    }
}

} // namespace

constexpr auto ConfigAnswerPciBus = ConfigAnswer::at("PciBus");
constexpr auto ConfigAnswerPciDevice = ConfigAnswer::at("PciDevice");
constexpr auto ConfigAnswerPciFunction = ConfigAnswer::at("PciFunction");
constexpr auto ConfigAnswerSlotNumber = ConfigAnswer::at("SlotNumber");
constexpr auto ConfigAnswerSerialNumber = ConfigAnswer::at("SerialNumber");
constexpr auto ConfigAnswerSerialNumberWidth = ConfigAnswer::field("SerialNumber").size;
constexpr auto ConfigAnswerFirmwareMajorRevision = ConfigAnswer::at("FirmwareMajorRevision");
constexpr auto ConfigAnswerBiosMajorRevision = ConfigAnswer::at("BiosMajorRevision");
constexpr auto DriverAnswerDriverMajorRevision = DriverAnswer::at("DriverMajorRevision");
constexpr auto StatusAnswerStatus = StatusAnswer::at("Status");

unsigned matchCsmiControlNodes(CsmiCandidates& held, Common::list<std::string>& csmiAdapters,
                               Common::list<std::string>& otherAdapters)
{
    const std::size_t wanted = held.size();
    std::size_t matched = 0;
    for (unsigned n = 0; n <= LastControlNode && matched < wanted; ++n) {
        const std::string nodeText = ControlNode + std::to_string(n);
        OpenDeviceNode node(nodeText, true); // reads only
        if (!node.isOpen())
            continue;
        CSMICommandHandler configuration(false);
        if (!configuration.SendHBAControllerConfigCommand(node))
            continue;
        const Common::WireBytes config = answerOf(configuration);
        CsmiCandidates::iterator found =
            heldAt(held, config.u8(ConfigAnswerPciBus), config.u8(ConfigAnswerPciDevice),
                   config.u8(ConfigAnswerPciFunction));
        if (found == held.end())
            continue;
        Record record;
        toPropertyTable(found->second, record);
        held.erase(found);

        record[HandleField::NodePath] = nodeText;
        const unsigned short slot = config.le16(ConfigAnswerSlotNumber);
        if (slot != ConfigAnswer::NoSlotNumber)
            record[HandleField::Slot] = "S:" + std::to_string(slot);
        record[HandleField::SerialNumber] = textAt(config, ConfigAnswerSerialNumber,
                                                   ConfigAnswerSerialNumberWidth, Common::TrimmedText);
        record[HandleField::FirmwareVersion] = revision(config, ConfigAnswerFirmwareMajorRevision, "-");
        record[HandleField::OptionRomVersion] = revision(config, ConfigAnswerBiosMajorRevision, "-");

        CSMICommandHandler driver(false);
        if (driver.SendDriverInfoCommand(node))
            record[HandleField::DriverVersion] = revision(answerOf(driver), DriverAnswerDriverMajorRevision, ".");
        record[HandleField::Status] = "UNKNOWN";
        CSMICommandHandler status(false);
        if (status.SendControllerStatusCommand(node))
            record[HandleField::Status] = statusText(answerOf(status).le32(StatusAnswerStatus));
        csmiAdapters.push_back(toDeviceInfo(record));
        ++matched;
    }
    unsigned unmatched = 0;
    for (const auto& candidate : held) {
        Record record;
        toPropertyTable(candidate.second, record);
        record[HandleField::DeviceType] = "DUMB_HBA";
        otherAdapters.push_back(toDeviceInfo(record));
        ++unmatched;
    }
    return unmatched;
}

} // namespace AdapterPass
} // namespace Discovery
} // namespace SysMod
} // namespace Interface
