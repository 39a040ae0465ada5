// Operations: kinds, pass masks, arguments, contexts, filters and the
// default visit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "tests/core/OperationArguments.h"
#include "tests/core/TreeStubs.h"
#include "tests/support/FreedSecretScan.h"
#include "core/operations/OperationContext.h"

#include <functional>
#include <memory>

namespace {

using Core::Attribute;
using Core::AttributeValue;
using Core::DeviceOperation;
using Core::FilterReturn;
using Core::OperationContext;
namespace Reason = Interface::KAVUMod::UnavailableOperationReason;

// Exercises the operation base class through a stub that supplies just a name and a kind.
// Arguments form an ordered list in which a name may occur several times; setting, clearing and
// wiping each match entries differently, and lookups take the first of a name. Other tests cover
// how secret values leave memory, the context shared between operation and caller, and the filter
// and capability an operation offers by default. The last ones follow a filter's answer through
// its assignments and a visitor through a device's dispatch.
class StubOperation : public DeviceOperation {
public:
    StubOperation(const char* name = "OPERATION_STUB", EnOperationType type = OPERATION_TYPE_WRITE,
                  unsigned int modifier = 7)
        : DeviceOperation(modifier), m_name(name), m_type(type)
    {
    }
    std::string nameImpl() const override { return m_name; }
    EnOperationType eTypeImpl() const override { return m_type; }

private:
    std::string m_name;
    EnOperationType m_type;
};

// Builds an argument as an action paired with a name and typed value. The value keeps the type it
// was made from, which matters because matching compares types as well as text.
DeviceOperation::Argument argument(DeviceOperation::EnAction action, const std::string& name, const AttributeValue& value)
{
    return DeviceOperation::Argument(action, Attribute(name, value));
}

// Shorthand for the absolute action, shown as "8:" in the expected lists; the relative alternative
// shows as "4:".
DeviceOperation::Argument absolute(const std::string& name, const AttributeValue& value)
{
    return argument(DeviceOperation::ACTION_ABSOLUTE, name, value);
}

TEST(DeviceOperation, NameKindAndPassMask)
{
    const struct {
        unsigned int modifier;
        bool topDown, association, bottomUp;
    } cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, true, false, false},
        {7, true, true, false},   {8, false, false, true}, {15, true, true, true},
    };
    // The mask is read bit by bit. 1 and 2 each turn on the top-down pass but not the association
    // pass, which appears with 7. 8 gives bottom-up alone, and 15 gives all three.
    for (const auto& c : cases) {
        StubOperation operation("OPERATION_READ_X", DeviceOperation::OPERATION_TYPE_READ, c.modifier);
        EXPECT_EQ(c.modifier, operation.typeModifier());
        EXPECT_EQ(c.topDown, operation.runsTopDown()) << c.modifier;
        EXPECT_EQ(c.association, operation.runsInAssociationPass()) << c.modifier;
        EXPECT_EQ(c.bottomUp, operation.runsBottomUp()) << c.modifier;
    }
    StubOperation read("OPERATION_X", DeviceOperation::OPERATION_TYPE_READ);
    StubOperation write("OPERATION_X", DeviceOperation::OPERATION_TYPE_WRITE);
    EXPECT_EQ("OPERATION_X", read.name());
    EXPECT_EQ(DeviceOperation::OPERATION_TYPE_READ, read.eType());
    // Equality looks at the kind as well as the name but not at the pass mask: the next line
    // compares a mask of 7 with one of 0 and still finds the operations equal.
    EXPECT_FALSE(read == write);
    EXPECT_TRUE(write == StubOperation("OPERATION_X", DeviceOperation::OPERATION_TYPE_WRITE, 0));
}

