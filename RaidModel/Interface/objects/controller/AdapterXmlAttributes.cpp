// The saved controller's attributes the playback sends or makes something
// of, beyond those AdapterXmlSettings checks, each as the writer writes it,
// in one table the reader reads them through: the controller's settings
// (alarm state, modes, default task priority, power management, automatic
// failover, cache preservation, the drives' write cache and link rate, and
// the flags and numbers of the framework family's parameters) and each
// logical drive's task priority, initialisation method, cache settings
// and SSD cache settings, and each drive's write cache and JBOD state. A file that lacks one the writer always
// writes, gives it under another name (another letter case), out of that
// range or not in the writer's form ("yes" for true, "0x1" for 1) would be
// played with a default or a wrapped number in its place (a cache made
// Disabled, a ratio of 0/100, a setting the controller refuses after
// logical drives were made), and is refused before anything is made of
// it. So is a logical drive whose size is given as a data space below one
// MB or not as a number (it would be made at the whole free space), a
// cache ratio whose shares do not add up as the controller takes them,
// and, on a framework-family controller, an array's record of a logical
// drive that is not that logical drive's alone.
#include "RaidModel/Interface/objects/controller/Adapter.h"

#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/controller/WrittenAttribute.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

using Owner = WrittenAttribute::Owner;
using Family = WrittenAttribute::Family;
using Form = WrittenAttribute::Form;

constexpr Form Number = Form::Number;
constexpr Form TrueFalse = Form::TrueFalse;
constexpr Form EnabledDisabled = Form::EnabledDisabled;

bool valueAsWritten(const WrittenAttribute& attribute, const char* text, int64_t& number)
{
    if (attribute.form != Form::Number) {
        const bool words = attribute.form == Form::EnabledDisabled;
        const bool on = std::strcmp(text, "true") == 0 || (words && std::strcmp(text, "Enabled") == 0);
        const bool off = std::strcmp(text, "false") == 0 || (words && std::strcmp(text, "Disabled") == 0);
        number = on ? 1 : 0;
        return on || off;
    }
    if (!wholeSignedText(text, attribute.low, attribute.high, number) || number % attribute.step != 0)
        return false;
    if (attribute.values.empty())
        return true;
    for (int64_t value : attribute.values)
        if (value == number)
            return true;
    return false;
}

// The blocks of one MB, as the reader reads a data space into a size.
constexpr uint64_t BlocksPerMB = 2048;

} // namespace

bool WrittenAttribute::readFrom(const XmlAttributeList_C& list, bool& given, int64_t& number) const
{
    given = false;
    for (const char* each : {olderName, name}) {
        if (each == nullptr || !list.Exists(each))
            continue;
        if (!valueAsWritten(*this, list.GetValue(each), number))
            return false;
        given = true;
    }
    return given || !required;
}

