// Every write operation the modules declare, performed on the "mixed"
// machine's framework tree where its filter withholds it, as a caller that
// skips the filter would: the kernel is sent nothing and the answer is a
// failure with the reason the filter gives. Each declared write has a row
// saying on which device and in which state it is refused (a write whose
// guard is its own, a row per refusal); a write without a row fails the
// test, and so does a row whose write is not declared. What reaches a
// device counts as sent: every ioctl and every open for writing. Each row
// is performed with the arguments its twin, the same write where its filter
// passes, sends with, so that only the guard stops it.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/Device.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/SchemaRegistry.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "schema/DevicesDown.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"
#include "transport/ATACommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

// The state the tree is put in before the rows of that state run.
enum class State {
    AsFound,          // as discovered
    // Set by handing each framework controller a failed status after discovery. The status changes
    // in the discovered tree alone; the simulated controller beneath is left as it was, so a
    // filter that refuses here does so on the attribute it reads.
    ControllerNotOk,  // every framework controller's status failed
    ControllerLocked, // every framework controller locked for a missing boot password
    // Kept apart from NoBusDevice because the two end in different refusals of the same write: the
    // family here is turned away as ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED, while
    // the family there is let through to the bus check and fails with
    // ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND.
    OtherFamily,      // every framework controller of a firmware family without the NVRAM pass-through
    // Needs two changes together, a family attribute in the tree and zero-filled bus blocks in the
    // simulated controllers; discover() makes both.
    NoBusDevice,      // every framework controller of a family without a SEEPROM, its buses reporting no device
    // None of the states above has a device of the type refuse it on this
    // machine (its filter passes everywhere, or no such device is found):
    // the row says so, and the test checks that it still holds.
    NoRefusingState,
};

// An aggregate filled by position, so the order of the fields is part of every row. A row of four
// values takes the defaults of the rest: no guard reads, nothing given, a twin that sends. Setting
// `twin` means writing out `guardReads` and `given` before it, hence the many rows ending in 0,
// Nothing, NoneOffers.
struct Row {
    // Has to begin with the 16 characters ATTR_VALUE_TYPE_, because rowName() cuts that many off
    // the front to build the test name; a shorter string would make substr throw.
    const char* type;
    // Compared letter by letter with the name the operation gives itself. Names with READ in them
    // belong here too: what makes an operation a write is its eType(), not its name, so
    // OPERATION_READ_SCSI_COMMAND has rows like the others.
    const char* operation;
    State state;
    // May be null only where the state is NoRefusingState. The parameterized test compares it with
    // a std::string, which a null pointer must never reach; refusingRows() keeps such rows out of
    // it.
    const char* reason; // the filter's answer on the device performed on; none for NoRefusingState
    // A BMIC command the guard sends itself to judge the device (a read):
    // its requests are not counted as sent. 0 for none.
    uint8_t guardReads = 0;
    // What the row is performed with, beside what the capability of its
    // twin fills in.
    enum class Given { Nothing, Image, AtaCommand } given = Given::Nothing;
    // The device of the type that offers the write as found, performed with
    // the same arguments, sends (its twin). Where none offers it the row is
    // performed with what it is given alone; where the twin sends nothing
    // with the arguments found for it, the row is performed with those. The
    // test checks both stay so.
    enum class Twin { Sends, NoneOffers, SendsNothing } twin = Twin::Sends;
};

