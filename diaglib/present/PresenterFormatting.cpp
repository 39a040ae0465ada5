/*
 * Turns raw attribute and structure member values into display text with units, percent signs or
 * readable words. Attributes go through kavuMetaValue, which tries the display map, then a few
 * special names, then GetDisplayValue, and last strips the prefixes and adjusts the case.
 * Structure members go through guiMetaValue, which picks the unit by member name and sometimes by
 * offset. The two report a missing rule differently: GetDisplayValue hands the value back
 * unchanged, guiMetaValue returns an empty string. The time stamp functions stand apart and share
 * no data with the rest.
 */
#include "common/text/Conversion.h"
#include "common/containers/Pair.h"
#include "diaglib/DisplayNames.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/present/PresenterVocabulary.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace KVXSDL_PRIVATE {

namespace {

using NamedValue = Common::pair<std::string, Core::AttributeValue>;

// The array is taken by reference, so its length is deduced and a list can grow without a count to
// update. Comparing a std::string with a const char* compares characters, not addresses; the match
// is exact and case matters.
template <std::size_t N>
bool oneOf(const std::string& name, const char* const (&names)[N])
{
    return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return name == n; }) !=
           std::end(names);
}

// The product stays exact up to 2^55 - 1 blocks, beyond which unsigned 64-bit arithmetic wraps. A
// value of 2048 gives 1048576 bytes.
unsigned long long blocksTimes512(const std::string& value)
{
    return Conversion::toNumber<unsigned long long>(value) * 512ull;
}

// The formatter takes a signed count, so the byte count must stay below 2^63. Free blocks use
// other flags for the same formatter and therefore have their own branch in GetDisplayValue
// instead of coming through here.
std::string binarySize(unsigned long long bytes)
{
    return KVXCOMMON::ByteToStringWithUnit(static_cast<long long>(bytes), true, false, false);
}

constexpr const char* kIncremented[] = {"ATTR_NAME_DRIVE_NUMBER", PresenterVocabulary::ATTR_NAME_IO_SLOT,
                                        PresenterVocabulary::ATTR_NAME_BUS, PresenterVocabulary::ATTR_NAME_HBA_PORT};
// An attribute belongs here only if its value counts units of 512 bytes, whatever its name
// suggests, because GetDisplayValue multiplies it by 512. The total and free block counts are left
// out since they are formatted differently.
constexpr const char* kBinaryBlockSizes[] = {
    "ATTR_NAME_USEABLE_BLOCKS",        "ATTR_NAME_STRIPE_SIZE",      "ATTR_NAME_DISK_EXTENT_SIZE",
    "ATTR_NAME_CACHE_SIZE_READ",       "ATTR_NAME_CACHE_SIZE_WRITE", "ATTR_NAME_CONTROLLER_MEMORY_SIZE",
    "ATTR_NAME_CACHE_SIZE_TOTAL",      "ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC",
    "ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC"};
// These are passed to __toPercent with 0 as the second argument. The extended parity percentage is
// passed with 2, so adding it to this list would change how it is shown.
constexpr const char* kWholePercents[] = {"ATTR_NAME_ERASE_PERCENT_COMPLETE", "ATTR_NAME_EXPAND_PERCENT_COMPLETE",
                                          "ATTR_NAME_REBUILD_PERCENT_COMPLETE",
                                          "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE"};

constexpr const char* kPercentMembers[] = {"bPercentWriteCache", "bPercentReadCache", "bDefaultPercentReadCache",
                                           "bDefaultPercentWriteCache", "bInitializationPercentageComplete"};
// bPortName is missing on purpose: guiMetaValue reads it as an address only at offset 36, and a
// listing here would apply at every offset.
constexpr const char* kAddressMembers[] = {"bSASAddress", "bWWID", "bWWIDNumber"};
// Members shown as a bare decimal number. One that has no other rule in guiMetaValue must be
// listed here to be shown at all, except for names beginning with dwOffsetTo or wOffsetTo, which
// are matched by prefix.
constexpr const char* kCountMembers[] = {
    "bBackedOutWriteDrives", "bBayCount", "bBoxIndex", "bBussesForICL", "bCacheBatteryCount",
    "bConfiguredLogicalDrives", "bControllerSlotNumber", "bDrivesPerBus", "bEnclosureCount", "bEntrySize",
    "bExpanderCount", "bExternalPortCount", "bFibreChipCount", "bInternalPortCount", "bMaxCoalesceCommands",
    "bMaxErrorLogEntries", "bMemorySizeShiftFactor", "bMinimumRequestsForImplicitPathChange", "bPCISlot",
    "bPhysicalBay", "bPhysicalBox", "bSCSIBus", "bSCSIChipCount", "bSCSIID", "bSCSIInitiatorID", "bSCSILUN",
    "bSCSITargetID", "bSEPCount", "bSnapshotRISCounter", "dwErrorsLogged", "dwFixedStructureLength",
    "dwHotPlugCount", "dwIRQDeglitchCount", "dwInitiatorCount", "dwInterruptCount", "dwMaximumBlocks",
    "dwTotalStructureLength", "wAlarmCount", "wBadTargetCount", "wBatteryCount", "wBusFaults",
    "wDriveRebuildCount", "wEntryCount", "wExtendedLogicalUnitCount", "wFailedBatteries", "wMaxDriverRequests",
    "wMaximumLogicalDevicesSupported", "wMaximumPhysicalDevicesSupported", "wMaximumPhysicalDrivesPerLogicalUnit",
    "wPHYCount", "wParityReadErrors", "wParityWriteErrors", "wSeekCount", "wSpinRetries"};