TEST(DeviceOperation, SettingReplacesOnlyAnIdenticalArgument)
{
    StubOperation operation;
    // The list grows to drive1, drive2, x. Setting drive1 again removes the old entry and appends
    // the new one, giving drive2, x, drive1. The relative drive2 differs from the absolute one in
    // its action, so both stay.
    operation.SetArgument(absolute("ATTR_NAME_UNIQUE_ID", "drive1"));
    operation.SetArgument(absolute("ATTR_NAME_UNIQUE_ID", "drive2"));
    operation.SetArgument(absolute("ATTR_NAME_OTHER", "x"));
    operation.SetArgument(absolute("ATTR_NAME_UNIQUE_ID", "drive1"));
    operation.SetArgument(argument(DeviceOperation::ACTION_RELATIVE_ALTERNATIVE, "ATTR_NAME_UNIQUE_ID", "drive2"));
    // Equal text but another type is another value.
    operation.SetArgument(absolute("ATTR_NAME_OTHER", static_cast<unsigned int>(5)));
    operation.SetArgument(absolute("ATTR_NAME_OTHER", "5"));
    EXPECT_EQ((std::vector<std::string>{"8:ATTR_NAME_UNIQUE_ID=drive2", "8:ATTR_NAME_OTHER=x",
                                        "8:ATTR_NAME_UNIQUE_ID=drive1", "4:ATTR_NAME_UNIQUE_ID=drive2",
                                        "8:ATTR_NAME_OTHER=5", "8:ATTR_NAME_OTHER=5"}),
              argumentsOf(operation));
    // Lookups by name take the first entry, whatever its action.
    EXPECT_EQ("drive2", operation.getArgValue("ATTR_NAME_UNIQUE_ID"));
    // Three entries now carry this name, and the test succeeds on the first of them, "x".
    EXPECT_TRUE(operation.hasArgumentAndIs("ATTR_NAME_OTHER", "x"));

    // Clearing needs the same action, name and typed value.
    operation.ClearArgument(argument(DeviceOperation::ACTION_RELATIVE_DEFAULT, "ATTR_NAME_UNIQUE_ID", "drive2"));
    // An unsigned short 5 is not the stored unsigned int 5, and the call before it names an action
    // that no entry has, so all six entries remain.
    operation.ClearArgument(absolute("ATTR_NAME_OTHER", static_cast<unsigned short>(5)));
    EXPECT_EQ(6u, argumentsOf(operation).size());
    operation.ClearArgument(absolute("ATTR_NAME_OTHER", static_cast<unsigned int>(5)));
    operation.ClearArgument(absolute("ATTR_NAME_UNIQUE_ID", "drive2"));
    // Two entries were removed: the number 5 and the absolute drive2. The text "5" and the
    // relative drive2 remain, and the order of the rest is unchanged.
    EXPECT_EQ((std::vector<std::string>{"8:ATTR_NAME_OTHER=x", "8:ATTR_NAME_UNIQUE_ID=drive1",
                                        "4:ATTR_NAME_UNIQUE_ID=drive2", "8:ATTR_NAME_OTHER=5"}),
              argumentsOf(operation));
    // An argument without a value clears nothing.
    operation.ClearArgument(absolute("ATTR_NAME_OTHER", AttributeValue(Common::Any())));
    // The text entries named ATTR_NAME_OTHER are still there: a missing value does not act as a
    // wildcard for the name.
    EXPECT_EQ(4u, argumentsOf(operation).size());
    operation.ClearArgumentList();
    EXPECT_TRUE(argumentsOf(operation).empty());
}

TEST(DeviceOperation, WipingTakesOutEveryArgumentOfTheName)
{
    StubOperation operation;
    operation.SetArgument(absolute("ATTR_NAME_ENCRYPTION_PASSWORD", "Secret-1"));
    operation.SetArgument(absolute("ATTR_NAME_OTHER", "x"));
    operation.SetArgument(argument(DeviceOperation::ACTION_RELATIVE_ALTERNATIVE, "ATTR_NAME_ENCRYPTION_PASSWORD",
                                   "Secret-2"));
    // The three entries of this name differ in action and type, so removing them all shows that
    // wiping goes by name alone, unlike ClearArgument.
    operation.SetArgument(absolute("ATTR_NAME_ENCRYPTION_PASSWORD", static_cast<unsigned int>(7)));
    operation.WipeArgument("ATTR_NAME_ENCRYPTION_PASSWORD");
    EXPECT_FALSE(operation.hasArgument("ATTR_NAME_ENCRYPTION_PASSWORD"));
    EXPECT_EQ((std::vector<std::string>{"8:ATTR_NAME_OTHER=x"}), argumentsOf(operation));
    // A name that is not there changes nothing.
    operation.WipeArgument("ATTR_NAME_ABSENT");
    EXPECT_EQ(1u, argumentsOf(operation).size());

    // The value itself is left holding the empty text.
    AttributeValue secret("Secret-3");
    secret.wipe();
    EXPECT_TRUE(secret.holds<std::string>());
    EXPECT_EQ("", secret.text());
}

