/*
 * Prints one physical device of a controller as a block of labelled lines on CONFIGOUT.
 * printPhysicalDevice settles two facts first, whether the controller is a Brisnel one (`second`)
 * and whether the device is a HardDrive, and these decide which helpers run and which lines
 * appear. A device that is not a HardDrive gets the general lines and ends after its world-wide
 * name; a drive goes on to sizes, health or details, phys and error counters. The functions after
 * it give single texts and a short form of the block, and share the serial number rule with it.
 */
#include "frontend/printers/PhysicalDevicePrinter.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/printers/FailedSegments.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "common/containers/RememberedCast.h"
#include "frontend/messages/FlagTexts.h"

using namespace Listing;

namespace {

// The largest 32-bit signed value marks a number the device does not report. It is held in 64 bits
// for the enclosure, slot and array numbers, so the signed 32-bit getters are compared with a cast
// of it.
constexpr uint64_t Unset = 2147483647;

// Builds the state text by overwriting: each later test replaces what the earlier ones chose, so
// the order is the priority. A JBOD drive in transit shows "Online (JBOD)" without the transit
// suffix, and a raw device outside state 11 shows "Raw (Pass Through)" whatever came before.
std::string driveStateText(HardDrive* drive)
{
    std::string text = getPhysicalState(drive->getState());
    if (drive->bDriveInTransitToHBAMode)
        text += "(In transit to HBA mode)";
    // Only state 4 is refined by spare type. A drive assigned to two or more logical drives is
    // pooled whatever its type, except that type 1 is tested last and wins: type 1 with three
    // assignments ends as "Global Hot-Spare". With fewer than two assignments, a type other than
    // 1, 2 or 4 keeps the general state text.
    if (drive->getState() == 4) {
        if (drive->getAssignedLogicalDriveCount() < 2) {
            if (drive->getSpareType() == 2)
                text = "Dedicated Hot-Spare";
            else if (drive->getSpareType() == 4)
                text = "Auto Replace Hot-Spare";
        } else {
            text = "Pooled Hot-Spare";
        }
        if (drive->getSpareType() == 1)
            text = "Global Hot-Spare";
    }
    if (drive->jbod)
        text = "Online (JBOD)";
    if (drive->getState() != 11 && drive->rawDevice)
        text = "Raw (Pass Through)";
    return text;
}

// Joins the connector numbers in their given order, so 0 and 2 give "Connector 0, Connector 2"; an
// empty list gives an empty text.
std::string connectorList(const std::vector<int32_t>& ids)
{
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i)
        text += (i == 0 ? "" : ", ") + format("Connector %d", ids[i]);
    return text;
}

