/*
 * Checks the table that ties operations to device types and the way the module turns it into one
 * operation list per type. The first test reads the bare table; the others call registerModule
 * first and compare the names in the live lists with what the table and the supplied creators lead
 * them to expect. Those lists belong to the process and are shared between tests, so a test that
 * adds to one keeps a copy and puts it back. The last test covers the status texts for invalid
 * fields.
 */
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/discovery/module/StorageModule.h"
#include "operations/discovery/module/StorageModuleTypes.h"
#include "tests/support/rigs/DiscoveryModule.h"
#include "transport/commands/SCSIStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Interface::StorageMod::RegistrationRow;

std::vector<std::string> namesIn(const Core::OperationList& operations)
{
    std::vector<std::string> names;
    for (const auto& operation : operations)
        names.push_back(operation->name());
    return names;
}

// An operation list of the process put back as it was at the end of a test.
class KeptList {
public:
    // The reference follows the live list while saved_ is a copy taken now, so the object must be
    // created before the first change to the list.
    explicit KeptList(Core::OperationList& list) : list_(list), saved_(list) {}
    ~KeptList() { list_ = saved_; }
    // A copied object would put the list back a second time, at the end of its own lifetime.
    KeptList(const KeptList&) = delete;
    KeptList& operator=(const KeptList&) = delete;

private:
    Core::OperationList& list_;
    const Core::OperationList saved_;
};

// Builds one operation from each creator just to ask for its name. Being a set, it counts a name
// once even when both sources supply it.
std::set<std::string> suppliedOperations()
{
    std::set<std::string> names;
    for (const auto& creator : Interface::StorageMod::discoveryCreators())
        names.insert(creator->createOperationPtr()->name());
    for (const auto& creator : DiscoveryTest::handedInCreators())
        names.insert(creator->createOperationPtr()->name());
    return names;
}

