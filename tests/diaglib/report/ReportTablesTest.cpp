// Members shown as tables (cells of statuses, meanings and devices, array
// indexes), drive error logs listing their entries in logging order, and
// raw byte buffers as plain byte lists.
#include "diaglib/SDLGlobals.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/ByteList.h"
#include "diaglib/report/CReportGenerator.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using namespace DiagLibTest;

// "caption=value/size" of every cell of a row.
std::string cells(const PropertyPtr& row)
{
    std::string text;
    for (const PropertyPtr& cell : childrenOf(row)) {
        // The type is checked here and left out of the text, so every test that renders a row also
        // verifies it. A mismatch is reported and the row is still rendered.
        EXPECT_EQ("char []", cell->getAttribute("type"));
        // Size is the length of the value's text, as in "Enabled/7". Since the complete row is
        // compared, a missing, additional or reordered cell shows up as a difference.
        text += (text.empty() ? "" : "|") + cell->getAttribute("id") + "=" + cell->getAttribute("value") + "/" +
                cell->getAttribute("size");
    }
    return text;
}

// A controller with one drive below the library's root, the drive reachable
// by its unique id.
class ReportTables : public testing::Test {
protected:
    void SetUp() override
    {
        // The library state is global to the process, so it is reset before the devices are built
        // and again in TearDown; otherwise a root from one test would still be searched in the
        // next.
        SDLGlobals = _SDLGlobals();
        root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
        controller = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}, {"ATTR_NAME_UNIQUE_ID", "C1"}});
        drive = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_UNIQUE_ID", "PD1"},
                             {"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "2"}});
        // This device can be found by its id and has no type. It separates "found but nameless"
        // from "not found" in the index table.
        typeless = tree.device({{"ATTR_NAME_UNIQUE_ID", "NT"}});
        root->receive(controller);
        controller->receive(drive);
        controller->receive(typeless);
        // Associations are resolved by searching from this root, so the tree has to be linked and
        // the root published before a member with an association is converted.
        SDLGlobals.m_pRoot = root;
        generator.currentDevice = controller;
    }
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    // The table the member becomes: its head.
    PropertyPtr table(const Composite& member)
    {
        PropertyPtr parent = makeProperty("Device");
        generator.ProcessAttribute(member, parent);
        const auto made = childrenOf(parent);
        // More than one node is reported as a failure and the first is still returned. With no
        // node the parent stands in, so the callers go on to compare its attributes instead of
        // indexing an empty vector.
        EXPECT_EQ(1u, made.size());
        return made.empty() ? parent : made[0];
    }

    // Members are destroyed in reverse order: the generator first, then the device handles, then
    // the tree that made the devices. Keep the tree declared first.
    Sim::ScriptedDiagnosticTree tree;
    Common::shared_ptr<Core::Device> root, controller, drive, typeless;
    CReportGenerator generator;
};

TEST_F(ReportTables, BitFieldRowsCarryPositionMeaningAndStatus)
{
    // Each bit is one variant: everything given, no status, a parity group meaning, an association
    // that resolves, and one that does not. The rows come out in the same order, so rows[n]
    // belongs to bit n.
    const Composite flags = member(
        "bFlags", "0x0f",
        {decoded("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "0"},
                                            {"ATTR_NAME_META_VALUE", meaning("ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ENABLED")},
                                            {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING"}}),
         decoded("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "1"},
                                            {"ATTR_NAME_META_VALUE", meaning("ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ENABLED")}}),
         decoded("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "2"},
                                            {"ATTR_NAME_META_VALUE", meaning("ATTR_NAME_PARITY_GROUP", "1")}}),
         decoded("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "3"},
                                            {"ATTR_NAME_ASSOCIATION", criteria({{"ATTR_NAME_UNIQUE_ID", "PD1"}})}}),
         decoded("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "4"},
                                            {"ATTR_NAME_ASSOCIATION", criteria({{"ATTR_NAME_UNIQUE_ID", "none"}})}})});
    const PropertyPtr head = table(flags);
    EXPECT_EQ("MetaPropertyStructure", head->name());
    EXPECT_EQ("Flags", head->getAttribute("id"));
    // The head's size is the value's length, through the presenter.
    EXPECT_EQ("4", head->getAttribute("size"));
    EXPECT_EQ("char []", head->getAttribute("type"));
    const auto rows = childrenOf(head);
    // The count is asserted, not merely expected, because the lines below index the rows directly.
    ASSERT_EQ(5u, rows.size());
    EXPECT_EQ("MetaStructure", rows[0]->name());
    EXPECT_EQ("Position=0/1|Cache State=Enabled/7|Status=Warning/7", cells(rows[0]));
    // No status: an informational one of size 13.
    EXPECT_EQ("Position=1/1|Cache State=Enabled/7|Status=Informational/13", cells(rows[1]));
    // A parity group meaning has no position before it.
    EXPECT_EQ("Parity Group=1/1|Status=Informational/13", cells(rows[2]));
    // The caption is taken from the presenter rather than spelled out, so the test does not depend
    // on the naming rules. It must not be empty, or the comparison with the device cell would
    // prove little.
    const std::string driveName = CKWTPresenter::marketingName(drive);
    ASSERT_FALSE(driveName.empty());
    EXPECT_EQ("Position=3/1|Device=" + driveName + "/" + std::to_string(driveName.size()) + "|Status=Informational/13",
              cells(rows[3]));
    // An association that finds nothing: a position and no device.
    EXPECT_EQ("Position=4/1|Status=Informational/13", cells(rows[4]));
}