// Tries the sources of a location in turn and stops at the first that answers: enclosure and slot,
// SATA port multiplier, then the controller's connectors. Only when all of these fail does it fall
// back to the drive's own connector list, and a device without one may get no location line at
// all.
void printLocation(Adapter* a, PhysicalDevice* device, HardDrive* drive, bool second)
{
    // Both numbers must be set; an enclosure without a slot falls through to the other sources.
    // Enclosure 0, slot 3 on connector 1 reads "Enclosure 0, Slot 3(Connector 1)".
    if (drive != nullptr && drive->getEnclosureID() != Unset && drive->getSlotID() != Unset) {
        std::string text = "Enclosure ";
        appendDecimal(text, static_cast<long>(static_cast<int>(drive->getEnclosureID())));
        text += ", Slot ";
        appendDecimal(text, static_cast<long>(static_cast<int>(drive->getSlotID())));
        if (!drive->getConnectorIDVec().empty())
            text += "(" + connectorList(drive->getConnectorIDVec()) + ")";
        line(3, "Reported Location", text);
        for (SES2EnclosureDevice* ses : below<SES2EnclosureDevice>(a->getRoot(), "SES2EnclosureDevice", false)) {
            // The slot test first: it costs less than finding the
            // enclosure's controller, and most enclosures hold no slot of
            // the drive.
            if (ses->getArrayDeviceIndexForDrive(drive) == 0x7FFFFFFF || controllerOf(ses) != a)
                continue;
            uint32_t lun = 0;
            // devID2TL returns the target and sets the LUN through its second argument, so `lun`
            // must be declared before the call and read after it.
            uint32_t target = devID2TL(static_cast<uint32_t>(ses->getDeviceID()), lun);
            line(3, "Reported ESD(T:L)",
                 format("%d,%d(%d:%d)", static_cast<int>(ses->getAddr().getChannelID()),
                        static_cast<int>(ses->getDeviceID()), static_cast<int>(target), static_cast<int>(lun)));
        }
        return;
    }
    const std::string label = formattedLabel(3, "Reported Location");
    if (device->getSataMultiplierPort() != static_cast<int32_t>(Unset)) {
        write(format("%s: %s %d, %s %d\n", label.c_str(), "Port Multiplier",
                     device->getSataMultiplierPort(), "Port", device->getSataPort()));
        return;
    }
    uint32_t lun = 0;
    const uint32_t target = devID2TL(static_cast<uint32_t>(device->getDeviceID()), lun);
    const uint64_t channel = device->getAddr().getChannelID();
    bool found = false;
    long connector = 0, lane = 0;
    // The connectors are indexed from 0 until the controller returns null. The scan does not stop
    // at a match, so with several matches the last one is printed.
    for (unsigned long i = 0; a->getSASConnector(i) != nullptr; ++i) {
        SASConnector* c = a->getSASConnector(i);
        // On a Brisnel controller the connector is matched by name and no lane is looked up, which
        // is why the line printed below then carries no device number. A device that is not a
        // HardDrive cannot match here.
        if (second) {
            if (drive != nullptr && sameWord(c->getConnectorName(), drive->getConnectorName())) {
                found = true;
                connector = c->getConnectorID();
            }
            continue;
        }
        for (unsigned j = 0; c->getSASLaneInfo(j) != nullptr; ++j) {
            SASLaneInfo* l = c->getSASLaneInfo(j);
            // Lanes carry a channel and a target, so the device is compared by the target taken
            // out of its device ID and not by the whole ID; the LUN plays no part.
            if (l->getChannelID() == channel && l->getDeviceID() == target) {
                found = true;
                connector = c->getConnectorID();
                lane = l->getLaneID();
            }
        }
    }
    if (found) {
        if (second)
            write(format("%s: %s %ld\n", label.c_str(), "Connector", connector));
        else
            write(format("%s: %s %ld, %s %ld\n", label.c_str(), "Connector", connector, "Device", lane));
        return;
    }
    // The "Unknown" line is a debugging aid and does not end the function: with QELM_DEBUG set, a
    // drive that has connector numbers gets both this line and the next.
    if (QELM_DEBUG != 0)
        line(3, "Reported Location", "Unknown");
    if (drive != nullptr && !drive->getConnectorIDVec().empty())
        line(3, "Reported Location", connectorList(drive->getConnectorIDVec()));
}

// Prints the device's own text unchanged on a Brisnel controller or when both halves are zero.
// Otherwise the text is rebuilt from the halves and printed only if it starts with '5'; any other
// text leaves the line out. The rebuilding writes to the device object, so printing is not free of
// side effects here.
void printWorldWideName(PhysicalDevice* device, bool second)
{
    if (second || (device->getWwn0() == 0 && device->getWwn1() == 0)) {
        line(3, "World-wide Name", device->getWwn());
        return;
    }
    // Setting a half again rebuilds the device's text from both halves: a
    // device read from a saved configuration may carry a text of its own.
    device->setWwn0(device->getWwn0());
    const std::string text = device->getWwn();
    if (!text.empty() && text[0] == '5')
        line(3, "World-wide Name", text);
}

// a - b, or 0 when the chunks claim more than the drive holds.
unsigned long long less(unsigned long long a, unsigned long long b)
{
    // The operands are unsigned, so a plain subtraction would wrap round to an enormous size
    // instead of going below zero.
    return a > b ? a - b : 0;
}

