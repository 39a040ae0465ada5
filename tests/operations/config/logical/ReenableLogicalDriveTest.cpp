// The logical-drive re-enable on the simulated controller: the request a
// drive's state calls for (none, one, never both), the filter's refusals,
// and the encrypted drive it does not re-enable without an encryption login.
#include "operations/config/logical/WriteReenableLogicalDrive.h"
#include "tests/operations/config/TransformationRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr uint8_t Bypass = 0x52, AcceptMedia = 0xE0;

// Logical drive 3 of an array at rest.
struct ReenableRig : ConfigTest::TransformationRig {
    explicit ReenableRig(const Attributes& state) : TransformationRig(0, "1000000", "0")
    {
        drive = logicalDrive(data, 3, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
        set(*drive, state);
    }
    std::string reason()
    {
        return ConfigTest::reasonOf(Operations::WriteReenableLogicalDrive().pFilter()->applyImpl(drive->getDevicePtr()));
    }
    // Through the drive, as a framework client performs it.
    Core::OperationReturn reenable() { return ConfigTest::performOn<Operations::WriteReenableLogicalDrive>(*drive); }
};

const Attributes ExpandFailed = {{"ATTR_NAME_EXPAND_FAILURE", "ATTR_VALUE_EXPAND_FAILURE_TRUE"}};
const Attributes MediaReady = {{"ATTR_NAME_MEDIA_EXCHANGE_READY", "ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE"}};

TEST(ReenableLogicalDrive, SendsTheOneRequestTheDriveCallsFor)
{
    struct Case {
        Attributes state;
        std::vector<uint8_t> opcodes;
    };
    Attributes both = ExpandFailed;
    both.insert(both.end(), MediaReady.begin(), MediaReady.end());
    const Case cases[] = {
        {ExpandFailed, {Bypass}},
        {MediaReady, {AcceptMedia}},
        {both, {Bypass}},
    };
    for (const Case& c : cases) {
        ReenableRig rig(c.state);
        const Core::OperationReturn result = rig.reenable();
        EXPECT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
        EXPECT_EQ(rig.opcodes(), c.opcodes);
        for (const auto& request : rig.bmic->requests()) {
            EXPECT_EQ(request.driveIndex, 3u);
            EXPECT_TRUE(request.dataOut.empty());
        }
    }
}

// A drive with neither flag is not disabled: nothing is sent, and the
// visit fails rather than report a re-enable that did not happen.
TEST(ReenableLogicalDrive, ADriveNotDisabledGetsNoRequestAndFails)
{
    ReenableRig rig({});
    const Core::OperationReturn result = rig.reenable();
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED");
    EXPECT_TRUE(rig.bmic->requests().empty());
}

TEST(ReenableLogicalDrive, AFailedRequestIsAFailure)
{
    ReenableRig rig(ExpandFailed);
    rig.bmic->injectFaultFor(Bypass, Sim::checkCondition(0x05, 0x24, 0x00));
    const Core::OperationReturn result = rig.reenable();
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
}

TEST(ReenableLogicalDrive, FilterRefusals)
{
    EXPECT_EQ(ReenableRig(ExpandFailed).reason(), "");
    EXPECT_EQ(ReenableRig({}).reason(), "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED");
    {
        ReenableRig rig(MediaReady);
        rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}});
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE");
        rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"}});
        EXPECT_EQ(rig.reason(), "");
        rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_TRANSFORMING"}});
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK");
    }
}

// An encrypted drive that failed waiting for its key is crypto-erased after
// the request; without the controller's encryption set up it is refused
// with the filter's reason and nothing sent.
TEST(ReenableLogicalDrive, AKeyWaitingEncryptedDriveWithoutALoginIsRefused)
{
    Attributes state = ExpandFailed;
    state.push_back({"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"});
    state.push_back({"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE"});
    ReenableRig rig(state);
    rig.says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
    EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED");
    const Core::OperationReturn refused = rig.reenable();
    EXPECT_EQ(refused.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(refused.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED");
    EXPECT_TRUE(rig.bmic->requests().empty());
    // With encryption off on the controller it is re-enabled as any other.
    ReenableRig plain(state);
    EXPECT_TRUE(plain.reenable());
    EXPECT_EQ(plain.opcodes(), std::vector<uint8_t>{Bypass});
}

} // namespace
