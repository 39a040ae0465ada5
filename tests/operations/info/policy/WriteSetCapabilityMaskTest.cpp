/*
 * Checks the operation that turns process-wide capability switches on and off, using one table
 * that ties each argument to its switch and its default. Values are performed by name, then the
 * switch is read through its pointer and the capability's marks are compared for the whole table,
 * so a value that reaches the wrong switch is noticed. The fixture restores the start values
 * around each test. The last test follows one switch further, into the way adapter discovery
 * classifies a controller it does not know.
 */
#include "core/filters/Filter.h"
#include "operations/info/policy/WriteSetCapabilityMask.h"
#include "tests/operations/info/PolicyTestSupport.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/adapters/AllowedControllerPolicy.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/devices/StorageAdapterIterator.h"

#include <gtest/gtest.h>

#include <functional>

using Operations::WriteSetCapabilityMask;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;
using PolicyTest::Marks;

namespace {

// Rows of the capability: argument, the switch, and whether enabling is the
// default.
struct Row {
    const char* suffix;
    // Points at the static member itself, so the tests read and reset the same variable that the
    // operation writes.
    bool* maskSwitch;
    // Tells which value the capability marks as default, which is not the same as the start value:
    // ANY_SEP_FLASH starts on, yet has false here.
    bool enableIsDefault;
};
const Row rows[] = {
    {"EXPERIMENTAL", &Mask::m_EnableExperimental, false},
    {"TBX", &Mask::m_EnableTBXMasking, false},
    {"GENERIC_CONTROLLER", &Mask::m_EnableGenericControllerSupport, false},
    {"OFFLINE", &Mask::m_EnableOfflineSupport, false},
    {"ACOUSTIC_DEBUG", &Mask::m_EnableAcousticDebug, false},
    {"VOLTRIM_DEBUG", &Mask::m_EnableVoltrimDebug, false},
    {"KVX_SCRIPTING", &Mask::m_EnableKVXScripting, false},
    {"KVX_SCRIPTING_SPLITJOIN", &Mask::m_EnableKVXScriptingSplitJoin, false},
    {"ANY_SEP_FLASH", &Mask::m_EnableAnySEPFlash, false},
    {"READ_PDRIVE_CONTROLLER_INFO", &Mask::m_PDriveControllerInfo, false},
    {"ENCRYPTION_SUPPORT", &Mask::m_EncryptionSupport, true},
    {"ORVANE_SUPPORT", &Mask::m_OrvaneSupport, true},
    {"LINTRA_SUPPORT", &Mask::m_LintraSupport, true},
    {"SANITIZE_SUPPORT", &Mask::m_SanitizeSupport, true},
};

// The suffix alone builds both names: TBX gives ATTR_NAME_CAPABILITY_MASK_TBX here, and
// ATTR_VALUE_CAPABILITY_MASK_TBX_ENABLE or _DISABLE from valueOf. A new row thus needs no other
// strings.
std::string argumentOf(const Row& row) { return std::string("ATTR_NAME_CAPABILITY_MASK_") + row.suffix; }
std::string valueOf(const Row& row, bool enable)
{
    return std::string("ATTR_VALUE_CAPABILITY_MASK_") + row.suffix + (enable ? "_ENABLE" : "_DISABLE");
}

class CapabilityMasks : public ::testing::Test {
protected:
    // Every test starts and ends with the start values of a fresh process.
    CapabilityMasks() { restart(); }
    ~CapabilityMasks() override { restart(); }
    static void restart()
    {
        // Clears every switch of the table first, then turns on the five that start on. In the
        // other order the loop would wipe those five again. A switch that is not in the table,
        // such as m_EnableAnyExpanderFlash, is left as it is.
        for (const Row& row : rows)
            *row.maskSwitch = false;
        Mask::m_EnableAnySEPFlash = Mask::m_EncryptionSupport = Mask::m_OrvaneSupport = true;
        Mask::m_LintraSupport = Mask::m_SanitizeSupport = true;
    }
    static Core::OperationReturn perform(const std::vector<PolicyTest::Arg>& arguments)
    {
        return PolicyTest::perform<WriteSetCapabilityMask>(arguments);
    }
    // The marks of every row's enable and disable value.
    static void expectMarks(const std::function<bool(const Row&)>& on, const char* what)
    {
        // The callback gives the expected state of each row, and the disable value must carry the
        // opposite marks. For a default-on row that is switched off, enable has {true, false} and
        // disable {false, true}.
        for (const Row& row : rows) {
            const auto capability = PolicyTest::capabilityOf<WriteSetCapabilityMask>(argumentOf(row));
            // An assertion and not an expectation, since the lookups below need both values to be
            // there. A failure leaves this helper only; the calling test goes on.
            ASSERT_EQ((std::vector<std::string>{valueOf(row, true), valueOf(row, false)}), capability.order)
                << what << " / " << row.suffix;
            EXPECT_EQ((Marks{row.enableIsDefault, on(row)}), capability.marks.at(valueOf(row, true)))
                << what << " / " << row.suffix;
            EXPECT_EQ((Marks{!row.enableIsDefault, !on(row)}), capability.marks.at(valueOf(row, false)))
                << what << " / " << row.suffix;
        }
    }
};

TEST_F(CapabilityMasks, AFreshProcessMarksTheStartValuesAndTheFilterAlwaysOffers)
{
    WriteSetCapabilityMask operation;
    EXPECT_EQ("OPERATION_WRITE_SET_CAPABILITY_MASK", operation.name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, operation.eType());
    // The filter is given an empty device pointer and still answers available, so the offer does
    // not hang on a device.
    EXPECT_TRUE(operation.pFilter()->applyImpl(Common::shared_ptr<Core::Device>()).isAvailable());
    EXPECT_TRUE(Mask::m_EnableAnyExpanderFlash);
    // Any-SEP flash starts on though disabling is its default; the last
    // four start on and are on by default; the rest start off.
    expectMarks([](const Row& row) { return row.enableIsDefault || row.maskSwitch == &Mask::m_EnableAnySEPFlash; },
                "fresh process");
}

TEST_F(CapabilityMasks, EachValueTurnsItsOwnSwitchOnly)
{
    for (const Row& row : rows) {
        for (bool enable : {true, false}) {
            // Start values are restored before each value, so any difference found afterwards
            // comes from this one performance.
            restart();
            EXPECT_TRUE(perform({{8, argumentOf(row), valueOf(row, enable)}}) ? true : false) << row.suffix;
            EXPECT_EQ(enable, *row.maskSwitch) << row.suffix;
            expectMarks([&](const Row& r) {
                // Compares addresses, which holds because expectMarks hands over references to the
                // elements of the same table. Were the rows passed as copies, no row would match
                // and the changed switch would be judged by its start value.
                if (&r == &row)
                    return enable;
                return r.enableIsDefault || r.maskSwitch == &Mask::m_EnableAnySEPFlash;
            }, row.suffix);
        }
    }
}

TEST_F(CapabilityMasks, SanitizeSwitchedOffStaysEnabledByDefault)
{
    // The switch and its default part ways here: after the disable value, enabling keeps the
    // default mark and loses only the current one.
    perform({{8, "ATTR_NAME_CAPABILITY_MASK_SANITIZE_SUPPORT", "ATTR_VALUE_CAPABILITY_MASK_SANITIZE_SUPPORT_DISABLE"}});
    EXPECT_FALSE(Mask::m_SanitizeSupport);
    const auto sanitize = PolicyTest::capabilityOf<WriteSetCapabilityMask>("ATTR_NAME_CAPABILITY_MASK_SANITIZE_SUPPORT");
    EXPECT_EQ((Marks{true, false}), sanitize.marks.at("ATTR_VALUE_CAPABILITY_MASK_SANITIZE_SUPPORT_ENABLE"));
    EXPECT_EQ((Marks{false, true}), sanitize.marks.at("ATTR_VALUE_CAPABILITY_MASK_SANITIZE_SUPPORT_DISABLE"));
}

TEST_F(CapabilityMasks, TheFirstBadArgumentStopsTheRunAndEarlierOnesStay)
{
    // Two valid arguments frame the bad one. The first shows that work done before the refusal is
    // not undone, the second that nothing after it is applied.
    const PolicyTest::Arg offline{8, "ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"};
    const PolicyTest::Arg tbx{8, "ATTR_NAME_CAPABILITY_MASK_TBX", "ATTR_VALUE_CAPABILITY_MASK_TBX_ENABLE"};
    struct Case {
        const char* name;
        PolicyTest::Arg bad;
        // Empty for an unknown name or an action other than 8. Once the argument itself is
        // accepted and only its value is refused, its name is given.
        const char* argumentName; // recorded with the refusal
    } const cases[] = {
        {"unknown name", {8, "ATTR_NAME_CAPABILITY_MASK_EVERYTHING", "ATTR_VALUE_CAPABILITY_MASK_TBX_ENABLE"}, ""},
        {"not absolute", {1, "ATTR_NAME_CAPABILITY_MASK_TBX", "ATTR_VALUE_CAPABILITY_MASK_TBX_ENABLE"}, ""},
        {"other letter case",
         {8, "ATTR_NAME_CAPABILITY_MASK_TBX", "attr_value_capability_mask_tbx_enable"},
         "ATTR_NAME_CAPABILITY_MASK_TBX"},
        {"another row's value",
         {8, "ATTR_NAME_CAPABILITY_MASK_TBX", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE"},
         "ATTR_NAME_CAPABILITY_MASK_TBX"},
        {"empty value", {8, "ATTR_NAME_CAPABILITY_MASK_TBX", ""}, "ATTR_NAME_CAPABILITY_MASK_TBX"},
    };
    for (const Case& c : cases) {
        // Needed for each case, as the offline switch stays on after a refusal and would otherwise
        // satisfy the next case without being set by it.
        restart();
        const Core::OperationReturn result = perform({offline, c.bad, tbx});
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS")) << c.name;
        EXPECT_EQ(c.argumentName, result.getValueFor("ATTR_NAME_ARGUMENT_NAME")) << c.name;
        EXPECT_TRUE(Mask::m_EnableOfflineSupport) << c.name; // before the bad argument
        EXPECT_FALSE(Mask::m_EnableTBXMasking) << c.name;    // after it: not looked at
    }
    // An empty argument list is a success, unlike the operations that require their one argument.
    EXPECT_TRUE(perform({}) ? true : false);
}

TEST_F(CapabilityMasks, TheGenericControllerMaskNamesUnknownControllersForAdapterDiscovery)
{
    using namespace Interface::SysMod::Discovery;
    // The iterator in the block below is built and dropped for its side effect alone, before any
    // predicate is asked directly.
    Sim::Environment sim;
    { StorageAdapterIterator fillsTheDriverLists; }
    // One string for each handle field, indexed by the HandleField constants. The three fields set
    // here are the whole input; the others stay empty.
    std::string table[Core::SysMod::HandleFieldCount];
    table[Core::SysMod::HandleField::PciIdentity] = "ABCD0999";
    table[Core::SysMod::HandleField::PciSubsystemIdentity] = "ABCD0F99";
    table[Core::SysMod::HandleField::DriverName] = "cciss";
    // Holds the table by reference and makes a new predicate on each call, so the same controller
    // can be classified again after the mask changes.
    auto kindOf = [&table]() {
        // Starts with a kind that no check below expects, so a predicate that left it untouched
        // could not pass.
        EnStorageAdapterType kind = StorageAdapterNvme;
        StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
        EXPECT_TRUE(predicate.CanDiscoverStorageAdapter(table, kind));
        return kind;
    };
    EXPECT_EQ(StorageAdapterGeneric, kindOf()); // unknown: a plain adapter
    perform({{8, "ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER", "ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE"}});
    // Reads the setting through the policy class and not the mask, which shows that the value
    // written by the operation arrives where discovery asks for it.
    EXPECT_TRUE(AllowedControllerPolicy::genericControllerSupport());
    // The names mislead easily: with the mask on, an unknown controller is reported as
    // StorageAdapterBmic, while StorageAdapterGeneric is the answer with the mask off.
    EXPECT_EQ(StorageAdapterBmic, kindOf()); // the generic controller
    perform({{8, "ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER", "ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_DISABLE"}});
    EXPECT_EQ(StorageAdapterGeneric, kindOf());
}

} // namespace
