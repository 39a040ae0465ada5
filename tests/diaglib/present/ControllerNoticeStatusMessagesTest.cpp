// An array controller's notices (power mode, a pending mode change, the
// cache module's flash memory, the NVRAM checksum, a disabled
// configuration, the cache notices) and its encryption messages.
#include "tests/diaglib/present/StatusDevices.h"

#include <gtest/gtest.h>

namespace {

using namespace DiagLibTest;

// Checks which messages, and at which severity, an array controller's attributes turn into. Every
// test but the last builds a table of cases, each with a label, the attributes to set and the
// messages expected for them, and hands it to expectStatus with the controller type. The last test
// calls displayStatus itself on one device that meets several conditions at once and compares the
// complete result, order included. The severity words, the controller type and the cache notice
// texts are shared constants, so no test depends on another having run first.
const std::string C = "Critical", W = "Warning", I = "Info";
// Selects the array controller as the device type in all tests here; the attribute rows are
// meaningful for that type.
const std::string kController = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";

// Three reboot reasons share one attribute, and an attribute holds one value at a time, so a
// controller can show at most one reboot notice. The temperature, mode and drive notices have an
// attribute each and can appear together, as the second case shows.
TEST(ControllerNoticeStatusMessages, PowerModeWithAtMostOneRebootNotice)
{
    // The attribute name is kept once because four cases differ in its value alone: three reasons
    // each give their own text, and the not-required value gives none.
    const std::string reboot = "ATTR_NAME_POWER_MODE_WARNING_REBOOT";
    // Temperature is the one power mode notice expected as a warning; the others are
    // informational.
    const std::string hot =
        "The controller has crossed a critical temperature threshold and performance has been reduced to prevent damaging components.";
    const std::string mode = "A new power mode was configured.";
    const std::string drive = "Drive configuration has changed while using configuration based power settings.";
    // Each row reads label, attributes, expected messages. An empty last pair of braces means that
    // no message may appear, which is how the false flags and the not-required reboot are pinned
    // down.
    const std::vector<StatusCase> cases = {
        {"temperature", {{"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE"}},
         {{hot, W}}},
        {"mode and drive changed",
         {{"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"},
          {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE"}},
         {{mode, I}, {drive, I}}},
        {"false flags",
         {{"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_FALSE"},
          {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_FALSE"}},
         {}},
        {"reboot, no reason", {{reboot, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON"}},
         {{"The controller's configured power mode requires a reboot.", I}}},
        {"reboot, savings", {{reboot, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS"}},
         {{"A reboot will enable additional power savings.", I}}},
        {"reboot, performance", {{reboot, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE"}},
         {{"A reboot will enhance the controller's performance.", I}}},
        {"reboot not required", {{reboot, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED"}}, {}},
    };
    expectStatus(kController, cases);
}

// A notice is due when the running mode and the setting for the next start disagree. HBA with the
// flag false announces Brisnel, and Brisnel with the flag true announces HBA; matching pairs stay
// silent.
TEST(ControllerNoticeStatusMessages, PendingModeChangeByTheModeAndTheNextStart)
{
    // Two attributes take part: the mode the controller runs in now, and the flag that tells
    // whether HBA mode will be on after the next start.
    const std::string mode = "ATTR_NAME_CONTROLLER_MODE", enabled = "ATTR_NAME_HBA_MODE_ENABLED";
    const std::string hba = "ATTR_VALUE_CONTROLLER_MODE_HBA", brisnel = "ATTR_VALUE_CONTROLLER_MODE_BRISNEL";
    const std::string on = "ATTR_VALUE_HBA_MODE_ENABLED_TRUE", off = "ATTR_VALUE_HBA_MODE_ENABLED_FALSE";
    // Beyond the two disagreeing pairs, the rows prove that both attributes are needed. A mode
    // without the flag, the flag without a mode, and a mode that is neither HBA nor Brisnel all
    // give nothing, so a missing flag must not be read as false: HBA with no flag would otherwise
    // announce Brisnel.
    const std::vector<StatusCase> cases = {
        {"HBA, next Brisnel", {{mode, hba}, {enabled, off}},
         {{"The controller is in HBA Mode. Rebooting will enable Brisnel Mode.", W}}},
        {"Brisnel, next HBA", {{mode, brisnel}, {enabled, on}},
         {{"The controller is in Brisnel Mode. Rebooting will enable HBA Mode.", W}}},
        {"HBA, nothing set", {{mode, hba}}, {}},
        {"HBA, next HBA", {{mode, hba}, {enabled, on}}, {}},
        {"Brisnel, nothing set", {{mode, brisnel}}, {}},
        {"Brisnel, next Brisnel", {{mode, brisnel}, {enabled, off}}, {}},
        {"another mode", {{mode, "ATTR_VALUE_CONTROLLER_MODE_MIXED"}, {enabled, on}}, {}},
        {"no mode", {{enabled, on}}, {}},
    };
    expectStatus(kController, cases);
}

// Covers two independent attributes: the flash memory flag, which speaks up when it is true, and
// the checksum status, whose value picks one of three texts.
TEST(ControllerNoticeStatusMessages, FlashMemoryAndNvramChecksum)
{
    const std::string nvram = "ATTR_NAME_NVRAM_CHECKSUM_STATUS";
    // The severity belongs to the row and can't be derived from the wording. The board ID text
    // says "Unrecoverable error" yet is a warning, while the failed checksum, which may be
    // recoverable, is critical.
    const std::vector<StatusCase> cases = {
        {"flash detached", {{"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE"}},
         {{"Cache Module flash memory is not installed. Unsupported Configuration: Cache Module functionality is limited. Action: Install the flash memory to remove these limitations.",
           W}}},
        {"flash attached", {{"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_FALSE"}}, {}},
        {"no board ID", {{nvram, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID"}},
         {{"NVRAM Error: Board ID could not be read (Read-Only Table failed checksum test). Unrecoverable error.", W}}},
        {"backup restored", {{nvram, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP"}},
         {{"NVRAM Error: Bootstrap NVRAM image failed checksum test, but a backup image was found and successfully restored. A system restart is needed.",
           W}}},
        {"failed", {{nvram, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED"}},
         {{"NVRAM Error: Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may not be recoverable. A firmware update might be able to correct the error.",
           C}}},
        {"OK", {{nvram, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK"}}, {}},
        {"unlisted", {{nvram, ""}}, {}},
    };
    expectStatus(kController, cases);
}

// A disabled configuration yields a single message, built from an opening specific to the status
// value and, in most rows, one of two shared endings. The expected strings are joined the same way
// here, so that each case checks one complete text, not two separate messages.
TEST(ControllerNoticeStatusMessages, DisabledConfigurationIsOneTextAfterItsOpening)
{
    const std::string status = "ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS";
    // Starts with a space because it is appended straight after an opening's full stop. Six of the
    // listed rows and the unknown-status text end with it.
    const std::string lost =
        " Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the controller will result in the loss of all existing data on the disabled volume(s).";
    // The milder ending, used by three rows: unsupported configuration, too many physical drives
    // required, and firmware that is not backward-compatible. It needs the leading space for the
    // same reason.
    const std::string overwritten =
        " You may reconfigure the controller, but the existing configuration and data will be overwritten and potentially lost.";
    // The fallback for a status value that has no row of its own. It must come after the shared
    // ending it appends.
    const std::string unknown = "The array controller has an unknown disabled configuration status message." + lost;
    // Pairs the tail of an attribute value with the complete expected text. The pointer refers to
    // string literals, which outlive the table, so nothing has to be freed or copied.
    struct Row {
        const char* value;
        std::string text;
    };
    // The choice of ending follows no pattern in the names: exceeding the volume limit takes the
    // data loss ending, exceeding the physical drive limit the overwriting one. The SAS expander
    // row takes neither, since its text carries its own advice.
    const std::vector<Row> rows = {
        {"HAS_UNSUPPORTED_CONFIG", "The array controller has an unsupported configuration." + overwritten},
        {"MAX_VOLUMES_REACHED",
         "The array controller contains more logical drives than are supported in the current configuration." + lost},
        {"MAX_PDRIVES_REACHED",
         "The array controller has a configuration that requires more physical drives than are currently supported." +
             overwritten},
        {"NOT_BACKWARDS_COMPATIBLE",
         "The array controller contains a volume that was created with a different version of controller firmware and is not backward-compatible with the current version of firmware." +
             overwritten},
        {"HAS_UNSUPPORTED_PARITY_RAID",
         "The array controller contains one or more logical drives with a RAID level that is not supported in the current configuration." +
             lost},
        {"EXPANDER_FOUND_ON_ZMR",
         "The array controller is connected to a SAS expander which is not supported due to a missing cache module, out of date firmware, or unsupported configuration. Access to the storage may be disabled. If access to the storage is available, making any configuration change will lead to potential data loss on those logical drives."},
        {"HAS_EXCEEDED_ZMR_MAX_VOLUMES",
         "The array controller is operating without a cache module and contains more logical drives than are supported in the current configuration." +
             lost},
        {"BAD_VOLUME_POS_ON_ZMR",
         "The array controller is operating without a cache module and has a bad volume position." + lost},
        {"HAS_UNSUPPORTED_ZMR_RAID",
         "The array controller is operating without a cache module and contains one or more logical drives with a RAID level that is not supported in the current configuration." +
             lost},
        {"BAD_DRIVE_INDEX_ON_ZMR",
         "The array controller is operating without a cache module and has an invalid physical drive connection." + lost},
    };
    // Starts empty and is filled from the rows first, then with the cases that don't fit their
    // pattern.
    std::vector<StatusCase> cases;
    // The tail serves twice, as the case label and as the end of the attribute value:
    // MAX_VOLUMES_REACHED becomes
    // ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED. The explicit std::string
    // is required, because two char pointers can't be added. All these rows are warnings.
    for (const Row& row : rows)
        cases.push_back({row.value, {{status, std::string("ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_") + row.value}},
                         {{row.text, W}}});
    // A value outside the table is still reported, with the unknown-status text, so a status added
    // later does not go unnoticed.
    cases.push_back({"unlisted", {{status, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NEW"}}, {{unknown, W}}});
    cases.push_back({"empty", {{status, ""}}, {{unknown, W}}});
    // OK must be recognised by name; otherwise it would fall into the unknown-status text like any
    // other unlisted value.
    cases.push_back({"OK", {{status, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK"}}, {}});
    // With no attribute there is nothing to report. The fallback applies to a status that is
    // present but not recognised, not to a missing one.
    cases.push_back({"absent", {}, {}});
    expectStatus(kController, cases);
}

// The cache notice texts sit at namespace level, outside the test that checks them all, and the
// RAID 5 text is used again in the combined test further down.
const std::string kNoWriteCache =
    "This controller supports optional write cache but none was detected. Adding write cache will improve performance and enable the creation of RAID 5 volumes.";
const std::string kRaid5 = "RAID 5 Logical Volume detected without a cache module. Performance will be degraded.";
const std::string kReadCache =
    "Array Controller read cache was configured for this controller, but the system was unable to allocate the requested system memory. The read cache memory is set to 0MB.";
// The leading "Warning:" is part of the message text itself; the severity is still expected
// separately.
const std::string kNoBattery =
    "Warning: Missing or failed battery/capacitor. A Orvane with write-back cache write policy has been detected with No Battery Write Cache enabled. To prevent data loss caused by a power outage, connect a battery/capacitor as soon as possible.";

// Starts from a controller that triggers all four notices and takes conditions away. Removing one
// must drop its own notice and leave the other three untouched.
TEST(ControllerNoticeStatusMessages, CacheNoticesEachOnItsOwn)
{
    const std::string supported = "ATTR_NAME_MERCAN_CACHE_SUPPORTED", installed = "ATTR_NAME_MERCAN_CACHE_INSTALLED";
    // Five attributes give four notices, since the write cache notice needs two of them: supported
    // true and installed false.
    const Attributes every = {{supported, "ATTR_VALUE_MERCAN_CACHE_SUPPORTED_TRUE"},
                              {installed, "ATTR_VALUE_MERCAN_CACHE_INSTALLED_FALSE"},
                              {"ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE"},
                              {"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR",
                               "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE"},
                              {"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE"}};
    // Works on a copy, so the full set stays intact for the first case and for the next variant.
    Attributes installedUnknown = every;
    // Erasing the entry differs from setting it to true: it shows that an unknown installation
    // state is not taken as "not installed".
    installedUnknown.erase(installed);
    Attributes notSupported = every;
    // Overwrites the existing entry while installed remains false, so support alone decides this
    // case.
    notSupported[supported] = "ATTR_VALUE_MERCAN_CACHE_SUPPORTED_FALSE";
    // The last two rows approach from the other side. Installed false without the supported
    // attribute gives nothing, and the read cache error gives its notice with no other attribute
    // present.
    const std::vector<StatusCase> cases = {
        {"every notice", every, {{kNoWriteCache, W}, {kRaid5, W}, {kReadCache, W}, {kNoBattery, W}}},
        {"installed absent", installedUnknown, {{kRaid5, W}, {kReadCache, W}, {kNoBattery, W}}},
        {"not supported", notSupported, {{kRaid5, W}, {kReadCache, W}, {kNoBattery, W}}},
        {"installed false alone", {{installed, "ATTR_VALUE_MERCAN_CACHE_INSTALLED_FALSE"}}, {}},
        {"read cache alone",
         {{"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE"}},
         {{kReadCache, W}}},
    };
    expectStatus(kController, cases);
}

// Goes through the encryption attributes one at a time, then combines some to show that one
// message does not suppress another.
TEST(ControllerEncryptionStatusMessages, EachRowOnItsOwn)
{
    // One attribute carries several key manager outcomes: not found and connection error are
    // critical, a key not yet requested is a warning, and OK gives no message.
    const std::string key = "ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY";
    // This text and the corrupt NVRAM one are named because each is expected twice, alone and in
    // the case that combines them.
    const std::string selfTest = "The array controller failed ASIC encryption self tests.";
    const std::string corrupt = "The array controller has corrupted CSP NVRAM.";
    const std::string suspended = "The controller password is suspended.";
    const std::string locked = "The controller is locked because a valid password has not been entered.";
    // In the locked case, the suspended password and the lock each keep their own warning, so the
    // lock doesn't hide the reason beside it. A lock flag of false and a controller without
    // encryption attributes both stay silent.
    const std::vector<StatusCase> cases = {
        {"self test", {{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}},
         {{selfTest, C}}},
        {"no CSP NVRAM", {{"ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS", "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED"}},
         {{"The array controller failed to detect CSP NVRAM", C}}},
        {"no RTC SRAM", {{"ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED"}},
         {{"The array controller failed to detect RTC SRAM.", C}}},
        {"corrupt CSP NVRAM", {{"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM"}},
         {{corrupt, C}}},
        {"bad password",
         {{"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD",
           "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD_TRUE"}},
         {{"Encrypted logical drives are disabled because the controller password did not match.", C}}},
        {"key mismatch",
         {{"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH", "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_TRUE"}},
         {{"Encrypted logical drives are disabled due to master key mismatch.", C}}},
        {"key manager not found", {{key, "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND"}},
         {{"The remote key manager indicated that the key manager was not found.", C}}},
        {"connection error", {{key, "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR"}},
         {{"The key was not obtained from the remotes key manager because of a connection error.", C}}},
        {"key not requested", {{key, "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED"}},
         {{"The key is needed but has not been requested from the remote key manager.", W}}},
        {"key obtained", {{key, "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OK"}}, {}},
        {"self test and corrupt CSP NVRAM",
         {{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"},
          {"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM"}},
         {{selfTest, C}, {corrupt, C}}},
        {"locked with a suspended password",
         {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"},
          {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"}},
         {{suspended, W}, {locked, W}}},
        {"not locked", {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_FALSE"}}, {}},
        {"no encryption attributes", {}, {}},
    };
    expectStatus(kController, cases);
}

// One controller hitting the state, cache, notice and encryption rows gets
// them all, the map in text order.
TEST(ControllerStatusMessages, EverySectionOfOneControllerInTextOrder)
{
    // Eight attributes lead to six messages. The not-OK status and the cache-problem state add no
    // text of their own; they open the way to the cache state row, here the low batteries.
    const Attributes controller = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
        {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
        {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"},
        {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"},
        {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"},
        {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED"},
        {"ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE"},
        {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"},
    };
    // Filled by displayStatus, with the message text as key and the severity as value. Two
    // conditions with the same text would therefore share one entry.
    Common::map<std::string, std::string> found;
    KVXSDL_PRIVATE::CKWTPresenter::displayStatus(deviceOf(kController, controller), found);
    // Flattens the map into "severity|text" lines in iteration order, so one comparison covers
    // texts, severities, order and the absence of extra messages.
    std::vector<std::string> listed;
    for (const auto& entry : found)
        listed.push_back(entry.second + "|" + entry.first);
    // The order is that of the texts, not of severity or of the attributes: "Caching" precedes
    // "NVRAM", and "The cache" precedes "The controller". The parentheses around the vector keep
    // the macro from splitting its braced list at the commas.
    EXPECT_EQ((std::vector<std::string>{
                  "Info|A new power mode was configured.",
                  "Warning|Caching: The cache is disabled because the batteries are low.",
                  "Critical|NVRAM Error: Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may not be recoverable. A firmware update might be able to correct the error.",
                  "Warning|" + kRaid5,
                  "Critical|The cache is permanently disabled.",
                  "Warning|The controller is locked because a valid password has not been entered.",
              }),
              listed);
}

} // namespace