// Counts in blocks and converts to KB or MB only when printing, with the fraction dropped. A drive
// in state 2 gets the total alone, and so does any drive of a Brisnel controller, for which the
// other figures are worked out but not shown.
void printSizes(Adapter* a, HardDrive* drive, bool second)
{
    const unsigned long long block = drive->blockSize;
    const unsigned long long size = drive->getSize();
    if (drive->getState() != 2) {
        unsigned long long used = 0, unused = 0, reserved = 0;
        std::vector<Chunk*> chunks = below<Chunk>(drive, "Chunk", false);
        // A drive in state 4 counts as fully used except for the area at its beginning and its
        // first chunk; further chunks are not looked at. With 1000 blocks, 100 reserved at the
        // beginning and a first chunk of 200 of type 1, used is 700, reserved 200 and unused 100.
        // Without chunks, used is the whole size.
        if (drive->getState() == 4) {
            used = size;
            if (!chunks.empty()) {
                Chunk* first = chunks.front();
                used = less(less(used, a->getReservedInBeginning()), first->getNumSector());
                if (first->getChunkType() == 1)
                    reserved += first->getNumSector();
                unused = less(less(size, used), reserved);
            }
        } else {
            // In the other states each chunk is taken from the unused space and added to reserved
            // (type 1) or used. A drive of 1000 blocks with chunks of 600 and, of type 1, 100 has
            // 600 used, 100 reserved and 300 unused.
            unused = size;
            for (Chunk* chunk : chunks) {
                unused = less(unused, chunk->getNumSector());
                (chunk->getChunkType() == 1 ? reserved : used) += chunk->getNumSector();
            }
        }
        if (!second) {
            line(3, "Reserved Size", decimal(static_cast<unsigned>(reserved * block / 1024), " KB"));
            if (drive->getState() != 10 && drive->getState() != 11) {
                line(3, "Used Size", decimal(static_cast<unsigned>(used * block / 1048576), " MB"));
                // Less than one MB would be cut to "0 MB", so it is shown in KB: 1000 unused
                // blocks of 512 bytes print as "500 KB".
                if (unused * block < 0x100000)
                    line(3, "Unused Size", decimal(static_cast<unsigned>(unused * block / 1024), " KB"));
                else
                    line(3, "Unused Size", decimal(static_cast<unsigned>(unused * block / 1048576), " MB"));
            }
        }
    }
    line(3, "Total Size", decimal(static_cast<unsigned>(size * block / 1048576), " MB"));
}

void printFirstFamilyHealth(Adapter* a, HardDrive* drive)
{
    line(3, "Write Cache", getWriteCacheMode(drive));
    line(3, "FRU", drive->getFruNumber()[0] == '\0' ? "None" : drive->getFruNumber());
    line(3, "S.M.A.R.T.", getPfa(drive));
    line(3, "S.M.A.R.T. warnings", decimal(drive->getPfaWarn()));
    // An empty mask of supported states means there is nothing to report, so both power lines are
    // left out.
    if (drive->pmSupportedState != 0) {
        line(3, "Power State", getPowerMgtStateString(drive->pmState));
        line(3, "Supported Power States",
             getPowerMgtSupportedStatesString(drive->pmSupportedState, drive->nonSpinning));
    }
    (void)a;
}

// Reads the leading number and writes it with the unit, so "35" gives "35 deg C". strtol gives 0
// for a text without a leading number, so such a text is returned as it stands; a reading of "0"
// takes the same way and gets no unit.
std::string degreesText(const std::string& text)
{
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value == 0)
        return text;
    std::string shown;
    appendDecimal(shown, value);
    shown += " deg C";
    return shown;
}

