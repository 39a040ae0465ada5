/*
 * Prints the devices attached to a controller, either across the whole controller or channel by
 * channel. Both entry points walk the devices below their starting object, split enclosures from
 * other devices by a numeric type, and pass each one to the printer for its kind. The enclosure
 * printer then casts the device to its SES2 or SAF-TE class, and that choice decides which status
 * block follows. A small vendor and model table changes fan labels, ID lines and numbering for
 * some enclosures. No state is kept here between calls; the values are read from the object model
 * as the lines are written.
 */
#include "frontend/printers/ChannelPrinter.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/printers/FailedSegments.h"
#include "frontend/printers/PhysicalDevicePrinter.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstring>
#include <strings.h>

using namespace Listing;

namespace {

// Both listing loops branch on this test, so a type number added here moves that device to
// printEnclosure in the controller-wide listing and in the channel listing alike.
bool isEnclosureType(int type)
{
    return type == 3 || type == 13;
}

// The parent channel object is asked first. A device without one falls back to the channel part of
// its own address, so a number can still be printed.
int channelNumber(PhysicalDevice* device)
{
    return device->getChannel() != nullptr ? static_cast<int>(device->getChannel()->getChannelID())
                                           : static_cast<int>(device->getAddr().getChannelID());
}

// Builds the text "channel,device(target:lun)". A device with ID 5 on channel 0 that splits into
// target 5 and LUN 0 reads "0,5(5:0)".
std::string reportedChannelDevice(PhysicalDevice* device)
{
    uint32_t lun = 0;
    uint32_t target = devID2TL(static_cast<uint32_t>(device->getDeviceID()), lun);
    return format("%d,%d(%d:%d)", channelNumber(device), static_cast<int>(device->getDeviceID()),
                  static_cast<int>(target), static_cast<int>(lun));
}

// The enclosures whose fans and serial numbers the listing names in their
// own way: one vendor and three groups of its models.
constexpr const char* QuirkVendor = "QRK";
// The group letter does double duty: it selects the wording of the enclosure ID line and, counted
// from 'A', the row of QuirkFanLabels.
struct QuirkModel {
    const char* model;
    char group;
};
// Models are compared whole and case-sensitively. A new group letter has to follow 'C' directly
// and needs its own row in QuirkFanLabels, because the letter is turned into an index without a
// range check.
constexpr QuirkModel QuirkModels[] = {
    {"QRK-A200", 'A'}, {"QRK-A210", 'A'}, {"QRK-B300", 'B'}, {"QRK-B310", 'B'},
    {"QRK-C400", 'C'}, {"QRK-C410", 'C'}, {"QRK-C420", 'C'},
};

// Rows follow the group letters A, B and C; columns follow the fan index. Groups with four names
// fill the fifth column with an empty label, and the trailing blanks in some names are part of the
// printed text.
constexpr const char* QuirkFanLabels[3][5] = {
    {"Power Supply Fan 0 left", "Power Supply Fan 1 right", "Fan 0 left ", "Fan 1 right ", ""},
    {"Power Supply Fan 0 left", "Power Supply Fan 0 right", "Power Supply Fan 1 left",
     "Power Supply Fan 1 right", ""},
    {"Fan00 FT0", "Fan01 FT1", "Fan02 FT2", "Fan03 FT3", "Fan04 FT4"},
};

// An exact comparison, so the vendor text must be a non-null string that matches without padding.
bool isQuirkVendor(PhysicalDevice* device)
{
    return std::strcmp(device->getVendor(), QuirkVendor) == 0;
}

// The model's group, or 0 for a model outside the table.
char quirkGroup(PhysicalDevice* device)
{
    // Both vendor and model must match. A model of this vendor that is not in the table gets 0,
    // and therefore the generic fan lines, while isQuirkVendor still holds for it and keeps its
    // other numbering at base 0.
    if (!isQuirkVendor(device))
        return 0;
    for (const QuirkModel& row : QuirkModels)
        if (std::strcmp(device->getModel(), row.model) == 0)
            return row.group;
    return 0;
}

// Several status numbers share one text: 1 to 3 are off, 4 and 5 are on, and everything else, 0
// included, has no known state.
const char* speakerText(uint64_t status)
{
    if (status >= 1 && status <= 3)
        return "Off";
    if (status == 4 || status == 5)
        return "On";
    return "Not Available";
}

// Looks for the controller's connector with the enclosure's connector ID. The separate flag is
// needed because a matching ID of 0 would look the same as the starting value; without a match no
// line is printed.
void printReportedLocation(Adapter* a, SES2EnclosureDevice* ses)
{
    bool found = false;
    long connector = 0;
    for (unsigned long i = 0; a->getSASConnector(i) != nullptr; ++i)
        if (a->getSASConnector(i)->getConnectorID() == ses->getConnectorID()) {
            found = true;
            connector = a->getSASConnector(i)->getConnectorID();
        }
    if (found)
        write(format("%s: %s %ld, %s %d\n", formattedLabel(3, "Reported Location").c_str(), "Connector",
                     connector, "Enclosure", static_cast<int>(ses->getEnclosureID())));
}

// The two controller families identify an expander differently. On a Brisnel controller the device
// ID is matched against deviceNumber and the expander's number comes from the matching record; on
// the others it is matched against expanderNumber, and the ID line is printed up front from the
// enclosure itself.
void printExpanders(Adapter* a, SES2EnclosureDevice* ses)
{
    const bool second = isBrisnelController(a);
    if (!second)
        line(3, "Expander ID", format("%d", static_cast<int>(ses->getSESDeviceID())));
    line(3, "Enclosure Logical Identifier", ses->getEnclosureLogicalID());
    if (featureOf(a, featSMPPassthrough) != 0) {
        const uint32_t deviceID = static_cast<uint32_t>(ses->getDeviceID());
        for (_Expander_Info* expander : ses->getExpanderListInfo()) {
            if (second && expander->deviceNumber == deviceID) {
                line(3, "Expander ID", format("%d", static_cast<int>(expander->expanderNumber)));
                // Here the address field holds text. The length is bounded by the field's size
                // because a text that fills it leaves no room for a terminating zero.
                std::string address(reinterpret_cast<const char*>(expander->sasAddress),
                                    strnlen(reinterpret_cast<const char*>(expander->sasAddress),
                                            sizeof expander->sasAddress));
                line(3, "Expander SAS Address", address);
                break;
            }
            if (!second && expander->expanderNumber == deviceID) {
                // Here the same field is read as eight raw bytes. Two digits are written for each,
                // so leading zeros survive: 0x50 followed by 0x0A becomes "500A".
                std::string address;
                for (int i = 0; i < 8; ++i)
                    address += format("%02X", expander->sasAddress[i]);
                line(3, "Expander SAS Address", address);
                break;
            }
        }
    }
    const std::vector<uint32_t>& phys = ses->getDeviceControllerPhyIdVector();
    // The identifiers are joined with commas, as in "0,1,2,3"; an empty list leaves the whole line
    // out.
    if (!phys.empty()) {
        std::string text;
        for (size_t i = 0; i < phys.size(); ++i)
            text += (i == 0 ? "" : ",") + format("%u", phys[i]);
        line(3, "Attached PHY Identifier", text);
    }
}

void printSesStatus(SES2EnclosureDevice* ses)
{
    const bool quirkVendor = isQuirkVendor(ses);
    // Power supplies and temperature sensors count from 0 for the quirk vendor and from 1
    // otherwise. The generic fan lines below do not use this base and start at 1 in either case.
    const int base = quirkVendor ? 0 : 1;
    if (QELM_DEBUG != 0)
        line(4, "Fan Count", format("%d", ses->getFanCount()));
    if (quirkGroup(ses) != 0) {
        printQuirkEnclFanStatus(ses, ses->getFanCount());
    } else {
        for (unsigned short i = 0; i < ses->getFanCount(); ++i)
            line(4, format("Fan %d Status", i + 1),
                 format("%u rpm (%s)", static_cast<unsigned>(ses->getFanSpeed(i)),
                        getSES2State(ses->getFanStatus(i))));
    }
    if (QELM_DEBUG != 0)
        line(4, "Power Supply Count", format("%d", ses->getPowerSupplyCount()));
    for (unsigned short i = 0; i < ses->getPowerSupplyCount(); ++i)
        line(4, format("Power Supply %d Status", i + base), getSES2State(ses->getPowerSupplyStatus(i)));
    for (unsigned short i = 0; i < ses->getTempSensorCount(); ++i) {
        const char* state = getSES2TempSensorState(ses->getTempSensorStatus(i));
        const int celsius = ses->getCelciusTemperature(i);
        // The largest 32-bit integer marks a sensor without a reading, so only its state is
        // printed and the conversion, which would overflow on that value, is not evaluated.
        // Fahrenheit is truncated by integer division: 25 C gives 77 F, and 37 C gives 98 F.
        line(4, format("Temperature Sensor Status %d", i + base),
             celsius == 0x7FFFFFFF ? std::string(state)
                                   : format("%d C/ %d F (%s)", celsius, celsius * 9 / 5 + 32, state));
    }
    line(4, "Speaker Status", speakerText(ses->getSpeakerStatus()));
}

// The counterpart of printSesStatus for SAF-TE enclosures. Fan and power supply states go through
// their own text functions, and temperature is a single in-range flag with no figures per sensor.
void printSafteStatus(Enclosure* enclosure)
{
    if (QELM_DEBUG != 0)
        line(4, "Fan Count", format("%d", enclosure->getFanCount()));
    if (quirkGroup(enclosure) != 0) {
        printQuirkEnclFanStatus(enclosure, enclosure->getFanCount());
    } else {
        for (unsigned short i = 0; i < enclosure->getFanCount(); ++i)
            line(4, format("Fan %d Status", i + 1), getSAFTEFanState(enclosure->getFanStatus(i)));
    }
    if (QELM_DEBUG != 0)
        line(4, "Power Supply Count", format("%d", enclosure->getPowerSupplyCount()));
    const int base = isQuirkVendor(enclosure) ? 0 : 1;
    for (unsigned short i = 0; i < enclosure->getPowerSupplyCount(); ++i)
        line(4, format("Power Supply %d Status", i + base),
             getSAFTEPowerSupplyState(enclosure->getPowerSupplyStatus(i)));
    line(4, "Temperature Status", enclosure->isTempOutOfRange() ? "Abnormal" : "Normal");
}

} // namespace