// One row per type, operation and state; the order does not matter to the checks. Take
// OPERATION_WRITE_FLASH_PHYSICAL_DRIVE: its controllers are set to failed, it is performed with
// the 100-byte image, no reads are forgiven (0), and since `twin` is not written, the same
// arguments must make a drive on an unchanged tree send something. OPERATION_WRITE_FLASH_NVRAM has
// three rows, one for each refusal its own guard can give, and each forgives the requests of
// command 0x65.
constexpr Row Rows[] = {
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_ALIGN_LOGICAL_DRIVES", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_CONFIGURE_UNUSED_SPACE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_CREATE_LOGICAL_DRIVE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_DELETE_ARRAY", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_DELETE_ARRAY_DRIVE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_DEVICE_BLINK", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_ERASE_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_EXPAND_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", 0, Row::Given::Nothing, Row::Twin::SendsNothing},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_HEAL_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_JOIN_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MANAGE_DATA_DRIVES", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MANAGE_SPARE_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MIRROR_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MOVE_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_REMOVE_ARRAY_GAPS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_REPLACE_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_ENCRYPTION_ENCODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_VOLUME_VISIBILITY", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SHRINK_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SPLIT_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_BMIC_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_BMIC_DATA", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_DEBUG_LOG", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_DEVICE_LED_INFO", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_NVRAM", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_PMS_DATA", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_AUTO_CONFIGURE_STORAGE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_BMIC_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CACHE_SETTINGS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_CACHE_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CLEAR_CONFIGURATION", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CLEAR_RIS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CLONE_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NO_CLONEABLE_ARRAYS", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CREATE_ARRAY", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", 0, Row::Given::Nothing, Row::Twin::SendsNothing},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CREATE_CACHING_ARRAY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_DEVICE_BLINK", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_ERASE_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_IS_CONFIGURED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_FBWC", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_NVRAM", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", 0x65, Row::Given::Image},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_NVRAM", State::OtherFamily, "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED", 0x65, Row::Given::Image},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_NVRAM", State::NoBusDevice, "ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND", 0x65, Row::Given::Image},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_SEP_FIRMWARE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", 0, Row::Given::Nothing, Row::Twin::SendsNothing},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLUSH_DISABLE_CACHE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_INJECT_FAULT", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_RECOVER_CACHE_MODULE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_REDO", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NO_REDOS", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_REENUMERATE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_BOOT_CONTROLLER", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_BOOT_VOLUME", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_KEK", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_LOGIN", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MANAGE_USER", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RESET_ROLES", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_SERVER_NAME", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_HBA_MODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_PMS_STATE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_PORT_MODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_POWER_MODE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_SPARE_MODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_SPLIT_READCACHE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_UNDO", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NO_UNDOS", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_DRIVE_CAGE", "OPERATION_WRITE_DEVICE_BLINK", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_EXPANDER", "OPERATION_READ_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_EXPANDER", "OPERATION_WRITE_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_HBA", "OPERATION_WRITE_FLASH_SEP_FIRMWARE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_READ_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_READ_SSD_CACHE_STATS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_DELETE_LOGICAL_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_DELETE_SSD_CACHING", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHED_PRIMARY_VOLUME", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_DEVICE_BLINK", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_ENABLE_ERASED_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_ERASE_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_VOLUME", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_MOVE_LOGICAL_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_REORDER_LOGICAL_DRIVE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_ENCODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_VOLUME_MIX_FLAG", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_VOLUME_VISIBILITY", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_STOP_DRIVE_ERASE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_BUS_RESCAN_TYPE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_CACHE_SETTINGS", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_CLEAR_ENCRYPTION_MODE_SERVER", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_SET_BOOT_DEVICE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_SET_BOOT_VOLUME", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_SET_CAPABILITY_MASK", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_SET_ENCRYPTION_MODE_SERVER", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "OPERATION_READ_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "OPERATION_WRITE_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_READ_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_CLEAR_RIS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_DEVICE_BLINK", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_ENABLE_ERASED_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_ERASE_DRIVE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_FLASH_DRIVE_TOVLER", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", 0, Row::Given::Image},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_MODIFY_RIS", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_ENCODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_STOP_DRIVE_ERASE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_PORT", "OPERATION_WRITE_SET_PORT_MODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_READ_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_READ_SEP_INFO", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_FLASH_SEP_FIRMWARE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_FLASH_SES_FIRMWARE", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", 0, Row::Given::Image, Row::Twin::SendsNothing},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_RESET_SEP", State::ControllerNotOk, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_SET_SEP_ZONING", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_WRITE_DEVICE_BLINK", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_WRITE_FLASH_BACKPLANE_PIC", State::AsFound, "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE", 0, Row::Given::Nothing, Row::Twin::NoneOffers},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_READ_SCSI_COMMAND", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_DISABLE_QBRM_MODE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_ENABLE_QBRM_MODE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_FLASH_TAPE_DRIVE", State::NoRefusingState, nullptr},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_SCSI_COMMAND", State::NoRefusingState, nullptr},
};

// The text goes into failure messages and, through rowName(), into test names. It has to differ
// between states, or two rows of one write would end up with the same test name.
const char* stateName(State state)
{
    // Has no default label, so a compiler that warns about unhandled enumerators points here when
    // a state is added.
    switch (state) {
    case State::AsFound:
        return "as found";
    case State::ControllerNotOk:
        return "controller not OK";
    case State::ControllerLocked:
        return "controller locked";
    case State::OtherFamily:
        return "another firmware family";
    case State::NoBusDevice:
        return "no bus device";
    case State::NoRefusingState:
        return "no refusing state";
    }
    // Reached only by a value that is none of the enumerators; without it such a call would run
    // off the end of a function that returns a value.
    return "?";
}

