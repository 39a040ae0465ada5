// The hard drive's "HardDrive" element: the full and the user-configuration
// attribute sets, and the reader with the drive's chunks, SAS phys and
// spare assignments.
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include "RaidModel/Interface/objects/controller/WrittenAttribute.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned long HardDriveAttributeCount = 44;

// The reported texts, written and read under their own names.
struct DriveText {
    const char* name;
    std::string HardDrive::*field;
};

constexpr DriveText ReportedTexts[] = {
    {"rotationalSpeed", &HardDrive::rotationalSpeed},
    {"currentTemperature", &HardDrive::currentTemperature},
    {"maximumTemperature", &HardDrive::maximumTemperature},
    {"phyCount", &HardDrive::phyCount},
    {"driveAuthenticationStatus", &HardDrive::driveAuthenticationStatus},
    {"usageRemaining", &HardDrive::usageRemaining},
    {"powerOnHours", &HardDrive::powerOnHours},
    {"estimatedLifeRemainingBasedOnWorkloadToDate",
     &HardDrive::estimatedLifeRemainingBasedOnWorkloadToDate},
};

struct DriveCounter {
    const char* name;
    uint32_t HardDrive::*field;
};

constexpr DriveCounter ErrorCounters[] = {
    {"senseKey4Count", &HardDrive::senseKey4Count},
    {"mediumErrorCount", &HardDrive::mediumErrorCount},
    {"parityErrorCount", &HardDrive::parityErrorCount},
    {"linkFailureCount", &HardDrive::linkFailureCount},
    {"abortedCmdCount", &HardDrive::abortedCmdCount},
    {"smartWarningCount", &HardDrive::smartWarningCount},
};

// " name="v1,v2..."": each value followed by a comma when `trailingComma`,
// else separated by commas.
template <class List, class Value>
std::string listAttribute(const char* name, const List& list, Value value, bool trailingComma)
{
    std::string text = std::string(" ") + name + "=\"";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i != 0 && !trailingComma)
            text += ',';
        text += std::to_string(value(list[i]));
        if (trailingComma)
            text += ',';
    }
    return text + "\"";
}

int32_t asInt(int32_t value) { return value; }
// The spare lists are read back as unsigned numbers of 32 bits and are
// written so: a logical drive or array numbered 2^31 or more keeps its
// number.
uint32_t asUnsigned(int32_t value) { return static_cast<uint32_t>(value); }
uint32_t arrayNumber(const Array* array) { return static_cast<uint32_t>(array->getAddr().getArrayID()); }

// Calls `use` with each decimal number of a comma-separated list, from the
// front: the list ends at the first place without a number or without a
// comma after the number (so a trailing comma ends it too).
template <class Use>
void forEachListNumber(const char* text, Use use)
{
    const char* cursor = text;
    while (cursor != nullptr && *cursor != '\0') {
        errno = 0;
        char* end = nullptr;
        long number = std::strtol(cursor, &end, 10);
        if (end == cursor || errno != 0)
            return;
        use(number);
        if (*end != ',')
            return;
        cursor = end + 1;
    }
}

}  // namespace

HardDrive::HardDrive(Adapter* adapterIN, Channel* channelIN, SimpleXmlParser& parser)
    : PhysicalDevice(nullptr, nullptr, 0, DEVICE_TYPE_HARD_DRIVE, nullptr, nullptr, nullptr,
                     nullptr, PD_STATE_READY, nullptr)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "HardDrive::HardDrive(Adapter *, Channel *, SimpleXmlParser &)");
    adapter = adapterIN;
    channel = channelIN;
    attributes.setInitElements(HardDriveAttributeCount);
    readElementOrDiscardChildren([&] { HardDrive::build(parser); });
}

void HardDrive::build(SimpleXmlParser& parser)
{
    const bool framework = isBrisnelController(adapter);
    do {
        const char* element = parser.getTagName();
        if (element == nullptr)
            continue;
        if (std::strstr(element, serializedName()) != nullptr) {
            if (parser.isTagEnd())
                break;
            collectDeviceAttribute(parser);
        } else if (std::strcmp(element, "Chunk") == 0) {
            addChild(framework ? new Chunk(this, nullptr, parser, nullptr)
                               : new Chunk(this, nullptr, parser));
        } else if (std::strcmp(element, "SASPhy") == 0) {
            addChild(new SASPhy(parser));
        }
    } while (parser.parseNext());
    PhysicalDevice::build();
    readOwnAttributes();
}