// Searching backwards from position 0 lets rfind try that one position, so a mismatch ends the
// test without scanning the rest of the text.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The sixteen digits of an eight-byte list written "0xNN 0xNN ...".
std::string addressDigits(const std::string& value)
{
    // Eight groups of four characters with seven blanks between them make 39 characters, and the
    // last pair of digits occupies positions 37 and 38. Anything shorter gives an empty string
    // instead of a partial address.
    if (value.size() <= 38)
        return std::string();
    std::string digits;
    // Starts behind the first "0x" and moves five characters at a time, over two digits, a blank
    // and the next "0x": positions 2, 7, 12 and so on to 37. A list beginning "0x50 0x01" thus
    // gives digits beginning "5001". Text after position 38 is ignored.
    for (std::string::size_type at = 2; at <= 37; at += 5)
        digits += value.substr(at, 2);
    return digits;
}

// The meta value's own name and value: empty when the entry holds no pair.
NamedValue metaPair(MetaAttributeMap::const_iterator meta)
{
    // The stored type is checked before get asks for it. An entry of another type becomes an empty
    // name with an empty value, which the callers process like any other pair.
    if (!meta->second.holds<NamedValue>())
        return NamedValue(std::string(), Core::AttributeValue());
    return meta->second.get<NamedValue>();
}

} // namespace

// The name alone picks the rule; the device type matters only for the total block count. An
// unchanged value tells kavuMetaValue that no rule applied, so a new rule should return something
// different from its input.
std::string GetDisplayValue(const std::string& name, const std::string& value, const std::string& deviceType)
{
    if (name == "ATTR_NAME_SECTORS")
        return value;
    if (oneOf(name, kIncremented))
        return __increment(value);
    if (oneOf(name, kBinaryBlockSizes))
        return binarySize(blocksTimes512(value));
    if (name == "ATTR_NAME_FREE_BLOCKS")
        return KVXCOMMON::ByteToStringWithUnit(static_cast<long long>(blocksTimes512(value)), true, true, true);
    // Only a physical drive has its capacity shown in marketing units. For other types, the empty
    // type of a null device included, the raw block count comes back.
    if (name == "ATTR_NAME_TOTAL_BLOCKS")
        return deviceType == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE" ? KVXCOMMON::ByteToMarketingSize(blocksTimes512(value))
                                                              : value;
    // The comparison is with the text "0", not with the number, so "00" would be shown as "00
    // min".
    if (name == "ATTR_NAME_MNP_DELAY")
        return value == "0" ? std::string("Disabled") : value + " min";
    if (oneOf(name, kWholePercents))
        return __toPercent(value, 0);
    if (name == "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED")
        return __toPercent(value, 2);
    return value;
}

// The first matching rule returns. The offset is compared as text and tells apart members that
// share a name: wTimerRemaining at 98 is divided by ten into seconds, at 2 it is shown as minutes,
// and at another offset it has no rule.
std::string CKWTPresenter::guiMetaValue(const std::string& name, const std::string& value, const std::string& offset)
{
    // Computed once for the rules that do arithmetic; those that only append a unit convert the
    // text again through __toDecimal.
    const unsigned long long v = __toDecimalVal(value);
    if (name == "wBlockSize")
        return __toDecimal(value) + " Bytes Per Block";
    if (name == "dwTotalBlocks")
        return KVXCOMMON::ByteToMarketingSize(v * 512ull);
    if (name == "dwRISSize")
        return binarySize(v * 512ull);
    if (name == "dwExpansionMemorySize")
        return binarySize(v * 1024ull);
    // The members hold mebibytes: 256 becomes 268435456 bytes before formatting.
    if (name == "wDaughterboardSizeInMB" || name == "dwMaximumSafeFullStripeSizeMB")
        return binarySize(v * 1048576ull);
    // The raw value counts tenths of a second and the division drops the remainder, so 155 shows
    // as "15 second(s)" and anything below 10 as "0 second(s)".
    if (name == "wSurfaceDelay" || (name == "wTimerRemaining" && offset == "98") || name == "dwDuration" ||
        name == "dwElapsed")
        return std::to_string(v / 10) + " second(s)";
    if ((name == "wTimerRemaining" && offset == "2") || name == "wMNPDelay")
        return __toDecimal(value) + " minute(s)";
    if (name == "dwMaxCoalesceDelay")
        return __toDecimal(value) + " microseconds";
    if (oneOf(name, kPercentMembers))
        return __toDecimal(value) + "%";
    if (startsWith(name, "dwOffsetTo") || startsWith(name, "wOffsetTo") || oneOf(name, kCountMembers))
        return __toDecimal(value);
    if (oneOf(name, kAddressMembers) || (name == "bPortName" && offset == "36"))
        return addressDigits(value);
    // Empty stands for no rule. addressDigits also returns empty for a list that is too short, so
    // a caller can't tell the two cases apart.
    return std::string();
}

