// The cache module (array accelerator): its status and state with the
// reason it is disabled, batteries, permissions and flash backup, then the
// cache sizes for a controller with a cache board.
#include "common/text/Conversion.h"
#include "common/containers/List.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

// Why the cache is disabled, by disable code; a code without a row means
// "run the diagnostics". Some reasons also mark the controller.
struct DisableReasonRow {
    const char* state;
    const char* controllerState;
};

constexpr DisableReasonRow DisableReasons[] = {
    /* 0 */ {ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD, ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM},
    /* 1 */ {ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES, nullptr},
    /* 2 */ {ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT, nullptr},
    /* 3 */ {ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES, nullptr},
    /* 4 */ {ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED, nullptr},
    /* 5 */ {ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS, nullptr},
    /* 6 */ {ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS, nullptr},
    /* 7 */ {ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER, nullptr},
    /* 8 */ {ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH, nullptr},
    /* 9 */ {nullptr, nullptr},
    /* 10 */ {ATTR_VALUE_CACHE_STATE_DISABLED_QVG_ENABLER_MISSING, nullptr},
    /* 11 */ {nullptr, nullptr},
    /* 12 */ {ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_CAPACITOR_CHARGE_IS_LOW, nullptr},
    /* 13 */ {ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_FLASH_MEMORY_ERASING, nullptr},
    /* 14 */ {nullptr, nullptr},
    /* 15 */ {nullptr, nullptr},
    /* 16 */ {nullptr, nullptr},
    /* 17 */ {ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR, ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM},
    /* 18 */ {ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR, ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM},
    /* 19 */ {nullptr, nullptr},
    /* 20 */ {ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS, nullptr},
    /* 21 */ {ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST, nullptr},
    /* 22 */ {ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED, nullptr},
    /* 23 */ {ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES, nullptr},
    /* 24 */ {ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE, nullptr},
    /* 25 */ {ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES, nullptr},
    /* 26 */ {ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_CAPACITOR_NOT_ATTACHED, nullptr},
    /* 27 */ {ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_BACKUP_OPERATION_FAILED, nullptr},
    /* 28 */ {ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_RESTORE_OPERATION_FAILED, nullptr},
    /* 29 */ {ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_HARDWARE_FAILURE, nullptr},
    /* 30 */ {ATTR_VALUE_CACHE_STATE_DISABLED_VORUVADOVA_CAPACITOR_CHARGE_FAILED, nullptr},
    /* 31 */ {ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE, nullptr},
    /* 32 */ {ATTR_VALUE_CACHE_STATE_DISABLED_CHARGER_FAILED, nullptr},
    /* 33 */ {ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR, nullptr},
};

constexpr uint16_t WrongBoardCode = 0;

namespace CacheFlag {
constexpr uint32_t Configured = 0x1;
constexpr uint32_t TemporarilyDisabled = 0x2;
constexpr uint32_t PermanentlyDisabled = 0x4;
constexpr uint32_t ValidDataFound = 0x8;
constexpr uint32_t LowBatteryDataLoss = 0x10;
constexpr uint32_t VoruvadovaInstalled = 0x10000;
constexpr uint32_t FlashMemoryDetached = 0x20000;
constexpr uint32_t IncompatibleModule = 0x80000;
constexpr uint32_t Errors = 0xFFF4EFE0;
} // namespace CacheFlag

unsigned setBits(uint16_t word)
{
    unsigned count = 0;
    for (; word != 0; word = static_cast<uint16_t>(word & (word - 1)))
        ++count;
    return count;
}

std::string batteryStatus(uint16_t count, uint16_t charged, uint16_t failed)
{
    if (failed != 0)
        return ATTR_VALUE_BATTERY_STATUS_FAILED;
    if (setBits(charged) != count)
        return ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED;
    return ATTR_VALUE_BATTERY_STATUS_OK;
}

} // namespace

