// The operations of framework-family arrays over the scripted framework
// module: identify, delete, gap removal, spare type, SSD I/O bypass,
// split-mirror backups, the four transformations and the modification
// that chooses among them.
#include "tests/RaidModel/Implementation/Qor/FrameworkLogicalWorld.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

namespace {

using Performed = FrameworkLogicalWorld::Performed;

// Runs the operations of an array object over a scripted tree and compares the performed paths,
// operations and arguments in order. Devices and associations are scripted before discover(),
// which builds the objects under test from them, so a later change to an association needs another
// discover(). Performed calls pile up, and tests clear them before a step that is judged on its
// own. The last test writes the configuration as XML and counts elements with the helper here,
// which moves on one character after each match and so counts overlapping ones too.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

using Arguments = FrameworkLogicalWorld::Arguments;

constexpr const char* Failure = "ATTR_VALUE_STATUS_FAILURE";
constexpr const char* Expand = "OPERATION_WRITE_EXPAND_ARRAY";
constexpr const char* Shrink = "OPERATION_WRITE_SHRINK_ARRAY";
// These three attributes limit how many drives a request may name. They are read from the drive
// class that belongs to the chosen type, so another type of the same operation can have other
// limits or none.
constexpr const char* Min = "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM";
constexpr const char* Max = "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM";
constexpr const char* Step = "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT";

class ArrayOperations : public FrameworkLogicalWorld {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the loop below adds to the controller it
        // scripted.
        FrameworkLogicalWorld::SetUp();
        // Two more drives outside the array, one of another interface.
        for (unsigned short i = 5; i < 7; ++i) {
            // The numbers 5 and 6 give the paths 0/5 and 0/6. UID6 is one block smaller than UID5,
            // which is enough for it to be refused in an expansion where the smallest data drive
            // has 1000000 blocks. Both drives start as SAS, and tests that need a different
            // interface change 0/6 before discover().
            Sim::ScriptedDevice drive;
            drive.type = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
            drive.number = i;
            drive.attributes = {{"ATTR_NAME_UNIQUE_ID", "UID" + std::to_string(i)},
                                {"ATTR_NAME_TOTAL_BLOCKS", i == 5 ? "1000000" : "999999"},
                                {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}};
            module().controllers[0].children.push_back(drive);
        }
    }
    // An id that no drive has, such as NONE, is turned into an address where there is no device.
    // It keeps its place in the list, so tests can check the position that a refusal reports.
    AddrCollection drives(const std::vector<std::string>& ids)
    {
        AddrCollection out;
        for (const std::string& id : ids) {
            QorHardDrive* drive = driveWithId(id);
            out.addAddr(drive != nullptr ? drive->getAddr() : qorDeviceAddress(0, 9, 99));
        }
        return out;
    }
    // The drives of the array's chunks, as modifyArray lists them.
    AddrCollection members() { return drives({"UID0", "UID1", "UID2"}); }
    // Repeats the same argument name once per id in the given order. The lists are compared in
    // order, so this also fixes the sequence in which drives are sent.
    static Arguments ids(const std::vector<std::string>& values)
    {
        Arguments out;
        for (const std::string& value : values)
            out.push_back(arg("ATTR_NAME_UNIQUE_ID", value));
        return out;
    }
};

TEST_F(ArrayOperations, IdentifyDeleteGapsAndBypass)
{
    discover();
    QorArray* a = array();
    // Identifying an array reaches its data drives one by one: 0/0, 0/1 and 0/2 each get the blink
    // operation, and the array's own path gets none.
    EXPECT_EQ(Ret(0), a->identifyDevice(true, 30));
    EXPECT_EQ(Ret(0), a->deleteArray());
    EXPECT_EQ(Ret(0), a->consolidateSpace());
    EXPECT_EQ(Ret(0), a->setSSDLintra(false));
    const Arguments blink = {arg("ATTR_NAME_BLINK_INTERVAL", "30"),
                             arg("ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE")};
    // One comparison covers all four calls made above: three blinks, then a single operation on
    // the array for each of the others. Switching the bypass off is sent as the INDEPENDENT mode.
    EXPECT_EQ((std::vector<Performed>{
                  {"0/0", "OPERATION_WRITE_DEVICE_BLINK", blink},
                  {"0/1", "OPERATION_WRITE_DEVICE_BLINK", blink},
                  {"0/2", "OPERATION_WRITE_DEVICE_BLINK", blink},
                  {ArrayPath, "OPERATION_WRITE_DELETE_ARRAY", {}},
                  {ArrayPath, "OPERATION_WRITE_REMOVE_ARRAY_GAPS", {}},
                  {ArrayPath, "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION",
                   {arg("ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT")}}}),
              performed());
    EXPECT_TRUE(a->accelarationMode) << "the object keeps what construction read";

    module().calls.clear();
    // Switching on with a duration of 0 is refused before any drive is reached. Switching off with
    // 0, just below, is the normal way to stop.
    Ret ret = a->identifyDevice(true, 0);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_TRUE(performed().empty());
    EXPECT_EQ(Ret(0), a->identifyDevice(false, 0));
    ASSERT_EQ(3u, performed().size());
    // Stopping sends the interval twice under the same name, first the STOP text and then "0", so
    // both the repetition and the order are part of what is checked.
    EXPECT_EQ((Arguments{arg("ATTR_NAME_BLINK_INTERVAL", "ATTR_VALUE_DURATION_STOP"),
                         arg("ATTR_NAME_BLINK_INTERVAL", "0"),
                         arg("ATTR_NAME_CONCATENATE", "ATTR_VALUE_CONCATENATE_TRUE")}),
              performed()[2].arguments);
}