void printSecondFamilyDetails(HardDrive* drive)
{
    line(3, "Boot Type", getStringForBootVolumeType(drive->bootType));
    // The speed may be the words "Not Applicable", which must not be followed by "RPM"; a
    // solid-state drive has no such line.
    if (!drive->nonSpinning)
        line(3, "Rotational Speed", sameWord(drive->rotationalSpeed.c_str(), "Not Applicable")
                                        ? drive->rotationalSpeed
                                        : drive->rotationalSpeed + " RPM");
    line(3, "Current Temperature", degreesText(drive->currentTemperature));
    line(3, "Maximum Temperature", degreesText(drive->maximumTemperature));
    line(3, "PHY Count", drive->phyCount);
    if (drive->blockSize != 4096)
        line(3, "Drive Configuration Type", getStringForDriveConfigType(drive->getDriveConfigType()));
    if (drive->nonSpinning)
        line(3, "SSD Smart Trip Wearout", FlagTexts::trueFalse(drive->ssdSmartTripWearout));
}

void printPhys(HardDrive* drive)
{
    separator();
    header(2, "Device Phy Information");
    separator();
    std::vector<SASPhy*> phys = below<SASPhy>(drive, "SASPhy", false);
    if (phys.empty()) {
        header(3, "No Phy information available");
        return;
    }
    // This number only counts the listed phys from 0 in the order they are found; the phy's own
    // identifier is printed beneath it and may differ.
    int number = 0;
    for (SASPhy* phy : phys) {
        write(format("         Phy #%d\n", number++));
        line(4, "PHY Identifier", decimal(static_cast<unsigned>(phy->getAddr().getSASPhyID())));
        line(4, "SAS Address", phy->getSASaddress());
        // An attached address whose text starts with '0' is taken as no attachment, and both
        // attached lines are left out.
        if (phy->getAttachedSASaddress()[0] != '0') {
            line(4, "Attached PHY Identifier", decimal(static_cast<unsigned>(phy->getAttachedPhyID())));
            line(4, "Attached SAS Address", phy->getAttachedSASaddress());
        }
    }
}

// Without the controller feature the whole section is missing, heading included. With it, the
// heading is printed before the counters are read, so a failed read leaves the heading followed by
// a notice.
void printErrorCounters(Adapter* a, HardDrive* drive)
{
    if (featureOf(a, featDriveErrorCounterSupport) == 0)
        return;
    separator();
    header(2, "Runtime Error Counters");
    separator();
    _DEVICE_ERROR_COUNTERS counters;
    if (drive->getDriveErrorCounters(counters).ReturnCode != 0) {
        header(3, "No device error counters available");
        return;
    }
    line(3, "Hardware Error Count", format("%u", counters.hardwareErrors));
    line(3, "Medium Error Count", format("%u", counters.mediumErrors));
    line(3, "Parity Error Count", format("%u", counters.parityErrors));
    line(3, "Link Failure Count", format("%u", counters.linkFailures));
    line(3, "Aborted Command Count", format("%u", counters.abortedCommands));
    line(3, "SMART Warning Count", format("%u", counters.smartWarnings));
}

} // namespace

// The text is cut to 256 characters before it is trimmed, so leading blanks count towards the
// limit, and the test for "none" sees the text before trimming.
std::string listedSerialNumber(PhysicalDevice* device)
{
    std::string serial = std::string(device->getSerialNumber()).substr(0, 256);
    if (serial.empty() || sameWord(serial.c_str(), "none"))
        return "";
    trim(serial);
    return serial;
}

const char* blockSizeText(unsigned long long blockSize)
{
    return blockSize == 512 ? "512 Bytes" : blockSize == 4096 ? "4K" : "Unknown";
}

// Builds the set of failed segments for this one call. A caller that prints many devices should
// build the set once and use the other overload.
void printPhysicalDevice(Adapter* a, PhysicalDevice* device, int number)
{
    printPhysicalDevice(a, device, number, FailedSegments(a));
}