// clang-format off
const std::vector<WrittenAttribute>& Adapter::writtenAttributes()
{
    using A = Adapter;
    static const std::vector<WrittenAttribute> table = {
        // Not available, enabled, disabled, silenced, sounding.
        {Owner::Controller, Family::Both, true, "alarmState", Number, 0, 4, 1, {},
         [](A& a, int64_t v) { a.alarmState = static_cast<EnumAlarmState>(v); }},
        // The firmware API's controller mode codes (a framework-family
        // controller reports HBA, RAID or mixed among them).
        {Owner::Controller, Family::Both, true, "functionalMode", Number, 0, 5, 1, {},
         [](A& a, int64_t v) { a.functionalMode = static_cast<EnumFunctionalMode>(v); }},
        // Minutes of the day, and drives spun up at once.
        {Owner::Controller, Family::Both, true, "pmStayAwakeStart", Number, 0, 1440, 1, {},
         [](A& a, int64_t v) { a.pmStayAwakeStart = static_cast<uint64_t>(v); }},
        {Owner::Controller, Family::Both, true, "pmStayAwakeStop", Number, 0, 1440, 1, {},
         [](A& a, int64_t v) { a.pmStayAwakeStop = static_cast<uint64_t>(v); }},
        {Owner::Controller, Family::Both, true, "pmSpinupLimitInternal", Number, 0, 20, 1, {},
         [](A& a, int64_t v) { a.pmSpinupLimitInternal = static_cast<uint64_t>(v); }},
        {Owner::Controller, Family::Both, true, "pmSpinupLimitExternal", Number, 0, 20, 1, {},
         [](A& a, int64_t v) { a.pmSpinupLimitExternal = static_cast<uint64_t>(v); }},
        // Low, medium or high: the container delay a new logical drive
        // is given.
        {Owner::Controller, Family::Both, true, "defaultLDTaskPriority", Number, 0, 2, 1, {},
         [](A& a, int64_t v) { a.defaultLDTaskPriority = static_cast<EnumPriorityLevel>(v); }},
        // The firmware API passes the adapter's mode through as its 32
        // bits; the framework family's profiles are default, video on
        // demand and custom.
        {Owner::Controller, Family::FirmwareApi, true, "performanceMode", Number, INT32_MIN, INT32_MAX, 1, {},
         [](A& a, int64_t v) { a.performanceMode = static_cast<EnumPerformanceMode>(v); }},
        {Owner::Controller, Family::Framework, true, "performanceMode", Number, 0, 29, 1, {0, 21, 29},
         [](A& a, int64_t v) { a.performanceMode = static_cast<EnumPerformanceMode>(v); }},
        // The whole tree writes "autoFailoverEnabled", the user
        // configuration "automaticFailOver".
        {Owner::Controller, Family::Both, true, "autoFailoverEnabled", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.autoFailoverEnabled = v != 0; }, "automaticFailOver"},
        // Written by a back end's controller alone.
        {Owner::Controller, Family::Both, false, "spareActivationMode", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.spareActivationMode = v != 0; }},
        {Owner::Controller, Family::Both, false, "copyBackEnabled", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.copyBackEnabled = v != 0; }},
        {Owner::Controller, Family::Both, false, "dataScrubbingActive", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.dataScrubbingActive = v != 0; }},
        {Owner::Controller, Family::Both, false, "dataScrubRate", Number, 0, UINT32_MAX, 1, {},
         [](A& a, int64_t v) { a.dataScrubRate = static_cast<uint64_t>(v); }},
        {Owner::Controller, Family::Both, false, "pmStayAwakeMainEnabled", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.pmStayAwakeMainEnabled = v != 0; }},
        {Owner::Controller, Family::Both, false, "sataNCQEnabled", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.sataNCQEnabled = v != 0; }},
        {Owner::Controller, Family::Both, false, "TembraFlushAndFetchRate", Number, 0, UINT32_MAX, 1, {},
         [](A& a, int64_t v) { a.TembraFlushAndFetchRate = static_cast<uint64_t>(v); }},
        {Owner::Controller, Family::Both, false, "StatisticDataCollectionEnabled", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.StatisticDataCollectionEnabled = v != 0; }},
        {Owner::Controller, Family::Both, false, "dirtyPageThresholdValue", Number, 0, UINT32_MAX, 1, {},
         [](A& a, int64_t v) { a.dirtyPageThresholdValue = static_cast<uint64_t>(v); }},
        {Owner::Controller, Family::Both, false, "TembraBgCheckEnabled", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.TembraBgCheckEnabled = v != 0; }},
        // The user configuration writes it as "Enabled" or "Disabled".
        {Owner::Controller, Family::Both, false, "ddrCachePreservationEnabled", EnabledDisabled, 0, 1, 1, {},
         [](A& a, int64_t v) { a.ddrCachePreservationEnabled = v != 0; }},
        // One bit a weekday: the setter sends the mask as a signed byte.
        {Owner::Controller, Family::Both, false, "pmStayAwakeDays", Number, 0, 127, 1, {},
         [](A& a, int64_t v) { a.pmStayAwakeDays = static_cast<uint8_t>(v); }},
        // The firmware API's policy flags (two bits, or the properties
        // byte), the framework family's disabled or enabled; 3 where the
        // controller reports none.
        {Owner::Controller, Family::Both, false, "globalPhysicalDevicesWriteCachePolicy", Number, 0, UINT8_MAX, 1, {},
         [](A& a, int64_t v) { a.globalPhysicalDevicesWriteCachePolicy = static_cast<int>(v); }},
        // The rate code, sent in a byte.
        {Owner::Controller, Family::Both, false, "globalMaxSASPhyLinkRate", Number, 0, UINT8_MAX, 1, {},
         [](A& a, int64_t v) { a.globalMaxSASPhyLinkRate = static_cast<int>(v); }},
        // The framework family's parameters, sent to its controllers alone.
        // Low, medium, high, medium-high; 4 when the controller reports none.
        {Owner::Controller, Family::Framework, true, "rebuildPriority", Number, 0, 4, 1, {},
         [](A& a, int64_t v) { a.rebuildPriority = static_cast<EnumPriorityLevel>(v); }},
        {Owner::Controller, Family::Framework, true, "expandPriority", Number, 0, 4, 1, {0, 1, 2, 4},
         [](A& a, int64_t v) { a.expandPriority = static_cast<EnumPriorityLevel>(v); }},
        // Off, on after a delay, aggressive; 3 when the controller reports
        // none. The delay in seconds, as the controller's 16 bits hold it.
        {Owner::Controller, Family::Framework, true, "consistencyCheckMode", Number, 0, 3, 1, {},
         [](A& a, int64_t v) { a.consistencyCheckMode = static_cast<EnumConsistencyCheckMode>(v); }},
        {Owner::Controller, Family::Framework, true, "consistencyCheckDelay", Number, 0, UINT16_MAX, 1, {},
         [](A& a, int64_t v) { a.consistencyCheckDelay = static_cast<int>(v); }},
        // Default, the five scheduler settings, or not reported (6).
        {Owner::Controller, Family::Framework, true, "latency", Number, 0, 6, 1, {},
         [](A& a, int64_t v) { a.latency = static_cast<EnumLatencySetting>(v); }},
        // Not reported (-1), automatic (0) or a depth the controller offers.
        {Owner::Controller, Family::Framework, true, "queueDepth", Number, -1, 32, 1, {-1, 0, 2, 4, 8, 16, 32},
         [](A& a, int64_t v) { a.queueDepth = static_cast<int>(v); }},
        // Minutes, as the controller's 16 bits hold them (the controller
        // takes a day at most, and more as a day).
        {Owner::Controller, Family::Framework, true, "monitorAndPerformanceDelay", Number, 0, UINT16_MAX, 1, {},
         [](A& a, int64_t v) { a.monitorAndPerformanceDelay = static_cast<int>(v); }},
        // Seconds, in the controller's byte.
        {Owner::Controller, Family::Framework, true, "postPromptTimeout", Number, 0, UINT8_MAX, 1, {},
         [](A& a, int64_t v) { a.postPromptTimeout = static_cast<int>(v); }},
        {Owner::Controller, Family::Framework, true, "parallelConsistencyCheck", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.parallelConsistencyCheck = v != 0; }},
        {Owner::Controller, Family::Framework, true, "elevatorSort", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.elevatorSort = v != 0; }},
        {Owner::Controller, Family::Framework, true, "degradedPerformanceOptimization", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.degradedPerformanceOptimization = v != 0; }},
        {Owner::Controller, Family::Framework, true, "inconsistencyRepairPolicy", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.inconsistencyRepairPolicy = v != 0; }},
        {Owner::Controller, Family::Framework, true, "waitForCacheRoom", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.waitForCacheRoom = v != 0; }},
        {Owner::Controller, Family::Framework, true, "consistencyCheckInconsistencyNotification", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.consistencyCheckInconsistencyNotification = v != 0; }},
        {Owner::Controller, Family::Framework, true, "noBatteryWriteCache", TrueFalse, 0, 1, 1, {},
         [](A& a, int64_t v) { a.noBatteryWriteCache = v != 0; }},
        // The controller's cache ratio, in steps of 5 percent.
        {Owner::Controller, Family::Framework, true, "readCachePercentage", Number, 0, 100, 5, {},
         [](A& a, int64_t v) { a.readCachePercentage = static_cast<int>(v); }},
        {Owner::Controller, Family::Framework, true, "writeCachePercentage", Number, 0, 100, 5, {},
         [](A& a, int64_t v) { a.writeCachePercentage = static_cast<int>(v); }},
        // Low, medium, high: the firmware API's container delay.
        {Owner::LogicalDrive, Family::Both, true, "taskPriority", Number, 0, 2, 1, {}, nullptr, nullptr,
         [](LogicalDrive& d, int64_t v) { d.taskPriority = static_cast<EnumPriorityLevel>(v); }},
        // Clear or default: the writer writes the default alone.
        {Owner::LogicalDrive, Family::Both, false, "initMethod", Number, 1, 2, 1, {}, nullptr, nullptr,
         [](LogicalDrive& d, int64_t v) { d.initMethod = static_cast<EnumInitMethod>(v); }},
        // Not supported, off, on (and, for writing, on when protected).
        {Owner::LogicalDrive, Family::FirmwareApi, true, "readCacheSetting", Number, 0, 2, 1, {}, nullptr, nullptr,
         [](LogicalDrive& d, int64_t v) { d.readCacheSetting = static_cast<EnumLogicalDriveCacheMode>(v); }},
        {Owner::LogicalDrive, Family::FirmwareApi, true, "writeCacheSetting", Number, 0, 3, 1, {}, nullptr, nullptr,
         [](LogicalDrive& d, int64_t v) { d.writeCacheSetting = static_cast<EnumLogicalDriveCacheMode>(v); }},
        // The framework family's own writer leaves it out; the playback
        // makes the logical drive's read cache of it.
        {Owner::LogicalDrive, Family::Framework, false, "readCacheSetting", Number, 0, 2, 1, {}, nullptr, nullptr,
         [](LogicalDrive& d, int64_t v) { d.readCacheSetting = static_cast<EnumLogicalDriveCacheMode>(v); }},
        // The SSD cache's read and write settings and write policy, as
        // the controller reports them (1 disabled, 2 enabled; a policy
        // from 1 to 4, another when not supported).
        {Owner::LogicalDrive, Family::Both, true, "TembraPreferredSetting", Number, 0, UINT32_MAX, 1, {}, nullptr,
         nullptr,
         [](LogicalDrive& d, int64_t v) { d.TembraPreferredSetting = static_cast<EnumTembraPreferredSetting>(v); }},
        {Owner::LogicalDrive, Family::Both, true, "TembraWriteCachePreferredSetting", Number, 0, UINT32_MAX, 1, {},
         nullptr, nullptr,
         [](LogicalDrive& d, int64_t v) {
             d.TembraWriteCachePreferredSetting = static_cast<EnumTembraWriteCachePreferredSetting>(v);
         }},
        {Owner::LogicalDrive, Family::Both, true, "TembraWriteCachePolicySetting", Number, 0, UINT32_MAX, 1, {},
         nullptr, nullptr,
         [](LogicalDrive& d, int64_t v) {
             d.TembraWriteCachePolicySetting = static_cast<EnumTembraWriteCachePolicySetting>(v);
         }},
        // Written for the SSD cache's own logical drive alone.
        {Owner::LogicalDrive, Family::Both, false, "isTembra", TrueFalse, 0, 1, 1, {}, nullptr, nullptr,
         [](LogicalDrive& d, int64_t v) { d.isTembra = v != 0; }},
        // The drive's own write cache (write back, write through; 4 when
        // none was read) where it has one, and whether it is a JBOD.
        {Owner::HardDrive, Family::Both, true, "writeCacheEnableSupported", TrueFalse, 0, 1, 1, {}, nullptr, nullptr,
         nullptr, [](HardDrive& d, int64_t v) { d.writeCacheEnableSupported = v != 0; }},
        {Owner::HardDrive, Family::Both, true, "writeCacheEnable", Number, 0, 4, 1, {}, nullptr, nullptr, nullptr,
         [](HardDrive& d, int64_t v) { d.writeCacheEnable = static_cast<EnumHardDriveCacheMode>(v); }},
        {Owner::HardDrive, Family::Both, true, "jbod", TrueFalse, 0, 1, 1, {}, nullptr, nullptr, nullptr,
         [](HardDrive& d, int64_t v) { d.jbod = v != 0; }},
    };
    return table;
}
// clang-format on