TEST_F(ArrayOperations, FailuresMapToTheirCodes)
{
    // A scripted status lets the operation run and fail, while an unavailable reason withholds it.
    // Both return -5, and the API code tells them apart: 6 for the bare failure and 909 for the
    // missing gaps.
    module().answers["OPERATION_WRITE_DELETE_ARRAY"] = status(Failure);
    module().answers["OPERATION_WRITE_REMOVE_ARRAY_GAPS"].unavailableReason =
        "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS";
    // Only the middle one of the three data drives fails, which shows what identify does with the
    // drives after a failure.
    answer("0/1", "OPERATION_WRITE_DEVICE_BLINK", status(Failure));
    discover();
    Ret ret = array()->deleteArray();
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(6, ret.APIReturnCode) << "a failure that names no reason is a general failure";
    ret = array()->consolidateSpace();
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(909, ret.APIReturnCode);
    module().calls.clear();
    // The loop goes on past the failing drive but keeps its code: the success of the third drive
    // does not replace it.
    ret = array()->identifyDevice(true, 9);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(6, ret.APIReturnCode);
    EXPECT_EQ(3u, performed().size()) << "the third drive still blinks";
}

TEST_F(ArrayOperations, SpareTypeSendsTheModeAndTheSpares)
{
    // A second array shares the spare UID3; UID5 is the first array's own.
    scripted(ArrayPath).associations["ASSOCIATION_SPARE_DRIVE"] = {"0/3", "0/5"};
    // Listing 0/3 here as well gives UID3 two assigned arrays, while UID5 keeps one. The
    // difference decides which spares are sent below.
    Sim::ScriptedDevice other;
    other.type = "ATTR_VALUE_TYPE_ARRAY";
    other.number = 1;
    other.attributes = {{"ATTR_NAME_ARRAY_NUMBER", "1"}};
    other.associations["ASSOCIATION_SPARE_DRIVE"] = {"0/3"};
    module().controllers[0].children.push_back(other);
    discover();
    // Confirms that discovery linked the shared spare to both arrays; without that the
    // auto-replace case would prove nothing.
    ASSERT_EQ(2u, driveWithId("UID3")->getAssignedArrays().size());
    EXPECT_EQ(Ret(0), array()->setSpareType(SPARE_DEDICATED));
    // The dedicated type sends both spares. Auto-replace travels as the ROAMING mode and leaves
    // out UID3, because that spare serves the other array too.
    EXPECT_EQ(Ret(0), array()->setSpareType(SPARE_AUTO_REPLACE));
    const char* Mode = "ATTR_NAME_SPARE_REBUILD_MODE";
    EXPECT_EQ((std::vector<Performed>{
                  {ArrayPath, "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
                   {arg(Mode, "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED"), arg("ATTR_NAME_UNIQUE_ID", "UID3"),
                    arg("ATTR_NAME_UNIQUE_ID", "UID5")}},
                  {ArrayPath, "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
                   {arg(Mode, "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"), arg("ATTR_NAME_UNIQUE_ID", "UID5")}}}),
              performed());

    module().calls.clear();
    // An unknown type is refused with the type itself as the API code, so 3 here repeats the
    // input.
    Ret ret = array()->setSpareType(static_cast<EnumSpareType>(3));
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(3, ret.APIReturnCode);
    ret = array(1)->setSpareType(SPARE_DEDICATED);
    EXPECT_EQ(Ret(0), ret) << "the second array has a spare";
    module().calls.clear();
    // The spares are linked at discovery, so taking the association away has to be followed by
    // another discover().
    scripted(ArrayPath).associations.erase("ASSOCIATION_SPARE_DRIVE");
    discover();
    ret = array()->setSpareType(SPARE_DEDICATED);
    EXPECT_EQ(-5, ret.ReturnCode);
    // Having no spare is refused with API code 0, so a caller has to look at ReturnCode to notice
    // the failure.
    EXPECT_EQ(0, ret.APIReturnCode);
    EXPECT_TRUE(performed().empty());
    EXPECT_THAT(errors(), ::testing::HasSubstr("Invalid input for spare type  fsaStatus=3"));
    EXPECT_THAT(errors(), ::testing::HasSubstr("no hotspare present to allow this command fsaStatus=0"));
}