// Fixture shared by the tests below. It opens up the registry so that every declared operation can
// be looked up, collects the writes among them, and offers the steps the tests are built from:
// discover a tree in a state, find devices of a type, ask a filter, count what reached a device.
// The registry outlives a test, so whatever SetUp changes in it TearDown has to put back.
class WriteGuard : public MachineRun::MixedMachineTest {
protected:
    // Order matters here: base fixture, registration, saving the lists, and only then enabling.
    // The lists are saved in a walk of their own, finished before the first pair is enabled; were
    // the two walks merged, a type whose list only appears on enabling could be saved in its
    // changed form.
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base fixture's has to be called by
        // hand, and first, since the members `sim` and `machine` come from it.
        MachineRun::MixedMachineTest::SetUp();
        QorSystem::RegisterOperations();
        Core::SchemaRegistry& registry = Core::SchemaRegistry::instance();
        registry.forEachDeclaredPair([&](const std::string& type, const std::string&) {
            // The walk comes by once for each declared pair, so a type with five operations is
            // seen five times; emplace keeps the first copy and ignores the other four. A type
            // that has no list yet gets no entry.
            if (Core::OperationList* list = registry.operationsOf(type))
                saved.emplace(type, *list);
        });
        // Every declared pair enabled; the writes among those a creator
        // serves.
        registry.forEachDeclaredPair([&](const std::string& type, const std::string& name) {
            // Enabled before it is looked up, because registered() searches the very lists that
            // enabling works on.
            registry.enableOperation(type, name);
            // A declared pair may still have no operation behind it. Such a pair is left out of
            // `writes`, so no row is asked for it, and a row written for it would be reported as a
            // row for no declared write.
            if (const auto operation = registered(type, name))
                if (operation->eType() == Core::DeviceOperation::OPERATION_TYPE_WRITE)
                    writes.emplace(type, name);
        });
    }
    // Undoes SetUp in reverse: the discovered system first, then the registry, then the base
    // fixture.
    void TearDown() override
    {
        // Dropped by hand because a member would otherwise be destroyed only with the fixture
        // object, after the base fixture has already been torn down.
        system.reset();
        Core::SchemaRegistry& registry = Core::SchemaRegistry::instance();
        // Assigns into the list the registry already holds instead of swapping in another, so the
        // registry's own object stays the same one. Without this, every test run later in the
        // process would find all declared operations enabled.
        for (const auto& kept : saved)
            if (Core::OperationList* list = registry.operationsOf(kept.first))
                *list = kept.second;
        MachineRun::MixedMachineTest::TearDown();
    }

    // Finds the operation by name in the type's list, or answers null when the type has no list or
    // no entry of that name. What comes back is the registry's own shared object, not a copy:
    // arguments set on it are seen by the next caller that looks it up, which is why the
    // parameterized test clears the argument list once it has copied the arguments out. Callers
    // that do not check for null first make sure the pair is in `writes`.
    static Common::shared_ptr<Core::DeviceOperation> registered(const std::string& type, const std::string& name)
    {
        Core::OperationList* list = Core::SchemaRegistry::instance().operationsOf(type);
        // Entries of the list can be null and are stepped over; the first match wins.
        if (list != nullptr)
            for (const auto& operation : *list)
                if (operation && operation->name() == name)
                    return operation;
        return nullptr;
    }

    // A fresh discovery of the machine, put in `state`; its root.
    DevicePtr discover(State state)
    {
        // An EXPECT and not an ASSERT, because the fatal assertions of GoogleTest return without a
        // value and so cannot be used in a function that returns one.
        EXPECT_TRUE(MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}}));
        const DevicePtr root = system->getRootDevice();
        // Only devices of the array controller type are changed. A write on a drive, an array or
        // an enclosure processor can still be refused in these states, because its filter may look
        // at the controller it hangs from. For AsFound none of the branches applies and the tree
        // stays as discovered.
        for (const DevicePtr& controller :
             Schema::devicesDown(root, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}})) {
            // Done after discovery has ended, so the tree has all its devices, and only the status
            // that filters look at is different.
            if (state == State::ControllerNotOk)
                controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"));
            if (state == State::ControllerLocked)
                controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED",
                                                    "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"));
            // Two states share this branch and differ in the family given: one that is refused for
            // the family itself, and one that gets past that check so that the guard goes on to
            // look for a device on the buses. The second therefore also needs the blocks set
            // below.
            if (state == State::OtherFamily || state == State::NoBusDevice)
                controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
                                                    state == State::OtherFamily
                                                        ? "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN"
                                                        : "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX"));
        }
        // Bus parameters without a bay on either bus.
        if (state == State::NoBusDevice)
            for (const auto& controller : machine.frameworkControllers)
                for (uint32_t bus = 0; bus < 2; ++bus)
                    controller->setBlock(0x65, bus, 0, std::vector<uint8_t>(1536, 0));
        // Tests reach every device by walking down from this root. Each call makes a new tree, so
        // a device kept from an earlier call does not belong to it and has to be looked up again.
        return root;
    }

    // Gives the devices in the order of the tree walk, and that order is what Placed::index counts
    // in. When no device has the type the list is empty, and loops over it simply do nothing.
    static Core::DeviceList devicesOfType(const DevicePtr& root, const std::string& type)
    {
        // The root is asked first and returned alone when it is itself of the type; the rows for
        // ATTR_VALUE_TYPE_MOD_ROOT rely on this, as their writes are performed on the root and not
        // on something under it.
        if (root->hasAttributeAndIs("ATTR_NAME_TYPE", type)) {
            Core::DeviceList self;
            self.push_back(root);
            return self;
        }
        return Schema::devicesDown(root, {{"ATTR_NAME_TYPE", type.c_str()}});
    }

    // Takes the common base of a filter's answer and an operation's result, so both are read
    // through the same attribute. That is what lets a test demand that the write fails with
    // exactly the reason the filter would have given.
    static std::string reasonOf(const Core::AttributeSource& answer)
    {
        return answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    }

    // The calls the kernel was asked that reach a device: every ioctl and
    // every open for writing; less the requests of the BMIC command
    // `guardReads` (each one ioctl) the framework controllers received.
    std::size_t reachingCalls(uint8_t guardReads)
    {
        // Worked example with `guardReads` 0x65: the guard sends two such reads and then refuses,
        // so two ioctls are counted and two matching requests taken off, leaving 0. Had one write
        // command followed them, three ioctls less two reads would leave 1, and the test would
        // fail.
        std::size_t count = 0;
        // The open flags are masked with O_ACCMODE because the access mode is a small field and
        // not a single bit: an open with O_RDONLY and O_NONBLOCK still counts as read-only, while
        // O_WRONLY and O_RDWR both count as reaching a device.
        for (const auto& call : sim.kernel().calls())
            if (call.what == "ioctl" || (call.what == "open" && (call.value & O_ACCMODE) != O_RDONLY))
                ++count;
        // Only requests with exactly this opcode are taken off; any other command stays counted.
        // The test of count > 0 keeps the unsigned counter from wrapping round to a huge number
        // should there be more matching requests than counted calls.
        if (guardReads != 0)
            for (const auto& controller : machine.frameworkControllers)
                for (const auto& request : controller->requests())
                    if (request.opcode == guardReads && count > 0)
                        --count;
        return count;
    }
    // Empties both logs at once, since reachingCalls() subtracts one from the other. If the
    // requests of a discovery were left behind while the kernel's calls were cleared, they would
    // cancel out calls that the write under test really made. It is called straight before a
    // perform, after all discovering and filtering, as those can talk to the devices too.
    void clearCalls()
    {
        sim.kernel().clearCalls();
        for (const auto& controller : machine.frameworkControllers)
            controller->clearRequests();
    }

    // The reasons the filter of each write gives on the devices of its type
    // in `state`, for a row to be written from.
    std::string candidates(const DevicePtr& root, const std::string& type, const std::string& name)
    {
        // A set, so that a reason shared by many devices is printed once and the text comes out in
        // the same order each time.
        std::set<std::string> reasons;
        // Used without a null check: the callers only ask about pairs found in `writes`, for which
        // SetUp has already seen an operation.
        const auto operation = registered(type, name);
        for (const DevicePtr& device : devicesOfType(root, type)) {
            // Asks the filter only; nothing is performed.
            const Core::FilterReturn answer = operation->pFilter()->applyImpl(device);
            if (!answer)
                reasons.insert(reasonOf(answer));
        }
        // Each reason is put in with a space before it, so a caller can append the text directly
        // after a word of its message.
        std::string text;
        for (const std::string& reason : reasons)
            text += " " + reason;
        // The text is also empty when the type has no device at all in the tree, so this answer
        // covers that case as well.
        return text.empty() ? " (offered on every device of the type)" : text;
    }

    // The operation list of each type as it stood after registration and before anything was
    // enabled, keyed by type; TearDown copies them back.
    std::map<std::string, Core::OperationList> saved;
    // Pairs of type and operation name, filled once in SetUp. This is the yardstick the rows are
    // held against, and being in it is what guarantees that registered() finds something.
    std::set<std::pair<std::string, std::string>> writes;
    // Empty until the first discover(), and filled anew by each one.
    std::unique_ptr<QorSystem> system;
};