std::string CKWTPresenter::stripKavuNamePrefix(const std::string& name)
{
    // The number 10 is the length of "ATTR_NAME_" and has to change with it. A name without the
    // prefix passes through unchanged.
    return startsWith(name, "ATTR_NAME_") ? name.substr(10) : name;
}

std::string CKWTPresenter::stripKavuValuePrefix(const std::string& name, const std::string& value)
{
    // The length test keeps substr within range and leaves it at least one character. The cut goes
    // by the length of the name and doesn't compare the middle part, so the value must belong to
    // the attribute it is passed with.
    if (startsWith(name, "ATTR_NAME_") && startsWith(value, "ATTR_VALUE_") && value.size() > name.size() + 1)
        return value.substr(name.size() + 1);
    return value;
}

std::string CKWTPresenter::kavuMetaName(MetaAttributeMap::const_iterator meta)
{
    return sentCase(stripKavuNamePrefix(metaPair(meta).first), " ");
}

// The order sets the precedence: an entry in the display map beats the rules below it, and the
// general change of case comes last so that it can't touch text that is already formatted.
std::string CKWTPresenter::kavuMetaValue(MetaAttributeMap::const_iterator meta,
                                         Common::shared_ptr<Core::Device> device)
{
    const NamedValue pair = metaPair(meta);
    const std::string& name = pair.first;
    const std::string text = pair.second.toString();
    std::string result = displayValue(name, text, std::string());
    // A changed text is the sign that the map had an entry. An entry whose display text equals the
    // raw value therefore counts as none, and the later rules still run.
    if (result != text)
        return result;
    if (name == "ATTR_NAME_ROTATIONAL_SPEED")
        return text + " RPM";
    if (name == "ATTR_NAME_ASSOCIATION") {
        // An association carries its search criteria as a nested map. A value of another type
        // leaves the criteria empty, and if no device can be named the raw text is shown.
        const MetaAttributeMap criteria =
            pair.second.holds<MetaAttributeMap>() ? pair.second.get<MetaAttributeMap>() : MetaAttributeMap();
        const std::string associated = findAssociatedDevice(criteria, device);
        return associated.empty() ? text : associated;
    }
    result = GetDisplayValue(name, text, device.isNull() ? std::string() : device->getValueFor("ATTR_NAME_TYPE"));
    // No rule changed the value, so it is treated as an identifier: its prefix is removed and its
    // case adjusted. Raw block counts of devices that are not physical drives come this way too.
    if (result == text)
        return sentCase(stripKavuValuePrefix(name, text), " ");
    return result;
}

// The kernel's clock: a simulated machine's report carries its own time.
std::string CKWTPresenter::timeStamp() { return timeStamp(Platform::current().wallClock()); }

// Gives the date in words and the time on a twelve-hour clock, both in the local time zone. A time
// that can't be converted gives an empty string.
std::string CKWTPresenter::timeStamp(std::time_t when)
{
    // localtime_r: the report runs on its own thread, and localtime's one
    // buffer is shared by the whole process.
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr)
        return std::string();
    char date[128];
    // When the result doesn't fit, strftime returns 0 and leaves the buffer's contents
    // unspecified, so the buffer is emptied before snprintf reads it as a string.
    if (std::strftime(date, sizeof(date), "%A %B %d, %Y", &local) == 0)
        date[0] = '\0';
    unsigned hour = static_cast<unsigned>(local.tm_hour);
    // Has to be settled before the hour is reduced. Hour 0 becomes 12 AM, 12 stays 12 PM and 13
    // becomes 1 PM; tested after the reduction, 13 would count as morning.
    const char* half = hour < 12 ? "AM" : "PM";
    if (hour == 0)
        hour = 12;
    else if (hour > 12)
        hour -= 12;
    // The date takes at most 127 characters and the blank and time at most 11 more, so the text
    // fits without being cut. A time of 13:05:09 ends it with "1:05:09PM".
    char text[256];
    std::snprintf(text, sizeof(text), "%s %u:%02u:%02u%s", date, hour, static_cast<unsigned>(local.tm_min),
                  static_cast<unsigned>(local.tm_sec), half);
    return text;
}

} // namespace KVXSDL_PRIVATE