void HardDrive::readOwnAttributes()
{
    const XmlAttributeList_C& a = attributes;
    if (a.Exists("size"))
        size = a.GetU64("size");
    struct Flag {
        const char* name;
        bool HardDrive::*field;
    };
    static const Flag flags[] = {
        {"pfaError", &HardDrive::pfaError},
        {"pfaSupported", &HardDrive::pfaSupported},
        {"pfaEnabled", &HardDrive::pfaEnabled},
        {"selfTestSupported", &HardDrive::selfTestSupported},
        {"OSPartition", &HardDrive::OSPartitionInfo},
        {"rawDevice", &HardDrive::rawDevice},
        {"ssdSmartTripWearout", &HardDrive::ssdSmartTripWearout},
        {"nonSpinning", &HardDrive::nonSpinning},
        {"TembraCapable", &HardDrive::TembraCapable},
        {"TembraAssigned", &HardDrive::TembraAssigned},
        {"bDriveInTransitToHBAMode", &HardDrive::bDriveInTransitToHBAMode},
    };
    for (const Flag& flag : flags)
        if (a.Exists(flag.name))
            this->*flag.field = a.GetBool(flag.name);
    // The write cache and JBOD state a playback gives the drive, read as
    // the writer writes them; its spare type whole.
    WrittenAttribute::readInto(*this, a);
    readWhole<int32_t>(a, "spareType", spareType);
    for (const DriveText& text : ReportedTexts)
        if (a.Exists(text.name))
            this->*text.field = a.GetValue(text.name);
    if (a.Exists("brisnelHDStatus"))
        brisnelHDStatus = a.GetValue("brisnelHDStatus");
    if (a.Exists("assignedTo"))
        readSpareAssignments(a.GetValue("assignedTo"));
    if (a.Exists("enclosureID"))
        enclosureID = a.GetULong("enclosureID");
    if (a.Exists("slotID"))
        slotID = a.GetULong("slotID");
    // Only the exact text "true" sets these two.
    if (std::strcmp(a.GetValue("isCandidateSpare"), "true") == 0)
        isCandidateSpare = true;
    if (std::strcmp(a.GetValue("taskInProgress"), "true") == 0)
        taskInProgress = true;
    if (a.Exists("maxUsableBlocks"))
        maxUsableBlocks = a.GetULong("maxUsableBlocks");
    if (a.Exists("blockSize"))
        blockSize = a.GetULong("blockSize");
    if (a.Exists("arrayID"))
        arrayID = a.GetULong("arrayID");
    if (a.Exists("hdConnFunctionalMode"))
        hdConnFunctionalMode = static_cast<EnumConnFunctionalMode>(
            static_cast<uint32_t>(a.GetULong("hdConnFunctionalMode")));
    readWrittenOnlyAttributes();
}

void HardDrive::readWrittenOnlyAttributes()
{
    // What the full tree writes beyond the attributes a playback needs is
    // read back too, so that a saved tree comes back as it was written.
    const XmlAttributeList_C& a = attributes;
    if (a.Exists("physicalDriveName"))
        copySavedText(hardDriveAccessName, a.GetValue("physicalDriveName"));
    if (a.Exists("bootType"))
        bootType = static_cast<EnumBootVolumeType>(a.GetLong("bootType"));
    if (a.Exists("numOfUsableBlocks"))
        numOfUsableBlocks = a.GetU64("numOfUsableBlocks");
    if (a.Exists("driveConfigType"))
        driveConfigType = static_cast<EnumPDConfigurationType>(a.GetLong("driveConfigType"));
    if (a.Exists("connectorIDVec"))
        readConnectorIDs(a.GetValue("connectorIDVec"));
    if (a.Exists("multiLUNDevice"))
        multiLUNDevice = a.GetBool("multiLUNDevice");
    if (a.Exists("numberOfLuns"))
        numberOfLuns = static_cast<uint32_t>(a.GetULong("numberOfLuns"));
    if (a.Exists("temperatureIsSupported"))
        temperatureIsSupported = a.GetBool("temperatureIsSupported");
    if (a.Exists("recentTemperature"))
        recentTemperature = static_cast<int32_t>(a.GetLong("recentTemperature"));
    for (const DriveCounter& counter : ErrorCounters)
        if (a.Exists(counter.name))
            this->*counter.field = static_cast<uint32_t>(a.GetULong(counter.name));
}

void HardDrive::readConnectorIDs(const char* text)
{
    connectorIDVec.clear();
    forEachListNumber(
        text, [this](long number) { connectorIDVec.push_back(static_cast<int32_t>(number)); });
}

namespace {

// The numbers of a spare's "assignedTo" list, each read whole as a saved
// number is (blanks around it and a sign allowed) and kept to the 32 bits
// the list is written in; a comma may end the list. False for an entry
// that is no such number: the list cut there, or the number read as
// another, would play the spare for other logical drives or arrays than
// the saved ones.
bool spareListNumbers(const char* text, std::vector<uint32_t>& numbers)
{
    const std::string list(text);
    size_t start = 0;
    do {
        const size_t comma = list.find(',', start);
        const std::string entry = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos && entry.empty() && !numbers.empty())
            return true;
        uint64_t number = 0;
        if (!wholeUnsignedText(entry.c_str(), UINT32_MAX, number))
            return false;
        numbers.push_back(static_cast<uint32_t>(number));
        start = comma == std::string::npos ? std::string::npos : comma + 1;
    } while (start != std::string::npos);
    return true;
}

} // namespace

