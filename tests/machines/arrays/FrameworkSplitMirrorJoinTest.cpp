// The mixed machine's RAID 1 array split and joined again on the simulated
// controller: a fresh discovery by the back end finds array 0, the split
// of a mirrored array makes it and a new array of the other drive, both
// data arrays whose logical drives carry each other's signatures; the join
// is offered on array 0 with the new array as its default partner, and
// performed with the choices the capability marks as defaults it makes one
// mirrored array of both drives again, which the program lists as it did
// before the split but for the spare the split gave up. (No program command joins arrays; the framework
// operations are performed as a front end would perform them.) A
// split-mirror backup, whose arrays are no data arrays, is not offered the
// join. A split with a backup rolled back gives the mirror back as it was.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "operations/config/arrays/mirrors/WriteJoinArray.h"
#include "operations/config/arrays/mirrors/WriteSplitArray.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

class FrameworkSplitMirrorJoin : public MachineRun::MixedMachineTest {
protected:
    void TearDown() override
    {
        Mask::m_EnableOfflineSupport = false;
        system.reset();
        MachineRun::MixedMachineTest::TearDown();
    }

    // The framework array numbered `number`, as a fresh discovery by the
    // back end finds it.
    Common::shared_ptr<Core::Device> discoverArray(const char* number)
    {
        return MachineRun::discoverFresh(
            system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}, {"ATTR_NAME_ARRAY_NUMBER", number}});
    }

    // Sets every value the operation's capability for `device` marks as a
    // default, at any depth, with the absolute action.
    static void takeDefaults(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& device)
    {
        auto* publisher = dynamic_cast<Core::CapabilityPublisher*>(&operation);
        ASSERT_NE(nullptr, publisher);
        setDefaults(operation, *publisher->getCapabilityPtr(device));
    }
    static void setDefaults(Core::DeviceOperation& operation, const Core::Capability& node)
    {
        const std::string name = node.getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        for (auto child = node.beginChild(); child != node.endChild(); ++child) {
            if ((*child)->hasAttributeAndIs("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE")) {
                operation.SetArgument(Core::DeviceOperation::Argument(
                    Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute(name, (*child)->getValueFor(name))));
                setDefaults(operation, **child);
            } else if (!(*child)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") && name.empty()) {
                setDefaults(operation, **child);
            }
        }
    }

    std::unique_ptr<QorSystem> system;
};

TEST_F(FrameworkSplitMirrorJoin, ASplitArrayJoinedAgainIsListedAsBefore)
{
    const MachineRun::Outcome before = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AR"});
    ASSERT_EQ(0, before.exitCode) << before.out;

    // Splits and joins run offline only.
    Common::shared_ptr<Core::Device> array = discoverArray("0");
    ASSERT_TRUE(array);
    Mask::m_EnableOfflineSupport = true;
    Common::shared_ptr<Core::DeviceOperation> split(new Operations::WriteSplitArray());
    const Core::FilterReturn splittable = split->pFilter()->applyImpl(array);
    ASSERT_TRUE(splittable) << splittable.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    takeDefaults(*split, array);
    const Core::OperationReturn splitResult = array->perform(split);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", splitResult.getValueFor("ATTR_NAME_STATUS"))
        << splitResult.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");

    array = discoverArray("0");
    ASSERT_TRUE(array);
    Mask::m_EnableOfflineSupport = true;
    Common::shared_ptr<Core::DeviceOperation> join(new Operations::WriteJoinArray());
    const Core::FilterReturn offered = join->pFilter()->applyImpl(array);
    ASSERT_TRUE(offered) << offered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    takeDefaults(*join, array);
    const Core::OperationReturn joined = array->perform(join);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", joined.getValueFor("ATTR_NAME_STATUS"))
        << joined.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    Mask::m_EnableOfflineSupport = false;
    system.reset();

    const MachineRun::Outcome after = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AR"});
    ASSERT_EQ(0, after.exitCode) << after.out;
    // The split gave up the array's dedicated spare, as it does; the
    // rest is as before.
    std::string expected = before.out;
    const std::string spares = "   --------------------------------------------------------\n"
                               "   Array Hotspare Information\n";
    const std::size_t from = expected.find(spares);
    ASSERT_NE(std::string::npos, from);
    expected.erase(from, expected.find("Array Number 1", from) - from);
    EXPECT_EQ(expected, after.out);
}

TEST_F(FrameworkSplitMirrorJoin, ASplitMirrorBackupIsNotOfferedTheJoin)
{
    const MachineRun::Outcome split = MachineRun::runOnBuiltMachine({"SPLITMIRROR", "1", "ARRAY", "0", "SPLITWITHBACKUP"});
    ASSERT_EQ(0, split.exitCode) << split.out;
    const Common::shared_ptr<Core::Device> primary = discoverArray("0");
    ASSERT_TRUE(primary);
    Mask::m_EnableOfflineSupport = true;
    EXPECT_EQ("ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY", primary->getValueFor("ATTR_NAME_ARRAY_TYPE"));
    Common::shared_ptr<Core::DeviceOperation> join(new Operations::WriteJoinArray());
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE",
              join->pFilter()->applyImpl(primary).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
}

// SPLITMIRROR ... ROLLBACK after a split with a backup: the program lists
// the array and its logical drives as before the split (the same array
// number, the logical drive's name, the array's spare), and the same split
// can be made again.
TEST_F(FrameworkSplitMirrorJoin, ARollbackGivesTheMirrorBackAsItWas)
{
    const MachineRun::Outcome arrays = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AR"});
    const MachineRun::Outcome drives = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "LD"});
    ASSERT_EQ(0, arrays.exitCode) << arrays.out;
    ASSERT_EQ(0, drives.exitCode) << drives.out;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const MachineRun::Outcome split =
            MachineRun::runOnBuiltMachine({"SPLITMIRROR", "1", "ARRAY", "0", "SPLITWITHBACKUP"});
        ASSERT_EQ(0, split.exitCode) << split.out;
        ASSERT_NE(arrays.out, MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AR"}).out);
        const MachineRun::Outcome rollback = MachineRun::runOnBuiltMachine({"SPLITMIRROR", "1", "ARRAY", "0", "ROLLBACK"});
        ASSERT_EQ(0, rollback.exitCode) << rollback.out;
        EXPECT_EQ(arrays.out, MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AR"}).out);
        EXPECT_EQ(drives.out, MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "LD"}).out);
    }
}

} // namespace