void Adapter::readWrittenAttributes()
{
    // Read on either family: a value out of the writer's form leaves the
    // field's default, and the file is refused when it is played.
    for (const WrittenAttribute& attribute : writtenAttributes()) {
        bool given = false;
        int64_t number = 0;
        if (attribute.store != nullptr && attribute.readFrom(attributes, given, number) && given)
            attribute.store(*this, number);
    }
}

namespace {

// The attributes of the table `list` gives as written, put into `node`'s
// fields by each row's `store`.
template <class Node>
void readRowsInto(Node& node, const XmlAttributeList_C& list, void (*WrittenAttribute::*store)(Node&, int64_t))
{
    for (const WrittenAttribute& attribute : Adapter::writtenAttributes()) {
        bool given = false;
        int64_t number = 0;
        if (attribute.*store != nullptr && attribute.readFrom(list, given, number) && given)
            (attribute.*store)(node, number);
    }
}

} // namespace

void WrittenAttribute::readInto(LogicalDrive& drive, const XmlAttributeList_C& list)
{
    readRowsInto(drive, list, &WrittenAttribute::storeInLogicalDrive);
}

void WrittenAttribute::readInto(HardDrive& drive, const XmlAttributeList_C& list)
{
    readRowsInto(drive, list, &WrittenAttribute::storeInHardDrive);
}