// A text made while the test runs, so that no copy of it lies in the
// program's image or an earlier test's memory.
std::string secretText(const char* kind)
{
    // The counter makes each text unique, so a hit in a later scan cannot come from a block left
    // by an earlier round.
    static int made = 0;
    return std::string(kind) + "-" + std::to_string(++made) + "-Zq#7vX";
}

// However the operation lets go of a secret's argument, no block freed
// holds the text afterwards, even while the caller shares the text and
// drops its own copy only later; the caller reads its copy whole until
// then. An argument of any other name is left as it is: the scan finds it.
TEST(DeviceOperation, SecretArgumentsAreWipedWheneverTheOperationLetsGo)
{
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    using LetGo = std::function<void(std::unique_ptr<StubOperation>&, const DeviceOperation::Argument&)>;
    // Each way gets the operation by reference to its owning pointer, so that one of them can
    // destroy the operation itself. The caller's argument is passed along because clearing and
    // setting again need an identical one.
    const struct {
        const char* what;
        LetGo letGo;
    } ways[] = {
        {"the list cleared", [](auto& op, const auto&) { op->ClearArgumentList(); }},
        {"the argument cleared", [](auto& op, const auto& given) { op->ClearArgument(given); }},
        {"the argument set again", [](auto& op, const auto& given) { op->SetArgument(given); op->ClearArgument(given); }},
        {"the operation gone", [](auto& op, const auto&) { op.reset(); }},
    };
    // Each of these names is tried with each way of letting go, and each pair with a long and a
    // short text.
    const char* secrets[] = {"ATTR_NAME_ENCRYPTION_PASSWORD",      "ATTR_NAME_NEW_PASSWORD",
                             "ATTR_NAME_CURRENT_PASSWORD",         "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD",
                             "ATTR_NAME_KEK_NAME",                 "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER"};
    for (const auto& way : ways) {
        for (const char* name : secrets) {
            SCOPED_TRACE(std::string(way.what) + ": " + name);
            // Long enough to live outside the string object, and short.
            for (const std::string& text : {secretText("a-text-long-enough-to-live-apart"), secretText("S")}) {
                auto operation = std::make_unique<StubOperation>();
                // The caller keeps an argument of its own, so at the moment the operation lets go,
                // the value still has a second holder that must stay readable.
                auto given = std::make_unique<DeviceOperation::Argument>(absolute(name, text));
                operation->SetArgument(*given);
                // The scan starts once the argument is in place, so temporary copies freed while
                // it was being built are not counted.
                TestSupport::FreedSecretScan scan({text});
                way.letGo(operation, *given);
                // Compared where it lies: a copy would be freed unwiped.
                EXPECT_TRUE(given->second.second == text) << "the caller's copy stays readable";
                // The caller's copy goes after the operation has let go and before the count is
                // read, so the release by the last holder is covered too. The reset of the
                // operation that follows does nothing if it was already destroyed.
                given.reset();
                operation.reset();
                EXPECT_EQ(0u, scan.found());
            }
        }
    }
    // This is the counterpart to the loop above: an ordinary name, with a text long enough to have
    // a block of its own.
    const std::string plain = secretText("a-plain-value-long-enough-to-live-apart");
    auto operation = std::make_unique<StubOperation>();
    operation->SetArgument(absolute("ATTR_NAME_OTHER", plain));
    TestSupport::FreedSecretScan scan({plain});
    operation->ClearArgumentList();
    // The one hit is the operation's value, freed with its text intact, while the local string is
    // still alive and not counted. It also shows that the scan does detect such text, which gives
    // the zeros above their meaning.
    EXPECT_EQ(1u, scan.found());
}