TEST_F(ArrayOperations, SplitMirrorActions)
{
    // The last list of each class names its default values. B is a default and is sent, while A is
    // offered but left out.
    capability("OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", [](const CapabilityPtr& root) {
        addClass(root, "ATTR_NAME_UNIQUE_ID", {"A", "B"}, {}, {"B"});
        addClass(root, "ATTR_NAME_BACKUP_DRIVES", {"C"}, {}, {"C"});
    });
    discover();
    const char* Manage = "OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP";
    const char* Action = "ATTR_NAME_SPLIT_MIRROR_ACTION";
    // Action 0 creates a backup, 1 remirrors, 2 rolls back and 3 activates. Action 7 ends in the
    // same operation as 3, whereas -1 is refused further down.
    for (int action : {0, 1, 2, 3, 7})
        EXPECT_EQ(Ret(0), array()->splitMirrorBackup(static_cast<EnumSplitMirrorAction>(action))) << action;
    EXPECT_EQ((std::vector<Performed>{
                  // The default values' own unique ids, in class order; a
                  // value without one gives the empty text.
                  {ArrayPath, "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP",
                   {arg("ATTR_NAME_UNIQUE_ID", "B"), arg("ATTR_NAME_UNIQUE_ID", "")}},
                  {ArrayPath, Manage, {arg(Action, "ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR")}},
                  {ArrayPath, Manage, {arg(Action, "ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK")}},
                  {ArrayPath, Manage, {arg(Action, "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP")}},
                  {ArrayPath, Manage, {arg(Action, "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP")}}}),
              performed());
    module().calls.clear();
    Ret ret = array()->splitMirrorBackup(static_cast<EnumSplitMirrorAction>(-1));
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(-1, ret.SignedReturnValue);
    EXPECT_TRUE(performed().empty());
}

// Expand: the type value, the smallest data drive and the count check.
TEST_F(ArrayOperations, ExpandCountChecks)
{
    // On a refusal the signed value is the limit that was missed: two drives against a maximum of
    // 1 give 1, and one drive against a minimum of 3 gives 3. The last row has an increment of 0,
    // which sets no step, so its single drive passes.
    struct Case {
        unsigned minimum, maximum, increment;
        std::vector<std::string> added;
        int returnCode;
        int value;
    };
    // The drive class counts the drives to add, whatever the array holds
    // (three drives here).
    const std::vector<Case> cases = {
        {1, 1, 1, {"UID5"}, 0, 0},
        {1, 1, 1, {"UID5", "UID3"}, -2, 1},
        // Counts below the minimum or off the increment are refused even
        // when the maximum differs from the minimum.
        {2, 13, 2, {"UID5"}, -2, 2},
        {2, 13, 2, {"UID5", "UID3"}, 0, 0},
        {3, 13, 1, {"UID5"}, -2, 3},
        {1, 1, 0, {"UID5"}, 0, 0},
    };
    for (const Case& c : cases) {
        // Packs the row into one number for the failure message: one drive with minimum 2 and
        // increment 2 gives 100 + 20 + 2 = 122. The six rows give six different numbers.
        SCOPED_TRACE(c.added.size() * 100 + c.minimum * 10 + c.increment);
        capability(Expand, [c](const CapabilityPtr& root) {
            CapabilityPtr type = addClass(root, "ATTR_NAME_EXPAND_TYPE", {"ATTR_VALUE_EXPAND_TYPE_ORIGINAL"});
            // The limits hang below the ORIGINAL value and not below the root, so they are found
            // only after that expand type has been chosen.
            CapabilityPtr original = valueNode(type, "ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL");
            addClass(original, "ATTR_NAME_UNIQUE_ID", {"UID3", "UID5"},
                     {{Min, std::to_string(c.minimum)}, {Max, std::to_string(c.maximum)},
                      {Step, std::to_string(c.increment)}});
        });
        discover();
        AddrCollection list = members();
        AddrCollection added = drives(c.added);
        Ret ret = array()->ExpandArray(list, added, false);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(c.value, ret.SignedReturnValue);
        if (c.returnCode == 0) {
            // The type is sent ahead of the drives, and the drives follow in the order of the
            // request.
            Arguments expected = {arg("ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL")};
            for (const auto& id : ids(c.added))
                expected.push_back(id);
            EXPECT_EQ(std::vector<Performed>{(Performed{ArrayPath, Expand, expected})}, performed());
        } else {
            EXPECT_TRUE(performed().empty());
        }
    }
}