// Compares the table and the registry in both directions, by name alone; no write is performed.
// The trees discovered at the end serve only to print what a missing row could say.
TEST_F(WriteGuard, EveryDeclaredWriteHasARowAndEveryRowADeclaredWrite)
{
    // With nothing collected, every row in the table would be reported as a row for no declared
    // write. Stopping here leaves a single failure that points at the registration instead.
    ASSERT_FALSE(writes.empty());
    std::set<std::pair<std::string, std::string>> rowed;
    // Keyed by the write and the state together, while `rowed` is keyed by the write alone. The
    // three rows of OPERATION_WRITE_FLASH_NVRAM thus make three entries here and one there, and
    // only a repeat of the same state counts as a duplicate.
    std::set<std::pair<std::pair<std::string, std::string>, State>> states;
    for (const Row& row : Rows) {
        rowed.emplace(row.type, row.operation);
        // insert() tells in `second` whether the entry was new; false means an earlier row already
        // covers this write in this state.
        EXPECT_TRUE(states.insert({{row.type, row.operation}, row.state}).second)
            << "two rows for " << row.type << " " << row.operation << " " << stateName(row.state);
    }
    for (const auto& row : rowed)
        EXPECT_TRUE(writes.count(row) != 0) << "a row for no declared write: " << row.first << " " << row.second;
    std::vector<std::pair<std::string, std::string>> missing;
    // Collected first and reported afterwards, so that each state needs only one discovery however
    // many writes lack a row.
    for (const auto& write : writes)
        if (rowed.count(write) == 0)
            missing.push_back(write);
    // What the filter of each write without a row answers in each state,
    // for its row to be written from.
    for (State state : {State::AsFound, State::ControllerNotOk, State::ControllerLocked}) {
        // In the normal case every write has its row, and the test ends without discovering
        // anything.
        if (missing.empty())
            break;
        const DevicePtr root = discover(state);
        // A failure that does not stop the test: one write without a row is reported three times,
        // once for each state of the loop, and the messages together show which state and reason
        // to put in its row.
        for (const auto& write : missing)
            ADD_FAILURE() << "no row for the write " << write.first << " " << write.second << "; " << stateName(state)
                          << ", its filter answers" << candidates(root, write.first, write.second);
    }
}

