/*
 * Runs QorSystem and QorLib against the fixture's simulated machine and checks what discovery,
 * controller counting and operation registration report. A discovery test first puts framework
 * controllers into the machine, then calls buildChildren and compares the Ret, the adapter list
 * and the captured error text. The order matters: getControllerCount adds only those framework
 * controllers that an earlier discovery on the same system recorded. The registration test
 * compares the schema classes' static operation lists with the back end's table of type and
 * operation pairs.
 */
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include "RaidModel/Implementation/Qor/system/framework/QorAllowedControllers.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "core/devicemodel/Device.h"
#include "schema/logical/LogicalDrive.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

#include <cstdlib>
#include <set>

namespace {

// Order and duplicates are kept, because the registration test compares sequences and counts
// repeated names.
std::vector<std::string> operationNames(const Core::OperationList& list)
{
    std::vector<std::string> names;
    for (const auto& operation : list)
        names.push_back(operation->name());
    return names;
}

// The operations of `list` that the back end enables for `type`, in list order.
std::vector<std::string> enabledOperations(const Core::OperationList& list, const std::string& type);

// The operations the back end enables for `type`, first enabling first.
std::vector<std::string> expectedOperations(const std::string& type)
{
    // The expectation is read from the back end's own table, so it follows the table when rows are
    // added or moved.
    std::vector<std::string> names;
    const QorOperationPair* rows = backEndOperationPairs();
    for (std::size_t i = 0; i < backEndOperationPairCount(); ++i) {
        std::string name = rows[i].operationName;
        // A pair repeated for the same type keeps its first position only: rows A, B, A give A, B.
        // A vector is searched rather than a set because the order is part of the result.
        if (rows[i].typeName == type && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// Names the back end does not enable for the type are dropped, but repeats are kept. An operation
// registered twice therefore appears twice here and makes the comparison with expectedOperations
// fail.
std::vector<std::string> enabledOperations(const Core::OperationList& list, const std::string& type)
{
    std::vector<std::string> expected = expectedOperations(type);
    std::vector<std::string> names;
    for (const std::string& name : operationNames(list)) {
        if (std::find(expected.begin(), expected.end(), name) != expected.end())
            names.push_back(name);
    }
    return names;
}

// With no controller at all, enumeration status 3 counts as a failure: return code -5 with 3 as
// the API code, from discovery and from counting alike.
TEST_F(QorSystemTest, NoControllerOfEitherFamily)
{
    QorSystem system;
    Ret ret(0);
    system.buildChildren(nullptr, ret);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(3, ret.APIReturnCode);
    EXPECT_EQ(nullptr, system.getChild(0));
    EXPECT_EQ(nullptr, system.getQorAdapter(0));
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** FSA API Error: FsaEnumAdapters fsaStatus=3 ***"));

    // Counting gets its own Ret, so the codes checked below cannot be left over from the
    // discovery.
    Ret count(0);
    EXPECT_EQ(0ul, system.getControllerCount(nullptr, count));
    EXPECT_EQ(-5, count.ReturnCode);
    EXPECT_EQ(3, count.APIReturnCode);
    // The parentheses after FsaEnumAdapters set this message apart from the one discovery logs, so
    // neither check can be met by the other's line.
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** FSA API Error: FsaEnumAdapters() fsaStatus=3 ***"));
    // Each line names its source as the back end's other lines do: the
    // source's name, without its extension.
    EXPECT_THAT(errors(), ::testing::HasSubstr("QorSystemDiscovery: Line #: "));
    // The colon right after QorSystem keeps this from matching the QorSystemDiscovery line.
    EXPECT_THAT(errors(), ::testing::HasSubstr("QorSystem: Line #: "));
}

// Three controllers are present but the middle one's name is not on the allowed list. The two that
// remain are numbered 0 and 1, without a gap for the one left out.
TEST_F(QorSystemTest, FrameworkControllersOnlyAreFoundThroughTheAllowedList)
{
    addFrameworkController("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1");
    addFrameworkController("ATTR_VALUE_CONTROLLER_NAME_NOT_ALLOWED");
    addFrameworkController("ATTR_VALUE_CONTROLLER_NAME_STELLIX_B5");
    QorSystem system;
    Ret ret(0);
    system.buildChildren(nullptr, ret);
    EXPECT_EQ(Ret(0), ret); // enumeration status 3 is no failure beside framework controllers
    EXPECT_EQ(2u, system.getFrameworkControllers().size());
    ASSERT_EQ(2ul, system.getNumQorAdapters());
    for (unsigned long i = 0; i < 2; ++i) {
        EXPECT_TRUE(isBrisnelController(system.getQorAdapter(i)));
        EXPECT_EQ(i, system.getQorAdapter(i)->getAddr().getAdapterID());
    }
    // An index past the last controller gives null, which lets callers walk the list without
    // asking for its size.
    EXPECT_EQ(nullptr, system.getQorAdapter(2));

    // The allowed-controller operation got the mask and every listed model.
    ASSERT_FALSE(module().calls.empty());
    // The allowed list has to be the first call the module receives, ahead of the discovery it
    // governs.
    const Sim::ScriptedCall& allow = module().calls.front();
    EXPECT_EQ("OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY", allow.operation);
    // One argument carries the mask and one more follows for each allowed name.
    ASSERT_EQ(1 + allowedControllerNameCount(), allow.arguments.size());
    EXPECT_EQ(8u, allow.arguments[0].first);
    EXPECT_EQ("ATTR_NAME_MASK_TYPE", allow.arguments[0].second.first);
    EXPECT_EQ("ATTR_VALUE_MASK_TYPE_ENABLED", allow.arguments[0].second.second);
    // Collecting into a set shows that no name was sent twice: a repeat would make the set smaller
    // than the allowed list.
    std::set<std::string> names;
    for (std::size_t i = 1; i < allow.arguments.size(); ++i)
        names.insert(allow.arguments[i].second.second);
    EXPECT_EQ(allowedControllerNameCount(), names.size());

    Ret count(0);
    // The enumeration still answers 3 here, so both counted controllers come from the discovery
    // above.
    EXPECT_EQ(2ul, system.getControllerCount(nullptr, count));
    EXPECT_EQ(Ret(0), count);
}

// A second discovery on the same system replaces the framework list instead of adding to it;
// appending would give 4 here and in the count.
TEST_F(QorSystemTest, EveryDiscoveryListsOnlyWhatItFound)
{
    addFrameworkController();
    addFrameworkController("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A2");
    QorSystem system;
    Ret first(0), second(0);
    system.buildChildren(nullptr, first);
    system.buildChildren(nullptr, second);
    EXPECT_EQ(2u, system.getFrameworkControllers().size());
    Ret count(0);
    EXPECT_EQ(2ul, system.getControllerCount(nullptr, count));
}

// An exception thrown by the framework must not leave buildChildren. It becomes return code -13
// and a logged line.
TEST_F(QorSystemTest, AnExceptionInFrameworkDiscoveryIsCaught)
{
    addFrameworkController();
    module().throwOnDiscovery = true;
    QorSystem failing;
    Ret ret(0);
    failing.buildChildren(nullptr, ret);
    EXPECT_EQ(-13, ret.ReturnCode);
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** Exception Caught ***"));

    // The framework's locks were given back: the next discovery runs.
    module().throwOnDiscovery = false;
    // The failed system is still alive at this point, so a lock it had kept would stand in the way
    // of this one.
    QorSystem system;
    Ret next(0);
    system.buildChildren(nullptr, next);
    EXPECT_EQ(Ret(0), next);
    EXPECT_EQ(1u, system.getFrameworkControllers().size());
}

// The machine holds a framework controller, but no discovery has recorded it in this system. The
// count is therefore 0 and the status the same failure as on an empty machine.
TEST_F(QorSystemTest, CountingWithoutDiscoveryCountsOnlyTheEnumeration)
{
    addFrameworkController();
    QorSystem system;
    Ret count(0);
    EXPECT_EQ(0ul, system.getControllerCount(nullptr, count));
    EXPECT_EQ(-5, count.ReturnCode);
}

// Framework controllers take indices 0 and 1, and no firmware controller follows, so 2 and 7 name
// nothing. All four are refused with -2, and the refused index comes back in SignedReturnValue.
TEST_F(QorSystemTest, SingleAdapterDiscoveryOfAFrameworkIndexIsABadParameter)
{
    addFrameworkController();
    addFrameworkController("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A2");
    for (unsigned long index : {0ul, 1ul, 2ul, 7ul}) {
        QorSystem system;
        Ret ret(0);
        system.buildChildrenForSingleAdapter(nullptr, index, ret);
        EXPECT_EQ(-2, ret.ReturnCode) << index;
        EXPECT_EQ(static_cast<int32_t>(index), ret.SignedReturnValue);
        // The framework discovery has run even though the index was refused.
        EXPECT_EQ(2u, system.getFrameworkControllers().size());
    }
    // The text carries the value 7, the last index tried in the loop.
    EXPECT_THAT(errors(), ::testing::HasSubstr("*** Bad Parameter: buildChildrenForSingleAdapter(Nexlor *pNexlorIN, "
                                               "ULONG indexIN, Ret & retOUT) - invalid indexIN specified, "
                                               "paramValue=7 ***"));
}

TEST_F(QorSystemTest, RegisteringListsEachTypesOperationsInEnablingOrderOnce)
{
    QorSystem::RegisterOperations();
    // The pair has to be undeclared in the module, or its absence from the list further down would
    // prove nothing. Registering it directly must then leave the list unchanged.
    ASSERT_FALSE(module().declared(UndeclaredPairType, UndeclaredPairOperation));
    Core::Device::RegisterOperation(UndeclaredPairType, UndeclaredPairOperation);
    // Modules may list operations of their own (those that run by
    // themselves); the back end's come in its enabling order, each once.
    std::vector<std::string> controller = enabledOperations(Schema::ArrayController::sm_operations,
                                                            "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
    EXPECT_EQ(expectedOperations("ATTR_VALUE_TYPE_ARRAY_CONTROLLER"), controller);
    // Calling front on an empty vector is undefined, so the test stops here if nothing was
    // registered.
    ASSERT_FALSE(controller.empty());
    EXPECT_EQ("OPERATION_READ_ARRAY_CONTROLLER_INFO", controller.front());
    // This list and the array list below are taken unfiltered, so that they also show whether a
    // second registration disturbs entries the modules listed themselves.
    std::vector<std::string> all = operationNames(Schema::ArrayController::sm_operations);
    EXPECT_EQ(1, std::count(all.begin(), all.end(), "OPERATION_READ_ARRAY_CONTROLLER_INFO"));
    EXPECT_EQ(expectedOperations("ATTR_VALUE_TYPE_MOD_ROOT"),
              enabledOperations(Schema::ModRoot::sm_operations, "ATTR_VALUE_TYPE_MOD_ROOT"));
    std::vector<std::string> array = operationNames(Schema::Array::sm_operations);
    EXPECT_EQ(expectedOperations("ATTR_VALUE_TYPE_ARRAY"),
              enabledOperations(Schema::Array::sm_operations, "ATTR_VALUE_TYPE_ARRAY"));
    // Every enclosure-processor pair reaches its list, the reset among them;
    // the pair nobody declared does not.
    EXPECT_EQ(expectedOperations(UndeclaredPairType),
              enabledOperations(undeclaredPairTypeOperations(), UndeclaredPairType));
    const std::vector<std::string> undeclared = operationNames(undeclaredPairTypeOperations());
    EXPECT_EQ(1, std::count(undeclared.begin(), undeclared.end(), "OPERATION_WRITE_RESET_SEP"));
    EXPECT_EQ(0, std::count(undeclared.begin(), undeclared.end(), UndeclaredPairOperation));

    // Registering again must add nothing and move nothing: both lists are compared with the copies
    // taken after the first call.
    QorSystem::RegisterOperations();
    EXPECT_EQ(all, operationNames(Schema::ArrayController::sm_operations));
    EXPECT_EQ(array, operationNames(Schema::Array::sm_operations));
}

// Only the child's exit code reaches the test, so both conditions are folded into it: 0 requires
// an untouched status and the logs switched off.
TEST_F(QorSystemTest, SwitchingTheFirmwareTraceLogsOffLeavesTheStatusAlone)
{
    // The switch lasts for the process: it is thrown in a child.
    EXPECT_EXIT(
        {
            QorSystem system;
            Ret ret(0);
            system.disableDebugLogging(ret);
            std::exit(ret == Ret(0) && FsaDebugLogsDisabled() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(QorSystemTest, LibraryCreatesSystemsAndAnswersThroughTheLastOne)
{
    QorLib library;
    EXPECT_EQ(0ul, library.getNumQorAdapters());
    EXPECT_EQ(nullptr, library.getQorAdapter(0));
    // 99 is a marker: when no system exists yet, the call must return -2 and leave the caller's
    // variable unwritten.
    unsigned long count = 99;
    EXPECT_EQ(-2, library.getControllerCount(count).ReturnCode);
    EXPECT_EQ(99ul, count);

    // On the empty machine this fails just as a direct discovery does, and afterwards the library
    // still answers with no adapters.
    Ret ret = library.getSystemConfig();
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(3, ret.APIReturnCode);
    EXPECT_EQ(0ul, library.getNumQorAdapters());
    EXPECT_EQ(nullptr, library.getQorAdapter(0));

    // The caller owns the returned system and has to delete it.
    SystemInterface* made = library.newSystem();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->isInstanceOf("QorSystem"));
    EXPECT_TRUE(made->isInstanceOf("System"));
    // Class names are matched whole, so a mere prefix must be refused.
    EXPECT_FALSE(made->isInstanceOf("QorSyste"));
    delete made;
}

} // namespace