void HardDrive::readSpareAssignments(const char* text)
{
    const bool framework = isBrisnelController(adapter);
    std::vector<uint32_t> numbers;
    if (!spareListNumbers(text, numbers))
        throw SimpleXmlException('"', 0);
    for (uint32_t number : numbers) {
        if (framework) {
            auto* placeholder = new Array(nullptr, static_cast<unsigned long>(number), 0, 0, 1);
            placeholderArrays.push_back(placeholder);
            assignedArrays.push_back(placeholder);
        } else {
            auto* placeholder =
                new LogicalDrive(nullptr, nullptr, static_cast<unsigned long>(number),
                                 LD_STATE_DOES_NOT_EXIST, RAID_LEVEL_NONE, 0, 0, false,
                                 LD_CACHE_NOT_SUPPORTED, false, false);
            placeholderLogicalDrives.push_back(placeholder);
            assignedLogicalDrives.push_back(placeholder);
        }
    }
}

std::string HardDrive::accessNameText() const
{
    // The back ends fill the array directly: it need not end with a zero.
    return std::string(hardDriveAccessName, strnlen(hardDriveAccessName, AccessNameSize));
}

void HardDrive::writeTo(Writer* writer) const
{
    PhysicalDevice::writeTo(writer);
    writer->writeString("physicalDriveName", accessNameText().c_str());
    writer->writeBlockT("size", size);
    writer->writeBool("pfaError", pfaError);
    writer->writeBool("pfaSupported", pfaSupported);
    writer->writeBool("pfaEnabled", pfaEnabled);
    writer->writeInt("writeCacheEnable", writeCacheEnable);
    writer->writeBool("writeCacheEnableSupported", writeCacheEnableSupported);
    writer->writeBool("selfTestSupported", selfTestSupported);
    writer->writeBool("OSPartition", OSPartitionInfo);
    writer->writeInt("spareType", spareType);
    writer->writeBool("jbod", jbod);
    writer->writeBool("rawDevice", rawDevice);
    for (const DriveText& text : ReportedTexts)
        writer->writeString(text.name, (this->*text.field).c_str());
    writer->writeBool("ssdSmartTripWearout", ssdSmartTripWearout);
    writer->writeInt("bootType", bootType);
    writer->writeBlockT("numOfUsableBlocks", numOfUsableBlocks);
    writer->writeInt("driveConfigType", driveConfigType);
    writer->writeString("brisnelHDStatus", brisnelHDStatus.c_str());
    if (!spareList.empty())
        writer->writeRawString(listAttribute("assignedTo", spareList, asUnsigned, false).c_str());
    if (isBrisnelController(adapter) && !assignedArrays.empty())
        writer->writeRawString(listAttribute("assignedTo", assignedArrays, arrayNumber, true).c_str());
    if (!connectorIDVec.empty())
        writer->writeRawString(
            listAttribute("connectorIDVec", connectorIDVec, asInt, false).c_str());
    // Written whole, as the reader takes them back (unsigned): their low 32
    // bits as a signed number would read back as another number.
    writer->writeULong("enclosureID", enclosureID);
    writer->writeULong("slotID", slotID);
    writer->writeBool("multiLUNDevice", multiLUNDevice);
    writer->writeUInt("numberOfLuns", numberOfLuns);
    writer->writeBool("temperatureIsSupported", temperatureIsSupported);
    writer->writeInt("recentTemperature", recentTemperature);
    for (const DriveCounter& counter : ErrorCounters)
        writer->writeUInt(counter.name, this->*counter.field);
}

void HardDrive::writeToXML(Writer* writer) const
{
    PhysicalDevice::writeToXML(writer);
    writer->writeString("physicalDriveName", accessNameText().c_str());
    writer->writeBlockT("size", size);
    writer->writeInt("bootType", bootType);
    writer->writeInt("driveConfigType", driveConfigType);
    writer->writeInt("writeCacheEnable", writeCacheEnable);
    writer->writeBool("writeCacheEnableSupported", writeCacheEnableSupported);
    writer->writeBlockT("numOfUsableBlocks", numOfUsableBlocks);
    writer->writeInt("spareType", spareType);
    writer->writeBool("jbod", jbod);
    writer->writeBool("rawDevice", rawDevice);
    if (!spareList.empty())
        writer->writeRawString(listAttribute("assignedTo", spareList, asUnsigned, false).c_str());
    if (isBrisnelController(adapter) && !assignedArrays.empty() &&
        state == PD_STATE_HOT_SPARE)
        writer->writeRawString(listAttribute("assignedTo", assignedArrays, arrayNumber, false).c_str());
    if (enclosureID != UnsetId)
        writer->writeULong("enclosureID", enclosureID);
    if (slotID != UnsetId)
        writer->writeULong("slotID", slotID);
}