// Goes through the cases that do not depend on counts: a type that is not offered, a drive that is
// too small, a drive that is missing, and a request that follows refused ones.
TEST_F(ArrayOperations, ExpandRefusalsAndMissingCapability)
{
    // Only the parity-group type is offered: no type, no count check.
    capability(Expand, [](const CapabilityPtr& root) {
        addClass(root, "ATTR_NAME_EXPAND_TYPE", {"ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS"});
    });
    discover();
    AddrCollection list = members();
    AddrCollection added = drives({"UID5", "UID3"});
    EXPECT_EQ(Ret(0), array()->ExpandArray(list, added, false));
    EXPECT_EQ(std::vector<Performed>{(Performed{ArrayPath, Expand, ids({"UID5", "UID3"})})}, performed());

    // A drive smaller than the smallest data drive; a drive that is not there.
    module().calls.clear();
    // UID6 has 999999 blocks and the members need 1000000. The signed value reports that required
    // size and not a position in the list.
    AddrCollection small = drives({"UID6"});
    Ret ret = array()->ExpandArray(list, small, false);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(1000000, ret.SignedReturnValue);
    // UID5 is accepted at position 0 before NONE fails at position 1, so this refusal comes after
    // part of the list was already handled.
    AddrCollection missing = drives({"UID5", "NONE"});
    ret = array()->ExpandArray(list, missing, false);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(1, ret.SignedReturnValue);
    EXPECT_THAT(errors(), ::testing::HasSubstr("member not found, paramValue=1"));
    // Arguments set before a refusal do not reach the next perform.
    EXPECT_EQ(Ret(0), array()->ExpandArray(list, added, false));
    // Only the one accepted expansion may appear, as the two refusals before it performed nothing.
    ASSERT_EQ(1u, performed().size());
    EXPECT_EQ(ids({"UID5", "UID3"}), performed()[0].arguments);
}

TEST_F(ArrayOperations, ShrinkChecksInOrder)
{
    // Only the ORIGINAL type has a drive class, with a minimum of 2, a maximum of 4 and an
    // increment of 2. Two drives pass, three are off the increment, and one or none is below the
    // minimum; each of these refusals returns 2.
    capability(Shrink, [](const CapabilityPtr& root) {
        CapabilityPtr type = addClass(root, "ATTR_NAME_SHRINK_TYPE",
                                      {"ATTR_VALUE_SHRINK_TYPE_ORIGINAL", "ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS"});
        addClass(valueNode(type, "ATTR_NAME_SHRINK_TYPE", "ATTR_VALUE_SHRINK_TYPE_ORIGINAL"), "ATTR_NAME_UNIQUE_ID",
                 {"UID0", "UID1", "UID2"}, {{Min, "2"}, {Max, "4"}, {Step, "2"}});
    });
    discover();
    struct Case {
        std::vector<std::string> removed;
        bool parity;
        int returnCode;
        int value;
    };
    const std::vector<Case> cases = {
        {{"UID2", "UID0"}, false, 0, 0},
        {{"UID0", "UID1", "UID2"}, false, -2, 2},
        {{"UID1"}, false, -2, 2},
        {{}, false, -2, 2},
        // No drive class below the parity-group value: no count check.
        {{"UID1"}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed.size());
        module().calls.clear();
        AddrCollection list = members();
        AddrCollection removed = drives(c.removed);
        // The flag picks the shrink type. With parity true the single UID1 passes, although the
        // same list is refused with parity false.
        Ret ret = array()->ShrinkArray(list, removed, c.parity);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(c.value, ret.SignedReturnValue);
        EXPECT_EQ(c.returnCode == 0 ? 1u : 0u, performed().size());
    }
    module().calls.clear();
    AddrCollection list = members();
    // Named in the reverse of the array's order, so the comparison below can tell whether the
    // request's order was simply copied.
    AddrCollection removed = drives({"UID2", "UID0"});
    array()->ShrinkArray(list, removed, false);
    EXPECT_EQ((Arguments{arg("ATTR_NAME_SHRINK_TYPE", "ATTR_VALUE_SHRINK_TYPE_ORIGINAL"),
                         arg("ATTR_NAME_UNIQUE_ID", "UID0"), arg("ATTR_NAME_UNIQUE_ID", "UID2")}),
              performed()[0].arguments)
        << "in the order of the array's drives";
}