TEST(DeviceOperation, MissingAndEmptyArguments)
{
    StubOperation operation;
    // An argument holding empty text is present all the same. The checks below separate it from an
    // absent one, although both read as "".
    operation.SetArgument(absolute("ATTR_NAME_EMPTY", ""));
    operation.SetArgument(absolute("ATTR_NAME_COUNT", static_cast<unsigned short>(9)));

    EXPECT_FALSE(operation.hasArgument("ATTR_NAME_ABSENT"));
    EXPECT_EQ("", operation.getArgValue("ATTR_NAME_ABSENT"));
    // Comparing with "" does not succeed for an absent name, so this call tells absent from empty
    // where getArgValue cannot.
    EXPECT_FALSE(operation.hasArgumentAndIs("ATTR_NAME_ABSENT", ""));
    // The typed lookup also has an answer for an absent name: a value that equals the empty text.
    EXPECT_TRUE(operation.getArgAnyValue("ATTR_NAME_ABSENT") == "");

    EXPECT_TRUE(operation.hasArgument("ATTR_NAME_EMPTY"));
    EXPECT_EQ("", operation.getArgValue("ATTR_NAME_EMPTY"));
    EXPECT_TRUE(operation.hasArgumentAndIs("ATTR_NAME_EMPTY", ""));
    // Argument names are compared with regard to case.
    EXPECT_FALSE(operation.hasArgument("attr_name_empty"));

    AttributeValue count = operation.getArgAnyValue("ATTR_NAME_COUNT");
    // The typed lookup returns the value as it was set, an unsigned short, and does not turn it
    // into text.
    EXPECT_TRUE(count.holds<unsigned short>());
    EXPECT_EQ(9, count.get<unsigned short>());
}

TEST(DeviceOperation, ContextIsSharedAndEmptyUntilSet)
{
    StubOperation operation;
    // Until a context is set the pointer is empty, so callers have to test it before use.
    EXPECT_FALSE(operation.getOperationContext());

    Common::shared_ptr<OperationContext> context(new OperationContext(OperationContext::REENUMERATE_CONTEXT_TOP_DOWN));
    EXPECT_TRUE(context->isReenumerateContext());
    EXPECT_FALSE(context->isBottomUpReenumerateContext());
    operation.SetOperationContext(context);
    // The context is changed after it was handed over, and the operation sees the change because
    // both hold the same object.
    context->SetReenumerateContext(OperationContext::REENUMERATE_CONTEXT_BOTTOM_UP);
    EXPECT_TRUE(operation.getOperationContext()->isBottomUpReenumerateContext());
    // Zero is neither of the two directions used above, and setting it turns the reenumeration
    // state off again.
    context->SetReenumerateContext(static_cast<OperationContext::EnOperationReenumerateContext>(0));
    EXPECT_FALSE(operation.getOperationContext()->isReenumerateContext());

    const std::string item = OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;
    EXPECT_EQ("ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID", item);
    EXPECT_FALSE(context->hasContextItem(item));
    // An item that was not added reads as empty text; hasContextItem is what tells it from a
    // stored empty value.
    EXPECT_EQ("", context->getContextItemValue(item));
    context->addContextItem(item, "first");
    context->addContextItem(item, "second");
    EXPECT_TRUE(context->hasContextItem(item));
    // Adding an item under an existing name replaces its value.
    EXPECT_EQ("second", context->getContextItemValue(item));
}

TEST(DeviceOperation, DefaultFilterAndCapability)
{
    StubOperation operation;
    Common::shared_ptr<Core::Filter> filter = operation.pFilter();
    ASSERT_TRUE(filter);
    // Each call makes a new filter. The first is still held here, so its address cannot have been
    // reused and the comparison is meaningful.
    EXPECT_NE(filter.get(), operation.pFilter().get());
    FilterReturn answer = filter->applyImpl(Common::shared_ptr<Core::Device>());
    // The default filter accepts even an empty device pointer and leaves no reason, comment or
    // advice behind.
    EXPECT_TRUE(answer.isAvailable());
    EXPECT_TRUE(answer.beginAttribute() == answer.endAttribute());

    Common::shared_ptr<Core::Capability> capability = operation.getCapabilityPtr(Common::shared_ptr<Core::Device>());
    ASSERT_TRUE(capability);
    // As with the filter, each call returns a new tree, so changing one caller's tree leaves the
    // next caller's alone.
    EXPECT_NE(capability.get(), operation.getCapabilityPtr(Common::shared_ptr<Core::Device>()).get());
    EXPECT_TRUE(capability->beginChild() == capability->endChild());
}

