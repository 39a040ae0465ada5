// Walking a device class's registered operations in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devicemodel/RegisteredOperations.h"
#include "tests/core/TreeStubs.h"

namespace {

using Common::shared_ptr;
using Core::DeviceOperation;

VOCABULARY_TEXT(ATTR_VALUE_TYPE_STUB_WALKED)
struct WalkedKind {
    static constexpr const char* type = ATTR_VALUE_TYPE_STUB_WALKED;
    static constexpr const char* prefix = "SW:";
};
using Walked = TreeStubs::StubDevice<WalkedKind>;

// Stands in for a real operation whose only observable trait is its name. OPERATION_TYPE_READ is a
// fixed choice that these tests never inspect.
class NamedOperation : public DeviceOperation {
public:
    explicit NamedOperation(std::string name) : DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION), m_name(std::move(name)) {}
    std::string nameImpl() const override { return m_name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

private:
    std::string m_name;
};

shared_ptr<DeviceOperation> named(const char* name)
{
    return shared_ptr<DeviceOperation>(new NamedOperation(name));
}

// The class's list lasts for the process: each test starts it empty and
// leaves it empty.
class RegisteredOperations : public ::testing::Test {
protected:
    void SetUp() override { Walked::sm_operations.clear(); }
    void TearDown() override { Walked::sm_operations.clear(); }

    // Calls name() on every handle it is given without testing for null. The tests therefore rely
    // on the walk itself to leave out empty entries; one that got through would be dereferenced
    // here.
    std::vector<std::string> walk(const Core::Device& device)
    {
        std::vector<std::string> names;
        Core::forEachRegisteredOperation(device, [&](const shared_ptr<DeviceOperation>& operation) {
            names.push_back(operation->name());
        });
        return names;
    }

    Walked device{1};
};

TEST_F(RegisteredOperations, RegistrationOrderWithoutEmptyEntries)
{
    EXPECT_TRUE(walk(device).empty());
    // Empty handles end up before, between and after the two named ones, so skipping is checked at
    // both ends of the list as well as in the middle.
    Walked::sm_operations.push_back(shared_ptr<DeviceOperation>());
    EXPECT_TRUE(walk(device).empty());
    Walked::sm_operations.push_back(named("OPERATION_A"));
    Walked::sm_operations.push_back(shared_ptr<DeviceOperation>());
    Walked::sm_operations.push_back(named("OPERATION_B"));
    Walked::sm_operations.push_back(shared_ptr<DeviceOperation>());
    EXPECT_EQ((std::vector<std::string>{"OPERATION_A", "OPERATION_B"}), walk(device));
    // A class without a registry has nothing to walk.
    TreeStubs::PlainDevice plain;
    EXPECT_TRUE(walk(plain).empty());
}

TEST_F(RegisteredOperations, OperationsRegisteredDuringTheWalkWaitForTheNext)
{
    Walked::sm_operations.push_back(named("OPERATION_A"));
    Walked::sm_operations.push_back(named("OPERATION_B"));
    std::vector<std::string> seen;
    Core::forEachRegisteredOperation(device, [&](const shared_ptr<DeviceOperation>& operation) {
        seen.push_back(operation->name());
        // Appends to the very list being walked. A walk that followed the growing list would meet
        // LATE_OPERATION_A, add LATE_LATE_OPERATION_A and never finish. The temporary string
        // outlives the call, and the operation keeps its own copy of the text.
        Walked::sm_operations.push_back(named(("LATE_" + operation->name()).c_str()));
    });
    EXPECT_EQ((std::vector<std::string>{"OPERATION_A", "OPERATION_B"}), seen);
    // The second walk starts from a list of four, so the two late entries now appear, after the
    // original ones and in the order they were added.
    EXPECT_EQ((std::vector<std::string>{"OPERATION_A", "OPERATION_B", "LATE_OPERATION_A", "LATE_OPERATION_B"}),
              walk(device));
}

} // namespace
