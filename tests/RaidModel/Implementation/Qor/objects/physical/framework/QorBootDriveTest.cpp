// Boot slots of framework-family drives: the requests each type and
// present role send to the controller's boot-volume operation, the
// refusals before any request, and the old slot put back after a failed
// setting.
#include "tests/RaidModel/Implementation/Qor/FrameworkSettingsWorld.h"

#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include <string>
#include <vector>

namespace {

// Sets boot roles on one scripted drive and compares the boot-volume requests the controller
// module recorded, in order, with the expected ones. build() resets the module, writes the drive's
// id into the slot it is to hold and discovers the adapter; requests() turns the recorded writes
// into pairs of id and precedence. Answers for failures are scripted after build(), which starts
// by resetting the module.
constexpr const char* Boot = "OPERATION_WRITE_SET_BOOT_VOLUME";
// The id of an empty slot; a request that carries it empties the slot its precedence names.
constexpr const char* Zero = "00000000000000000000000000000000";
constexpr const char* Primary = "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY";
constexpr const char* Secondary = "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY";
constexpr const char* DriveId = "5000C500AAAABBBB5000C500AAAABBBB";

using Request = std::pair<std::string, std::string>; // unique id, precedence

class QorBootDriveTest : public FrameworkSettingsWorld {
protected:
    // One drive that holds the slot `role` names ("primary", "secondary"
    // or nothing).
    QorHardDrive* build(const std::string& role, const std::string& status = "ATTR_VALUE_STATUS_OK")
    {
        module().reset();
        scriptDrives(1);
        script().children[0].attributes["ATTR_NAME_DRIVE_UNIQUE_ID"] = DriveId;
        script().children[0].attributes["ATTR_NAME_STATUS"] = status;
        script().attributes["ATTR_NAME_IS_BOOT_CONTROLLER"] = "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE";
        // The drive holds a slot when the controller names its id there; the other slot, or both
        // for an empty role, get the id that stands for no drive.
        script().attributes["ATTR_NAME_BOOT_VOLUME_PRIMARY"] = role == "primary" ? DriveId : Zero;
        script().attributes["ATTR_NAME_BOOT_VOLUME_SECONDARY"] = role == "secondary" ? DriveId : Zero;
        QorAdapter* adapter = discover();
        return adapter == nullptr ? nullptr : static_cast<QorHardDrive*>(adapter->getHardDrive(0));
    }
    static std::vector<Request> requests()
    {
        std::vector<Request> out;
        for (const auto& call : writes()) {
            EXPECT_EQ(Boot, call.operation);
            Arguments arguments = argumentsOf(call);
            EXPECT_EQ(2u, arguments.size());
            // Checked again after the expectation, which does not stop the function: a call with
            // fewer arguments must not be indexed.
            if (arguments.size() == 2)
                out.emplace_back(arguments[0].second, arguments[1].second);
        }
        return out;
    }
};

TEST_F(QorBootDriveTest, RequestsByTypeAndPresentSlot)
{
    // Types 1, 2 and 3 ask for primary, secondary and no slot. The slot held is emptied first,
    // even when the same slot is asked for: a primary drive made primary sends {Zero, Primary} and
    // then {DriveId, Primary}. Type 3 on a drive without a slot sends nothing.
    const struct {
        const char* name;
        const char* role;
        int type;
        std::vector<Request> expected;
    } cases[] = {
        {"primary made primary again", "primary", 1, {{Zero, Primary}, {DriveId, Primary}}},
        {"secondary made primary", "secondary", 1, {{Zero, Secondary}, {DriveId, Primary}}},
        {"none made secondary", "", 2, {{DriveId, Secondary}}},
        {"none on a drive without a slot", "", 3, {}},
        {"none on the primary drive", "primary", 3, {{Zero, Primary}}},
        {"none on the secondary drive", "secondary", 3, {{Zero, Secondary}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QorHardDrive* drive = build(c.role);
        ASSERT_NE(nullptr, drive);
        EXPECT_EQ(Ret(0), drive->setBootable(static_cast<EnumBootVolumeType>(c.type)));
        EXPECT_EQ(c.expected, requests());
    }
}

TEST_F(QorBootDriveTest, RefusalsBeforeAnyRequest)
{
    for (int type : {0, 4, 7}) {
        SCOPED_TRACE(type);
        Ret ret = build("primary")->setBootable(static_cast<EnumBootVolumeType>(type));
        EXPECT_EQ(-2, ret.ReturnCode);
        EXPECT_EQ(type, ret.SignedReturnValue);
        EXPECT_TRUE(requests().empty());
    }
    // Built without a controller, so a valid type is refused with -1 rather than the -2 of a bad
    // type.
    QorHardDrive bare(nullptr, nullptr, 0, 0);
    EXPECT_EQ(-1, bare.setBootable(BOOT_PRIMARY).ReturnCode) << "not a framework-family drive";

    // A failed drive is turned down without a request and with API code 0; the withheld operation
    // below gives 17 with the same -5.
    Ret failed = build("primary", "ATTR_VALUE_STATUS_FAILED")->setBootable(BOOT_SECONDARY);
    EXPECT_EQ(-5, failed.ReturnCode);
    EXPECT_EQ(0, failed.APIReturnCode);
    EXPECT_TRUE(requests().empty());

    QorHardDrive* drive = build("");
    module().answers[Boot].unavailableReason = "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED";
    // The first drive was discovered before the operation was withheld, so it is fetched anew.
    drive = static_cast<QorHardDrive*>(discover()->getHardDrive(0));
    Ret withheld = drive->setBootable(BOOT_PRIMARY);
    EXPECT_EQ(-5, withheld.ReturnCode);
    EXPECT_EQ(17, withheld.APIReturnCode);
    EXPECT_TRUE(requests().empty());
}

TEST_F(QorBootDriveTest, FailuresKeepTheDriveInTheSlotItHeld)
{
    // The setting fails: the old slot is filled again.
    QorHardDrive* drive = build("secondary");
    // One answer is consumed per request: emptying the secondary slot gets the default answer,
    // filling the primary one fails. The returned API code 7 is that failure's, though a third
    // request follows to restore the slot.
    module().queuedAnswers[Boot] = {Sim::ScriptedAnswer(), Sim::ScriptedAnswer()};
    module().queuedAnswers[Boot][1].status = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    Ret ret = drive->setBootable(BOOT_PRIMARY);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(7, ret.APIReturnCode);
    EXPECT_EQ((std::vector<Request>{{Zero, Secondary}, {DriveId, Primary}, {DriveId, Secondary}}), requests());

    // The emptying fails: nothing more is sent, so the drive is never in
    // both slots.
    drive = build("secondary");
    module().queuedAnswers[Boot] = {Sim::ScriptedAnswer()};
    module().queuedAnswers[Boot][0].status = "ATTR_VALUE_STATUS_FAILURE";
    ret = drive->setBootable(BOOT_PRIMARY);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(6, ret.APIReturnCode);
    EXPECT_EQ((std::vector<Request>{{Zero, Secondary}}), requests());
}

} // namespace