// A write said to have no refusing state here is offered on every device
// of its type in each state: once one refuses it, its row names that state.
TEST_F(WriteGuard, AWriteWithoutARefusingStateIsOfferedEverywhere)
{
    // Guards the NoRefusingState rows against growing stale. They are left out of the performing
    // test, so this is the place where a filter that has begun to refuse is noticed.
    for (State state : {State::AsFound, State::ControllerNotOk, State::ControllerLocked}) {
        // One tree per state serves all the rows, which works because only filters are asked here
        // and no write is performed that could change the devices.
        const DevicePtr root = discover(state);
        for (const Row& row : Rows) {
            // Rows for a write that is not declared are reported by the first test; going on with
            // one here would use a null operation.
            if (row.state != State::NoRefusingState || writes.count({row.type, row.operation}) == 0)
                continue;
            // Names the row and the state in any failure below, since the expectation itself sees
            // only one device's answer.
            SCOPED_TRACE(std::string(row.type) + " " + row.operation + ", " + stateName(state));
            const auto operation = registered(row.type, row.operation);
            // A type of which the machine has no device passes with nothing checked, in line with
            // what NoRefusingState covers.
            for (const DevicePtr& device : devicesOfType(root, row.type)) {
                const Core::FilterReturn answer = operation->pFilter()->applyImpl(device);
                EXPECT_TRUE(answer) << "refused for " << reasonOf(answer);
            }
        }
    }
}

