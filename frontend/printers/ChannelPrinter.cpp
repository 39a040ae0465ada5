#include "frontend/printers/ChannelPrinter.h"

#include "RaidModel/Interface/Adapter.h"
#include "RaidModel/Interface/Channel.h"
#include "RaidModel/Interface/Enclosure.h"
#include "RaidModel/Interface/SASConnector.h"
#include "RaidModel/Interface/TapeDrive.h"
#include "frontend/ArgumentHelpers.h"
#include "frontend/DisplayTexts.h"
#include "frontend/Globals.h"
#include "frontend/printers/PhysicalDevicePrinter.h"
#include "frontend/printers/PrintLines.h"

using namespace Listing;

namespace {

bool isEnclosureType(int type)
{
    return type == 3 || type == 13;
}

int channelNumber(PhysicalDevice* device)
{
    return device->getChannel() != nullptr ? static_cast<int>(device->getChannel()->getChannelID())
                                           : static_cast<int>(device->getAddr().getChannelID());
}

std::string reportedChannelDevice(PhysicalDevice* device)
{
    uint32_t lun = 0;
    uint32_t target = devID2TL(static_cast<uint32_t>(device->getDeviceID()), lun);
    return format("%d,%d(%d:%d)", channelNumber(device), static_cast<int>(device->getDeviceID()),
                  static_cast<int>(target), static_cast<int>(lun));
}

void printSafteStatus(Enclosure* enclosure)
{
    if (QELM_DEBUG != 0)
        line(4, "Fan Count", format("%d", enclosure->getFanCount()));
    for (unsigned short i = 0; i < enclosure->getFanCount(); ++i)
        line(4, format("Fan %d Status", i + 1), getSAFTEFanState(enclosure->getFanStatus(i)));
    if (QELM_DEBUG != 0)
        line(4, "Power Supply Count", format("%d", enclosure->getPowerSupplyCount()));
    for (unsigned short i = 0; i < enclosure->getPowerSupplyCount(); ++i)
        line(4, format("Power Supply %d Status", i + 1),
             getSAFTEPowerSupplyState(enclosure->getPowerSupplyStatus(i)));
    line(4, "Temperature Status", enclosure->isTempOutOfRange() ? "Abnormal" : "Normal");
}

} // namespace

void printSASPhysicalDevices(Adapter* a)
{
    int position = 0;
    bool printed = false;
    for (PhysicalDevice* device : below<PhysicalDevice>(a, "PhysicalDevice", false)) {
        if (static_cast<uint32_t>(device->getDeviceID()) == 0xFFFFFFFFu) {
            ++position;
            continue;
        }
        if (isEnclosureType(device->getDeviceType()))
            printEnclosure(a, device, position);
        else
            printPhysicalDevice(a, device, position);
        printed = true;
        ++position;
    }
    if (!printed)
        write("      No physical drives attached\n");
}

void printChannel(Adapter* a, Channel* channel)
{
    if (channel->getChannelID() != 2)
        write(format("   Channel #%d:\n", static_cast<int>(channel->getChannelID())));
    if (!secondFamily(a)) {
        if (auto* scsi = dynamic_cast<SCSIChannel*>(channel)) {
            line(2, "Transfer Speed", getTransferSpeed(channel->getTransferSpeed()));
            write(format("      Initiator at SCSI ID %d\n", static_cast<int>(scsi->getInitiatorID())));
        } else if (dynamic_cast<SATAChannel*>(channel) != nullptr) {
            line(2, "Transfer Speed", getTransferSpeed(channel->getTransferSpeed()));
        }
    }
    bool found = false;
    for (PhysicalDevice* device : below<PhysicalDevice>(channel, "PhysicalDevice", false)) {
        if ((device->getDeviceID() & 0xFFFF) == 255)
            continue;
        found = true;
        if (isEnclosureType(device->getDeviceType())) {
            write(format("   Channel #%d:\n", static_cast<int>(channel->getChannelID())));
            printEnclosure(a, device, -1);
        } else if (device->getDeviceType() == 1 && secondFamily(a)) {
            printtapeDevice(a, dynamic_cast<TapeDrive*>(device), -1);
        } else {
            printPhysicalDevice(a, device, -1);
        }
    }
    if (!found)
        write("      No physical drives attached\n");
}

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
    Channel* channel = enclosure->getChannel();
    const int channelType = channel == nullptr ? -1 : channel->getChannelType();
    if (channelType == 4 || (secondFamily(a) && channelType == 0))
        line(3, "Reported Channel,Device(T:L)", reportedChannelDevice(enclosure));
    auto* safte = dynamic_cast<Enclosure*>(enclosure);
    if (safte != nullptr)
        line(3, "Type", "SAF-TE");
    line(3, "Vendor", enclosure->getVendor());
    line(3, "Model", enclosure->getModel());
    line(3, "Firmware", enclosure->getFirmwareLevel());
    write(format("         Status of %s\n", getDeviceType(enclosure->getDeviceType())));
    if (safte != nullptr)
        printSafteStatus(safte);
}