// A null controller or device prints nothing. The order of the calls is the order of the lines in
// the block, since each helper writes directly to CONFIGOUT.
void printPhysicalDevice(Adapter* a, PhysicalDevice* device, int number, const FailedSegments& failedSegments)
{
    if (a == nullptr || device == nullptr)
        return;
    const bool second = isBrisnelController(a);
    auto* drive = Common::rememberedCast<HardDrive>(device);
    uint32_t lun = 0;
    const uint32_t target = devID2TL(static_cast<uint32_t>(device->getDeviceID()), lun);
    std::string heading = "      Device #";
    // A negative number means the caller has none to give, and the device's target number takes
    // its place in the heading.
    appendDecimal(heading, static_cast<long>(number < 0 ? static_cast<int>(target) : number));
    heading += "\n         Device is a ";
    heading += std::strcmp(device->serializedName(), "RemovableDrive") == 0 ? "Removable Media"
                                                                           : getDeviceType(device->getDeviceType());
    heading += '\n';
    write(heading);
    if (drive != nullptr) {
        std::string state = driveStateText(drive);
        if (second && drive->getState() == 0 &&
            std::string(drive->getHardDriveAccessName()).find("PhysicalDrive") != std::string::npos)
            line(3, "Harddrive Access Name", drive->getHardDriveAccessName());
        // State 20 shows the status text stored in the drive, and the text built by driveStateText
        // is not used.
        line(3, "State", drive->getState() == 20 ? drive->brisnelHDStatus : state);
        line(3, "Block Size", blockSizeText(drive->blockSize));
        if (!second && failedSegments.has(drive))
            line(3, "Failed logical device segments", "True");
    }
    if (!second) {
        // The spare is recognised by its displayed state text and spare type 2. One line is
        // printed for each assigned logical drive, and an index that yields null is passed over.
        if (strcasecmp(getPhysicalState(device->getState()), "Hot Spare") == 0 && drive != nullptr &&
            drive->getSpareType() == 2)
            for (unsigned long i = 0; i < drive->getAssignedLogicalDriveCount(); ++i)
                if (LogicalDrive* assigned = drive->getAssignedLogicalDrive(i))
                    line(3, "Dedicated Spare for",
                         format("logical device %d", static_cast<int>(assigned->getAddr().getLogicalDriveID())));
        line(3, "Supported", getSupportStatus(device->getUnsupportedDeviceReason()));
        if (device->getProgrammedMaxSpeed() != static_cast<int32_t>(Unset) && device->getState() != 2)
            line(3, "Programmed Max Speed", getTransferSpeed(device->getProgrammedMaxSpeed()));
    }
    if (device->getNegotiatedSpeed() != static_cast<int32_t>(Unset))
        line(3, "Transfer Speed", device->getState() == 2 ? "Failed" : getTransferSpeed(device->getNegotiatedSpeed()));
    // The channel object is preferred; the channel in the device's address serves when the device
    // is attached to none.
    const int channel = device->getChannel() != nullptr ? static_cast<int>(device->getChannel()->getChannelID())
                                                        : static_cast<int>(device->getAddr().getChannelID());
    line(3, "Reported Channel,Device(T:L)",
         format("%d,%d(%d:%d)", channel, static_cast<int>(device->getDeviceID()), static_cast<int>(target),
                static_cast<int>(lun)));
    printLocation(a, device, drive, second);
    if (second && drive != nullptr && drive->getState() != 0 && drive->arrayID != Unset)
        line(3, "Array", format("%d", static_cast<int>(drive->arrayID)));
    if (device->getChannel() != nullptr && device->getChannel()->getChannelType() == 5 &&
        device->getSataPort() != static_cast<int32_t>(Unset) && !second)
        line(3, "SATA Port", format("%d", device->getSataPort()));
    line(3, "Vendor", device->getVendor());
    line(3, "Model", device->getModel());
    line(3, "Firmware", device->getFirmwareLevel());
    std::string serial = listedSerialNumber(device);
    if (!serial.empty())
        line(3, "Serial Number", serial);
    printWorldWideName(device, second);
    // Everything below reads HardDrive members. Other devices end here, without the empty line
    // that closes a drive's block.
    if (drive == nullptr)
        return;
    printSizes(a, drive, second);
    if (!second)
        printFirstFamilyHealth(a, drive);
    line(3, "SSD", getTembraSettingString(drive->nonSpinning));
    if (!second) {
        if (featureOf(a, featTembraSupport) != 0) {
            line(3, "Tembra Capable", getTembraSettingString(drive->TembraCapable));
            line(3, "Tembra Assigned", getTembraSettingString(drive->TembraAssigned));
        }
        if (featureOf(a, featPhysicalDeviceTemperatureSupport) != 0 && drive->temperatureIsSupported) {
            int c = drive->recentTemperature;
            // Integer arithmetic drops the fraction of the Fahrenheit value: 35 C gives 95 F, and
            // 37 C gives 98 F.
            line(3, "Temperature", format("%d C/ %d F ", c, c * 9 / 5 + 32));
        } else {
            line(3, "Temperature", "Not Supported");
        }
    }
    const int interface = device->getInterfaceType();
    // Types 1 and 6 are the interface types that printHardDriveInformation names SATA; the
    // controller must support NCQ as well, or the line is left out.
    if ((interface == 1 || interface == 6) && a->getSataNCQSupported())
        line(3, "NCQ Status", getLowByteEnabledString(drive->sataNCQEnabled));
    if (second)
        printSecondFamilyDetails(drive);
    printPhys(drive);
    printErrorCounters(a, drive);
    write("\n");
}

