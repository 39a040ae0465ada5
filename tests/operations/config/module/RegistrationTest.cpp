// The configuration module's registration: the table against the 120
// pairs it declares, what a first and a second start-up leave in the
// framework's registry, and a front end enabling pairs by type and name.
#include "core/devicemodel/Device.h"
#include "core/devicemodel/ModRoot.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/config/module/ConfigModule.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/controllers/Port.h"
#include "schema/enclosures/SEP.h"
#include "schema/drives/TapeDrive.h"
#include "operations/config/module/CommandManager.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/config/ModuleStart.h"
#include "tests/operations/config/RecordedChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace {

using Word = Interface::ConfigMod::ConstantWord;

// One row of the expected table, written out by hand rather than taken from the module, so a pair
// dropped, added or moved in the module's own table shows as a mismatch. A row has no number
// field: its number is its position in Expected plus one, which is also the number BuiltRows and
// ReadRows use. Inserting a row in the middle therefore shifts every later number in both sets.
struct ExpectedRow {
    const char* typeName;
    // Not unique by itself: OPERATION_WRITE_CLEAR_RIS stands in row 45 for controllers and in row
    // 108 for physical drives. Only type and operation together identify a row.
    const char* operationName;
    // Cannot be derived from typeName. Row 7 is declared on controllers but expects Array, row 43
    // expects Port and row 83 PhysicalDrive, while rows 15 and 46 to 48 expect Literal.
    Word word;
};