TEST_F(ArrayOperations, MoveReplaceAndHeal)
{
    // Makes UID6 differ from the SAS members. It has to happen before discover() so that the drive
    // object is built with this interface.
    scripted("0/6").attributes["ATTR_NAME_INTERFACE"] = "ATTR_VALUE_INTERFACE_SATA";
    // The ids are offered as UID5, UID3, the reverse of the request below. The move is expected to
    // send them in the offered order.
    capability("OPERATION_WRITE_MOVE_ARRAY",
               [](const CapabilityPtr& root) { addClass(root, "ATTR_NAME_UNIQUE_ID", {"UID5", "UID3"}); });
    capability("OPERATION_WRITE_HEAL_ARRAY", [](const CapabilityPtr& root) {
        addClass(root, "ATTR_NAME_UNIQUE_ID", {"UID5"}, {{Max, "1"}});
    });
    discover();
    AddrCollection list = members();
    AddrCollection onto = drives({"UID3", "UID5"});
    EXPECT_EQ(Ret(0), array()->MoveArray(list, onto, false));
    // Only UID3 of these two is offered, so one drive matches where two were named. The move is
    // refused with that count, 1.
    AddrCollection notOffered = drives({"UID3", "UID0"});
    Ret ret = array()->MoveArray(list, notOffered, false);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(1, ret.SignedReturnValue);
    // UID6 has another interface than the members, so the request becomes a replacement through a
    // different operation. That operation carries the SATA interface and the ids in the order
    // requested, and it goes through although UID6 is not among the drives offered for a move.
    AddrCollection other = drives({"UID6", "UID5"});
    EXPECT_EQ(Ret(0), array()->MoveArray(list, other, false));
    AddrCollection heal = drives({"UID5"});
    EXPECT_EQ(Ret(0), array()->HealArray(heal));
    // The heal class allows one drive, and the signed value reports that maximum.
    AddrCollection tooMany = drives({"UID5", "UID3"});
    ret = array()->HealArray(tooMany);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(1, ret.SignedReturnValue);
    EXPECT_EQ((std::vector<Performed>{
                  {ArrayPath, "OPERATION_WRITE_MOVE_ARRAY", ids({"UID5", "UID3"})},
                  {ArrayPath, "OPERATION_WRITE_MANAGE_DATA_DRIVES",
                   {arg("ATTR_NAME_TRANSFORMATION_TYPE", "ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY"),
                    arg("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"), arg("ATTR_NAME_UNIQUE_ID", "UID6"),
                    arg("ATTR_NAME_UNIQUE_ID", "UID5")}},
                  {ArrayPath, "OPERATION_WRITE_HEAL_ARRAY", ids({"UID5"})}}),
              performed());

    // Without a drive class a move counts no drive and a heal is refused.
    module().capabilities.clear();
    // If the heal were performed it would now fail with -5. The -2 below therefore shows that it
    // was refused before reaching the module.
    module().answers["OPERATION_WRITE_HEAL_ARRAY"] = status(Failure);
    module().calls.clear();
    ret = array()->MoveArray(list, onto, false);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(0, ret.SignedReturnValue);
    ret = array()->HealArray(heal);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_TRUE(performed().empty());

    // An array object without a framework device offers nothing.
    QorArray bare(adapter(), Common::shared_ptr<Core::Device>(), 0);
    // The list makes all seven calls in order before the loop looks at a result. Each has to
    // return -5 without using the missing device.
    for (const Ret& refused : {bare.MoveArray(list, onto, false), bare.ExpandArray(list, onto, false),
                               bare.ShrinkArray(list, onto, false), bare.HealArray(heal), bare.setSpareType(SPARE_DEDICATED),
                               bare.deleteArray(), bare.consolidateSpace()})
        EXPECT_EQ(-5, refused.ReturnCode);
}