// One connector in transit is enough. A null argument, a controller without the feature or a drive
// without connectors gives false.
bool isDriveInTransistMode(Adapter* a, HardDrive* drive)
{
    if (a == nullptr || drive == nullptr || featureOf(a, featOstquinSupport) == 0)
        return false;
    for (int32_t connector : drive->getConnectorIDVec())
        if (a->isConnectorInTransitMode(connector))
            return true;
    return false;
}

// Full power is listed whatever the mask holds, bit 0 adds the powered-off state and bit 1 the
// reduced one; other bits are ignored. Mask 3 gives "Full RPM,Powered Off,Reduced RPM" for a
// spinning drive and "Full Power,Powered Off,Standby" for a solid-state one.
std::string getPowerMgtSupportedStatesString(unsigned long mask, bool solidState)
{
    std::string text = solidState ? "Full Power" : "Full RPM";
    if (mask & 1)
        text += ",Powered Off";
    if (mask & 2)
        text += solidState ? ",Standby" : ",Reduced RPM";
    return text;
}

const char* getWriteCacheMode(HardDrive* drive)
{
    // Support is asked first, so a drive without it reads "Unknown" whatever its enable value is.
    if (!drive->getWriteCacheEnableSupported())
        return "Unknown";
    return drive->getWriteCacheEnable() == 0 ? "Enabled (write-back)" : "Disabled (write-through)";
}

const char* getPfa(HardDrive* drive)
{
    return FlagTexts::yesNo(drive->getPfaError());
}

// The drive must not be null; unlike printPhysicalDevice, this short form does not test it.
void printHardDriveInformation(HardDrive* drive)
{
    write("\nPhysical Device Information:\n----------------------------\n\n");
    // These lines use a narrower label column, width 20 at level 0, than the default 45 of
    // Listing::line.
    auto field = [](const char* label, const std::string& value) {
        write(formattedLabel(0, label, 20) + ": " + value + "\n");
    };
    field("Channel", format("%d", static_cast<int>(drive->getAddr().getChannelID())));
    field("Device", format("%d", static_cast<int>(drive->getDeviceID())));
    field("Vendor", drive->getVendor());
    field("Model", drive->getModel());
    std::string serial = listedSerialNumber(drive);
    if (!serial.empty())
        field("Serial Number", serial);
    const int type = drive->getInterfaceType();
    field("Device Type", (type == 1 || type == 6) ? "SATA" : (type == 4 || type == 7) ? "SAS" : "Unknown");
    write("\n");
}