TEST_F(ReportTables, IndexRowsRepeatTheirIndexAndDevice)
{
    // Each index made here has two bits, a critical one and one without a status, so it yields two
    // rows that differ in their Status cell alone.
    auto index = [](const std::string& value, const std::string& id) {
        return decoded("ATTR_NAME_INDEX", {{"ATTR_NAME_VALUE", value}, {"ATTR_NAME_ASSOCIATION", criteria({{"ATTR_NAME_UNIQUE_ID", id}})}},
                       {decoded("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "0"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_CRITICAL"}}),
                        decoded("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", "1"}})});
    };
    // Three indexes with two bits each and a fourth with none give 3 * 2 + 0 = 6 rows: bits make
    // rows, an index by itself does not.
    const PropertyPtr head =
        table(member("wDriveState", "0x0000000012", {index("0", "PD1"), index("1", "NT"), index("2", "gone"),
                                                      decoded("ATTR_NAME_INDEX", {{"ATTR_NAME_VALUE", "3"}})}));
    // A value of 12 characters: the head's size is 12 through the presenter.
    EXPECT_EQ("12", head->getAttribute("size"));
    const auto rows = childrenOf(head);
    ASSERT_EQ(6u, rows.size());
    const std::string driveName = CKWTPresenter::marketingName(drive);
    const std::string device = "Device=" + driveName + "/" + std::to_string(driveName.size());
    EXPECT_EQ("Index=0/1|" + device + "|Status=Critical/8", cells(rows[0]));
    EXPECT_EQ("Index=0/1|" + device + "|Status=Informational/13", cells(rows[1]));
    // A device without a type, and no device at all, show "None".
    EXPECT_EQ("Index=1/1|Device=None/4|Status=Critical/8", cells(rows[2]));
    // Rows 2n and 2n + 1 belong to index n, so the index whose id matches no device is found at 4
    // and 5.
    EXPECT_EQ("Index=2/1|Device=None/4|Status=Critical/8", cells(rows[4]));
    EXPECT_EQ("Index=2/1|Device=None/4|Status=Informational/13", cells(rows[5]));
}

TEST_F(ReportTables, ArrayElementsAreIndexedByOffsetOverSize)
{
    auto element = [](unsigned long long offset, const char* size) {
        std::initializer_list<Entry> withSize = {{"ATTR_NAME_OFFSET", Core::AttributeValue(offset)}, {"ATTR_NAME_SIZE", size}};
        std::initializer_list<Entry> withoutSize = {{"ATTR_NAME_OFFSET", Core::AttributeValue(offset)}};
        // The index node beside the member must not add a cell or replace the computed index: the
        // row keeps two cells, and the 9 appears nowhere.
        return decoded("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", size ? withSize : withoutSize,
                       {member("bPortName", "0x31"), decoded("ATTR_NAME_INDEX", {{"ATTR_NAME_VALUE", "9"}})});
    };
    // With a size the index is offset / size: 0 / 8 = 0, 8 / 8 = 1, 16 / 8 = 2. A size of "0" or
    // no size at all cannot divide, and the offset itself is shown: 20 and 24.
    const PropertyPtr head = table(decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "additionalExternalPortInfo"}},
                                           {element(0, "8"), element(8, "8"), element(16, "8"), element(20, "0"),
                                            element(24, nullptr)}));
    std::vector<std::string> indexes;
    for (const PropertyPtr& row : childrenOf(head)) {
        const auto rowCells = childrenOf(row);
        // Asserted inside the loop because both cells are read by position right after it.
        ASSERT_EQ(2u, rowCells.size());
        EXPECT_EQ("Port Name", rowCells[1]->getAttribute("id"));
        indexes.push_back(rowCells[0]->getAttribute("value"));
    }
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "20", "24"}), indexes);
}

// A drive error log of 20 stored entries, numbered by their position.
Composite errorLog(const std::string& logged, const std::string& entryCount, const char* loggedKind = "ATTR_NAME_MEMBER")
{
    // Each entry's value is its storage position in decimal, so the order of the report can be
    // read straight from the values.
    std::vector<Composite> entries;
    for (int i = 0; i < 20; ++i)
        entries.push_back(member("entry", std::to_string(i)));
    // The logged count is read from a member, while the entry count is given as a member
    // structure. `loggedKind` lets a case supply the logged count under the wrong kind, which then
    // lists no entries.
    return section("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG",
                   {decoded(loggedKind, {{"ATTR_NAME_NAME", "dwErrorsLogged"}, {"ATTR_NAME_VALUE", logged}}),
                    decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "wEntryCount"}, {"ATTR_NAME_VALUE", entryCount}}),
                    withChildren(decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "PhysicalDriveErrorLogEntries"}}), entries)});
}

