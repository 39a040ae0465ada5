// The schema-type and operation registry and the per-type operation lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/streams/DebugLogger.h"
#include "common/streams/OutputStream.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/DeviceOperationCreator.h"
#include "core/devicemodel/OperationRegistry.h"
#include "core/devicemodel/SchemaRegistry.h"

namespace {

using Core::DeviceOperation;
using Core::OperationList;
using Core::SchemaRegistry;

// Operations whose name is fixed per class; the kind tells which creator made
// an instance.
template <const char* Name, DeviceOperation::EnOperationType Type = DeviceOperation::OPERATION_TYPE_WRITE>
class NamedOperation : public DeviceOperation {
public:
    NamedOperation() : DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return Type; }
};

// The names are arrays at namespace scope because a string literal cannot be a template argument
// for a const char* parameter. Aliases built on the same array share an operation name.
constexpr char kDiscover[] = "OPERATION_DISCOVER_ARRAYS";
constexpr char kWrite[] = "OPERATION_WRITE_CHANGE";
using DiscoverOperation = NamedOperation<kDiscover, DeviceOperation::OPERATION_TYPE_DISCOVER>;
using DiscoverAsRead = NamedOperation<kDiscover, DeviceOperation::OPERATION_TYPE_READ>;
using WriteOperation = NamedOperation<kWrite>;

// Each call makes a new creator object. When a test registers the same operation twice, the
// registry sees two different creators, so a duplicate can only be recognised by the type and
// operation names.
template <class Op>
Common::shared_ptr<DeviceOperationCreatorBase> creator()
{
    return Common::shared_ptr<DeviceOperationCreatorBase>(new DeviceOperationCreator<Op>());
}

// Keeps list order, which lets the tests compare placement order as well as content. Entries are
// dereferenced unchecked, so a null handle must never have been placed in the list.
std::vector<std::string> namesIn(const OperationList& operations)
{
    std::vector<std::string> names;
    for (auto it = operations.begin(); it != operations.end(); ++it)
        names.push_back((*it)->name());
    return names;
}

class SchemaRegistryTest : public ::testing::Test {
protected:
    // A registry of its own for each test, not the process-wide instance(), so type indexes start
    // at 0 and full tables do not affect other tests.
    std::unique_ptr<SchemaRegistry> registry{new SchemaRegistry()};
    // The registry is given the addresses of these lists and places operations directly into them.
    // As fixture members they stay valid for the whole test body.
    OperationList controllerOps, arrayOps, otherList;
};

