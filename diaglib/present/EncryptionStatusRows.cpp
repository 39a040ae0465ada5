// Controller encryption messages: the encryption hardware's self tests and
// memories, encrypted logical drives taken offline, the key from the
// remote key manager and the controller password. No key or password is
// read.
#include "diaglib/present/StatusTables.h"

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = EncryptionGroup;

constexpr StatusSeverity C = StatusSeverity::Critical;
constexpr StatusSeverity W = StatusSeverity::Warning;
constexpr const char* kKey = "ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY";

constexpr StatusRow kRows[] = {
    {Group::Each, "ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED", C, "The array controller failed ASIC encryption self tests."},
    {Group::Each, "ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED", C, "The array controller failed to detect CSP NVRAM"},
    {Group::Each, "ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED", C, "The array controller failed to detect RTC SRAM."},
    {Group::Each, "ATTR_NAME_ENCRYPTION_REASON_RTF", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM", C, "The array controller has corrupted CSP NVRAM."},
    {Group::Each, "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD_TRUE", C,
     "Encrypted logical drives are disabled because the controller password did not match."},
    {Group::Each, "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_TRUE", C,
     "Encrypted logical drives are disabled due to master key mismatch."},
    {Group::Each, kKey, StatusMatch::Is, "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND", C,
     "The remote key manager indicated that the key manager was not found."},
    {Group::Each, kKey, StatusMatch::Is, "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR", C,
     "The key was not obtained from the remotes key manager because of a connection error."},
    {Group::Each, "ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE", W, "The controller password is suspended."},
    {Group::Each, "ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", StatusMatch::Is,
     "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE", W,
     "The controller is locked because a valid password has not been entered."},
    {Group::Each, kKey, StatusMatch::Is, "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED", W,
     "The key is needed but has not been requested from the remote key manager."},
};

} // namespace

const StatusTable kEncryptionStatusRows = statusTable(kRows);

} // namespace KVXSDL_PRIVATE