TEST_F(ReportTables, ErrorLogsListTheEntriesInUseOldestFirst)
{
    // Half-open: `to` is not included, and each number is followed by a space, matching how the
    // shown values are collected below.
    auto range = [](int from, int to) {
        std::string text;
        for (int i = from; i < to; ++i)
            text += std::to_string(i) + " ";
        return text;
    };
    // When more errors were logged than the log has entries, the oldest one sits at logged %
    // entryCount. 0x19 = 25 logged in 0x14 = 20 entries gives 25 % 20 = 5, so the list runs 5 to
    // 19 and then 0 to 4.
    struct Case {
        const char* what;
        Composite log;
        std::string shown;
    };
    // Claimed counts are bounded by the 20 entries stored. 25 logged of 0x20 = 32 has not wrapped,
    // and 0 to 19 are shown. 0x1e = 30 logged of 0x19 = 25 starts at 30 % 25 = 5, yet stops at 19
    // before going on with 0 to 4. An entry count of 0 must not be divided by: the entries are
    // then listed from 0, up to the logged count or the stored ones, whichever is fewer.
    const std::vector<Case> cases = {
        {"wrapped: 25 logged in 20", errorLog("0x00000019", "0x0014"), range(5, 20) + range(0, 5)},
        {"7 logged", errorLog("0x00000007", "0x0014"), range(0, 7)},
        {"none logged", errorLog("0x00000000", "0x0014"), ""},
        {"more entries claimed than stored", errorLog("0x00000019", "0x0020"), range(0, 20)},
        {"wrapped past the stored entries", errorLog("0x0000001e", "0x0019"), range(5, 20)  + range(0, 5)},
        {"entry count 0, 7 logged", errorLog("0x00000007", "0x0000"), range(0, 7)},
        {"entry count 0, 25 logged", errorLog("0x00000019", "0x0000"), range(0, 20)},
        {"logged count of another kind", errorLog("0x00000007", "0x0014", "ATTR_NAME_MEMBER_STRUCTURE"), ""},
        {"counters too short", errorLog("0", "0"), ""},
    };
    for (const Case& c : cases) {
        PropertyPtr log = table(c.log);
        const auto parts = childrenOf(log);
        // The entries' node is made even when no entry is listed, so an empty log still has three
        // parts and parts[2] exists.
        ASSERT_EQ(3u, parts.size()) << c.what;
        EXPECT_EQ("Errors Logged", parts[0]->getAttribute("id")) << c.what;
        std::string shown;
        for (const PropertyPtr& entry : childrenOf(parts[2]))
            shown += entry->getAttribute("value") + " ";
        EXPECT_EQ(c.shown, shown) << c.what;
    }
}

TEST_F(ReportTables, RawBuffersShowEveryEntryAndLoseTheirPrefixesPastTwoBytes)
{
    // Offset, size and type stay the same for every value, so the two-entry dump below still
    // declares a size of 3. What decides about the prefixes is the list, not the declared size.
    auto dump = [&](const std::string& value) {
        return table(decoded("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "bBuffer"}, {"ATTR_NAME_VALUE", value},
                                                 {"ATTR_NAME_OFFSET", Core::AttributeValue(12ull)}, {"ATTR_NAME_SIZE", Core::AttributeValue(3ull)},
                                                 {"ATTR_NAME_TYPE", "unsigned char [3]"}}));
    };
    const PropertyPtr three = dump("0x1f 0x00 0x7a");
    EXPECT_EQ("MetaProperty", three->name());
    EXPECT_EQ("1f 00 7a", three->getAttribute("value"));
    // A dump keeps its offset, under the untranslated key, whereas the generic conversion drops
    // it. Its size is the declared 3 bytes and not the text's length, unlike the size of a table's
    // head.
    EXPECT_EQ("12", three->getAttribute("ATTR_NAME_OFFSET"));
    EXPECT_EQ("3", three->getAttribute("size"));
    EXPECT_EQ("unsigned char [3]", three->getAttribute("type"));
    EXPECT_EQ("RIS Hex Dump", three->getAttribute("id"));
    // Two entries, nine characters: the list is passed through with its prefixes. The three-entry
    // list above is the shortest one tested that loses them.
    EXPECT_EQ("0x1f 0x7a", dump("0x1f 0x7a")->getAttribute("value"));

    struct Case {
        std::string list;
        std::string digits;
    };
    // Malformed lists give what their characters give and stop at their end.
    const std::vector<Case> cases = {
        {"0x1f 0x00 0x7a", "1f 00 7a"}, {"0x1f 0x00 0x7", "1f 00 7"}, {"0x1f 0x00 0x", "1f 00"},
        {"0x1f 0x00 ", "1f 00"},        {"0x1f0x00", "1f 0"},         {"0x", ""},
    };
    // The results fit digits taken at places 2 and 3 of each five-character step. "0x1f0x00" lacks
    // the space, so the second step finds its digits from place 7 on, where one "0" is left: "1f
    // 0". No separator is left at the end when a step finds no digits.
    for (const Case& c : cases)
        EXPECT_EQ(c.digits, ByteListDigits(c.list)) << c.list;
}

} // namespace