TEST(StorageModuleTable, HoldsTheSeventySixRowsOverSeventeenTypesInOrder)
{
    const RegistrationRow* rows = Interface::StorageMod::registrationRows();
    // Stops the test on a different count, because the loop and the samples below read fixed row
    // positions and would run past the end of a shorter table.
    ASSERT_EQ(76u, Interface::StorageMod::registrationRowCount());

    std::vector<std::string> types;
    std::set<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < 76; ++i) {
        // A vector with a search, rather than a set, keeps the types in order of first appearance,
        // which the comparison below depends on.
        if (std::find(types.begin(), types.end(), rows[i].typeName) == types.end())
            types.push_back(rows[i].typeName);
        // insert reports false for a pair already seen, so no type may name the same operation
        // twice. Messages count rows from 1.
        EXPECT_TRUE(pairs.insert({rows[i].typeName, rows[i].operationName}).second) << "row " << i + 1;
    }
    const std::vector<std::string> expectedTypes = {
        "ATTR_VALUE_TYPE_MOD_ROOT", "ATTR_VALUE_TYPE_ARRAY", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER",
        "ATTR_VALUE_TYPE_DRIVE_CAGE", "ATTR_VALUE_TYPE_EXPANDER", "ATTR_VALUE_TYPE_LOGICAL_DRIVE",
        "ATTR_VALUE_TYPE_MIRROR_GROUP", "ATTR_VALUE_TYPE_PARITY_GROUP", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE",
        "ATTR_VALUE_TYPE_TAPE_DRIVE", "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", "ATTR_VALUE_TYPE_PORT",
        "ATTR_VALUE_TYPE_SEP", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "ATTR_VALUE_TYPE_HBA",
        "ATTR_VALUE_TYPE_STORAGE_VOLUME", "ATTR_VALUE_TYPE_REMOTE_VOLUME"};
    EXPECT_EQ(expectedTypes, types);

    // The row number counts from 1, so sample row 11 is read from rows[10].
    struct Sample {
        std::size_t row;
        const char* type;
        const char* operation;
        bool automatic;
    };
    const Sample samples[] = {
        {1, "ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_DISCOVER_ARRAY_CONTROLLERS", true},
        {3, "ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY", false},
        {11, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_ARRAY_CONTROLLER_INFO", true},
        {14, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_ARRAYS", true},
        {17, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_SEPS", false},
        {18, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_PHYSICAL_DRIVES", true},
        {31, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_REENUMERATE", false},
        {32, "ATTR_VALUE_TYPE_DRIVE_CAGE", "OPERATION_DISCOVER_PHYSICAL_DRIVES", true},
        {39, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_READ_EXPAND_REBUILD_INFO", true},
        {65, "ATTR_VALUE_TYPE_EXPANDER", "OPERATION_SEND_SMP_COMMAND", false},
        {76, "ATTR_VALUE_TYPE_REMOTE_VOLUME", "OPERATION_ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER", true},
    };
    for (const Sample& sample : samples) {
        const RegistrationRow& row = rows[sample.row - 1];
        EXPECT_STREQ(sample.type, row.typeName) << "row " << sample.row;
        EXPECT_STREQ(sample.operation, row.operationName) << "row " << sample.row;
        EXPECT_EQ(sample.automatic, row.automatic) << "row " << sample.row;
    }
}

// Each type's list begins with the automatic rows whose operations exist,
// in table order; operations enabled by name come after them.
TEST(StorageModuleRegistration, PlacesEachSuppliedAutomaticRowAtItsPlace)
{
    DiscoveryTest::registerModule();
    const std::set<std::string> supplied = suppliedOperations();
    const RegistrationRow* rows = Interface::StorageMod::registrationRows();
    std::set<std::string> seenTypes;
    for (std::size_t i = 0; i < Interface::StorageMod::registrationRowCount(); ++i) {
        const std::string type = rows[i].typeName;
        // A type is handled once, at its first row. The inner scan can therefore start at that row
        // without missing an earlier one.
        if (!seenTypes.insert(type).second)
            continue;
        // A null list means that the type has none registered, and there is nothing to compare.
        Core::OperationList* operations = Interface::StorageMod::operationListOfType(type);
        if (operations == nullptr)
            continue;
        std::vector<std::string> expected;
        // The scan runs to the end of the table because the rows of a type need not be adjacent:
        // the expander type first appears before the logical drive type of row 39, and occurs
        // again at row 65.
        for (std::size_t j = i; j < Interface::StorageMod::registrationRowCount(); ++j)
            if (type == rows[j].typeName && rows[j].automatic && supplied.count(rows[j].operationName) != 0)
                expected.push_back(rows[j].operationName);
        std::vector<std::string> listed = namesIn(*operations);
        // Checked before the resize, which would otherwise pad a short list with empty names.
        // Cutting the list drops the operations enabled by name, which may follow the automatic
        // ones.
        ASSERT_GE(listed.size(), expected.size()) << type;
        listed.resize(expected.size());
        EXPECT_EQ(expected, listed) << type;
    }
}

// Carries the name of an operation the root already lists, so that a second registration taking
// effect could show up there as an additional entry.
class LateOperation : public Core::DeviceOperation {
public:
    LateOperation() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    std::string nameImpl() const override { return "OPERATION_DISCOVER_HOST_BUS_ADAPTERS"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

TEST(StorageModuleRegistration, ASecondCallRegistersNothing)
{
    DiscoveryTest::registerModule();
    Core::OperationList* root = Interface::StorageMod::operationListOfType("ATTR_VALUE_TYPE_MOD_ROOT");
    Core::OperationList* controller = Interface::StorageMod::operationListOfType("ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
    const std::vector<std::string> rootBefore = namesIn(*root);
    const std::vector<std::string> controllerBefore = namesIn(*controller);

    // The same creators as before plus a new one, so the call differs from the first and still
    // must leave both lists unchanged.
    Interface::StorageMod::OperationCreatorList more = DiscoveryTest::handedInCreators();
    more.push_back(Interface::StorageMod::creatorOf<LateOperation>());
    Interface::StorageMod::InitializeModule(more);

    EXPECT_EQ(rootBefore, namesIn(*root));
    EXPECT_EQ(controllerBefore, namesIn(*controller));
}

TEST(StorageModuleRegistration, AnOperationEnabledByNameLandsLastAndOnce)
{
    DiscoveryTest::registerModule();
    const char* rootType = "ATTR_VALUE_TYPE_MOD_ROOT";
    Core::OperationList* root = Interface::StorageMod::operationListOfType(rootType);
    // Taken before the first RegisterOperation, so that the names added below are gone again when
    // the test ends, including when an ASSERT leaves it early.
    const KeptList kept(*root);
    const std::vector<std::string> before = namesIn(*root);

    // Already listed as an automatic row, so enabling it by name must neither repeat it nor move
    // it.
    Core::Device::RegisterOperation(rootType, "OPERATION_DISCOVER_ARRAY_CONTROLLERS");
    EXPECT_EQ(before, namesIn(*root));

    // Enabled in the reverse of their table order: the controller discovery operation is row 3 and
    // the mask operation comes after it. The list must show the order of the calls, not that of
    // the table.
    Core::Device::RegisterOperation(rootType, "OPERATION_WRITE_SET_CAPABILITY_MASK");
    Core::Device::RegisterOperation(rootType, "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY");
    std::vector<std::string> after = namesIn(*root);
    ASSERT_EQ(before.size() + 2, after.size());
    EXPECT_EQ("OPERATION_WRITE_SET_CAPABILITY_MASK", after[after.size() - 2]);
    EXPECT_EQ("OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY", after.back());
    // Declared by rows 3 to 5, none of them automatic.
    EXPECT_EQ((std::vector<std::string>{"OPERATION_DISCOVER_ARRAY_CONTROLLERS", "OPERATION_DISCOVER_HOST_BUS_ADAPTERS"}),
              before);

    Core::Device::RegisterOperation(rootType, "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY");
    EXPECT_EQ(after, namesIn(*root));
    // Declared for the root only: another type cannot enable it.
    Core::OperationList* array = Interface::StorageMod::operationListOfType("ATTR_VALUE_TYPE_ARRAY");
    // Comparing the size is enough here, since a name that was accepted would add an entry to the
    // array's list.
    const std::size_t arrayOperations = array->size();
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY");
    EXPECT_EQ(arrayOperations, array->size());
}

// Fills in the inherited status members directly, so a test can produce any combination of codes
// without sending a command.
class Outcome : public SCSIStatus {
public:
    Outcome(unsigned short command, unsigned char status, unsigned char key, unsigned char asc)
    {
        m_reached = true;
        m_commandStatus = command;
        m_scsiStatus = status;
        m_senseKey = key;
        m_asc = asc;
        // The same for each case, so the results cannot differ because of it.
        m_ascq = 0x17;
    }
};

// The whole 16-bit command status has to match: 0x00FE differs in the low byte, and 0x01FF has the
// low byte of 0x00FF but another high byte. With the right status, the sense code 0x25, between
// the two that match, must not give an invalid-field text either.
TEST(StorageModuleRegistration, InvalidFieldStatusesMatchOnlyCommandStatus00FF)
{
    DiscoveryTest::registerModule();
    struct Case {
        unsigned short command;
        unsigned char asc;
        const char* text; // null: neither invalid-field text
    };
    const Case cases[] = {
        {0x00FF, 0x24, "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB"},
        {0x00FF, 0x26, "ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST"},
        {0x00FE, 0x24, nullptr},
        {0x01FF, 0x24, nullptr},
        {0x00FF, 0x25, nullptr},
    };
    for (const Case& c : cases) {
        const Outcome outcome(c.command, 2, 5, c.asc);
        // A missing description is treated as empty text, which satisfies the cases with a null
        // text and fails those that name one.
        const std::string text = outcome.hasStatusDescription() ? outcome.statusDescription() : "";
        if (c.text != nullptr)
            EXPECT_EQ(c.text, text) << c.command << " " << int(c.asc);
        else
            EXPECT_EQ(std::string::npos, text.find("INVALID_FIELD")) << c.command << " " << int(c.asc);
    }
}

} // namespace
