// The health report of a controller's SAS hard drives ("SASSmartStats"),
// read from each drive with LOG SENSE and READ DEFECT DATA through its SCSI
// pass-through. The support archive merges it with the SATA report, so it
// begins with one "SASSmartStats" start tag and ends with
// "</SASSmartStats>\n". A report the caller's buffer cannot hold comes back
// as -14 with an empty text.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorDriveReport.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorSasLogPages.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "common/records/LogPageLayouts.h"

#include <algorithm>
#include <string>

namespace {

namespace LogPageCodes = StructureLayouts::LogPageCodes;

// One drive's commands, all through one command record; every command's
// result becomes the report's result.
class DriveCommands {
public:
    DriveCommands(HardDrive& drive, Ret& ret) : drive_(drive), ret_(ret) {}

    bool logSense(uint8_t page)
    {
        command_.initLogSenseCommand(page);
        return send();
    }
    bool readDefectData12()
    {
        command_.initReadDefectData12();
        return send();
    }
    bool readDefectData10()
    {
        command_.initReadDefectData10();
        return send();
    }
    const unsigned char* data() const { return command_.getReadData().data; }
    // The bytes the drive answered: the rest of the buffer is fill.
    size_t length() const
    {
        return std::min(static_cast<size_t>(command_.getReadData().length),
                        static_cast<size_t>(command_.getTransferred()));
    }

private:
    bool send()
    {
        ret_ = drive_.scsiPassThruCommand(command_);
        return ret_.ReturnCode == 0 && command_.getScsiStatus() == 0;
    }

    HardDrive& drive_;
    Ret& ret_;
    SCSICommand command_;
};

void attributeStart(XMLWriter& writer, const char* name)
{
    writer.writeRawString("<Attribute");
    writer.writeString("name", name);
}

void attributeEnd(XMLWriter& writer) { writer.writeRawString(" />\n"); }

void u64Attribute(XMLWriter& writer, const char* name, bool found, unsigned long long value)
{
    attributeStart(writer, name);
    if (found)
        writer.writeU64("Value", value);
    else
        writer.writeString("Value", "Not Available");
    attributeEnd(writer);
}

void temperatureAttribute(XMLWriter& writer, const char* name, bool found, unsigned char value)
{
    attributeStart(writer, name);
    if (found && value != 255)
        writer.writeInt("Value", value);
    else
        writer.writeString("Value", "Not Available");
    attributeEnd(writer);
}

} // namespace

Ret QorAdapter::getSASSmartStats(char* out, unsigned long& size)
{
    return writeQorDriveReport(*this, "getSASSmartStats", "SASSmartStats", out, size,
                               [&](VStream& stream, Ret& ret) {
                                   for (HardDrive* drive : hardDrives) {
                                       if (drive == nullptr || drive->getInterfaceType() != CHANNEL_TYPE_SAS ||
                                           drive->getState() == PD_STATE_FAILED ||
                                           DrivePowerState::spunDown(drive->pmState))
                                           continue;
                                       writeSasDriveSmartStats(*drive, stream, ret);
                                   }
                               });
}

