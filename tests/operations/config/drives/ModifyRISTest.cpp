// Changing a drive's monitoring statistics on the simulated controller:
// the eight commands that set or clear the predictive-failure count in
// both statistics sets, failures part way, a set read in part, the reset
// and erase requests, the arguments, the filter and the capability.
#include "operations/config/drives/WriteModifyRIS.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr uint8_t Statistics = 0xA0; // the reads, and the reset and erase
constexpr uint8_t SetStatistics = 0xF3;
constexpr const char* Options = "ATTR_NAME_MODIFY_RIS_OPTIONS";
constexpr const char* SetPredictive = "ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL";
constexpr const char* ClearPredictive = "ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL";

// CDB bytes 2 to 5 of drive `number`'s command.
uint32_t parameterOf(uint16_t number, uint8_t set, uint8_t subCommand)
{
    return (static_cast<uint32_t>(number & 0xFF) << 24) | (static_cast<uint32_t>(set) << 16) |
           (static_cast<uint32_t>(subCommand) << 8);
}

// Statistics set `set` of a drive, every byte patterned.
std::vector<uint8_t> record(uint8_t set)
{
    std::vector<uint8_t> bytes(512);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * (set + 3) + 1);
    return bytes;
}

std::vector<uint8_t> withCount(std::vector<uint8_t> bytes, uint32_t count)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[208 + i] = static_cast<uint8_t>(count >> (8 * i));
    return bytes;
}

// Drive `number` on a controller that answers its two statistics sets,
// for the reads and for the reads after a write.
struct StatisticsRig : ConfigTest::ControllerRig {
    explicit StatisticsRig(uint16_t number = 300) : ControllerRig(512), number(number)
    {
        target = drive(number);
        for (uint8_t set : {0, 1})
            for (uint8_t sub : {2, 8})
                bmic->setBlock(Statistics, parameterOf(number, set, sub), index(), record(set));
    }
    // The drive index the controller sees: the number's high byte.
    uint16_t index() const { return static_cast<uint16_t>(number & 0xFF00); }
    Core::OperationReturn perform(const Attributes& arguments)
    {
        Operations::WriteModifyRIS operation;
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(*target);
    }
    // Each request as opcode, direction, set and sub-command.
    std::vector<std::string> steps() const
    {
        std::vector<std::string> found;
        for (const auto& request : bmic->requests())
            found.push_back((request.opcode == SetStatistics ? "set" : request.direction == Sim::BmicController::Direction::In ? "read" : "reset") +
                            std::string(" ") + std::to_string(request.cdb.at(3)) + "/" + std::to_string(request.cdb.at(4)));
        return found;
    }
    void fail(uint8_t opcode, uint8_t set, uint8_t sub)
    {
        bmic->injectFaultFor(opcode, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever, index(),
                             parameterOf(number, set, sub));
    }
    uint16_t number;
    Common::shared_ptr<Schema::PhysicalDrive> target;
};