void printSASPhysicalDevices(Adapter* a)
{
    int position = 0;
    bool printed = false;
    // Built once ahead of the loop and shared by the drives printed in it.
    const FailedSegments failedSegments(a);
    for (PhysicalDevice* device : below<PhysicalDevice>(a, "PhysicalDevice", false)) {
        // An ID with all bits set is skipped, but the position still advances, so the printed
        // numbers match places in the device list: with the second of three entries skipped, the
        // listing shows Device #0 and Device #2.
        if (static_cast<uint32_t>(device->getDeviceID()) == 0xFFFFFFFFu) {
            ++position;
            continue;
        }
        if (isEnclosureType(device->getDeviceType()))
            printEnclosure(a, device, position);
        else
            printPhysicalDevice(a, device, position, failedSegments);
        printed = true;
        ++position;
    }
    // Also reached when the list held nothing but skipped entries.
    if (!printed)
        write("      No physical drives attached\n");
}

void printChannel(Adapter* a, Channel* channel)
{
    // Channel 2 gets no heading at this point. Each listed enclosure prints its channel's heading
    // again further down, for this channel too.
    if (channel->getChannelID() != 2)
        write(format("   Channel #%d:\n", static_cast<int>(channel->getChannelID())));
    // Speed lines belong to controllers that are not Brisnel ones, and only to SCSI and SATA
    // channel objects; the initiator ID exists for SCSI alone.
    if (!isBrisnelController(a)) {
        if (auto* scsi = dynamic_cast<SCSIChannel*>(channel)) {
            line(2, "Transfer Speed", getTransferSpeed(channel->getTransferSpeed()));
            write(format("      Initiator at SCSI ID %d\n", static_cast<int>(scsi->getInitiatorID())));
        } else if (dynamic_cast<SATAChannel*>(channel) != nullptr) {
            line(2, "Transfer Speed", getTransferSpeed(channel->getTransferSpeed()));
        }
    }
    bool found = false;
    const FailedSegments failedSegments(a);
    for (PhysicalDevice* device : below<PhysicalDevice>(channel, "PhysicalDevice", false)) {
        // Only the low 16 bits are compared. Such an entry does not count as found, so a channel
        // with nothing else reports that no drives are attached.
        if ((device->getDeviceID() & 0xFFFF) == 255)
            continue;
        // Set ahead of the isNotListed test, so a channel whose sole device is an unlisted
        // enclosure prints neither the device nor the "No physical drives" line.
        found = true;
        if (isEnclosureType(device->getDeviceType())) {
            auto* ses = dynamic_cast<SES2EnclosureDevice*>(device);
            if (ses != nullptr && ses->isNotListed())
                continue;
            write(format("   Channel #%d:\n", static_cast<int>(channel->getChannelID())));
            printEnclosure(a, device, -1);
        } else if (device->getDeviceType() == 1 && isBrisnelController(a)) {
            // The cast gives null when the object is not a TapeDrive, and printtapeDevice then
            // returns without printing.
            printtapeDevice(a, dynamic_cast<TapeDrive*>(device), -1);
        } else {
            printPhysicalDevice(a, device, -1, failedSegments);
        }
    }
    if (!found)
        write("      No physical drives attached\n");
}