void Adapter::refuseAttributesNotAsWritten(const SimpleXmlParser& parser)
{
    const bool framework = isBrisnelController(this);
    RaidObjectList logicalDrives;
    getChildren(logicalDrives, "LogicalDrive", true, true);
    for (const WrittenAttribute& attribute : writtenAttributes()) {
        if (!attribute.appliesTo(framework))
            continue;
        bool given = false;
        int64_t number = 0;
        if (attribute.owner == Owner::Controller) {
            if (!attribute.readFrom(attributes, given, number))
                refuseFile(parser, "controller setting not as written", address.getAdapterID());
            continue;
        }
        if (attribute.owner == Owner::HardDrive) {
            for (const HardDrive* drive : hardDrives)
                if (!attribute.readFrom(drive->getAttributes(), given, number))
                    refuseFile(parser, "drive's setting not as written", drive->getAddr().getDeviceID());
            continue;
        }
        for (const RaidObject* node : logicalDrives)
            if (!attribute.readFrom(node->getAttributes(), given, number))
                refuseFile(parser, "logical drive's setting not as written", node->getAddr().getLogicalDriveID());
    }
    // SETCACHE's ratio: the shares add up to 100; a controller that
    // reports no ratio saves 0/0, which is not sent.
    if (framework) {
        const int64_t read = attributes.GetLong("readCachePercentage");
        const int64_t write = attributes.GetLong("writeCachePercentage");
        if (read + write != 100 && (read != 0 || write != 0))
            refuseFile(parser, "controller cache ratio not as written", address.getAdapterID());
    }
    // A size given as the data space alone is read as its whole MB.
    for (const RaidObject* node : logicalDrives) {
        const XmlAttributeList_C& a = node->getAttributes();
        uint64_t blocks = 0;
        if (!a.Exists("size") && a.Exists("dataSpace") &&
            (!wholeUnsignedText(a.GetValue("dataSpace"), UINT64_MAX, blocks) || blocks < BlocksPerMB))
            refuseFile(parser, "logical drive's data space not as written", node->getAddr().getLogicalDriveID());
    }
    if (framework)
        refuseArrayRecordsNotClaimedOnce(parser);
}

