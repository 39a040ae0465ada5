// The SMART report of a controller's SATA hard drives ("SmartStats"): each
// drive's attribute table read with SMART READ DATA through its SCSI
// pass-through, every attribute with its name and its raw value cut to the
// width the drive's maker uses, and for some solid-state drives a
// remaining-life estimate. The support archive cuts the closing tag off
// and appends the SAS report's drives, so the text ends with exactly
// "</SmartStats>\n". The controller keeps a copy of the last complete
// report for the drives' per-attribute queries. A report the caller's
// buffer cannot hold comes back as -14 with an empty text.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorDriveReport.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidLib/commands/SmartAttributeTable.h"
#include "RaidModel/Implementation/Qor/translations/QorSmartNameMaps.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorSmartVendorRules.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "common/records/AtaCommandCodes.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint8_t SmartFeatures = StructureLayouts::AtaSmartFeature::ReadData;
constexpr uint8_t SmartCommand = StructureLayouts::AtaCommand::Smart;
constexpr unsigned long WearOutThreshold = 10;

std::string idText(uint8_t id)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(id));
    return text;
}

const char* attributeName(const std::map<std::string, const char*>& names, const std::string& id)
{
    const auto hit = names.find(id);
    return hit != names.end() && hit->second != nullptr ? hit->second : "Unknown Attribute";
}

} // namespace

Ret QorAdapter::getSmartStats(char* out, unsigned long& size)
{
    bool whole = false;
    const Ret ret = writeQorDriveReport(*this, "getSmartStats", "SmartStats", out, size,
                                        [&](VStream& stream, Ret& result) {
                                            if (getSmartNameMaps() == nullptr)
                                                fillSmartNameMaps();
                                            for (HardDrive* drive : hardDrives)
                                                if (drive != nullptr && drive->getInterfaceType() == CHANNEL_TYPE_SATA)
                                                    writeSataDriveSmartStats(*drive, stream, result);
                                        },
                                        &whole);
    // Only a report that reached the caller whole replaces the copy.
    if (whole)
        setCachedSmartStatXml(out, size);
    return ret;
}

void QorAdapter::writeSataDriveSmartStats(HardDrive& drive, VStream& stream, Ret& ret)
{
    const int channel = drive.getChannel() == nullptr ? 0 : static_cast<int>(drive.getChannel()->getChannelID());
    const int device = static_cast<int>(drive.getDeviceID());
    const bool sleeping = DrivePowerState::spunDown(drive.pmState);

    SCSICommand command;
    if (!sleeping) {
        command.initRead(SmartFeatures, SmartCommand, DIRECTION_READ);
        ret = drive.scsiPassThruCommand(command);
        // A drive that refused the command (an ATA abort comes back as
        // CHECK CONDITION) has no table to report.
        if (ret.ReturnCode != 0 || command.getScsiStatus() != 0)
            return;
    }

    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeRawString("<PhysicalDriveSmartStats");
    writer.writeInt("channel", channel);
    writer.writeInt("id", device);
    writer.writeBool("nonSpinning", drive.nonSpinning);
    const SmartVendorRules& rules = smartVendorRules(
        smartVendorGroup(drive.nonSpinning, drive.getVendor(), drive.getModel(), drive.getFirmwareLevel()));
    writer.writeBool("isDescriptionAvailable", true);
    if (sleeping) {
        writer.writeBool("sleeping", true);
        writer.writeRawString(" />\n");
    } else {
        writer.writeRawString(" >\n");
        const std::map<std::string, const char*>& names = getSmartNameMaps()->*rules.names;
        // The table the drive answered, never the fill behind it.
        const Buffer data = command.receivedData();
        double powerOnHours = 0;
        double writtenGiB = 0;
        unsigned wear = 0;
        for (const SmartAttributeEntry& entry : readSmartAttributes(data.data, static_cast<size_t>(data.length))) {
            if (rules.writtenId != 0 && entry.id == rules.writtenId)
                writtenGiB = smartWrittenGiB(entry.raw);
            const std::string id = idText(entry.id);
            writer.writeRawString("<Attribute");
            writer.writeString("id", id.c_str());
            writer.writeString("name", attributeName(names, id));
            writer.writeInt("normalizedCurrent", entry.current);
            writer.writeInt("normalizedWorst", entry.worst);
            unsigned long long raw = entry.raw;
            if (rules.wearId != 0 && entry.id == rules.wearId) {
                writer.writeDouble("rawValue", writtenGiB);
            } else {
                rules.cutRawValue(raw, entry.id);
                writer.writeU64("rawValue", raw);
            }
            writer.writeRawString(" />\n");
            if (rules.wearId == 0)
                continue;
            if (entry.id == SmartPowerOnHoursId)
                powerOnHours = static_cast<double>(raw);
            if (entry.id == rules.wearId) {
                wear = entry.current;
                if (rules.setsWearOut)
                    drive.SetWearOutParams(static_cast<unsigned long>(device), rules.wearId, WearOutThreshold);
            }
        }
        if (rules.wearId != 0) {
            const SmartLongevity figures = smartLongevity(powerOnHours, writtenGiB, wear);
            writer.writeRawString("<CalculatedLongevity");
            writer.writeDouble("powerOnHoursBased", figures.powerOnHoursBased);
            writer.writeDouble("futureWritesBased", figures.futureWritesBased);
            writer.writeRawString(" />\n");
        }
        writer.writeRawString("</PhysicalDriveSmartStats>\n");
    }
    if (text != nullptr)
        QorLogText::put(stream, std::string(text, writer.getStrSize()));
}

char* QorAdapter::getCachedSmartStatXml(char* dst) const
{
    if (dst != nullptr && !m_cachedSmartStatXml.empty())
        std::memcpy(dst, m_cachedSmartStatXml.data(), m_cachedSmartStatXml.size());
    return dst;
}