void QorAdapter::writeSasDriveSmartStats(HardDrive& drive, VStream& stream, Ret& ret)
{
    const int channel = drive.getChannel() == nullptr ? 0 : static_cast<int>(drive.getChannel()->getChannelID());
    const int device = static_cast<int>(drive.getDeviceID());
    DriveCommands commands(drive, ret);
    SasLogPageSupport pages;
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeRawString("<PhysicalDriveSmartStats");
    writer.writeInt("channel", channel);
    writer.writeInt("id", device);
    writer.writeRawString(" >\n");

    // A drive whose supported-pages list cannot be read is left out.
    if (!commands.logSense(LogPageCodes::SupportedPages))
        return;
    getSupportedLogSensePages(commands.data(), commands.length(), pages);

    if (pages.supportInfoExceptionLogPage) {
        bool found = false;
        unsigned char asc = 0;
        unsigned char ascq = 0;
        if (commands.logSense(LogPageCodes::InformationalExceptions))
            processSCSIInfoExceptionLogPage(commands.data(), commands.length(), found, asc, ascq);
        // The health is the drive's own verdict, its first parameter: a
        // page refused, or one that came without that parameter whole,
        // says nothing of it.
        attributeStart(writer, "SMART Health Status");
        if (!found) {
            writer.writeString("Status", "Not Available");
        } else if (asc != 0) {
            writer.writeInt("Additional Sense Code", asc);
            writer.writeInt("Additional Sense Code Qualifier", ascq);
        } else {
            writer.writeString("Status", "OK");
        }
        attributeEnd(writer);
    } else {
        QorTracePrintf("SCSI Exception Log Page is not supported by channelID: %d deviceID: %d", channel, device);
    }

    if (pages.supportTempLogPage) {
        bool found = false;
        unsigned char current = 0;
        unsigned char trip = 0;
        if (commands.logSense(LogPageCodes::Temperature))
            processSCSITempLogPage(commands.data(), commands.length(), found, current, trip);
        temperatureAttribute(writer, "Current Drive Temperature in Celcius", found, current);
        temperatureAttribute(writer, "Drive Trip Temperature in Celcius", found, trip);
    } else {
        QorTracePrintf("SCSI Temperature Log Page is not supported by channelID: %d deviceID: %d", channel, device);
    }

    {
        unsigned char format = 0;
        unsigned int count = 0;
        attributeStart(writer, "Length of Defect List");
        if (commands.readDefectData12() &&
            processReadDefectData12(commands.data(), commands.length(), format, count)) {
            writer.writeLong("Value", static_cast<long>(count));
        } else {
            format = 0;
            count = 0;
            if (commands.readDefectData10() &&
                processReadDefectData10(commands.data(), commands.length(), format, count))
                writer.writeLong("Value", static_cast<long>(count));
            else
                writer.writeString("Value", "Not Available / Unknown");
        }
        attributeEnd(writer);
    }

    struct ErrorCounterPage {
        bool listed;
        uint8_t code;
        const char* name;
        const char* missing;
    };
    const ErrorCounterPage counters[] = {
        {pages.supportReadErrCountLogPage, LogPageCodes::ReadErrorCounter, "Total Uncorrected Read Errors",
         "SCSI Read Error Counter Log Page is not supported by channelID: %d deviceID: %d"},
        {pages.supportWriteErrCountLogPage, LogPageCodes::WriteErrorCounter, "Total Uncorrected Write Errors",
         "SCSI Write Error Counter Log Page is not supported by channelID: %d deviceID: %d"},
    };
    for (const ErrorCounterPage& page : counters) {
        if (!page.listed) {
            QorTracePrintf(page.missing, channel, device);
            continue;
        }
        bool found = false;
        unsigned long long value = 0;
        if (commands.logSense(page.code))
            processSCSIReadWriteErrorCounterLogPage(commands.data(), commands.length(), found, value);
        u64Attribute(writer, page.name, found, value);
    }

    static constexpr const char* CacheNotListed =
        "SCSI Seagate Cache Info Log Page is not supported by channelID: %d deviceID: %d";
    if (pages.supportSeagateCacheInfoLogPage) {
        static constexpr const char* CacheNames[5] = {
            "Blocks sent to initiator",
            "Blocks received from initiator",
            "Blocks read from cache and sent to initiator",
            "Number of read and write commands whose size <= segment size",
            "Number of read and write commands whose size > segment size",
        };
        bool found = false;
        unsigned long long cache[5] = {};
        if (commands.logSense(LogPageCodes::VendorCacheStatistics))
            processSCSISeagateCacheInfoLogPage(commands.data(), commands.length(), found, cache);
        for (int k = 0; k < 5; ++k)
            u64Attribute(writer, CacheNames[k], found, cache[k]);

        unsigned long long factory[2] = {};
        if (commands.logSense(LogPageCodes::VendorFactory)) {
            processSCSISeagateFactoryInfoLogPage(commands.data(), commands.length(), found, factory);
            u64Attribute(writer, "Number of hours powered up", found, factory[0]);
            u64Attribute(writer, "Number of minutes until next internal SMART test", found, factory[1]);
        } else {
            QorTracePrintf(CacheNotListed, channel, device);
        }
    } else {
        QorTracePrintf(CacheNotListed, channel, device);
    }

    writer.writeRawString("</PhysicalDriveSmartStats>\n");
    if (text != nullptr)
        QorLogText::put(stream, std::string(text, writer.getStrSize()));
    else
        QorTracePrintf("getSASSmartStats():XmlData is null");
}