void ReadArrayControllerInfo::publishAcceleratorInfo(Schema::ArrayController& controller,
                                                     const Common::copy_ptr<_CACHE_CONFIG_STATUS>& cacheStatus,
                                                     const Identify& identify)
{
    using namespace StructureLayouts::CacheConfigStatusLayout;
    const Common::WireBytes cache(cacheStatus.bytes(), cacheStatus.size());
    const IdentifyFields fields(identify);
    controller.Clear(ATTR_NAME_CACHE_STATUS);
    controller.Clear(ATTR_NAME_CACHE_STATE);
    controller.Clear(ATTR_NAME_WAIT_FOR_CACHE_ROOM);
    std::string status = ATTR_VALUE_CACHE_STATUS_OK;
    std::string state;
    bool dirty = false;

    if ((fields.feature(3) & 0x06) == 0x06) {
        publishU8(controller, ATTR_NAME_CACHE_AUTO_REVISION, cache.u8(bCacheAutoRev));
        const bool dirtyBit = (cache.u8(bDetailedVoruvadovaHardwareStatus + 2) & 0x01) != 0;
        dirty = dirtyBit && controller.hasAttribute(ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
                Conversion::toNumber<unsigned long long>(controller.getValueFor(ATTR_NAME_LOGICAL_DRIVE_COUNT)) != 0;
    }

    const uint32_t flags = cache.le32(dwCacheFlags);
    const bool board = cache.u8(bBoardPresent) != 0;
    const bool disabled = (flags & (CacheFlag::TemporarilyDisabled | CacheFlag::PermanentlyDisabled)) != 0;
    if (board) {
        publishFlag(controller, ATTR_NAME_CACHE_DISABLED, disabled);
        if ((flags & CacheFlag::Configured) == 0) {
            status = ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED;
            if (disabled) {
                status = (flags & CacheFlag::PermanentlyDisabled) != 0 ? ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED
                                                                       : ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED;
                const uint16_t code = cache.le16(wCacheDisableCode);
                const DisableReasonRow* row =
                    code < sizeof DisableReasons / sizeof DisableReasons[0] ? &DisableReasons[code] : nullptr;
                if (row == nullptr || row->state == nullptr) {
                    state = ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KWT;
                } else if (!(code == WrongBoardCode && dirty)) {
                    state = row->state;
                    if (row->controllerState != nullptr)
                        controller.SetControllerStatusNotOk(row->controllerState);
                }
            }
        }
    }
    if ((flags & CacheFlag::ValidDataFound) != 0)
        state = ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE;
    if ((flags & CacheFlag::LowBatteryDataLoss) != 0)
        state = ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT;
    if ((flags & CacheFlag::Errors) != 0)
        state = ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KWT;
    if ((flags & CacheFlag::IncompatibleModule) != 0) {
        state = ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE;
        controller.SetControllerStatusNotOk(ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED);
    }
    if ((flags & CacheFlag::FlashMemoryDetached) != 0)
        publish(controller, ATTR_NAME_FLASH_MEMORY_DETACHED, ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE);

    const uint8_t support = cache.u8(bCacheSupportFlags);
    const uint8_t configuration = cache.u8(bCacheConfigurationFlags);
    publishFlag(controller, ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, (support & 0x04) != 0);
    if ((support & 0x04) != 0)
        publishFlag(controller, ATTR_NAME_WAIT_FOR_CACHE_ROOM, (configuration & 0x04) != 0);
    publishFlag(controller, ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE, (support & 0x20) != 0);
    const bool voruvadova = fields.bit(StructureLayouts::IdentifyControllerLayout::YetMoreControllerFlags, 31);
    publishFlag(controller, ATTR_NAME_VORUVADOVA_SUPPORTED, voruvadova);
    if (voruvadova)
        publishFlag(controller, ATTR_NAME_VORUVADOVA_INSTALLED, (flags & CacheFlag::VoruvadovaInstalled) != 0);
    if (dirty)
        state = ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_MERCAN_CACHE;
    const bool evenMoreValid = isEvenMoreControllerFlagsValid(identify);
    const auto& evenMore = StructureLayouts::IdentifyControllerLayout::EvenMoreControllerFlags;
    if (evenMoreValid && fields.bit(evenMore, 27))
        state = ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED;

    publish(controller, ATTR_NAME_CACHE_STATUS, status);
    publishIfNotEmpty(controller, ATTR_NAME_CACHE_STATE, state);
    for (const char* name : {ATTR_NAME_CACHE_SIZE_READ, ATTR_NAME_CACHE_SIZE_WRITE, ATTR_NAME_CACHE_SIZE_TOTAL,
                             ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC,
                             ATTR_NAME_CACHE_RATIO, ATTR_NAME_BATTERY_PACK_COUNT, ATTR_NAME_BATTERY_STATUS,
                             ATTR_NAME_BATTERY_FAILED_LIST})
        controller.Clear(name);

    if (board) {
        publish(controller, ATTR_NAME_CACHE_BOARD_PRESENT, ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE);
        const uint16_t batteries = cache.le16(wBatteryCount);
        const uint16_t failed = cache.le16(wFailedBatteries);
        publish(controller, ATTR_NAME_BATTERY_PACK_COUNT, std::to_string(batteries));
        if (batteries != 0)
            publish(controller, ATTR_NAME_BATTERY_STATUS, batteryStatus(batteries, cache.le16(wBatteryStatus), failed));
        if (batteries != 0 && failed != 0) {
            Common::list<Core::AttributeValue> indices;
            for (unsigned i = 0; i < 16; ++i)
                if ((failed >> i) & 1u)
                    indices.push_back(Core::AttributeValue(static_cast<unsigned char>(i)));
            publish(controller, ATTR_NAME_BATTERY_FAILED_LIST, indices);
        }
        publishCacheSizeInfo(controller, cacheStatus, identify);
        publish(controller, ATTR_NAME_NO_BATTERY_WRITE_CACHE, (configuration & 0x02) != 0
                                                                  ? ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED
                                                                  : ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED);
        return;
    }
    publish(controller, ATTR_NAME_CACHE_BOARD_PRESENT, ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE);
    controller.Clear(ATTR_NAME_CACHE_STATUS);
    if (evenMoreValid && fields.bit(evenMore, 13))
        publishCacheSizeInfo(controller, cacheStatus, identify);
    publish(controller, ATTR_NAME_TRANSFORMATION_CACHE_SIZE,
            std::to_string(static_cast<uint32_t>(2u * controller.getTransformationMemorySize())));
    publishFlag(controller, ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, controller.getPowerlessTransformSupport());
}

} // namespace Operations
