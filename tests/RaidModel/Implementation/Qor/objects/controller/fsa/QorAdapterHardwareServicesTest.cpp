// The PBSI, SerDes, DFE, diagnostic-test and backup-unit services of a
// firmware-API controller on the simulated adapter.
#include "RaidModel/Implementation/Qor/translations/fsa/QorDfeRecord.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorHardwareServiceRecords.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"
#include "simulator/aac/services/AacHardwareServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

// recordState() gets nothing but the status pointer, so what it collects has to live outside the
// fixture. It stores copies, which keep each state as it was at the time of the call.
std::vector<HARDWARE_DIAG_STATUS_STRUCT> seenStates;
void recordState(HARDWARE_DIAG_STATUS_STRUCT* status) { seenStates.push_back(*status); }

// Joins the firmware controller of the base fixture with the simulated hardware services, which
// record the requests they get and answer with the values a test has set.
class QorHardwareServicesTest : public FirmwareControllerWorld {
protected:
    void SetUp() override
    {
        FirmwareControllerWorld::SetUp();
        // The vector outlives a single test, so states from an earlier one are dropped here.
        seenStates.clear();
    }
    void enable(FeatureEnum feature) { controller->setFeature(feature, 1); }

    // Members are initialised before SetUp() runs, so the base class must have its adapter ready
    // by the end of its constructor.
    Sim::AacHardwareServices services{*adapter};
};

TEST_F(QorHardwareServicesTest, PbsiReadClearsTheSubCommandAndWriteSendsTheSettings)
{
    // 255 is a sub command the read refuses. The missing feature is found first (31); once it is
    // enabled the same record gives 733, and still no request goes out.
    _PBSI_REQ_RESP_STRUCT pbsi{255, 0, 0, {0, 0}};
    // Without the feature: 31, nothing sent.
    Ret ret = controller->getPbsiConfiguration(pbsi);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 31);
    enable(featPBSISupport);
    ret = controller->getPbsiConfiguration(pbsi);
    EXPECT_EQ(ret.APIReturnCode, 733);
    EXPECT_THAT(errors(), HasSubstr("PBSI Sub Command not supported."));
    EXPECT_TRUE(services.pbsiRequests.empty());

    services.pbsiConfiguration = 0x1B;
    services.pbsiSlaveAddress = 0x42;
    // The 0xEE bytes show that the answer overwrites the caller's fields, down to the reserved
    // byte.
    pbsi = {0, 0xEE, 0xEE, {0xEE, 0xEE}};
    ret = controller->getPbsiConfiguration(pbsi);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_EQ(pbsi.subCommand, 0u);
    EXPECT_EQ(pbsi.configuration, 0x1B);
    EXPECT_EQ(pbsi.slaveAddress, 0x42);
    EXPECT_EQ(pbsi.reserved[0], 0);

    _PBSI_REQ_RESP_STRUCT setting{1, 0x12, 0x30, {0, 0}};
    ret = controller->setPbsiConfiguration(setting);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    // One read and one write; the two refused calls above sent nothing.
    ASSERT_EQ(services.pbsiRequests.size(), 2u);
    EXPECT_EQ(services.pbsiRequests[1].subCommand, 1u);
    EXPECT_EQ(services.pbsiRequests[1].configuration, 0x12);
    EXPECT_EQ(services.pbsiRequests[1].slaveAddress, 0x30);

    // A refused configuration is the firmware's status.
    services.pbsiStatus = 3;
    // The setting is the one accepted above, so the 731 comes from the status in the answer.
    ret = controller->setPbsiConfiguration(setting);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 731);
}