TEST(ModifyRIS, SettingThePredictiveFailureWritesBothSetsOfDrive300)
{
    for (const auto& c : {std::make_pair(SetPredictive, 1u), std::make_pair(ClearPredictive, 0u)}) {
        SCOPED_TRACE(c.first);
        StatisticsRig rig;
        const Core::OperationReturn result = rig.perform({{Options, c.first}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ((std::vector<std::string>{"read 0/2", "read 0/2", "set 0/8", "read 0/8", "read 1/2", "read 1/2",
                                            "set 1/8", "read 1/8"}),
                  rig.steps());
        for (const auto& request : rig.bmic->requests()) {
            EXPECT_EQ(0x2C, request.cdb.at(2));
            EXPECT_EQ(0x01, request.cdb.at(9));
        }
        const auto writes = rig.sent(SetStatistics);
        ASSERT_EQ(2u, writes.size());
        EXPECT_EQ(withCount(record(0), c.second), writes[0].dataOut);
        EXPECT_EQ(withCount(record(1), c.second), writes[1].dataOut);
    }
}

TEST(ModifyRIS, AFailingPassEndsAfterSetZero)
{
    struct Case {
        const char* name;
        uint8_t opcode;
        uint8_t sub;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"read fails", Statistics, 2, {"read 0/2", "read 0/2"}},
        {"write fails", SetStatistics, 8, {"read 0/2", "read 0/2", "set 0/8", "read 0/8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatisticsRig rig;
        rig.fail(c.opcode, 0, c.sub);
        const Core::OperationReturn result = rig.perform({{Options, ClearPredictive}});
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        // The statistics commands publish no command status.
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
        EXPECT_EQ(c.steps, rig.steps());
    }
}

// A statistics set read in part is not written back: the set that came
// back short ends the pass before its write.
TEST(ModifyRIS, ASetThatCameBackShortIsNotWrittenBack)
{
    struct Case {
        uint8_t set;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {0, {"read 0/2", "read 0/2"}},
        {1, {"read 0/2", "read 0/2", "set 0/8", "read 0/8", "read 1/2", "read 1/2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set));
        StatisticsRig rig;
        Sim::BmicController::Fault underrun;
        underrun.commandStatus = 2;
        underrun.dataLength = 511;
        rig.bmic->injectFaultFor(Statistics, underrun, Sim::BmicController::Forever, rig.index(),
                                 parameterOf(rig.number, c.set, 2));
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteModifyRIS());
        ConfigTest::setArguments(*operation, {{Options, SetPredictive}});
        const Core::OperationReturn result = rig.target->perform(operation);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.steps, rig.steps());
    }
}

TEST(ModifyRIS, ResetAndEraseSendOneRequestEach)
{
    StatisticsRig reset;
    EXPECT_TRUE(static_cast<bool>(reset.perform({{Options, "ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS"}})));
    EXPECT_EQ(std::vector<std::string>{"reset 0/132"}, reset.steps());
    const std::vector<uint8_t> request = reset.bmic->requests().at(0).dataOut;
    ASSERT_EQ(512u, request.size());
    // The fixed text: 80 characters, its terminating zero, then zeros.
    for (std::size_t i = 0; i < 80; ++i)
        EXPECT_TRUE(std::isprint(request[i])) << i;
    EXPECT_EQ(std::vector<uint8_t>(432, 0), std::vector<uint8_t>(request.begin() + 80, request.end()));

    StatisticsRig erase;
    EXPECT_TRUE(static_cast<bool>(erase.perform({{Options, "ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA"}})));
    EXPECT_EQ(std::vector<std::string>{"reset 0/16"}, erase.steps());
    EXPECT_EQ(std::vector<uint8_t>(512, 0), erase.bmic->requests().at(0).dataOut);
    EXPECT_EQ(0x2C, erase.bmic->requests().at(0).cdb.at(2));

    StatisticsRig refused;
    refused.fail(Statistics, 0, 0x10);
    const Core::OperationReturn result = refused.perform({{Options, "ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
}

TEST(ModifyRIS, ArgumentsFilterAndCapability)
{
    StatisticsRig rig;
    Core::OperationReturn result = rig.perform({});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_ARGUMENT_NAME"));
    result = rig.perform({{Options, "ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAILURE"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(Options, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_TRUE(rig.bmic->requests().empty());

    // Offered on every drive, whatever its controller's state.
    rig.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}});
    EXPECT_TRUE(Operations::WriteModifyRIS().pFilterImpl()->applyImpl(rig.target->getDevicePtr()).isAvailable());
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_MODIFY_RIS_OPTIONS: ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS "
                  "ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL(d)(c) "
                  "ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA"}),
              ConfigTest::capabilityLines(*Operations::WriteModifyRIS().getCapabilityPtr(rig.target->getDevicePtr())));
}

} // namespace