TEST(FilterReturn, ReasonCommentAndAdvice)
{
    FilterReturn answer;
    // An answer starts out available, and adding a comment or advice does not change that; only an
    // assignment does.
    EXPECT_TRUE(answer);
    answer.Comment("a comment");
    answer.Advice("an advice");
    EXPECT_TRUE(answer.isAvailable());
    // Assigning a text makes the answer unavailable and stores the text as the reason.
    answer = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    EXPECT_FALSE(answer.isAvailable());
    answer = "ATTR_VALUE_UNAVAILABLE_REASON_SECOND";
    answer.Comment("another comment");
    // The second reason and comment replaced the first ones, while the advice given when the
    // answer was still available is kept.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_SECOND", answer.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    EXPECT_EQ("another comment", answer.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
    EXPECT_EQ("an advice", answer.getValueFor(Reason::ATTR_NAME_FIX_ADVICE));

    // A chained filter's answer is taken over whole: flag and attributes.
    FilterReturn takenOver;
    takenOver = answer;
    EXPECT_FALSE(takenOver);
    EXPECT_EQ("an advice", takenOver.getValueFor(Reason::ATTR_NAME_FIX_ADVICE));

    // Assigning true makes the answer available and removes the reason, so no old reason remains
    // on a positive answer.
    answer = true;
    EXPECT_TRUE(answer);
    EXPECT_FALSE(answer.hasAttribute(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    // False carries no text of its own, so the unknown reason is filled in and an unavailable
    // answer still has one.
    answer = false;
    EXPECT_FALSE(answer);
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN, answer.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    // The cast gives the null the type of a text pointer. It is stored as an empty reason: the
    // attribute exists, with "" as its value.
    answer = static_cast<const char*>(nullptr);
    EXPECT_TRUE(answer.hasAttributeAndIs(Reason::ATTR_NAME_UNAVAILABLE_REASON, ""));

    // Answers given the same texts hold them each on their own.
    FilterReturn one;
    FilterReturn two;
    // Both answers get identical texts, so any value kept and shared behind them would be the same
    // one for both.
    for (FilterReturn* each : {&one, &two}) {
        *each = "ATTR_VALUE_UNAVAILABLE_REASON_SHARED";
        each->Comment("the same comment");
    }
    // One answer drops its reason and overwrites its comment; the other must still show both
    // original texts afterwards.
    one.Clear(Reason::ATTR_NAME_UNAVAILABLE_REASON);
    one.Receive(Attribute(Reason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT, "changed"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_SHARED", two.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON));
    EXPECT_EQ("the same comment", two.getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
}

// The default visit hands the visitor to the device, whose own dispatch
// calls back the typed visit of its class, or answers "not reachable".
TEST(VisitorDevice, DefaultVisitHandsTheVisitorToTheDevice)
{
    namespace Status = Interface::KAVUMod::OperationReturn;
    // Both devices are held by their base type, so the static type says nothing about which is
    // which and only their own dispatch can tell.
    Common::shared_ptr<Core::Device> controller = TreeStubs::make<TreeStubs::Controller>(1);
    Common::shared_ptr<Core::Device> drive = TreeStubs::make<TreeStubs::Drive>(2);
    TreeStubs::DriveOnlyOperation operation;
    // Calling through the base type means that only the visit overloads declared there are
    // considered, not those of the operation's own class.
    Core::VisitorDevice& visitor = operation;

    // The operation handles drives only, so the controller's dispatch ends in the "not reachable"
    // status and the visit count stays at 0.
    EXPECT_TRUE(visitor.visit(*controller).hasAttributeAndIs(Status::ATTR_NAME_STATUS,
                                                             Status::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE));
    EXPECT_EQ(0, operation.visits);
    visitor.visit(*drive);
    // The drive's dispatch calls back the typed visit once. The count would stay at 0 if the
    // default visit answered by itself without asking the device.
    EXPECT_EQ(1, operation.visits);
}

} // namespace