TEST_F(QorHardwareServicesTest, SerdesDataFollowsTheSubCommandWidth)
{
    enable(featSerdesDfeInfoCommand);
    // Each byte is different, so the expected data shows both the byte order (lowest first) and
    // how many bytes were taken.
    services.serdesValue = 0x8877665544332211ull;
    struct Case {
        uint32_t subCommand;
        std::vector<uint8_t> data;
    };
    // The sub command decides the width: 4 gives eight bytes, 1 two, 3 six, 7 four and 11 none.
    // Bytes past the width are zero.
    const Case cases[] = {
        {4, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}},
        {1, {0x11, 0x22, 0, 0, 0, 0, 0, 0}},
        {3, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0, 0}},
        {7, {0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0}},
        {11, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        _SERDES_REQ_RESP_STRUCT serdes{};
        serdes.lane = 3;
        serdes.subCommand = c.subCommand;
        Ret ret = controller->getPCISerdesInfo(serdes);
        ASSERT_EQ(ret.ReturnCode, 0) << c.subCommand << errors();
        // The caller's version was 0, so the 1 comes from the call; a read does not need the
        // version filled in beforehand.
        EXPECT_EQ(serdes.version, 1);
        EXPECT_EQ(serdes.lane, 3);
        EXPECT_EQ(std::vector<uint8_t>(serdes.data, serdes.data + 8), c.data) << c.subCommand;
        // Direction 1 is a read and 2, checked further down, a write.
        EXPECT_EQ(services.serdesRequests.back().direction, 1u);
    }

    // Sub command 2 carries four bytes: AA BB CC DD become 0xDDCCBBAA, and the other four stay
    // behind.
    _SERDES_REQ_RESP_STRUCT setting{1, 2, {0, 0}, 2, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x11, 0x22}};
    ASSERT_EQ(controller->setPCISerdesInfo(setting).ReturnCode, 0) << errors();
    EXPECT_EQ(services.serdesRequests.back().direction, 2u);
    EXPECT_EQ(services.serdesRequests.back().value, 0xDDCCBBAAull); // only the 32-bit value

    // Remembered so that the check after the refusals can show that none of them reached the
    // firmware.
    const size_t sent = services.serdesRequests.size();
    for (uint32_t refused : {0u, 255u}) {
        setting.subCommand = refused;
        EXPECT_EQ(controller->setPCISerdesInfo(setting).APIReturnCode, 726);
    }
    // Back to a valid sub command, so that the version is the one reason left for a refusal.
    setting.subCommand = 2;
    setting.version = 2;
    EXPECT_EQ(controller->setPCISerdesInfo(setting).APIReturnCode, 727);
    EXPECT_EQ(services.serdesRequests.size(), sent);

    // An answer of another version.
    services.serdesVersion = 2;
    // Here the request itself is fine and is sent. The same code 727 now stands for the version
    // found in the answer.
    _SERDES_REQ_RESP_STRUCT serdes{};
    serdes.subCommand = 4;
    EXPECT_EQ(controller->getPCISerdesInfo(serdes).APIReturnCode, 727);
    EXPECT_THAT(errors(), HasSubstr("Serdes Structure version is not supported by the SDK"));
}

TEST_F(QorHardwareServicesTest, FrameworkFamilyAndMissingFeatureRefuseTheLaneReads)
{
    _DFE_RESP_STRUCT dfe;
    // The fill pattern shows whether a refused call touches the caller's record.
    std::memset(&dfe, 0xEE, sizeof dfe);
    Ret ret = controller->getPhyPCIDfeInfo(dfe, 1);
    EXPECT_EQ(ret.APIReturnCode, 31);
    controller->setFeature(featBrisnelController, 1);
    // The feature is on now, so the result of -1 is due to the family flag. It differs from the -5
    // that a missing feature gives.
    enable(featSerdesDfeInfoCommand);
    ret = controller->getPhyPCIDfeInfo(dfe, 1);
    EXPECT_EQ(ret.ReturnCode, -1);
    EXPECT_EQ(dfe.version, 0xEE);
    _SERDES_REQ_RESP_STRUCT serdes{};
    EXPECT_EQ(controller->getPCISerdesInfo(serdes).ReturnCode, -1);
    controller->setFeature(featBrisnelController, 0);
}

