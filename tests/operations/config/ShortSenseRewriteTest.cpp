// The writes that sense a controller record, change it and send it back,
// performed through the controller on the simulated BMIC controller: with
// the record whole the change goes out; when the controller answers the
// sense with part of the record (an under-run) the write fails and nothing
// at all is sent to the controller.
#include "operations/config/arrays/spares/WriteSetSpareMode.h"
#include "operations/config/caching/WriteManageArrayAccelerator.h"
#include "operations/config/controller/WriteManageAdvancedControllerParameters.h"
#include "operations/config/controller/WriteManageControllerParameters.h"
#include "operations/config/controller/WriteSetHBAMode.h"
#include "operations/config/controller/WriteSetPortMode.h"
#include "operations/config/logical/WriteSetBootVolume.h"
#include "tests/support/rigs/ConfigRig.h"
#include "simulator/bmic/Underrun.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using ConfigTest::Attributes;
using ConfigTest::ControllerRig;

constexpr uint8_t SenseParameters = 0x64, SetParameters = 0x63;
constexpr uint8_t SenseCacheStatus = 0xC1, SetCacheStatus = 0xC0;

std::vector<uint8_t> patterned(std::size_t size, unsigned step)
{
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * step + 3);
    return bytes;
}

// A cache status of 1000 units shared half and half, its total length 512.
std::vector<uint8_t> cacheStatus()
{
    std::vector<uint8_t> status = patterned(512, 29);
    auto le16 = [&](std::size_t at, uint16_t v) {
        status[at] = static_cast<uint8_t>(v);
        status[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    le16(4, 500);
    le16(6, 500);
    le16(16, 512);
    le16(18, 0);
    le16(9, 0);
    status[15] = 0;
    le16(38, 1000);
    status[217] = 0;
    return status;
}

// A controller of a family and firmware that switch to HBA mode.
Attributes hbaSupport()
{
    return {{"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"},
            {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX"},
            {"ATTR_NAME_FIRMWARE_VERSION", "5.00"}};
}

// A controller with a logical drive and a healthy physical drive, as the
// configuration writes are offered on.
void configured(ControllerRig& rig)
{
    rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}});
    rig.drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
}

struct Case {
    const char* name;
    uint8_t sense;
    uint8_t write;
    std::function<void(ControllerRig&)> prepare;
    std::function<Core::OperationReturn(ControllerRig&)> perform;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"controller parameters", SenseParameters, SetParameters,
         [](ControllerRig& rig) {
             configured(rig);
             rig.bmic->setBlock(SenseParameters, patterned(512, 37));
         },
         [](ControllerRig& rig) {
             return ConfigTest::performOn<Operations::WriteManageControllerParameters>(
                 *rig.controller, {{"ATTR_NAME_POST_PROMPT_TIMEOUT", "44"}});
         }},
        {"advanced controller parameters", SenseParameters, SetParameters,
         [](ControllerRig& rig) {
             configured(rig);
             rig.says({{"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"}});
             rig.bmic->setBlock(SenseParameters, patterned(512, 37));
         },
         [](ControllerRig& rig) {
             return ConfigTest::performOn<Operations::WriteManageAdvancedControllerParameters>(
                 *rig.controller, {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"}});
         }},
        {"HBA mode", SenseParameters, SetParameters,
         [](ControllerRig& rig) {
             rig.says(hbaSupport());
             rig.bmic->setBlock(SenseParameters, patterned(512, 7));
         },
         [](ControllerRig& rig) {
             return ConfigTest::performOn<Operations::WriteSetHBAMode>(
                 *rig.controller, {{"ATTR_NAME_HBA_MODE", "ATTR_VALUE_HBA_MODE_ENABLE"}});
         }},
        {"port mode", SenseParameters, SetParameters,
         [](ControllerRig& rig) {
             rig.says(hbaSupport());
             rig.bmic->setBlock(SenseParameters, patterned(512, 5));
         },
         [](ControllerRig& rig) {
             return ConfigTest::performOn<Operations::WriteSetPortMode>(
                 *rig.controller, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"}});
         }},
        {"spare mode", SenseParameters, SetParameters,
         [](ControllerRig& rig) {
             configured(rig);
             rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED"},
                       {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED",
                        "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE"}});
             std::vector<uint8_t> parameters(512, 0x11);
             parameters[125] = 0x41;
             rig.bmic->setBlock(SenseParameters, parameters);
         },
         [](ControllerRig& rig) {
             return ConfigTest::performOn<Operations::WriteSetSpareMode>(
                 *rig.controller,
                 {{"ATTR_NAME_SPARE_MODE", "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD"}});
         }},
        {"boot volume", SenseParameters, SetParameters,
         [](ControllerRig& rig) {
             configured(rig);
             rig.says({{"ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE"},
                       {"ATTR_NAME_BOOT_VOLUME_PRIMARY", std::string(32, '0')},
                       {"ATTR_NAME_BOOT_VOLUME_SECONDARY", std::string(32, '0')}});
             rig.set(*rig.array(0, PhysicalDriveMap(16)), {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
             rig.bmic->setBlock(SenseParameters, patterned(512, 13));
         },
         [](ControllerRig& rig) {
             return ConfigTest::performOn<Operations::WriteSetBootVolume>(
                 *rig.controller, {{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "600508B1001C4D2A7E3F0C9B12345678"}});
         }},
        {"array accelerator", SenseCacheStatus, SetCacheStatus,
         [](ControllerRig& rig) {
             configured(rig);
             rig.says({{"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"},
                       {"ATTR_NAME_BATTERY_PACK_COUNT", "1"},
                       {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"}});
             const auto data = rig.array(0, PhysicalDriveMap(16));
             for (unsigned short n = 0; n < 3; ++n)
                 rig.logicalDrive(data, n,
                                  {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                                   {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
                                   {"ATTR_NAME_UNIQUE_ID", "LD-" + std::to_string(n)}});
             rig.bmic->setBlock(SenseCacheStatus, cacheStatus());
         },
         [](ControllerRig& rig) {
             return ConfigTest::performOn<Operations::WriteManageArrayAccelerator>(
                 *rig.controller, {{"ATTR_NAME_CACHE_RATIO_READ_PERCENT", "33"}});
         }},
    };
    return all;
}

// With the record whole each write sends its change: the rows reach the
// write they stand for.
TEST(ShortSenseRewrite, AWholeRecordIsChangedAndWrittenBack)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ControllerRig rig;
        c.prepare(rig);
        const Core::OperationReturn result = c.perform(rig);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"))
            << result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
        EXPECT_EQ(1u, rig.sent(c.write).size());
    }
}

// A sense answered with 100 bytes of the record, or with all but its last
// byte, fails the write as an under-run and nothing is written.
TEST(ShortSenseRewrite, ARecordThatArrivedInPartIsNeverWrittenBack)
{
    for (const Case& c : cases()) {
        for (const uint32_t moved : {100u, 511u}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(moved) + " bytes");
            ControllerRig rig;
            c.prepare(rig);
            rig.bmic->injectFaultFor(c.sense, Sim::underrun(moved));
            const Core::OperationReturn result = c.perform(rig);
            EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
            EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"));
            EXPECT_FALSE(rig.sent(c.sense).empty());
            for (const auto& request : rig.bmic->requests())
                EXPECT_NE(Sim::BmicController::Direction::Out, request.direction)
                    << "opcode " << static_cast<unsigned>(request.opcode) << " written";
        }
    }
}

} // namespace
