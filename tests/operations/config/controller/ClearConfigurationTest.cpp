// Clearing a controller's whole configuration on the simulated controller:
// which controllers offer it, the mounted-volume refusal and its forced
// form, the one clear request (and the partition tables spoiled before it)
// or the drive-by-drive deletion, the arrays marked, and the parameter
// block written back without boot volumes.
#include "operations/config/controller/WriteClearConfiguration.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "tests/operations/config/DeletionRig.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "simulator/bmic/Underrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DeletionRig;

// Offsets in the parameter block. The range from 156 up to but not including 188 covers both
// sixteen-byte boot volume identifiers, so one fill clears the two together.
constexpr std::size_t DriveConfigurationFlags = 125, PrimaryBoot = 156, BootEnd = 188;

// A controller write that tells the journal its name when performed.
class JournalledWrite : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    // The journal is kept by reference so that several writes can append to one list and their
    // relative order shows. It must outlive any call to them.
    JournalledWrite(std::string name, std::vector<std::string>& journal)
        : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION), m_name(std::move(name)), m_journal(journal)
    {
    }
    using Core::DeviceOperation::visit;
    // Records the call and returns a default result without sending a request, so it leaves no
    // trace in the simulated controller's log.
    Core::OperationReturn visit(Schema::ArrayController&) override
    {
        m_journal.push_back(m_name);
        return Core::OperationReturn();
    }
    // The write answers to the name it was built with, so one class can stand for any controller
    // write that the clearing looks up.
    std::string nameImpl() const override { return m_name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

// A configured controller: drives 0 to 2, one data array with logical
// drives 0 (OK) and 1 (failed), a caching array with logical drive 2, and
// a parameter block with both boot volumes set and every flag bit on.
struct Rig : DeletionRig {
    Rig()
    {
        // The count is stated separately from the volumes added below. The filter tests change
        // this attribute alone and leave the volumes in place.
        says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "3"}});
        data = array("0");
        volume(data, 0, {{"ATTR_NAME_DATA_OFFSET", "2048"}});
        // A failed drive in the same array as a healthy one: the clearing must delete it but leave
        // its sectors alone.
        volume(data, 1, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}, {"ATTR_NAME_DATA_OFFSET", "900000"}});
        cache = dataArray({1});
        set(*cache, {{"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}});
        // The caching logical drive is part of the configuration, so it has to be deleted as well,
        // but it holds no partition table of its own to spoil.
        volume(cache, 2, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"}});
        parameters = std::vector<uint8_t>(512, 0);
        for (std::size_t i = 0; i < parameters.size(); ++i)
            parameters[i] = static_cast<uint8_t>(i * 7 + 1);
        // The pattern alone would give this byte (125 * 7 + 1) mod 256 = 0x6C, whose top bit is
        // already off. With every bit on, clearing the top one shows as 0x7F.
        parameters[DriveConfigurationFlags] = 0xFF;
        bmic->setBlock(0x64, parameters);
    }
    // The controller clears its configuration with one request.
    void clearsWithOneRequest()
    {
        // Without this call the controller does not announce the single request, and the clearing
        // deletes the logical drives one by one instead.
        says({{"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE"}});
    }
    void offer(const char* name)
    {
        // The controller's operations are refreshed after the registration so that the new write
        // is among those it offers.
        operations.add<Schema::ArrayController>(new JournalledWrite(name, journal));
        controller->RefreshOperations();
    }
    // Performs the write directly, without its filter. With no arguments given, the clearing is
    // not forced.
    Core::OperationReturn clear(const Attributes& arguments = {})
    {
        Operations::WriteClearConfiguration operation;
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    std::string reason()
    {
        return ConfigTest::reasonOf(
            Operations::WriteClearConfiguration().pFilter()->applyImpl(controller->getDevicePtr()));
    }

    // The arrays are kept so that a test can ask them after the clearing whether they were marked
    // deleted.
    Common::shared_ptr<Schema::Array> data;
    Common::shared_ptr<Schema::Array> cache;
    std::vector<uint8_t> parameters;
    std::vector<std::string> journal;
};

TEST(ClearConfigurationFilter, OfferedOnAConfiguredControllerOutOfHbaMode)
{
    struct Case {
        const char* name;
        Attributes controller;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"configured", {}, ""},
        {"no logical drives", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"},
        {"in HBA mode", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Applied after the rig's constructor, so a case's attribute replaces the rig's own value;
        // the case without attributes tests the rig as built.
        rig.says(c.controller);
        EXPECT_EQ(c.reason, rig.reason());
    }
    Rig rig;
    rig.says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}});
    EXPECT_EQ("There are no logical drives on this controller",
              Operations::WriteClearConfiguration()
                  .pFilter()
                  ->applyImpl(rig.controller->getDevicePtr())
                  .getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
}

// A volume whose use cannot be known (no mount table to read) refuses as a
// mounted one does, saying that its mounts cannot be known.
TEST(ClearConfiguration, AMountedVolumeRefusesUnlessForced)
{
    struct Use {
        const char* inUse;
        const char* reason;
    } const uses[] = {
        {"ATTR_VALUE_VOLUME_IN_USE_TRUE", "ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES"},
        {"ATTR_VALUE_VOLUME_IN_USE_UNKNOWN", "ATTR_VALUE_OPERATION_FAILURE_REASON_MOUNTS_UNKNOWN"},
    };
    for (const Use& use : uses)
    for (const char* forced : {"", "no", "ATTR_VALUE_CLEAR_CONFIGURATION_FORCED_TRUE"}) {
        const char* inUse = use.inUse;
        SCOPED_TRACE(std::string(inUse) + " " + forced);
        Rig rig;
        rig.clearsWithOneRequest();
        // The volume in use belongs to another array and is tied to the first child of the data
        // array by an association. The refusal therefore depends on following associations, not
        // just on looking at the logical drive itself.
        auto mounted = rig.volume(rig.dataArray({2}), 9, {{"ATTR_NAME_VOLUME_IN_USE", inUse}}, true);
        DeletionRig::associate(rig.data->getDevicePtr()->beginChild()->get()->getDevicePtr(),
                               "ASSOCIATION_STORAGE_VOLUME_DEVICE", {mounted->getDevicePtr()});
        // An empty string means that the argument is not passed at all. The value "no" forces the
        // clearing just as the named value does, so it is the argument's presence that counts.
        const bool force = forced[0] != '\0';
        const Core::OperationReturn result =
            force ? rig.clear({{"ATTR_NAME_CLEAR_CONFIGURATION_FORCED", forced}}) : rig.clear();
        if (force) {
            EXPECT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
            EXPECT_EQ(1u, rig.sent(0x6E).size());
        } else {
            EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
            EXPECT_EQ(use.reason, result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
            // The refusal comes before any request, so the controller's configuration and the
            // drives' partition tables are untouched.
            EXPECT_TRUE(rig.bmic->requests().empty());
        }
    }
}

TEST(ClearConfiguration, OneClearRequestAfterTheHealthyDataDrivesLoseTheirPartitionTables)
{
    Rig rig;
    rig.clearsWithOneRequest();
    // Support for predictive spare rebuild is what lets the clearing turn off the top flag bit in
    // the parameter block; a test below leaves it out and finds the bit kept.
    rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE"}});
    const Core::OperationReturn result = rig.clear();
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");

    const auto clears = rig.sent(0x6E);
    ASSERT_EQ(1u, clears.size());
    // The request carries 512 bytes, all zero but the first.
    std::vector<uint8_t> expected(512, 0);
    expected[0] = 1;
    EXPECT_EQ(expected, clears[0].dataOut);
    // The single request replaces the deletion of individual drives, so none of those may be sent
    // beside it.
    EXPECT_TRUE(rig.sent(0x51).empty());
    // Only the OK data drive's boot sector and GPT headers are spoiled.
    EXPECT_EQ(0xDEADu, rig.bootSignature(0));
    EXPECT_NE("EFI PART", rig.gptSignature(0, 1));
    // Drive 1 has failed and drive 2 is the cache, so both keep the valid signature 0x55AA.
    EXPECT_EQ(0x55AAu, rig.bootSignature(1));
    EXPECT_EQ(0x55AAu, rig.bootSignature(2));
    EXPECT_EQ("EFI PART", rig.gptSignature(2, 1));
    EXPECT_TRUE(rig.data->isDeleted());
    EXPECT_TRUE(rig.cache->isDeleted());

    // The parameter block comes back without boot volumes and predictive
    // spare rebuild, every other byte as sensed, after the clear.
    const std::vector<uint8_t> opcodes = rig.opcodes();
    // The search for the parameter write starts at the clear request, so a write sent earlier
    // would not satisfy it. This holds the order in which the two must reach the controller.
    const auto clearAt = std::find(opcodes.begin(), opcodes.end(), 0x6E);
    EXPECT_NE(opcodes.end(), std::find(clearAt, opcodes.end(), 0x63));
    const auto writes = rig.sent(0x63);
    ASSERT_EQ(1u, writes.size());
    std::vector<uint8_t> parameters = rig.parameters;
    // Only the top bit goes: 0xFF becomes 0x7F, and the other seven flags stay as sensed.
    parameters[DriveConfigurationFlags] = 0x7F;
    std::fill(parameters.begin() + PrimaryBoot, parameters.begin() + BootEnd, 0);
    EXPECT_EQ(parameters, writes[0].dataOut);
}

// The simulated controller takes the clear request as the firmware does:
// its logical drive no longer reads configured, and its configured count
// drops.
TEST(ClearConfiguration, TheControllerForgetsItsLogicalDrivesOnTheClearRequest)
{
    Rig rig;
    rig.clearsWithOneRequest();
    std::vector<uint8_t> configured = ConfigTest::CreationRig::blankTemplate();
    // Byte 10 is what the test reads back. A value other than zero before the clearing makes the
    // drop to 0 afterwards visible.
    configured[10] = 3;
    rig.bmic->setBlock(0x50, 0, 0, configured);
    rig.bmic->setBlock(0x50, ConfigTest::CreationRig::blankTemplate());
    rig.identify(1);
    BMICDevice& transport = *rig.controller;
    const auto assigned = [&] {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(0);
        // The same command is sent before and after the clearing, so a cached answer would hide
        // the change; the identify command below turns caching off for the same reason.
        sense.NoCache(true);
        Core::OperationReturn result;
        EXPECT_TRUE(DeviceCommandReturn::executeCommand(sense, transport, result));
        return sense.payload.bytes()[10];
    };
    const auto count = [&] {
        SenseControllerCommand<IdentifyControllerTrait> identify;
        identify.NoCache(true);
        Core::OperationReturn result;
        EXPECT_TRUE(DeviceCommandReturn::executeCommand(identify, transport, result));
        return identify.payload.bytes()[0];
    };
    EXPECT_EQ(3, assigned());
    EXPECT_EQ(1, count());
    ASSERT_TRUE(rig.clear());
    EXPECT_EQ(0, assigned());
    EXPECT_EQ(0, count());
}

TEST(ClearConfiguration, WithoutPredictiveSpareRebuildSupportItsBitIsKept)
{
    Rig rig;
    rig.clearsWithOneRequest();
    ASSERT_TRUE(rig.clear());
    const auto writes = rig.sent(0x63);
    ASSERT_EQ(1u, writes.size());
    // The flags come back unchanged although the boot volumes are cleared in the same write, so
    // the two changes are independent.
    EXPECT_EQ(0xFF, writes[0].dataOut[DriveConfigurationFlags]);
    EXPECT_TRUE(std::all_of(writes[0].dataOut.begin() + PrimaryBoot, writes[0].dataOut.begin() + BootEnd,
                            [](uint8_t b) { return b == 0; }));
}

// The parameter block goes back only when the controller answered all of
// it: a block that arrived in part fails the clear as an under-run after
// the clear request, and no parameters are written.
TEST(ClearConfiguration, AParameterBlockThatArrivedInPartIsNotWrittenBack)
{
    // One block ends before the flags and boot volumes, and the other lacks just its last byte,
    // 511 of 512. Even that is too little to write back.
    for (const uint32_t moved : {100u, 511u}) {
        Rig rig;
        rig.clearsWithOneRequest();
        rig.bmic->injectFaultFor(0x64, Sim::underrun(moved));
        const Core::OperationReturn result =
            ConfigTest::performOn<Operations::WriteClearConfiguration>(*rig.controller);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS")) << moved;
        EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS")) << moved;
        EXPECT_EQ(1u, rig.sent(0x6E).size()) << moved;
        // A single read shows that the short answer is not retried.
        EXPECT_EQ(1u, rig.sent(0x64).size()) << moved;
        EXPECT_TRUE(rig.sent(0x63).empty()) << moved;
    }
}

TEST(ClearConfiguration, AControllerWithoutTheClearRequestDeletesEveryLogicalDrive)
{
    Rig rig;
    ASSERT_TRUE(rig.clear());
    EXPECT_TRUE(rig.sent(0x6E).empty());
    std::vector<unsigned> deleted;
    for (const auto& request : rig.sent(0x51))
        deleted.push_back(request.driveIndex);
    // Sorted because the order of the deletions is not part of what is tested, only that each
    // drive is deleted once.
    std::sort(deleted.begin(), deleted.end());
    // The failed drive and the caching drive are deleted along with the healthy one.
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), deleted);
    EXPECT_TRUE(rig.data->isDeleted());
    EXPECT_EQ(1u, rig.sent(0x63).size());
}

TEST(ClearConfiguration, ARefusedClearLeavesTheArraysAndParametersAlone)
{
    Rig rig;
    rig.clearsWithOneRequest();
    // Sense key 5 with code 0x24 is SCSI's illegal request for an invalid field in the command.
    rig.bmic->injectFaultFor(0x6E, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = rig.clear();
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_FALSE(rig.data->isDeleted());
    // The clearing stops at the refused request: the parameters are not even read, and the arrays
    // still describe what the controller holds.
    EXPECT_TRUE(rig.sent(0x64).empty());
    EXPECT_TRUE(rig.sent(0x63).empty());
}

TEST(ClearConfiguration, PredictiveSpareRebuildResetsTheSpareModeBeforeTheDefaults)
{
    const std::string Spare = "OPERATION_WRITE_SET_SPARE_MODE", Parameters = "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS";
    for (const bool predictive : {false, true}) {
        SCOPED_TRACE(predictive);
        Rig rig;
        rig.clearsWithOneRequest();
        // This says the feature is enabled, not merely supported, and that is what brings in the
        // extra reset.
        if (predictive)
            rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
        // The writes are offered with the spare mode first, the reverse of the order expected for
        // the defaults, so the journal reflects the clearing's own order and not that of
        // registration.
        rig.offer(Spare.c_str());
        rig.offer(Parameters.c_str());
        ASSERT_TRUE(rig.clear());
        const std::vector<std::string> defaults = {Parameters, Spare};
        std::vector<std::string> expected = defaults;
        // With the feature enabled the journal reads spare mode, parameters, spare mode: the reset
        // in front does not replace the one among the defaults.
        if (predictive)
            expected.insert(expected.begin(), Spare);
        EXPECT_EQ(expected, rig.journal);
    }
}

} // namespace