// A refusing row's device found in its state, and its twin: the device at
// the same place in the tree as found when its filter passes there, else
// the first of the type it passes on.
struct Placed {
    // Null when no device was found; callers test this and not the index, which is 0 in that case
    // too.
    DevicePtr device;
    // Position among the devices of the type. It carries a place from one discovery to the next,
    // where the device objects are different ones, and relies on each discovery listing the
    // devices in the same order.
    std::size_t index = 0;
};

// Adds to the fixture what performing a row takes: data to hand to a write, and the search for the
// refusing device and its twin. GoogleTest builds a new fixture for each parameter, so no row sees
// data that another has changed.
class WriteGuardRow : public WriteGuard, public testing::WithParamInterface<Row> {
protected:
    // 100 bytes for an image; a READ LOG EXT of the log directory.
    Operations::FlashImage::Bytes image{new std::vector<unsigned char>(100, 0x5A)};
    unsigned char directory[512] = {};
    ATAReadLogExt logDirectory{0x00, 0, 1, directory, sizeof directory};

    // Looks for the first device that refuses for exactly the reason in the row. A device refused
    // for some other reason is passed over, so a row cannot pass on the wrong refusal. Must only
    // be called with a row that has a reason.
    Placed refusingDevice(const DevicePtr& root, const Row& row)
    {
        const auto operation = registered(row.type, row.operation);
        const Core::DeviceList devices = devicesOfType(root, row.type);
        std::size_t index = 0;
        for (const DevicePtr& device : devices) {
            const Core::FilterReturn answer = operation->pFilter()->applyImpl(device);
            // Both halves are needed: an answer that passes carries no refusal to compare, and one
            // that refuses has to do so for this row's reason.
            if (!answer && reasonOf(answer) == row.reason)
                return {device, index};
            // Counts every device, refusing or not, so that the index means the same place in
            // twinDevice(). If the first device passes, the second refuses for another reason and
            // the third matches, the index is 2.
            ++index;
        }
        // No device and index 0; the test reports this together with the reasons the filter did
        // give.
        return {};
    }
    // Where the capability has no default for a class the write needs, the
    // first of its choices (as many as its least count), under the root and
    // under each choice taken.
    static void chooseFirst(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Capability>& parent)
    {
        // The capability is a tree of alternating levels: the children of `parent` are the classes
        // of argument, and the children of a class are the choices for it. Each choice may have
        // classes of its own below it, which the recursion at the end goes into.
        for (auto c = parent->beginChild(); c != parent->endChild(); ++c) {
            // A child that names no attribute is not a class an argument could be set for, and is
            // skipped.
            const std::string name = (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
            if (name.empty())
                continue;
            std::size_t count = 1;
            // The minimum never lowers the count below one: "0" still takes one choice, "2" takes
            // the first two. A minimum that is no number would make stoul throw and fail the test.
            if ((*c)->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM"))
                count = std::max<std::size_t>(1, std::stoul((*c)->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM")));
            // Asked once before the loop, on purpose. With a minimum of 2, asking again after the
            // first choice was set would find the argument present and the second would never be
            // taken. An argument that came from the defaults or from give() is left alone.
            const bool given = operation.hasArgument(name);
            for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
                const std::string value = (*i)->getValueFor(name);
                if (!given && count > 0) {
                    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                                          Core::Attribute(name, value)));
                    --count;
                }
                // Looks through all the arguments and not only those set here, so a choice that
                // was already made by a default is followed down as well.
                bool chosen = false;
                for (auto a = operation.beginArgument(); a != operation.endArgument(); ++a)
                    chosen = chosen || (a->second.first == name && a->second.second.text() == value);
                // Only the branch of a choice in use is entered; classes under the other choices
                // would add arguments that do not belong together. The recursion sets further
                // arguments, so it waits until the loop over the argument list has ended.
                if (chosen)
                    chooseFirst(operation, *i);
            }
        }
    }
    // Sets what a row needs and the capability cannot supply, such as the bytes of an image. The
    // fixture owns the data, so it lives through every perform of the test.
    void give(Core::DeviceOperation& operation, Row::Given given)
    {
        using Operation = Core::DeviceOperation;
        switch (given) {
        case Row::Given::Nothing:
            break;
        case Row::Given::Image:
            // The image goes in as the shared handle itself and not as an address in text; its
            // length is a separate argument, written as the decimal string "100".
            operation.SetArgument(Operation::Argument(
                Operation::ACTION_ABSOLUTE, Core::Attribute("ATTR_NAME_BUFFER_ADDRESS", Core::AttributeValue(image))));
            operation.SetArgument(Operation::Argument(
                Operation::ACTION_ABSOLUTE,
                Core::Attribute("ATTR_NAME_BUFFER_SIZE", std::to_string(image->size()))));
            break;
        case Row::Given::AtaCommand:
            operation.SetArgument(Operation::Argument(
                Operation::ACTION_ABSOLUTE,
                Core::Attribute("ATTR_NAME_ATA_COMMAND", Core::AttributeValue(static_cast<ATACommand*>(&logDirectory)))));
            break;
        }
    }
    // Prefers the device at the place where the row's refusal was found, so that the arguments are
    // drawn up for the same device as far as possible. When the filter refuses there even as
    // found, as it does for a refusal that comes with the device itself, the first device of the
    // type that passes is taken.
    Placed twinDevice(const DevicePtr& root, const Row& row, std::size_t at)
    {
        const auto operation = registered(row.type, row.operation);
        const Core::DeviceList devices = devicesOfType(root, row.type);
        // Copied into a vector so that a device can be picked by its position.
        std::vector<DevicePtr> list(devices.begin(), devices.end());
        // The bound is checked first, as this tree may hold fewer devices of the type than the one
        // `at` was counted in.
        if (at < list.size() && operation->pFilter()->applyImpl(list[at]))
            return {list[at], at};
        for (std::size_t index = 0; index < list.size(); ++index)
            if (operation->pFilter()->applyImpl(list[index]))
                return {list[index], index};
        // For a row marked NoneOffers this empty answer is the expected one.
        return {};
    }
};

std::string rowName(const testing::TestParamInfo<Row>& info)
{
    // Drops the 16 characters of ATTR_VALUE_TYPE_. The row of OPERATION_WRITE_RESET_SEP becomes
    // SEP_OPERATION_WRITE_RESET_SEP_controller_not_OK once the spaces are replaced. The state has
    // to be in the name because one write can have several rows, and GoogleTest does not accept
    // two parameters of the same name.
    std::string name = std::string(info.param.type).substr(16) + "_" + info.param.operation + "_" +
                       stateName(info.param.state);
    // GoogleTest allows only letters, digits and underscores in a parameter's name, and the state
    // names contain spaces. The cast to unsigned char is there because isalnum is undefined for
    // negative values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Runs while the tests are being registered, before any fixture exists, so it can use nothing but
// the constant table. What it leaves out has no reason to compare and is checked by
// AWriteWithoutARefusingStateIsOfferedEverywhere.
std::vector<Row> refusingRows()
{
    std::vector<Row> rows;
    for (const Row& row : Rows)
        if (row.state != State::NoRefusingState)
            rows.push_back(row);
    return rows;
}

// Each refusing row performed where its filter refuses, with the arguments
// its twin is sent with (given, and the rest filled from the twin's
// capability): refused with the filter's reason and nothing sent. Then the
// twin with the same arguments, where the filter passes: it sends, so the
// row's arguments were no reason to stop before the guard.
TEST_P(WriteGuardRow, RefusedWithTheArgumentsItsTwinSendsWith)
{
    const Row& row = GetParam();
    // Also protects the lines below, which use the operation without a null check.
    if (writes.count({row.type, row.operation}) == 0)
        return; // the first test reports it
    const auto operation = registered(row.type, row.operation);
    std::size_t at = 0;
    // Copies held outside the operation, since the operation is emptied in between and the same
    // arguments have to serve both performs.
    std::vector<Core::DeviceOperation::Argument> arguments;
    // The first of up to four discoveries in this test: find the refusing device, draw up
    // arguments on the twin, perform the refused write, perform the twin. Each starts from a new
    // tree, so no step sees what an earlier one left in the devices.
    DevicePtr root = discover(row.state);
    const Placed refusing = refusingDevice(root, row);
    // Stops here when the filter's behaviour has moved away from the row, and prints the reasons
    // it gives now, ready for the row to be corrected.
    ASSERT_TRUE(refusing.device) << "no device refuses it for " << row.reason << "; the filter answers"
                                 << candidates(root, row.type, row.operation);
    // The twin is looked for in an unchanged tree, because under a state that affects every
    // controller the filter might pass nowhere. For a row whose own state is AsFound the two trees
    // are alike and the twin is simply another device.
    root = discover(State::AsFound);
    const Placed twin = twinDevice(root, row, refusing.index);
    if (row.twin != Row::Twin::NoneOffers) {
        ASSERT_TRUE(twin.device) << "no device offers it as found: the row says it has no twin";
        // The operation is the shared one from the registry, so arguments left on it would mix
        // with those drawn up here.
        operation->ClearArgumentList();
        // Given before the defaults and the choices, so that both find these arguments already
        // there; chooseFirst() does not choose for an argument that is present.
        give(*operation, row.given);
        // Defaults come before the free choices, so that chooseFirst() only fills what the
        // capability leaves open.
        operation->setDefaultArguments(twin.device);
        chooseFirst(*operation, operation->getCapabilityPtr(twin.device));
        // Filled in a second time because the choices just made may bring in further classes,
        // whose defaults could not be told before.
        operation->setDefaultArguments(twin.device);
        // Taken over in full, so the refused device is later handed exactly what the twin would
        // be, values drawn from the twin's own capability included.
        arguments.assign(operation->beginArgument(), operation->endArgument());
        operation->ClearArgumentList();
        // The place where the twin was really found, which may not be the refusing device's; the
        // search after the refusal starts from it.
        at = twin.index;
    } else {
        // Keeps the row truthful: as soon as some device offers the write as found, the row has to
        // name a twin, so that its arguments are proven by a write that gets through.
        ASSERT_FALSE(twin.device) << "offered as found: the row's twin is performed with its arguments";
        // With no capability to draw from, the write is performed with what the row gives and
        // nothing more.
        give(*operation, row.given);
        arguments.assign(operation->beginArgument(), operation->endArgument());
        operation->ClearArgumentList();
    }

    // The tree was last discovered as found, so the row's state has to be made again before the
    // write is performed in it.
    root = discover(row.state);
    // Looked up anew, by the same search as before, because the device found at the start belongs
    // to a tree that has since been replaced.
    const DevicePtr refused = refusingDevice(root, row).device;
    ASSERT_TRUE(refused);
    for (const auto& argument : arguments)
        operation->SetArgument(argument);
    // From here on only the calls of the perform itself are counted; discovery and the filter
    // calls above have left theirs in the logs.
    clearCalls();
    // Goes straight to perform() without asking the filter, which is the case under test: the
    // write has to refuse by itself.
    const Core::OperationReturn result = refused->perform(operation);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    // A failure alone would not be enough, as a write can also fail over its arguments; the reason
    // shows that it was the guard that stopped it.
    EXPECT_EQ(row.reason, reasonOf(result));
    // Zero after the guard's own reads are taken off. Even a write that reports failure is caught
    // here if it sent something first.
    EXPECT_EQ(0u, reachingCalls(row.guardReads)) << "sent to a device";

    // There is no device on which these arguments could be shown to get through, so the row ends
    // with the refusal.
    if (row.twin == Row::Twin::NoneOffers)
        return;
    // The controllers have to be back as found, or the twin could be refused for the same state as
    // the row.
    root = discover(State::AsFound);
    // Asked for at the twin's own place, so the device is the counterpart of the one whose
    // capability supplied the arguments.
    const Placed again = twinDevice(root, row, at);
    ASSERT_TRUE(again.device);
    for (const auto& argument : arguments)
        operation->SetArgument(argument);
    // Removes the calls of the discovery just made, which would otherwise make any twin look as if
    // it had sent something.
    clearCalls();
    // The control for the refusal above. If this sent nothing as well, the zero counted there
    // would say little about the guard, for the arguments alone might have stopped the write.
    const Core::OperationReturn sent = again.device->perform(operation);
    // A row marked SendsNothing is held to it too: when the arguments found become enough for the
    // twin to send, this fails and the mark has to go. The guard's own reads are taken off here as
    // well, so a twin that only got as far as judging the device does not count as sending.
    if (row.twin == Row::Twin::SendsNothing)
        EXPECT_EQ(0u, reachingCalls(row.guardReads)) << "the twin sends: the row says it sends nothing";
    else
        EXPECT_LT(0u, reachingCalls(row.guardReads)) << "the twin sends nothing: "
                                                     << sent.getValueFor("ATTR_NAME_STATUS") << " "
                                                     << sent.getValueFor("ATTR_NAME_ARGUMENT_NAME");
}

// Makes one test of each refusing row, named by rowName(), so a single refusal can be picked with
// a filter on the write's name. The first argument is only the prefix of the test names and has
// nothing to do with the table of the same name.
INSTANTIATE_TEST_SUITE_P(Rows, WriteGuardRow, testing::ValuesIn(refusingRows()), rowName);

} // namespace