// A negative number asks for the low 16 bits of the device ID in the heading, so ID 0x00010005
// prints as Device #5. Other numbers are printed as given.
void printtapeDevice(Adapter* a, TapeDrive* tape, int number)
{
    if (a == nullptr || tape == nullptr)
        return;
    write(format("      Device #%d\n", number < 0 ? static_cast<int>(tape->getDeviceID() & 0xFFFF) : number));
    write(format("         Device is a %s\n", getDeviceType(tape->getDeviceType())));
    line(3, "State", tape->getStatusText());
    line(3, "Reported Channel,Device(T:L)", reportedChannelDevice(tape));
    line(3, "Vendor", tape->getVendor());
    line(3, "Firmware", tape->getFirmwareLevel());
    std::string serial = listedSerialNumber(tape);
    if (!serial.empty())
        line(3, "Serial Number", serial);
}

void printEnclosure(Adapter* a, PhysicalDevice* enclosure, int number)
{
    if (a == nullptr || enclosure == nullptr)
        return;
    write(format("      Device #%d\n", number < 0 ? static_cast<int>(enclosure->getDeviceID() & 0xFFFF) : number));
    write(format("         Device is an %s\n", getDeviceType(enclosure->getDeviceType())));
    // Both casts are tried on the same object. Where they are used as alternatives below, SES2 is
    // tested first; an object that is neither still gets its vendor, model and firmware lines.
    auto* ses = dynamic_cast<SES2EnclosureDevice*>(enclosure);
    auto* safte = dynamic_cast<Enclosure*>(enclosure);
    Channel* channel = enclosure->getChannel();
    // The value -1 stands for a missing channel and matches neither type tested below, so the
    // location lines are left out.
    const int channelType = channel == nullptr ? -1 : channel->getChannelType();
    if (channelType == 4 || (isBrisnelController(a) && channelType == 0)) {
        line(3, "Reported Channel,Device(T:L)", reportedChannelDevice(enclosure));
        if (ses != nullptr)
            printReportedLocation(a, ses);
    }
    if (ses != nullptr) {
        // The group decides what accompanies the ID: group C shows the WWN, groups A and B the
        // serial number, and other enclosures the bare ID.
        const char group = quirkGroup(ses);
        const int id = static_cast<int>(ses->getEnclosureID());
        if (group == 'C')
            line(3, "Enclosure ID", format("%d (BaseWWN - %s)", id, ses->getWwn()));
        else if (group == 'A' || group == 'B')
            line(3, "Enclosure ID", format("%d (SysSN - %s)", id, ses->getSerialNumber()));
        else
            line(3, "Enclosure ID", format("%d", id));
        // An enclosure with this model name, in any letter case, gets no expander, logical
        // identifier or PHY lines.
        if (strcasecmp(ses->getModel(), "Virtual SGPIO") != 0)
            printExpanders(a, ses);
        line(3, "Type", "SES2");
    } else if (safte != nullptr) {
        line(3, "Type", "SAF-TE");
    }
    line(3, "Vendor", enclosure->getVendor());
    line(3, "Model", enclosure->getModel());
    line(3, "Firmware", enclosure->getFirmwareLevel());
    write(format("         Status of %s\n", getDeviceType(enclosure->getDeviceType())));
    if (ses != nullptr)
        printSesStatus(ses);
    else if (safte != nullptr)
        printSafteStatus(safte);
}

void printQuirkEnclFanStatus(PhysicalDevice* enclosure, int fanCount)
{
    const char group = quirkGroup(enclosure);
    // Without a group there is no label row, and the index computed below from the letter would be
    // negative.
    if (group == 0)
        return;
    auto* ses = dynamic_cast<SES2EnclosureDevice*>(enclosure);
    auto* safte = dynamic_cast<Enclosure*>(enclosure);
    for (int i = 0; i < fanCount; ++i) {
        // There are five labels to a row. A sixth or later fan is still listed with its state,
        // under an empty label.
        const char* label = i < 5 ? QuirkFanLabels[group - 'A'][i] : "";
        const unsigned short fan = static_cast<unsigned short>(i);
        const char* state = ses != nullptr     ? getSES2State(ses->getFanStatus(fan))
                            : safte != nullptr ? getSAFTEFanState(safte->getFanStatus(fan))
                                               : "Unknown";
        line(4, label, state);
    }
}
