/*
 * Runs the operations that switch a tape drive's quick bootable recovery mode on and off against
 * simulated drives, and checks the exact SCSI commands those drives receive. A tree pairs each
 * framework tape drive with a simulated disk at the same LUN address, so a command performed on
 * the one is recorded by the other. Tests that perform an operation by name add their drives first
 * and then enable both operations, which refreshes each drive's list. The others call the filters
 * or the visit directly. The operation list is shared by the whole process, so the fixture saves
 * and restores it.
 */
#include "core/devicemodel/OperationRegistry.h"
#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModule.h"
#include "operations/config/tape/TapeQbrmVocabulary.h"
#include "operations/config/tape/WriteDisableQBRMMode.h"
#include "operations/config/tape/WriteEnableQBRMMode.h"
#include "schema/drives/TapeDrive.h"
#include "tests/operations/config/ModuleStart.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "simulator/drives/SimDisk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const Enabled = "ATTR_VALUE_QBRM_MODE_SUPPORTED_ENABLED";
const char* const Disabled = "ATTR_VALUE_QBRM_MODE_SUPPORTED_DISABLED";
const char* const NotSupported = "ATTR_VALUE_QBRM_MODE_NOT_SUPPORTED";

// The INQUIRY of a tape drive (peripheral type 1); while its quick bootable
// recovery mode is on the drive answers as a CD-ROM (type 5).
std::vector<uint8_t> tapeInquiry(bool asCdRom)
{
    // The length is the standard 36 bytes, blank-filled, as INQUIRY text fields are padded with
    // spaces.
    std::vector<uint8_t> inquiry(36, ' ');
    inquiry[0] = asCdRom ? 5 : 1;
    inquiry[1] = 0x80;
    inquiry[2] = 6;
    inquiry[3] = 2;
    // The additional length counts the bytes after this one: 36 - 5 = 31.
    inquiry[4] = 31;
    inquiry[5] = inquiry[6] = inquiry[7] = 0;
    const std::string identity = "VELDRAN DR-TAPE-8       Q3B1";
    // Vendor (8), product (16) and revision (4) make 28 characters, which fill bytes 8 to 35
    // exactly. A longer text would write past the end of the vector, so the padding inside it
    // matters.
    std::copy(identity.begin(), identity.end(), inquiry.begin() + 8);
    return inquiry;
}

// A controller with tape drives behind it, each a simulated drive reached
// by its LUN address through the controller's pass-through.
struct TapeTree {
    explicit TapeTree(Sim::Kernel& kernel) : tree(kernel) {}

    // A null mode leaves the attribute off the drive, which is different from a mode that says not
    // supported.
    Common::shared_ptr<Schema::TapeDrive> add(unsigned short number, const char* mode)
    {
        auto disk = std::make_shared<Sim::SimDisk>();
        disk->inquiry = tapeInquiry(mode != nullptr && std::string(mode) == Enabled);
        // The same byte goes into the simulated address and into the LUN text, and the two must
        // agree for commands to reach the disk. Drive 2 gives 0x42, so the text is
        // CISS:2000004200000000.
        const uint8_t target = static_cast<uint8_t>(0x40 + number);
        tree.rig.model->attachLun(Sim::Address8{0x20, 0, 0, target, 0, 0, 0, 0}, disk);
        char lun[32];
        std::snprintf(lun, sizeof lun, "CISS:200000%02X00000000", target);
        auto tape = SchemaTest::attach(tree.controller->getDevicePtr(),
                                       SchemaTest::make<Schema::TapeDrive>(
                                           TransportTest::handleWith({{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"},
                                                                      {20, "0"}, {21, lun}}),
                                           number));
        if (mode != nullptr)
            tape->Receive(Core::Attribute("ATTR_NAME_QBRM_MODE", mode));
        // Both lists grow together, so one index means the same drive in each; modeSelects()
        // relies on that.
        disks.push_back(disk);
        tapes.push_back(tape);
        return tape;
    }
    // The MODE SELECT (6) exchanges each drive received, in drive order,
    // as "drive:enable byte".
    std::vector<std::string> modeSelects() const
    {
        // The result is grouped by drive and not by time: what drive 1 received stands before what
        // drive 2 received, whichever was sent first. A parameter list too short to hold the
        // enable byte shows as 255.
        std::vector<std::string> sent;
        for (std::size_t i = 0; i < disks.size(); ++i)
            for (const Sim::ScsiExchange& exchange : disks[i]->exchanges())
                if (!exchange.cdb.empty() && exchange.cdb[0] == 0x15)
                    sent.push_back(std::to_string(tapes[i]->tapeDriveNumber()) + ":" +
                                   std::to_string(exchange.dataOut.size() > 6 ? exchange.dataOut[6] : 0xFF));
        return sent;
    }

    InfoTest::ControllerTree tree;
    std::vector<std::shared_ptr<Sim::SimDisk>> disks;
    std::vector<Common::shared_ptr<Schema::TapeDrive>> tapes;
};

// The tape drives' operation list is process-wide: what a test enables is
// put back afterwards.
class TapeQbrmMode : public ::testing::Test {
protected:
    // The list is copied before the test registers anything, so the destructor can put back
    // exactly what was there.
    TapeQbrmMode() : saved(DeviceOperationRegistry<Schema::TapeDrive>::sm_operations) {}
    ~TapeQbrmMode() override { DeviceOperationRegistry<Schema::TapeDrive>::sm_operations = saved; }
    // Call this after the last drive has been added. Drives attached before the registration pick
    // up the new operations only through the refresh, and the loop reaches just those already in
    // the tree.
    static void enableBoth(TapeTree& machine)
    {
        ConfigTest::startModule();
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_DISABLE_QBRM_MODE");
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_ENABLE_QBRM_MODE");
        for (const auto& tape : machine.tapes)
            tape->RefreshOperations();
    }