// Sets up what a diagnostic run needs before a request is sent: both features enabled and the
// backup unit in status 2. The refusal test takes these away one at a time.
class QorDiagnosticTest : public QorHardwareServicesTest {
protected:
    void SetUp() override
    {
        // Goes first because enable() and the status call below work on the controller of the base
        // fixture.
        QorHardwareServicesTest::SetUp();
        enable(featSupportDiagnosticTest);
        enable(featSuperCapManager);
        controller->setSuperCapBUStatus(2);
    }
    Ret run(EnumHardwareType type = QorHardware::BackupUnit,
            EnumHardwareDiagSubTask task = QorHardware::VerifyTask)
    {
        return controller->runDiagnosticTest(type, task, recordState);
    }
};

TEST_F(QorDiagnosticTest, ATwelveSecondBudgetPollsThreeTimesThenTimesOut)
{
    // An answer holds the status, the test id, the time budget in seconds and the report method.
    // Status 2 means started and 3 in progress, so this test never finishes.
    services.diagnosticAnswers = {{2, 7, 12, 2}, {3, 7, 0, 0}};
    const auto before = sim->monotonicMicroseconds();
    Ret ret = run();
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 724);
    EXPECT_THAT(errors(), HasSubstr("Maximum timeout has been reached for the diagnostic test."));
    EXPECT_THAT(errors(), HasSubstr("Hardware Type: 1\tSub Task: 1"));
    // One start request and three polls. The start carries test id 0, and the polls carry the id 7
    // from the first answer.
    ASSERT_EQ(services.diagnosticRequests.size(), 4u);
    EXPECT_EQ(services.diagnosticRequests[0].testId, 0u);
    EXPECT_EQ(services.diagnosticRequests[3].testId, 7u);
    // Three polls in 15 seconds make 5 seconds each. After two polls 10 of the 12 seconds are
    // used, so a third is made, and it passes the budget.
    EXPECT_EQ(sim->monotonicMicroseconds() - before, 15000000u);
    ASSERT_EQ(seenStates.size(), 4u);
    EXPECT_EQ(seenStates[0].testStatus, 2u);
    EXPECT_EQ(seenStates[0].timeBudget, 12u);
    EXPECT_EQ(seenStates[1].testStatus, 3u);
    EXPECT_EQ(seenStates[1].timeBudget, 0u);
}

TEST_F(QorDiagnosticTest, AFinishedTestEndsThePollingWithSuccess)
{
    // Started, in progress, then 5 for finished. The third answer ends the run well inside the 30
    // seconds, and the callback has seen each of the three.
    services.diagnosticAnswers = {{2, 7, 30, 2}, {3, 7, 0, 0}, {5, 7, 0, 0}};
    Ret ret = run(QorHardware::BackupUnit, QorHardware::LearnTask);
    EXPECT_EQ(ret.ReturnCode, 0) << errors();
    ASSERT_EQ(seenStates.size(), 3u);
    EXPECT_EQ(seenStates.back().testStatus, 5u);
    // The answers above hold no sub task; the 2 belongs to the LearnTask that was asked for.
    EXPECT_EQ(seenStates.back().subTask, 2u);
}

TEST_F(QorDiagnosticTest, RefusalsInTheirOrder)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        FSA_STATUS code;
    };
    // Changes stay in force for the cases after them, which shows the order of the checks. "not
    // ready" gives 723 although the refused report method is still set, so the unit's status is
    // checked before the answer. "no manager" gives 31 although the unit is still absent, so the
    // feature comes before the status.
    const Case cases[] = {
        {"test id 0", [&] { services.diagnosticAnswers = {{2, 0, 12, 2}}; }, 719},
        {"not started", [&] { services.diagnosticAnswers = {{4, 7, 12, 2}}; }, 719},
        {"in progress", [&] { services.diagnosticAnswers = {{3, 7, 12, 2}}; }, 720},
        {"report method", [&] { services.diagnosticAnswers = {{2, 7, 12, 1}}; }, 721},
        {"not ready", [&] { controller->setSuperCapBUStatus(1); }, 723},
        {"absent", [&] { controller->setSuperCapBUStatus(0); }, 722},
        {"no manager", [&] { controller->setFeature(featSuperCapManager, 0); }, 31},
    };
    for (const Case& c : cases) {
        c.change();
        // Read after the change and before the run. A refusal based on the first answer has sent
        // one request, the others none, hence the upper bound of one more.
        const size_t sent = services.diagnosticRequests.size();
        Ret ret = run();
        EXPECT_EQ(ret.ReturnCode, -5) << c.what;
        EXPECT_EQ(ret.APIReturnCode, c.code) << c.what;
        EXPECT_LE(services.diagnosticRequests.size(), sent + 1) << c.what; // no polling
    }
    EXPECT_THAT(errors(), HasSubstr("Diagnostic test id was zero"));
    // Both preconditions are restored, so the next three refusals come from the arguments: type,
    // sub task and callback.
    enable(featSuperCapManager);
    controller->setSuperCapBUStatus(2);
    EXPECT_EQ(run(static_cast<EnumHardwareType>(2)).APIReturnCode, 714);
    EXPECT_EQ(run(QorHardware::BackupUnit, static_cast<EnumHardwareDiagSubTask>(3)).APIReturnCode, 716);
    // Called directly because run() passes recordState each time.
    EXPECT_EQ(controller->runDiagnosticTest(QorHardware::BackupUnit, QorHardware::VerifyTask, nullptr).APIReturnCode,
              718);
}