void Adapter::refuseArrayRecordsNotClaimedOnce(const SimpleXmlParser& parser)
{
    // An array takes a logical drive by the logical drive's own record of
    // the same number and start (Array::linkChunk): each array record of
    // a logical drive is matched by one record alone, that logical drive's:
    // an edited record of another logical drive would put both logical
    // drives on the array, or neither.
    std::map<std::pair<uint64_t, uint64_t>, std::vector<uint64_t>> owners;
    for (const LogicalDrive* drive : logicalDrives) {
        RaidObjectList records;
        drive->getChildren(records, "Chunk", false, true);
        for (const RaidObject* record : records)
            owners[{record->getAddr().getLogicalDriveID(), static_cast<const Chunk*>(record)->getStartSector()}]
                .push_back(drive->getAddr().getLogicalDriveID());
    }
    for (const Array* array : arrays) {
        RaidObjectList records;
        array->getChildren(records, "Chunk", false, true);
        for (const RaidObject* record : records) {
            const uint64_t named = record->getAddr().getLogicalDriveID();
            if (record->getAddr().getDeviceID() != Addr::Unset || named == Addr::Unset)
                continue;
            const auto found = owners.find({named, static_cast<const Chunk*>(record)->getStartSector()});
            if (found == owners.end() || found->second.size() != 1 || found->second.front() != named)
                refuseFile(parser, "array's record not claimed by its logical drive alone", named);
        }
    }
}