    Sim::Environment sim;
    Core::OperationList saved;
};

} // namespace

TEST_F(TapeQbrmMode, EnablingSwitchesTheOtherDriveOffFirstWithExactLists)
{
    TapeTree machine(sim.kernel());
    auto other = machine.add(1, Enabled);
    auto chosen = machine.add(2, Disabled);
    machine.add(3, NotSupported);
    enableBoth(machine);

    ASSERT_TRUE(chosen->hasOperation("OPERATION_WRITE_ENABLE_QBRM_MODE"));
    const Core::OperationReturn result = chosen->perform(chosen->getOperation("OPERATION_WRITE_ENABLE_QBRM_MODE"));
    EXPECT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    // Drive 1 gets the cleared byte and drive 2 the set one; drive 3, which lacks the mode, gets
    // nothing.
    EXPECT_EQ((std::vector<std::string>{"1:0", "2:1"}), machine.modeSelects());

    const std::vector<Sim::ScsiExchange> off = machine.disks[0]->exchanges();
    const std::vector<Sim::ScsiExchange> on = machine.disks[1]->exchanges();
    ASSERT_EQ(1u, off.size());
    ASSERT_EQ(1u, on.size());
    EXPECT_EQ((std::vector<uint8_t>{0x15, 0, 0, 0, 8, 0}), off[0].cdb);
    // Four zero header bytes come first, then page 0x3E with length 2, the enable byte and a zero.
    // That makes 8 bytes, the length given in byte 4 of the command.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0x3E, 2, 0, 0}), off[0].dataOut);
    EXPECT_EQ((std::vector<uint8_t>{0x15, 0, 0, 0, 8, 0}), on[0].cdb);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0x3E, 2, 1, 0}), on[0].dataOut);
    EXPECT_TRUE(machine.disks[2]->exchanges().empty());
    // The attribute changes only with the next discovery.
    EXPECT_EQ(Enabled, other->getValueFor("ATTR_NAME_QBRM_MODE"));
}

TEST_F(TapeQbrmMode, WithNoOtherDriveOnOnlyTheEnablingListIsSent)
{
    TapeTree machine(sim.kernel());
    auto chosen = machine.add(1, Disabled);
    machine.add(2, Disabled);
    enableBoth(machine);
    EXPECT_TRUE(chosen->perform(chosen->getOperation("OPERATION_WRITE_ENABLE_QBRM_MODE")));
    // Drive 2 is already off, so it is not sent a needless disabling.
    EXPECT_EQ((std::vector<std::string>{"1:1"}), machine.modeSelects());
}