// Every pair the module declares, in registration order.
const ExpectedRow Expected[] = {
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_AUTO_CONFIGURE_STORAGE", Word::ArrayController}, // 1
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CLEAR_CONFIGURATION", Word::ArrayController}, // 2
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC", Word::ArrayController}, // 3
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE", Word::ArrayController}, // 4
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CREATE_ARRAY", Word::ArrayController}, // 5
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", Word::ArrayController}, // 6
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CLONE_ARRAY", Word::Array}, // 7
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CREATE_CACHING_ARRAY", Word::ArrayController}, // 8
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS", Word::ArrayController}, // 9
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", Word::ArrayController}, // 10
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", Word::ArrayController}, // 11
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_BOOT_VOLUME", Word::ArrayController}, // 12
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_BOOT_CONTROLLER", Word::ArrayController}, // 13
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_HBA_MODE", Word::ArrayController}, // 14
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_SPLIT_READCACHE", Word::Literal}, // 15
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MANAGE_USER", Word::ArrayController}, // 16
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RESET_ROLES", Word::ArrayController}, // 17
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK", Word::ArrayController}, // 18
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", Word::ArrayController}, // 19
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE", Word::ArrayController}, // 20
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", Word::ArrayController}, // 21
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS", Word::ArrayController}, // 22
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", Word::ArrayController}, // 23
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE", Word::ArrayController}, // 24
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP", Word::ArrayController}, // 25
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", Word::ArrayController}, // 26
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_LOGIN", Word::ArrayController}, // 27
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT", Word::ArrayController}, // 28
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_KEK", Word::ArrayController}, // 29
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", Word::ArrayController}, // 30
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS", Word::ArrayController}, // 31
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD", Word::ArrayController}, // 32
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_SERVER_NAME", Word::ArrayController}, // 33
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS", Word::ArrayController}, // 34
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", Word::ArrayController}, // 35
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE", Word::ArrayController}, // 36
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE", Word::ArrayController}, // 37
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES", Word::ArrayController}, // 38
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE", Word::ArrayController}, // 39
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", Word::ArrayController}, // 40
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP", Word::ArrayController}, // 41
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_POWER_MODE", Word::ArrayController}, // 42
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_PORT_MODE", Word::Port}, // 43
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_INJECT_FAULT", Word::ArrayController}, // 44
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CLEAR_RIS", Word::ArrayController}, // 45
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_BMIC_DATA", Word::Literal}, // 46
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_UNDO", Word::Literal}, // 47
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_REDO", Word::Literal}, // 48
    {"ATTR_VALUE_TYPE_PORT", "OPERATION_WRITE_SET_PORT_MODE", Word::Port}, // 49
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_SET_BOOT_VOLUME", Word::ArrayController}, // 50
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_SET_BOOT_DEVICE", Word::ModRoot}, // 51
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_SET_ENCRYPTION_MODE_SERVER", Word::ArrayController}, // 52
    {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_CLEAR_ENCRYPTION_MODE_SERVER", Word::ArrayController}, // 53
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_DISABLE_QBRM_MODE", Word::TapeDrive}, // 54
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_ENABLE_QBRM_MODE", Word::TapeDrive}, // 55
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_CONFIGURE_UNUSED_SPACE", Word::Array}, // 56
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_CREATE_LOGICAL_DRIVE", Word::Array}, // 57
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", Word::Array}, // 58
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_REMOVE_ARRAY_GAPS", Word::Array}, // 59
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_ALIGN_LOGICAL_DRIVES", Word::Array}, // 60
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_DELETE_ARRAY", Word::Array}, // 61
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_ERASE_DRIVE", Word::PhysicalDrive}, // 62
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_EXPAND_ARRAY", Word::Array}, // 63
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_JOIN_ARRAY", Word::Array}, // 64
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MANAGE_SPARE_DRIVE", Word::Array}, // 65
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MIRROR_ARRAY", Word::Array}, // 66
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_REPLACE_ARRAY", Word::Array}, // 67
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MOVE_ARRAY", Word::Array}, // 68
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_HEAL_ARRAY", Word::Array}, // 69
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_DELETE_ARRAY_DRIVE", Word::Array}, // 70
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SHRINK_ARRAY", Word::Array}, // 71
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SPLIT_ARRAY", Word::Array}, // 72
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_VOLUME_VISIBILITY", Word::LogicalDrive}, // 73
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", Word::Array}, // 74
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP", Word::Array}, // 75
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION", Word::Array}, // 76
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", Word::ArrayController}, // 77
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_MANAGE_DATA_DRIVES", Word::Array}, // 78
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_ENCRYPTION_ENCODE", Word::ArrayController}, // 79
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT", Word::ArrayController}, // 80
    {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", Word::ArrayController}, // 81
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_SPARE_MODE", Word::ArrayController}, // 82
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_ERASE_DRIVE", Word::PhysicalDrive}, // 83
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_FLUSH_DISABLE_CACHE", Word::ArrayController}, // 84
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", Word::Array}, // 85
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_DELETE_LOGICAL_DRIVE", Word::LogicalDrive}, // 86
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_ENABLE_ERASED_DRIVE", Word::LogicalDrive}, // 87
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_ERASE_DRIVE", Word::PhysicalDrive}, // 88
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE", Word::LogicalDrive}, // 89
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE", Word::LogicalDrive}, // 90
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_MOVE_LOGICAL_DRIVE", Word::LogicalDrive}, // 91
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE", Word::LogicalDrive}, // 92
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_REORDER_LOGICAL_DRIVE", Word::LogicalDrive}, // 93
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME", Word::LogicalDrive}, // 94
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_STOP_DRIVE_ERASE", Word::LogicalDrive}, // 95
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_VOLUME_VISIBILITY", Word::LogicalDrive}, // 96
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_VOLUME_MIX_FLAG", Word::LogicalDrive}, // 97
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS", Word::ArrayController}, // 98
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_DELETE_SSD_CACHING", Word::LogicalDrive}, // 99
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", Word::ArrayController}, // 100
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_ENCODE", Word::ArrayController}, // 101
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT", Word::ArrayController}, // 102
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE", Word::ArrayController}, // 103
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", Word::ArrayController}, // 104
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", Word::LogicalDrive}, // 105
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", Word::LogicalDrive}, // 106
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", Word::ArrayController}, // 107
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_CLEAR_RIS", Word::ArrayController}, // 108
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC", Word::ArrayController}, // 109
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_ENABLE_ERASED_DRIVE", Word::LogicalDrive}, // 110
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_ERASE_DRIVE", Word::PhysicalDrive}, // 111
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_STOP_DRIVE_ERASE", Word::LogicalDrive}, // 112
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_MODIFY_RIS", Word::PhysicalDrive}, // 113
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_REKEY", Word::ArrayController}, // 114
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_ENCODE", Word::ArrayController}, // 115
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT", Word::ArrayController}, // 116
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_READ_SEP_CONFIGURATION_MODE", Word::SEP}, // 117
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE", Word::SEP}, // 118
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_READ_SEP_ZONING", Word::SEP}, // 119
    {"ATTR_VALUE_TYPE_SEP", "OPERATION_WRITE_SET_SEP_ZONING", Word::SEP}, // 120
};

// The rows whose operation class is built so far, by number.
const std::set<std::size_t> BuiltRows = {1, 2,  3,  4, 5,  6,  7, 8,  9,  10, 11, 12, 13, 14, 15, 42, 43, 44, 45, 46, 47, 48,  49,  50,  51,  54,  55,  56, 57,  58,  59,  60,  61,  62,  63,
                                          64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 78, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 108, 109, 110, 111, 112, 113,
                                          117, 118, 119, 120};
// The built rows whose class is a read.
const std::set<std::size_t> ReadRows = {117, 119};

using ConfigTest::Rekey;
using ConfigTest::StandInRekey;
using ConfigTest::startModule;

// Takes everything but its name from StandInRekey. The login pair is row 27, which BuiltRows
// leaves out, so the table has no creator for it. An operation of this name could reach the
// controllers' list only through a creator handed in from outside, which makes it a probe for
// whether a second start-up takes such creators.
class StandInLogin : public StandInRekey {
public:
    // Must match the operation name of row 27 exactly, because the test finds the operation by
    // comparing names. With another spelling the count would be 0 whether or not the creator was
    // taken, and the check would prove nothing.
    std::string nameImpl() const override { return "OPERATION_WRITE_SET_ENCRYPTION_LOGIN"; }
};

// The operation lists of the eight device types, kept and put back around
// each test so that what one test enables does not reach another.
class Registration : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the copy is taken before the test
    // body can enable anything. snapshot() is static and can be called before the object is
    // complete.
    Registration() : saved(snapshot()) {}
    // Restoring in the destructor rather than at the end of a test body matters because a failed
    // ASSERT returns from the body early; the fixture is still destroyed and the lists are still
    // put back.
    ~Registration() override
    {
        // Comes from the same function that snapshot() walked, so entry i here is the list that
        // saved[i] was copied from.
        std::vector<Core::OperationList*> all = lists();
        // Assigns through the pointer: the contents of the registry's own list are replaced while
        // the list object stays where it is.
        for (std::size_t i = 0; i < all.size(); ++i)
            *all[i] = saved[i];
    }
    // The order of the eight entries is a contract. The fixture pairs them by index with saved,
    // and RowsWithoutACreatorDeclareNothing pairs them by index with its own vector of type names,
    // so a new device type has to be added here and there at the same position.
    static std::vector<Core::OperationList*> lists()
    {
        // Each instantiation of the template has its own static list, shared by the whole process.
        // That is why the pointers stay valid between tests, and why anything enabled would stay
        // enabled without the fixture.
        return {&DeviceOperationRegistry<Schema::ArrayController>::sm_operations,
                &DeviceOperationRegistry<Schema::Array>::sm_operations,
                &DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations,
                &DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations,
                &DeviceOperationRegistry<Schema::ModRoot>::sm_operations,
                &DeviceOperationRegistry<Schema::SEP>::sm_operations,
                &DeviceOperationRegistry<Schema::TapeDrive>::sm_operations,
                &DeviceOperationRegistry<Schema::Port>::sm_operations};
    }
    // Copies the lists themselves, not the pointers to them, so the result stays as it was when
    // operations are registered later. The constructor uses it to save the state, the second-start
    // test to compare the state before and after.
    static std::vector<Core::OperationList> snapshot()
    {
        std::vector<Core::OperationList> copies;
        for (Core::OperationList* list : lists())
            copies.push_back(*list);
        return copies;
    }
    // Keeps both the order and the repetitions of the list. Comparing two results therefore
    // notices an operation that was added, removed, moved or doubled, though not one replaced by
    // another of the same name.
    static std::vector<std::string> namesIn(const Core::OperationList& list)
    {
        std::vector<std::string> names;
        for (const auto& operation : list)
            names.push_back(operation->name());
        return names;
    }
    // Returns how often the name occurs, not merely whether it does, so a pair enabled twice by
    // mistake would give 2. An empty list gives 0.
    static std::size_t count(const Core::OperationList& list, const std::string& name)
    {
        std::size_t n = 0;
        for (const auto& operation : list)
            n += operation->name() == name ? 1 : 0;
        return n;
    }
    // Returns a reference to the live list, the one at index 0 of lists(), so a call made after
    // RegisterOperation sees its effect.
    static const Core::OperationList& controllers()
    {
        return DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
    }

    // Holds one copy per entry of lists(), in that order. It is filled once by the constructor and
    // read only by the destructor.
    std::vector<Core::OperationList> saved;
};

// Checks the table itself without starting the module: it reads the rows directly and calls each
// creator by hand, so nothing is registered and a failure here points to the table rather than to
// start-up.
TEST_F(Registration, TheTableHoldsThePairsInOrderAndTheBuiltRowsTheirCreators)
{
    using Interface::ConfigMod::registrationRows;
    // An ASSERT, since the loop below indexes the module's rows by the length of Expected: with
    // fewer rows than the 120 expected it would read past the end of the table.
    ASSERT_EQ(std::size(Expected), Interface::ConfigMod::registrationRowCount());
    for (std::size_t i = 0; i < std::size(Expected); ++i) {
        const auto& row = registrationRows()[i];
        // Adds the number counted from one to each failure message, the same number as in the
        // comments beside the rows: i = 14 is reported as row 15.
        SCOPED_TRACE("row " + std::to_string(i + 1));
        // Compares the characters. A plain EXPECT_EQ on two C strings would compare their
        // addresses, which may differ for equal text.
        EXPECT_STREQ(Expected[i].typeName, row.typeName);
        EXPECT_STREQ(Expected[i].operationName, row.operationName);
        EXPECT_EQ(Expected[i].word, row.word);
        // Works in both directions: a built row without a creator fails, and so does a creator on
        // a row that BuiltRows does not list. For i = 15 the set has no 16, so the creator has to
        // be null. Giving a row its class therefore means adding its number to BuiltRows in the
        // same change.
        EXPECT_EQ(BuiltRows.count(i + 1) == 1, row.creator != nullptr);
        if (row.creator != nullptr) {
            // The row holds a function that yields a creator, and the creator makes the operation.
            // Comparing the name of the finished operation with the row catches a creator of the
            // wrong class, which the null check above would let through.
            const auto operation = row.creator()->createOperationPtr();
            EXPECT_EQ(row.operationName, operation->name());
            // The two enclosure-processor reads run only when performed.
            const bool read = ReadRows.count(i + 1) == 1;
            // The choice follows ReadRows, not the operation's name. Row 46 is called
            // OPERATION_READ_BMIC_DATA but is not in that set, so it is expected to have the write
            // type and the top-down modifier, while rows 117 and 119 expect the read type and no
            // modifier.
            EXPECT_EQ(read ? Core::DeviceOperation::TYPE_MODIFIER_NONE
                           : Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION,
                      operation->typeModifier());
            EXPECT_EQ(read ? Core::DeviceOperation::OPERATION_TYPE_READ : Core::DeviceOperation::OPERATION_TYPE_WRITE,
                      operation->eType());
        }
    }
}

// Relies on the fixture: other tests enable configuration operations in the same process, and the
// lists can be expected to hold none here only because those tests put them back.
TEST_F(Registration, StartingEnablesNothingAndASecondStartChangesNothing)
{
    startModule();
    // A set, because one name can be declared on several types; OPERATION_WRITE_ERASE_DRIVE, for
    // instance, stands in rows 62, 83, 88 and 111 and is kept once.
    std::set<std::string> configurationNames;
    for (const ExpectedRow& row : Expected)
        configurationNames.insert(row.operationName);
    // Looks for every declared name on all eight types, not just on the type its row gives, so an
    // operation enabled on the wrong type is found as well.
    for (Core::OperationList* list : lists())
        for (const std::string& name : namesIn(*list))
            EXPECT_EQ(0u, configurationNames.count(name)) << name;

    // Taken after the first start, so that only what the second start does can make a difference.
    const std::vector<Core::OperationList> before = snapshot();
    Interface::ConfigMod::OperationCreatorList more;
    more.push_back(Interface::ConfigMod::creatorOf<StandInLogin>());
    Interface::ConfigMod::InitializeModule(more);
    const std::vector<Core::OperationList> after = snapshot();
    // Both vectors come from snapshot() and have the same length and order, so equal indexes mean
    // the same device type.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(namesIn(before[i]), namesIn(after[i]));
    // The creator handed to the second start was not taken.
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_LOGIN");
    // The comparison of the lists could not show this: starting enables nothing, so a creator that
    // had been taken would stay invisible until its pair is enabled. Only asking for the pair and
    // still finding 0 shows that the second list of creators had no effect.
    EXPECT_EQ(0u, count(controllers(), "OPERATION_WRITE_SET_ENCRYPTION_LOGIN"));
}

TEST_F(Registration, AFrontEndEnablesDeclaredPairsOnTheirTypeAlone)
{
    startModule();
    // Enabled twice on purpose. The second request for the same pair must leave the list as it is,
    // which the count of exactly 1 below confirms.
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_UNDO");
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_UNDO");
    EXPECT_EQ(1u, count(controllers(), "OPERATION_WRITE_UNDO"));

    // Not declared for controllers: the root's boot-device pair.
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_BOOT_DEVICE");
    // The boot-device operation appears only in row 51, for the root. A request for a pair that
    // was not declared is ignored without any result to check, so the list itself is examined.
    EXPECT_EQ(0u, count(controllers(), "OPERATION_WRITE_SET_BOOT_DEVICE"));

    // One pair of an operation declared on two types.
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_CLEAR_RIS");
    // Rows 45 and 108 share this operation name. Enabling row 108 must add it to the physical
    // drives once and leave the controllers' list without it, so the two counts belong together.
    EXPECT_EQ(1u, count(DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations, "OPERATION_WRITE_CLEAR_RIS"));
    EXPECT_EQ(0u, count(controllers(), "OPERATION_WRITE_CLEAR_RIS"));
}

// A row whose class is not built has no creator: it declares nothing, so
// enabling its pair adds nothing. Rows served by a handed-in creator are
// declared on each of their types with that one creator.
TEST_F(Registration, RowsWithoutACreatorDeclareNothing)
{
    startModule();
    // Pointers to the live lists, not copies, so each count in the loop sees the registration made
    // just before it.
    const std::vector<Core::OperationList*> all = lists();
    // Has to keep the order of lists(), since a position found here is used as an index there. The
    // SEP type, for example, is at position 5 in both; swapping two entries on one side would make
    // the loop count in the wrong list.
    const std::vector<std::string> types = {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_ARRAY",
                                            "ATTR_VALUE_TYPE_LOGICAL_DRIVE",    "ATTR_VALUE_TYPE_PHYSICAL_DRIVE",
                                            "ATTR_VALUE_TYPE_MOD_ROOT",         "ATTR_VALUE_TYPE_SEP",
                                            "ATTR_VALUE_TYPE_TAPE_DRIVE",       "ATTR_VALUE_TYPE_PORT"};
    for (std::size_t i = 0; i < std::size(Expected); ++i) {
        const ExpectedRow& row = Expected[i];
        // Leaves the loop with the rows that have no creator in the table: 16 to 41, 52, 53, 77,
        // 79 to 81, 100 to 107 and 114 to 116.
        if (BuiltRows.count(i + 1) == 1)
            continue;
        Core::Device::RegisterOperation(row.typeName, row.operationName);
        // The elements are std::string, so the search compares text. A type name that is not found
        // gives the size of the vector, 8.
        const std::size_t type = std::find(types.begin(), types.end(), row.typeName) - types.begin();
        // Stops the test when the search found nothing: 8 is not less than 8, and the next line
        // would otherwise index past the end of the lists.
        ASSERT_LT(type, all.size());
        // The re-key rows are the exception among those without a table creator: their one
        // operation comes from the creator handed in at start-up, so 1 is expected for them and 0
        // for the others. Wrapping Rekey in a std::string makes this a comparison of text.
        EXPECT_EQ(row.operationName == std::string(Rekey) ? 1u : 0u, count(*all[type], row.operationName))
            << "row " << i + 1;
    }
    // The re-keying rows of the four types, all made by the handed-in creator.
    std::size_t rekeys = 0;
    for (Core::OperationList* list : all)
        for (const auto& operation : *list)
            if (operation->name() == Rekey) {
                // The name alone would not tell which class made the operation. The cast gives
                // null for an object that is not a StandInRekey, so it confirms the origin too.
                EXPECT_NE(nullptr, dynamic_cast<StandInRekey*>(operation.get()));
                ++rekeys;
            }
    // One for each of rows 30, 77, 100 and 114: controller, array, logical drive and physical
    // drive. Counting over all lists also excludes a fifth one on some other type.
    EXPECT_EQ(4u, rekeys);
}

// A front end enables the pairs it uses by type and name and performs the
// operations on the simulated controller.
TEST_F(Registration, AFrontEndPerformsTheEnabledOperations)
{
    ConfigTest::ControllerRig rig;
    // The unique id is the key of this controller's undo history; the same text is passed to
    // forgetHistory and AddCommand below, and the three must stay identical. Predictive spare
    // rebuild is reported as supported but disabled, so the later request for it is a real change.
    rig.says({{"ATTR_NAME_UNIQUE_ID", "front-end controller"},
              {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"},
              {"ATTR_NAME_VOD_SUPPORTED", "ATTR_VALUE_VOD_SUPPORTED_TRUE"},
              {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE"},
              {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED"},
              {"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE"}});
    const auto drive = rig.drive(4, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                     {"ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE"}});
    // All zeros, so the non-zero bytes expected below at offsets 10 and 125 cannot simply have
    // been carried over from this block.
    rig.bmic->setBlock(0x64, std::vector<uint8_t>(512, 0));
    rig.bmic->setBlock(0x11, std::vector<uint8_t>(512, 0xAB));

    // Histories are kept outside the rig, so an earlier one under this id could outlive its test.
    // The check below that undo is not offered needs an empty history.
    ConfigTest::forgetHistory("front-end controller");
    startModule();
    for (const char* name : {"OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS", "OPERATION_WRITE_SET_SPARE_MODE",
                             "OPERATION_WRITE_CLEAR_RIS", "OPERATION_READ_BMIC_DATA", "OPERATION_WRITE_UNDO",
                             "OPERATION_WRITE_REDO"})
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", name);
    // Needs its own request, as enabling the operation for controllers does nothing for physical
    // drives.
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_CLEAR_RIS");
    // The devices exist already when the pairs are enabled, so each has to refresh what it offers
    // afterwards. Refreshing before the registrations would leave getOperation without them.
    rig.controller->RefreshOperations();
    drive->RefreshOperations();

    // Turns the outcome into one string: the operation's status, or "not offered" when the device
    // does not have it. The literal is wrapped in std::string because both returns of a lambda
    // must deduce the same type.
    const auto perform = [](Core::Device& device, const char* name, const ConfigTest::Attributes& arguments) {
        Common::shared_ptr<Core::DeviceOperation> operation = device.getOperation(name);
        if (!operation)
            return std::string("not offered");
        ConfigTest::setArguments(*operation, arguments);
        return device.perform(operation).getValueFor("ATTR_NAME_STATUS");
    };
    const std::string success = "ATTR_VALUE_STATUS_SUCCESS";
    EXPECT_EQ(success, perform(*rig.controller, "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS",
                               {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"}}));
    // The first 0x63 request sent. at() throws when the request or the byte is missing, so the
    // test fails instead of reading outside the data.
    EXPECT_EQ(1, rig.sent(0x63).at(0).dataOut.at(10));
    EXPECT_EQ(success, perform(*rig.controller, "OPERATION_WRITE_SET_SPARE_MODE",
                               {{"ATTR_NAME_SPARE_MODE", "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD"}}));
    // Index 1 depends on the order of the calls: the advanced parameters were written first and
    // hold index 0. Another operation sending 0x63 in between would shift it.
    EXPECT_EQ(0x80, rig.sent(0x63).at(1).dataOut.at(125));
    EXPECT_EQ(success, perform(*drive, "OPERATION_WRITE_CLEAR_RIS", {}));
    EXPECT_EQ(success, perform(*rig.controller, "OPERATION_WRITE_CLEAR_RIS", {}));
    // Counts both operations above together, the one performed on the drive and the one on the
    // controller.
    EXPECT_EQ(2u, rig.sent(0x6E).size());
    // Only the status is checked here, since perform drops the rest of the returned attributes.
    EXPECT_EQ(success, perform(*rig.controller, "OPERATION_READ_BMIC_DATA", {{"ATTR_NAME_BMIC_COMMAND", "x"}}));

    // Undo and redo are offered while there is something to revert or apply.
    EXPECT_EQ("not offered", perform(*rig.controller, "OPERATION_WRITE_UNDO", {}));
    // An enabled operation that is not offered can still say why, which tells an empty history
    // apart from a pair that was never enabled.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NO_UNDOS",
              rig.controller->getUnavailableOperationReason("OPERATION_WRITE_UNDO")
                  ->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    // Shared with the recorded change, so the test can still read the calls after the change has
    // been handed to the command manager.
    auto journal = std::make_shared<ConfigTest::ChangeJournal>();
    ConfigMod::CommandManager.AddCommand("front-end controller", new ConfigTest::RecordedChange(journal, "A"));
    // Adding a command does not by itself alter what the device offers; the refresh makes undo
    // available. Redo stays away, as nothing has been undone yet.
    rig.controller->RefreshOperations();
    EXPECT_EQ("not offered", perform(*rig.controller, "OPERATION_WRITE_REDO", {}));
    EXPECT_EQ(success, perform(*rig.controller, "OPERATION_WRITE_UNDO", {}));
    // The undo has changed the history, so the offer is worked out again before redo is requested.
    rig.controller->RefreshOperations();
    EXPECT_EQ(success, perform(*rig.controller, "OPERATION_WRITE_REDO", {}));
    // Shows that each operation reached the change itself, once and in this order, and did not
    // merely report success. The extra parentheses keep the macro from splitting the braced list
    // at its comma.
    EXPECT_EQ((std::vector<std::string>{"undo A", "redo A"}), journal->calls);
}

} // namespace