TEST_F(SchemaRegistryTest, TypesAreFoundByExactNameAndKeepTheirFirstList)
{
    // The result is an index in registration order, with -1 for not found. Below, the controller
    // type becomes 0 and the array type 1; the repeated array registration uses up no new index.
    EXPECT_EQ(-1, registry->findSchemaType(""));
    EXPECT_EQ(-1, registry->findSchemaType("ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", &controllerOps);
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY", &arrayOps);
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY", &otherList);
    EXPECT_EQ(0, registry->findSchemaType("ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    EXPECT_EQ(1, registry->findSchemaType("ATTR_VALUE_TYPE_ARRAY"));
    EXPECT_EQ(-1, registry->findSchemaType("attr_value_type_array"));
    // A null name is an accepted argument and is answered like an unknown one.
    EXPECT_EQ(-1, registry->findSchemaType(nullptr));

    // The lookup cannot show which list a type kept, so an operation is placed to find out: it
    // lands in arrayOps, the list given first, and otherList stays empty.
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY", creator<WriteOperation>(), true);
    EXPECT_EQ(1u, arrayOps.size());
    EXPECT_TRUE(otherList.empty());
}

TEST_F(SchemaRegistryTest, AutomaticRegistrationPlacesOneInstancePerTypeAndPair)
{
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", &controllerOps);
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY", &arrayOps);
    // With the flag false the pair of type and operation is recorded but no instance is placed.
    // Placing one then takes enableOperation.
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", creator<DiscoverOperation>(), false);
    // The pair is known: even the automatic flag adds nothing now.
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", creator<DiscoverOperation>(), true);
    EXPECT_TRUE(controllerOps.empty());

    // One name for two types: each automatic list gets its own instance.
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY", creator<WriteOperation>(), true);
    // The operation name is already known from the array type, but the pair with the controller
    // type is new, so this call still places an instance.
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", creator<WriteOperation>(), true);
    ASSERT_EQ(1u, arrayOps.size());
    ASSERT_EQ(1u, controllerOps.size());
    // Comparing addresses shows that the two lists do not share one operation object.
    EXPECT_NE(arrayOps.front().get(), controllerOps.front().get());
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY", creator<WriteOperation>(), true);
    EXPECT_EQ(1u, arrayOps.size());
}

TEST_F(SchemaRegistryTest, EnablingPlacesADeclaredOperationOnce)
{
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", &controllerOps);
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY", &arrayOps);
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY", creator<WriteOperation>(), true);
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY", creator<DiscoverOperation>(), false);
    // The discover operation is now declared for both types. That makes the later check on
    // controllerOps meaningful: enabling it for the array type must not place it for the
    // controller type as well.
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", creator<DiscoverOperation>(), false);

    registry->enableOperation("ATTR_VALUE_TYPE_ARRAY", kWrite); // already placed
    // This call and the next two each miss in a different way: an unknown operation, an unknown
    // type, and two known names that were never declared together. All three must leave both lists
    // as they were.
    registry->enableOperation("ATTR_VALUE_TYPE_ARRAY", "OPERATION_NOBODY_DECLARED");
    registry->enableOperation("ATTR_VALUE_TYPE_UNKNOWN", kDiscover);
    registry->enableOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", kWrite); // declared for another type
    EXPECT_EQ((std::vector<std::string>{kWrite}), namesIn(arrayOps));
    EXPECT_TRUE(controllerOps.empty());

    registry->enableOperation("ATTR_VALUE_TYPE_ARRAY", kDiscover);
    // Enabling twice must have the effect of enabling once, hence a single kDiscover in the
    // expected list.
    registry->enableOperation("ATTR_VALUE_TYPE_ARRAY", kDiscover);
    // Automatic ones first, then the enabled ones in enabling order.
    EXPECT_EQ((std::vector<std::string>{kWrite, kDiscover}), namesIn(arrayOps));
    EXPECT_TRUE(controllerOps.empty());
}

TEST_F(SchemaRegistryTest, LateTypesAndTheFirstCreatorOfAName)
{
    // Declared before its type exists: nothing is placed until enabled.
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY", creator<DiscoverOperation>(), true);
    // Registering the type does not go back over pairs declared earlier, even automatic ones. The
    // pair itself survives, which is why enabling it further down still works.
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY", &arrayOps);
    EXPECT_TRUE(arrayOps.empty());

    // A second creator of the same name, declared for another type, is not kept.
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", &controllerOps);
    // DiscoverAsRead has the same name as DiscoverOperation but reports OPERATION_TYPE_READ, so
    // eType() reveals which creator made an instance.
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", creator<DiscoverAsRead>(), false);
    registry->enableOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", kDiscover);
    registry->enableOperation("ATTR_VALUE_TYPE_ARRAY", kDiscover);
    ASSERT_EQ(1u, controllerOps.size());
    ASSERT_EQ(1u, arrayOps.size());
    // The controller type declared the READ variant yet receives a DISCOVER instance. Creators are
    // kept by operation name alone, while the pair with the second type is still recorded, or
    // enabling it would have placed nothing.
    EXPECT_EQ(DeviceOperation::OPERATION_TYPE_DISCOVER, controllerOps.front()->eType());
    EXPECT_EQ(DeviceOperation::OPERATION_TYPE_DISCOVER, arrayOps.front()->eType());
}

TEST_F(SchemaRegistryTest, TablesRefuseWhatDoesNotFit)
{
    // The longest name that fits is one character shorter than kTypeNameSize. Adding the X reaches
    // the size itself and is refused.
    const std::string longest(SchemaRegistry::kTypeNameSize - 1, 'T');
    registry->registerSchema(longest + "X", &arrayOps);
    EXPECT_EQ(-1, registry->findSchemaType((longest + "X").c_str()));
    // A name that is too long is refused outright, not cut to fit: the shortened form is not found
    // either.
    EXPECT_EQ(-1, registry->findSchemaType(longest.c_str()));
    registry->registerSchema(longest, &arrayOps);
    EXPECT_EQ(0, registry->findSchemaType(longest.c_str()));
    // Starts at 1 because the long name already holds index 0. TYPE_1 gets index 1 and so on,
    // which fills the table exactly.
    for (unsigned int i = 1; i < SchemaRegistry::kMaxTypes; ++i)
        registry->registerSchema("TYPE_" + std::to_string(i), &otherList);
    registry->registerSchema("TYPE_ONE_TOO_MANY", &controllerOps);
    // TYPE_29 sits at index 29, so this holds for a capacity of 30. The literal has to change
    // together with kMaxTypes.
    EXPECT_EQ(static_cast<int>(SchemaRegistry::kMaxTypes - 1), registry->findSchemaType("TYPE_29"));
    EXPECT_EQ(-1, registry->findSchemaType("TYPE_ONE_TOO_MANY"));

    // A pair with a name of 100 characters or more stores nothing: no pair,
    // no instance.
    registry->registerOperation(longest, creator<WriteOperation>(), true);
    EXPECT_TRUE(arrayOps.empty());
    // The type name itself is registered and can be found, so a list that stays empty here is due
    // to the missing pair and not to an unknown type.
    registry->enableOperation(longest, kWrite);
    EXPECT_TRUE(arrayOps.empty());

    // 1000 pairs fit; the next one is refused.
    for (unsigned int i = 0; i + 1 < SchemaRegistry::kMaxDependencies; ++i)
        registry->registerOperation("PAIR_" + std::to_string(i), creator<DiscoverOperation>(), false);
    // The loop stores one pair fewer than the limit, 999 of 1000, and this one takes the last
    // place. It also shows that the refused long pair used up no place, and that pairs are stored
    // for PAIR_ types that were never registered.
    registry->registerOperation("TYPE_2", creator<DiscoverOperation>(), false);
    registry->registerOperation("TYPE_1", creator<WriteOperation>(), true);
    registry->enableOperation("TYPE_1", kWrite);
    // TYPE_1 and TYPE_2 share otherList. It must still be empty here, since the refused pair was
    // placed neither by its automatic flag nor by enabling; the single entry expected below then
    // comes from TYPE_2 alone.
    EXPECT_TRUE(otherList.empty());
    registry->enableOperation("TYPE_2", kDiscover);
    EXPECT_EQ((std::vector<std::string>{kDiscover}), namesIn(otherList));
}

TEST_F(SchemaRegistryTest, RefusalsAreWrittenToTheDebugLog)
{
    struct Capture : Common::OutputStream {
        // Appends by the given length and does not depend on a terminating zero.
        void Accept(const char* data, const unsigned long& length) override { text.append(data, length); }
        std::string text;
    };
    // The raw pointer is only for reading the text back; ownership goes to the shared pointer
    // handed to the logger in the next statement.
    Capture* capture = new Capture();
    Common::DebugLogger::RegisterDebugOutputStream(4, Common::shared_ptr<Common::OutputStream>(capture));
    registry->registerSchema(std::string(SchemaRegistry::kTypeNameSize, 'T'), &arrayOps);
    registry->registerOperation(std::string(SchemaRegistry::kNameSize, 'P'), creator<WriteOperation>(), false);
    // The text is copied before the streams are unregistered, because that may release the last
    // handle and destroy the capture object.
    const std::string logged = capture->text;
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    EXPECT_NE(std::string::npos, logged.find("Schema type not registered"));
    // The name that was too long to store is still logged in full, followed by a space and the
    // operation's own name.
    EXPECT_NE(std::string::npos, logged.find(std::string("Operation not registered (name too long or table full): ") +
                                             std::string(SchemaRegistry::kNameSize, 'P') + " " + kWrite));
}

TEST_F(SchemaRegistryTest, MissingCreatorsAndOperationsAreIgnored)
{
    // Covers a creator that exists but returns an empty handle, as distinct from the missing
    // creator registered first. Neither may put a null entry into the list, which readers such as
    // namesIn dereference unchecked.
    struct NullCreator : DeviceOperationCreatorBase {
        Common::shared_ptr<DeviceOperation> createOperationPtr() override { return Common::shared_ptr<DeviceOperation>(); }
    };
    registry->registerSchema("ATTR_VALUE_TYPE_ARRAY", &arrayOps);
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY", Common::shared_ptr<DeviceOperationCreatorBase>(), true);
    registry->registerOperation("ATTR_VALUE_TYPE_ARRAY", Common::shared_ptr<DeviceOperationCreatorBase>(new NullCreator()), true);
    registry->enableOperation("ATTR_VALUE_TYPE_ARRAY", "");
    EXPECT_TRUE(arrayOps.empty());
}

// Device classes for the per-type lists.
struct ControllerClass : DeviceOperationRegistry<ControllerClass> {
    using DeviceOperationRegistry<ControllerClass>::DeviceOperationRegistry;
};
// Never registered under a type name, so it needs no inherited constructor. It is here to show
// that a second class has a list separate from that of ControllerClass.
struct EnclosureClass : DeviceOperationRegistry<EnclosureClass> {};

// Reads through the common base class, so the same helper serves devices of both classes.
std::vector<std::string> namesThrough(const Core::OperationRegistry& registry)
{
    std::vector<std::string> names;
    for (auto it = registry.beginRegisteredOperation(); it != registry.endRegisteredOperation(); ++it)
        names.push_back((*it)->name());
    return names;
}

TEST(DeviceOperationRegistry, OneListPerClassSharedByItsDevices)
{
    // The class's list and the registry's tables last for the process, and a
    // type keeps its first registration: each run starts from an empty list
    // and registers the class under a type name of its own.
    static unsigned run = 0;
    ControllerClass::sm_operations.clear();
    ControllerClass first;
    EnclosureClass enclosure;
    EXPECT_TRUE(first.beginRegisteredOperation() == first.endRegisteredOperation());

    // A module's registry object registers the class's list under its type.
    const std::string type = "ATTR_VALUE_TYPE_TEST_CONTROLLER_" + std::to_string(run++);
    // Constructing with a type name has the side effect of registering the class's list. It must
    // come before RegisterOperation: an automatic operation declared before its type exists is not
    // placed.
    ControllerClass moduleRegistration(type);
    ASSERT_NE(-1, FindSchemaTypeInRegistry(type.c_str()));
    RegisterOperation(type, creator<DiscoverOperation>(), true);
    RegisterOperation(type, creator<WriteOperation>(), false);
    // The discover operation was placed automatically and the write operation only now, which
    // gives the expected order of kDiscover, then kWrite.
    Core::SchemaRegistry::instance().enableOperation(type, kWrite);

    ControllerClass second;
    // The first device was constructed before anything was registered and still sees both
    // operations, because it reads the shared list and holds no copy.
    EXPECT_EQ((std::vector<std::string>{kDiscover, kWrite}), namesThrough(first));
    EXPECT_EQ(namesThrough(first), namesThrough(second));
    EXPECT_TRUE(namesThrough(enclosure).empty());

    // The list itself has no duplicate test.
    Common::shared_ptr<DeviceOperation> extra(new WriteOperation());
    // The same handle is added twice through one device and read through another. Two entries grow
    // to four, three of them named kWrite.
    second.RegisterOperation(extra);
    second.RegisterOperation(extra);
    EXPECT_EQ((std::vector<std::string>{kDiscover, kWrite, kWrite, kWrite}), namesThrough(first));
    ControllerClass::sm_operations.clear();
}

TEST(DeviceOperationCreator, MakesANewOperationOnEveryCall)
{
    DeviceOperationCreator<WriteOperation> make;
    Common::shared_ptr<DeviceOperation> a = make.createOperationPtr();
    Common::shared_ptr<DeviceOperation> b = make.createOperationPtr();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    // A count of 1 shows that the creator keeps no handle of its own, so the caller alone decides
    // how long the operation lives.
    EXPECT_EQ(1, a.use_count());
    EXPECT_EQ(kWrite, a->name());
}

} // namespace