TEST_F(ArrayOperations, ModifyChecksAndDispatch)
{
    scripted("0/6").attributes["ATTR_NAME_INTERFACE"] = "ATTR_VALUE_INTERFACE_SATA";
    discover();
    ASSERT_EQ(PD_STATE_ONLINE, driveWithId("UID0")->getState());
    // The types are 0 for shrink, 1 for expand, 2 for move and 3 for heal. A null operation means
    // that nothing may be performed, which is separate from the return code: the unknown type 5
    // returns 0 and still performs nothing.
    struct Case {
        const char* what;
        int type;
        std::vector<std::string> named;
        int returnCode;
        int value;
        const char* operation;
    };
    // Where one drive is at fault the value is its position: UID6 is at 2 among the mixed
    // interfaces and NONE is at 1. This test scripts no capabilities, so shrink and expand pass
    // without a count check, while heal is refused for want of a drive class.
    const std::vector<Case> cases = {
        {"no drives", 0, {}, -2, 0, nullptr},
        {"a move onto fewer drives", 2, {"UID5", "UID3"}, -2, 0, nullptr},
        {"mixed interfaces", 1, {"UID5", "UID3", "UID6"}, -2, 2, nullptr},
        {"a drive that is not there", 1, {"UID5", "NONE"}, -2, 1, nullptr},
        {"every member named for a shrink", 0, {"UID0", "UID1", "UID2"}, -2, 0, nullptr},
        {"a new drive of another interface", 1, {"UID6"}, -2, 0, nullptr},
        {"shrink hands over the members only", 0, {"UID1", "UID5"}, 0, 0, Shrink},
        {"expand", 1, {"UID5"}, 0, 0, Expand},
        {"heal", 3, {"UID5"}, -2, 0, nullptr},
        {"an unknown type", 5, {"UID5"}, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        module().calls.clear();
        AddrCollection named = drives(c.named);
        Ret ret = array()->modifyArray(static_cast<EnumModifyArrayType>(c.type), named, false);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        EXPECT_EQ(c.value, ret.SignedReturnValue);
        // Has to be an assertion that stops the test, because the next lines read the first
        // performed call.
        ASSERT_EQ(c.operation != nullptr ? 1u : 0u, performed().size());
        if (c.operation != nullptr) {
            EXPECT_EQ(c.operation, performed()[0].operation);
        }
    }
    module().calls.clear();
    // UID5 is not a member, so a shrink drops it and sends UID1 alone. No shrink type comes before
    // it, since no capability describes one.
    AddrCollection named = drives({"UID1", "UID5"});
    array()->modifyArray(static_cast<EnumModifyArrayType>(0), named, false);
    EXPECT_EQ(ids({"UID1"}), performed()[0].arguments);
}

TEST_F(ArrayOperations, ArraysAreListedWithTheirDrivesInTheConfiguration)
{
    discover();
    // Data drives and the spare have to point at the very same array object that the adapter
    // holds, and UID5, outside the array, at none.
    for (const char* id : {"UID0", "UID1", "UID2"})
        EXPECT_EQ(std::vector<Array*>{array()}, driveWithId(id)->getAssignedArrays()) << id;
    EXPECT_EQ(std::vector<Array*>{array()}, driveWithId("UID3")->getAssignedArrays()) << "the spare";
    EXPECT_TRUE(driveWithId("UID5")->getAssignedArrays().empty());

    // The writer gets the address of this pointer and the text is read only after writeTree.
    // Starting from null lets the assertion notice that nothing was written.
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeTree(adapter());
    ASSERT_NE(nullptr, text);
    const std::string xml = text;
    // The array with its chunks, its logical drive with its chunk, and the
    // drives naming the array they belong to.
    const std::size_t at = xml.find("<Array ");
    ASSERT_NE(std::string::npos, at) << xml;
    // Cuts the text from the first array element to its closing tag, so chunks written elsewhere
    // in the document are not counted. The length is the end position minus the start, as substr
    // expects.
    const std::string arrayPart = xml.substr(at, xml.find("</Array>", at) - at);
    EXPECT_EQ(4u, count(arrayPart, "<Chunk ")) << "three data drives and the logical drive";
    EXPECT_EQ(4u, count(xml, "assignedTo=\"0,\"")) << "three data drives and the spare";
    EXPECT_THAT(xml, ::testing::HasSubstr("<LogicalDrive "));
}

} // namespace
