// The flash module's start-up: its table of pairs, the one-time flag both
// entries share, the flash-error status it adds once, and the pairs it
// declares reaching a device type only when enabled by name.
#include "core/devicemodel/Device.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/flash/module/FlashModule.h"
#include "schema/controllers/ArrayController.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/enclosures/SEP.h"
#include "transport/commands/SCSIStatus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <set>
#include <string>

namespace {

struct ExpectedRow {
    const char* typeName;
    const char* operationName;
};

const ExpectedRow Expected[] = {
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_NVRAM"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_NVRAM"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_FBWC"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLASH_SEP_FIRMWARE"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE"},
    {"ATTR_VALUE_TYPE_HBA", "OPERATION_WRITE_FLASH_SEP_FIRMWARE"},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_FLASH_SEP_FIRMWARE"},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_FLASH_SES_FIRMWARE"},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_RESET_SEP"},
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE"},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_FLASH_DRIVE_TOVLER"},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE"},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_FLASH_TAPE_DRIVE"},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_SENSE_DEFERRED_UPDATE_STATUS"},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE"},
    {"ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE"},
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_WRITE_FLASH_BACKPLANE_PIC"},
};

// The rows whose operation class this layer builds, by number.
const std::set<std::size_t> BuiltRows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

std::size_t flashErrorEntries()
{
    std::size_t count = 0;
    for (const auto& entry : getStatusDescriptionList())
        count += std::string(entry.text) == "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR" ? 1 : 0;
    return count;
}

std::size_t countOf(const Core::OperationList& list, const std::string& name)
{
    std::size_t count = 0;
    for (const auto& operation : list)
        count += operation->name() == name ? 1 : 0;
    return count;
}

TEST(FlashModuleRegistration, TheTableHoldsThePairsInOrderAndTheBuiltRowsTheirCreators)
{
    using Interface::FlashMod::registrationRows;
    ASSERT_EQ(std::size(Expected), Interface::FlashMod::registrationRowCount());
    for (std::size_t i = 0; i < std::size(Expected); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const auto& row = registrationRows()[i];
        EXPECT_STREQ(Expected[i].typeName, row.typeName);
        EXPECT_STREQ(Expected[i].operationName, row.operationName);
        EXPECT_EQ(BuiltRows.count(i + 1) == 1, row.creator != nullptr);
        if (row.creator != nullptr) {
            const auto operation = row.creator()->createOperationPtr();
            EXPECT_EQ(row.operationName, operation->name());
            EXPECT_EQ(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION, operation->typeModifier());
            // The deferred-update status is the one read among them.
            EXPECT_EQ(std::string(row.operationName) == "OPERATION_SENSE_DEFERRED_UPDATE_STATUS"
                          ? Core::DeviceOperation::OPERATION_TYPE_READ
                          : Core::DeviceOperation::OPERATION_TYPE_WRITE,
                      operation->eType());
        }
    }
}

// One process-wide start-up: the first entry adds the status once and the
// pairs, every later call of either entry nothing; a declared pair reaches
// its type's list only when enabled.
TEST(FlashModuleRegistration, StartsOnceAndEnablesNothingByItself)
{
    const Core::OperationList& drives = DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations;
    const Core::OperationList saved = drives;
    Interface::FlashMod::InitializeModule();
    EXPECT_EQ(1u, flashErrorEntries());
    EXPECT_EQ(0u, countOf(drives, "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE"));
    EXPECT_FALSE(Interface::FlashMod::FlashModInitFunction());
    Interface::FlashMod::InitializeModule();
    Interface::FlashMod::InitializeModule2();
    EXPECT_EQ(1u, flashErrorEntries());

    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE");
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE");
    EXPECT_EQ(1u, countOf(drives, "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE"));
    // A name no row declares reaches no list; the reset, declared, does.
    const Core::OperationList& seps = DeviceOperationRegistry<Schema::SEP>::sm_operations;
    const Core::OperationList savedSeps = seps;
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_NEVER_DECLARED");
    EXPECT_EQ(0u, countOf(seps, "OPERATION_WRITE_NEVER_DECLARED"));
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_RESET_SEP");
    EXPECT_EQ(1u, countOf(seps, "OPERATION_WRITE_RESET_SEP"));
    DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations = saved;
    DeviceOperationRegistry<Schema::SEP>::sm_operations = savedSeps;
}

// In a fresh process: the reduced entry first registers the controller
// firmware flash alone, and the full entry after it nothing more.
TEST(FlashModuleRegistrationDeathTest, TheReducedEntryFirstDecidesAlone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Interface::FlashMod::InitializeModule2();
            Interface::FlashMod::InitializeModule();
            Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER",
                                            "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE");
            Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE");
            const bool controllerFlash =
                countOf(DeviceOperationRegistry<Schema::ArrayController>::sm_operations,
                        "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE") == 1;
            const bool driveFlash = countOf(DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations,
                                            "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE") != 0;
            std::exit(controllerFlash && !driveFlash && flashErrorEntries() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
