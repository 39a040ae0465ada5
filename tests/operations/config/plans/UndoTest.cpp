// The undo operation and its redo twin on a controller: availability, the
// undo comment and the visit, over the process-wide history.
#include "operations/config/module/CommandManager.h"
#include "operations/config/plans/WriteUndo.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/config/RecordedChange.h"
#include "tests/operations/info/PolicyTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using ConfigTest::RecordedChange;

// Each test works on a history of its own inside the process-wide manager, keyed by the test's
// name. The operations find that history through the controller's unique ID, so the key and the
// attribute have to stay equal.
class Undo : public ::testing::Test {
protected:
    // The default argument is evaluated while the fixture is being built, when the current test is
    // already known.
    explicit Undo(const std::string& key = ::testing::UnitTest::GetInstance()->current_test_info()->name())
        : key(key)
    {
        // The history outlives the fixture, so a repeated run of the same test would otherwise
        // meet the changes left by the run before.
        ConfigTest::forgetHistory(key);
        rig.says({{"ATTR_NAME_UNIQUE_ID", key}});
    }
    void record(const std::string& name, bool succeeds = true)
    {
        // The change is handed over as a raw pointer and is not deleted here; it keeps a share of
        // the journal for as long as it lives.
        ConfigMod::CommandManager.AddCommand(key, new RecordedChange(journal, name, succeeds));
    }
    std::string undoReason() const { return reason(Operations::WriteUndo()); }
    std::string redoReason() const { return reason(Operations::WriteRedo()); }
    template <class Operation>
    std::string reason(const Operation& operation) const
    {
        // An empty text stands for an available operation.
        return ConfigTest::reasonOf(operation.pFilter()->applyImpl(rig.controller->getDevicePtr()));
    }
    PolicyTest::ClassInstances comment() const
    {
        return PolicyTest::instances(*Operations::WriteUndo().getCapabilityPtr(rig.controller->getDevicePtr()),
                                     "ATTR_NAME_UNDO_COMMAND");
    }

    std::string key;
    ConfigTest::ControllerRig rig;
    // Shared with each recorded change, so its use count also tells whether a change is still
    // alive.
    std::shared_ptr<ConfigTest::ChangeJournal> journal = std::make_shared<ConfigTest::ChangeJournal>();
};

const char* const NoUndos = "ATTR_VALUE_UNAVAILABLE_REASON_NO_UNDOS";
const char* const NoRedos = "ATTR_VALUE_UNAVAILABLE_REASON_NO_REDOS";

TEST_F(Undo, NothingRecorded)
{
    EXPECT_EQ("OPERATION_WRITE_UNDO", Operations::WriteUndo().name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, Operations::WriteUndo().eType());
    const Core::FilterReturn filter = Operations::WriteUndo().pFilter()->applyImpl(rig.controller->getDevicePtr());
    EXPECT_EQ(NoUndos, ConfigTest::reasonOf(filter));
    EXPECT_FALSE(filter.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    EXPECT_FALSE(filter.hasAttribute("ATTR_NAME_FIX_ADVICE"));
    EXPECT_EQ(NoRedos, redoReason());
    // The comment is published even with no history: one entry with an empty text, both marks off.
    EXPECT_EQ(std::vector<std::string>{""}, comment().order);
    EXPECT_EQ((PolicyTest::Marks{false, false}), comment().marks.at(""));
    for (Core::OperationReturn result :
         {Operations::WriteUndo().visit(*rig.controller), Operations::WriteRedo().visit(*rig.controller)}) {
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", result.getValueFor("ATTR_NAME_STATUS"));
        // The status is the sole attribute of a failed visit.
        EXPECT_EQ(1, std::distance(result.beginAttribute(), result.endAttribute()));
    }
    EXPECT_TRUE(journal->calls.empty());
}

TEST_F(Undo, UndoThenRedo)
{
    record("A");
    record("B");
    EXPECT_EQ("", undoReason());
    EXPECT_EQ(std::vector<std::string>{"change B"}, comment().order);

    Operations::WriteUndo undo;
    // An undo-command argument informs only.
    undo.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                     Core::Attribute("ATTR_NAME_UNDO_COMMAND", "change A")));
    // The argument names change A, yet B is undone: the latest change goes first whatever the
    // argument says.
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", undo.visit(*rig.controller).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(std::vector<std::string>{"undo B"}, journal->calls);
    EXPECT_EQ("", undoReason());
    EXPECT_EQ("", redoReason());
    EXPECT_EQ(std::vector<std::string>{"change A"}, comment().order);

    EXPECT_TRUE(static_cast<bool>(Operations::WriteUndo().visit(*rig.controller)));
    // With A undone as well, both changes wait for a redo and none is left to undo.
    EXPECT_EQ(NoUndos, undoReason());
    EXPECT_TRUE(static_cast<bool>(Operations::WriteRedo().visit(*rig.controller)));
    EXPECT_EQ((std::vector<std::string>{"undo B", "undo A", "redo A"}), journal->calls);
    // The redo takes the change undone last, so A comes back before B and is again the one the
    // undo comment names.
    EXPECT_EQ(std::vector<std::string>{"change A"}, comment().order);
    const auto redoCapability = Operations::WriteRedo().getCapabilityPtr(rig.controller->getDevicePtr());
    // Unlike the undo, the redo publishes no comment, so its capability has no children.
    EXPECT_TRUE(redoCapability->beginChild() == redoCapability->endChild());
}

// A change whose undo failed stays to be undone; it is never offered for a
// redo, which would apply it a second time.
TEST_F(Undo, AFailedUndoKeepsTheChangeWhereItWas)
{
    record("A", false);
    const Core::OperationReturn result = Operations::WriteUndo().visit(*rig.controller);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(1, std::distance(result.beginAttribute(), result.endAttribute()));
    EXPECT_EQ("", undoReason());
    EXPECT_EQ(NoRedos, redoReason());
    // The counts confirm what the filters say: the change is still on the undo side and was not
    // copied to the redo side.
    EXPECT_EQ(1, ConfigMod::CommandManager.GetUndoSize(key));
    EXPECT_EQ(0, ConfigMod::CommandManager.GetRedoSize(key));
}

// Controllers without an identity would share one history: none is kept
// for them.
TEST_F(Undo, AControllerWithoutIdentityHasNoHistory)
{
    ConfigTest::ControllerRig anonymous;
    // Recorded under the empty key, which a controller without a unique ID would otherwise share
    // with others like it.
    ConfigMod::CommandManager.AddCommand("", new RecordedChange(journal, "A"));
    EXPECT_EQ(NoUndos, ConfigTest::reasonOf(Operations::WriteUndo().pFilter()->applyImpl(
                           anonymous.controller->getDevicePtr())));
    EXPECT_FALSE(static_cast<bool>(Operations::WriteUndo().visit(*anonymous.controller)));
    EXPECT_TRUE(journal->calls.empty());
    // Only the fixture's own share remains, so the change that was not kept has been destroyed and
    // not leaked.
    EXPECT_EQ(1, journal.use_count());
}

} // namespace