TEST_F(TapeQbrmMode, AFailedDisablingStopsTheWalkAndNothingIsEnabled)
{
    TapeTree machine(sim.kernel());
    machine.add(1, Enabled);
    machine.add(2, Enabled);
    auto chosen = machine.add(3, Disabled);
    Sim::ScsiAnswer refused;
    // Status 2 is CHECK CONDITION; the sense key 5 that goes with it has to reach the operation's
    // result.
    refused.status = 2;
    refused.sense = Sim::fixedSense(5, 0x26, 0);
    // Queued for the next command to drive 1, which is the disabling sent ahead of the enabling.
    machine.disks[0]->pending.push_back(refused);
    enableBoth(machine);

    const Core::OperationReturn result = chosen->perform(chosen->getOperation("OPERATION_WRITE_ENABLE_QBRM_MODE"));
    EXPECT_FALSE(result);
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    // Drive 2 is on as well but is never contacted, and drive 3 gets no enabling: the first
    // refusal ends the operation.
    EXPECT_EQ((std::vector<std::string>{"1:0"}), machine.modeSelects());
}

TEST_F(TapeQbrmMode, FiltersByTheDiscoveredMode)
{
    struct Case {
        const char* mode;
        const char* enableReason;
        const char* disableReason;
    };
    using namespace Interface::ConfigMod::TapeDrive;
    // Enabling is available just for a disabled drive and disabling just for an enabled one. The
    // not-supported reason belongs to a missing attribute; a drive that reports the mode as not
    // supported gets the usual reason of each operation.
    const Case cases[] = {
        {nullptr, ATTR_VALUE_UNAVAILABLE_REASON_QBRM_NOT_SUPPORTED, ATTR_VALUE_UNAVAILABLE_REASON_QBRM_NOT_SUPPORTED},
        {NotSupported, ATTR_VALUE_UNAVAILABLE_REASON_QBRM_IS_ENABLED, ATTR_VALUE_UNAVAILABLE_REASON_QBRM_IS_DISABLED},
        {Disabled, "", ATTR_VALUE_UNAVAILABLE_REASON_QBRM_IS_DISABLED},
        {Enabled, ATTR_VALUE_UNAVAILABLE_REASON_QBRM_IS_ENABLED, ""},
    };
    TapeTree machine(sim.kernel());
    auto tape = machine.add(1, nullptr);
    const Common::shared_ptr<Core::Filter> enable = Operations::WriteEnableQBRMMode().pFilter();
    const Common::shared_ptr<Core::Filter> disable = Operations::WriteDisableQBRMMode().pFilter();
    for (const Case& c : cases) {
        const std::string label = c.mode ? c.mode : "no attribute";
        // One drive serves all cases, so the mode of the case before has to go first; the null
        // case depends on it.
        tape->Clear("ATTR_NAME_QBRM_MODE");
        if (c.mode)
            tape->Receive(Core::Attribute("ATTR_NAME_QBRM_MODE", c.mode));
        const Core::FilterReturn on = enable->applyImpl(tape->getDevicePtr());
        const Core::FilterReturn off = disable->applyImpl(tape->getDevicePtr());
        // An empty expected reason means that the operation must be available.
        EXPECT_EQ(*c.enableReason == 0, on.isAvailable()) << label;
        EXPECT_EQ(c.enableReason, on.getValueFor("ATTR_NAME_UNAVAILABLE_REASON")) << label;
        EXPECT_EQ(*c.disableReason == 0, off.isAvailable()) << label;
        EXPECT_EQ(c.disableReason, off.getValueFor("ATTR_NAME_UNAVAILABLE_REASON")) << label;
        EXPECT_FALSE(off.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT")) << label;
    }
}

TEST_F(TapeQbrmMode, DisablingSendsTheClearedPageOnceAndARefusalCarriesItsStatus)
{
    TapeTree machine(sim.kernel());
    auto tape = machine.add(1, Enabled);
    Operations::WriteDisableQBRMMode disable;
    EXPECT_TRUE(disable.visit(*tape));
    Sim::ScsiAnswer refused;
    refused.status = 2;
    refused.sense = Sim::fixedSense(2, 0x04, 0x01);
    // Queued only after the first disabling has succeeded, so the refusal meets the second one.
    machine.disks[0]->pending.push_back(refused);
    const Core::OperationReturn second = disable.visit(*tape);
    EXPECT_FALSE(second);
    EXPECT_EQ("2", second.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    // The second command is sent although the first already cleared the mode, because the
    // attribute still says enabled. The refused command is recorded too.
    EXPECT_EQ((std::vector<std::string>{"1:0", "1:0"}), machine.modeSelects());
}