TEST_F(QorHardwareServicesTest, BackupUnitCommandsAndTheirRefusals)
{
    // The pattern shows later whether a command has written a result.
    BuOperationResponseStruct response{0xEEEE};
    Ret ret = controller->executeBackupUnitOperation(static_cast<EnumBackupUnitCommand>(1),
                                                     static_cast<EnumBackupUnitSubComamnd>(0), response);
    EXPECT_EQ(ret.APIReturnCode, 743);
    enable(featTarnweldCommand);
    enable(featSuperCapManager);
    controller->setSuperCapBUStatus(0);
    // Command 1 is sent without a capacitor; command 2 is refused.
    ret = controller->executeBackupUnitOperation(static_cast<EnumBackupUnitCommand>(1),
                                                 static_cast<EnumBackupUnitSubComamnd>(0), response);
    EXPECT_EQ(ret.ReturnCode, 0) << errors();
    // Command 1 succeeds but leaves the caller's response as it was, unlike command 2 below, which
    // stores the value 77.
    EXPECT_EQ(response.result, 0xEEEEu);
    ret = controller->executeBackupUnitOperation(static_cast<EnumBackupUnitCommand>(2),
                                                 static_cast<EnumBackupUnitSubComamnd>(0), response);
    EXPECT_EQ(ret.APIReturnCode, 744);
    // Just command 1 went out; the calls refused with 743 and 744 were stopped before sending.
    EXPECT_EQ(services.backupUnitRequests.size(), 1u);

    controller->setSuperCapBUStatus(2);
    services.backupUnitValue = 77;
    ret = controller->executeBackupUnitOperation(static_cast<EnumBackupUnitCommand>(2),
                                                 static_cast<EnumBackupUnitSubComamnd>(0), response);
    EXPECT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_EQ(response.result, 77u);
    // Sub command 3 is refused with 742. The next call has the sub command 0 accepted above, so
    // its 741 is about command 8.
    EXPECT_EQ(controller->executeBackupUnitOperation(static_cast<EnumBackupUnitCommand>(0),
                                                     static_cast<EnumBackupUnitSubComamnd>(3), response)
                  .APIReturnCode,
              742);
    EXPECT_EQ(controller->executeBackupUnitOperation(static_cast<EnumBackupUnitCommand>(8),
                                                     static_cast<EnumBackupUnitSubComamnd>(0), response)
                  .APIReturnCode,
              741);

    // The request is accepted and sent, but a result code of 144 in the answer still makes the
    // call fail, and the error text names the command and sub command.
    services.backupUnitResultCode = 144;
    ret = controller->executeBackupUnitOperation(static_cast<EnumBackupUnitCommand>(5),
                                                 static_cast<EnumBackupUnitSubComamnd>(0), response);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_THAT(errors(), HasSubstr("buOperation: 5\t buSubCommand: 0"));
}

} // namespace
} // namespace QorTest
