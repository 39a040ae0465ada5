// Decoded diagnostic structures turned into report nodes: the tests that
// classify a node, each row of the dispatch, the generic conversion's
// attributes, and the controller parameters' password shown only masked.
#include "diaglib/SDLGlobals.h"
#include "diaglib/report/CReportGenerator.h"
#include "operations/diagnostics/module/CommandModule.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "tests/diaglib/DecodedStructures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using namespace DiagLibTest;

// The outlines of the parent's children, in order.
std::string converted(CReportGenerator& generator, const Composite& node, const std::string& deviceType,
                      const std::string& key = "id")
{
    // The device type sits on the parent and not on the node, since the conversion of one node can
    // depend on it: SURFACE_STATUS gives a MetaStructure under "ArrayController" and nothing under
    // "PhysicalDrive".
    PropertyPtr parent = makeProperty("Device");
    parent->AddAttribute("deviceType", deviceType);
    // One call may add no node, one or several, so the text is built from whatever the parent
    // holds afterwards. Outlines are joined by a single space, and a conversion that makes nothing
    // gives the empty string.
    generator.ProcessAttribute(node, parent);
    std::string text;
    for (const PropertyPtr& child : childrenOf(parent))
        text += (text.empty() ? "" : " ") + outline(child, key);
    return text;
}

// The record counts by its place: a structure that has it as first child is treated as a failed
// read, one that has a member before it is not. Its descriptor has no ATTR_NAME_STATUS entry,
// which a later test relies on.
Composite failedReadRecord()
{
    return decoded("ATTR_NAME_ERROR",
                   {{"ATTR_NAME_NAME", "ATTR_NAME_SCSI_STATUS"}, {"ATTR_NAME_TYPE", "unsigned char"},
                    {"ATTR_NAME_VALUE", "0x02"}});
}

// The descriptor holds neither a status nor an association, so a row made from it shows the
// conversion's own default status and no device of its own.
Composite bit(const std::string& position, const Core::AttributeValue& meaningValue)
{
    return decoded("ATTR_NAME_BIT_POSITION", {{"ATTR_NAME_VALUE", position}, {"ATTR_NAME_META_VALUE", meaningValue}});
}

TEST(StructureClassification, TestsReadTheKindAndTheExactDescriptorName)
{
    // The composite's value is plain text where the conversion expects a Descriptor. The text is
    // the very name isSurfaceStatusSection looks for, so a test that compared the bare value
    // instead of the descriptor's ATTR_NAME_NAME would wrongly answer true in the first case
    // below.
    const Composite noDescriptor(new Core::AttributeComposite("ATTR_NAME_STRUCTURE", Core::AttributeValue("SURFACE_STATUS")));
    // Without a descriptor the answer is a pair of empty texts and no exception, so the caller can
    // compare names without asking first whether a descriptor is there.
    const auto entry = CReportGenerator::extractDescriptor(noDescriptor, "ATTR_NAME_NAME");
    EXPECT_EQ("", entry.first);
    EXPECT_EQ("", entry.second.text());
    const auto found = CReportGenerator::extractDescriptor(member("wCount", "0x0001"), "ATTR_NAME_VALUE");
    EXPECT_EQ("ATTR_NAME_VALUE", found.first);
    EXPECT_EQ("0x0001", found.second.text());

    using Test = bool (*)(CReportGenerator::CompositePtr);
    // The classifying functions need no generator object, so a plain function pointer can hold
    // each of them and one loop can run them all.
    struct Case {
        const char* what;
        Composite node;
        Test test;
        bool expected;
    };
    // An index with a value and no bit positions below it. It has to fail both the indexed and the
    // flat test, or a table without rows would be built for the member.
    const Composite index = decoded("ATTR_NAME_INDEX", {{"ATTR_NAME_VALUE", "0"}});
    // Most cases come in pairs that differ in one point: letter case of the name, kind of node
    // (section or member), order of the children, or bits present or absent. A change that loosens
    // one condition therefore turns exactly its counterpart from false to true.
    const std::vector<Case> cases = {
        {"no descriptor", noDescriptor, CReportGenerator::isSurfaceStatusSection, false},
        {"surface status", section("SURFACE_STATUS"), CReportGenerator::isSurfaceStatusSection, true},
        {"surface status lower-cased", section("surface_status"), CReportGenerator::isSurfaceStatusSection, false},
        {"error log section", section("PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"), CReportGenerator::isDriveErrorLog, true},
        {"error log name on a member", member("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "0x00"),
         CReportGenerator::isDriveErrorLog, false},
        {"error first", section("X", {failedReadRecord(), member("a", "0x0")}), CReportGenerator::isEmptyStructure, true},
        {"error second", section("X", {member("a", "0x0"), failedReadRecord()}), CReportGenerator::isEmptyStructure, false},
        {"no children", section("X"), CReportGenerator::isEmptyStructure, false},
        {"indexes without bits", member("m", "0x0", {index}), CReportGenerator::hasMetaStructure, false},
        {"indexes without bits, flat", member("m", "0x0", {index}), CReportGenerator::hasMetaFlatStructure, false},
        {"indexes with bits", member("m", "0x0", {withChildren(decoded("ATTR_NAME_INDEX", {}), {bit("0", meaning("A", "B"))})}),
         CReportGenerator::hasMetaStructure, true},
        {"bits", member("m", "0x0", {bit("0", meaning("A", "B"))}), CReportGenerator::hasMetaFlatStructure, true},
        {"box inquiry", decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "boxInquiryData"}}),
         CReportGenerator::isCollapsable, true},
        {"alarm data as member", member("alarmData", "0x0"), CReportGenerator::isCollapsable, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.test(c.node)) << c.what;
}

TEST(StructureConversion, EachDispatchRowMakesItsNodes)
{
    // The index has no association, yet row 5 below still expects a Device cell, because rows
    // under an index carry that cell whether or not a device is found.
    const Composite index = withChildren(decoded("ATTR_NAME_INDEX", {{"ATTR_NAME_VALUE", "3"}}),
                                         {bit("0", meaning("ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ENABLED"))});
    // Offset and size are numbers here. The outline prints captions and not values, so this test
    // proves that an Index cell exists, while the number in it is left to the table tests.
    const Composite element = decoded("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE",
                                      {{"ATTR_NAME_OFFSET", Core::AttributeValue(8ull)}, {"ATTR_NAME_SIZE", Core::AttributeValue(8ull)}},
                                      {member("bPortName", "0x31")});
    // The number in each label is the dispatch row meant to take the node. Earlier rows win: a
    // failed read named like an error log matches rows 1 and 2 and must come out as row 1, with
    // the error record as its child.
    struct Case {
        const char* row;
        Composite node;
        std::string deviceType;
        // Written as name(id){children}, siblings separated by a space. An empty string means the
        // parent got no child at all, and a MetaStructure() with nothing in the brackets is a
        // table row, which has no id.
        std::string expected;
    };
    // In row 2 the log claims one error logged, so "First" is listed and "Second" is left out
    // although both are stored. In row 4 the sense code comes second in the input and first in the
    // output, and the two qualifiers follow it. In row 8 one bit below bBuffer is enough to turn
    // the dump into a table, still under the buffer's caption. In row 10 the members of the first
    // instance land directly on the parent, and the second instance is dropped.
    const std::vector<Case> cases = {
        {"1: failed read named like an error log",
         decoded("ATTR_NAME_STRUCTURE", {{"ATTR_NAME_NAME", "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"}}, {failedReadRecord()}),
         "PhysicalDrive", "MetaStructure(Serial SCSI Physical Drive Error Log){MetaProperty(ATTR_NAME_SCSI_STATUS)}"},
        {"1: failed surface status under a drive", section("SURFACE_STATUS", {failedReadRecord()}), "PhysicalDrive",
         "MetaStructure(Surface Status){MetaProperty(ATTR_NAME_SCSI_STATUS)}"},
        {"2: error log",
         section("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG",
                 {member("dwErrorsLogged", "0x00000001"), member("wEntryCount", "0x0002"),
                  decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "PhysicalDriveErrorLogEntries"}},
                          {member("first", "0x1"), member("second", "0x2")})}),
         "PhysicalDrive",
         "MetaStructure(Serial SCSI Physical Drive Error Log){MetaProperty(Errors Logged) MetaProperty(Entry Count) "
         "MetaPropertyStructure(Physical Drive Error Log Entries){MetaProperty(First)}}"},
        {"3: surface status under a controller", section("SURFACE_STATUS", {member("wBlockSize", "0x0200")}),
         "ArrayController", "MetaStructure(Surface Status){MetaProperty(Block Size)}"},
        {"3: surface status under a drive", section("SURFACE_STATUS", {member("wBlockSize", "0x0200")}),
         "PhysicalDrive", ""},
        {"4: section, sense code before qualifier",
         section("SENSE", {member("bQualifier", "0x01"), member("bSenseCode", "0x02"), member("bQualifier", "0x03")}),
         "PhysicalDrive", "MetaStructure(Sense){MetaProperty(ASC) MetaProperty(ASCQ) MetaProperty(ASCQ)}"},
        {"5: indexed member", member("wDriveState", "0x0001", {index}), "ArrayController",
         "MetaPropertyStructure(Drive State){MetaStructure(){MetaProperty(Index) MetaProperty(Device) "
         "MetaProperty(Position) MetaProperty(Cache State) MetaProperty(Status)}}"},
        {"6: bit field", member("bFlags", "0x05", {bit("0", meaning("ATTR_NAME_CACHE_STATE", "X"))}), "ArrayController",
         "MetaPropertyStructure(Flags){MetaStructure(){MetaProperty(Position) MetaProperty(Cache State) MetaProperty(Status)}}"},
        {"7: paired drive without bits", member("wDeviceNumber", "0x0004", {member("x", "0x1")}), "ArrayController",
         "MetaPropertyStructure(Device Number){MetaStructure(){MetaProperty(Status)}}"},
        {"8: raw buffer", member("bNVRAMRawHexDump", "0x1f 0x00 0x7a"), "ArrayController", "MetaProperty(NVRAM Raw Hex Dump)"},
        {"8: a buffer with children is no dump", member("bBuffer", "0x1f 0x00 0x7a", {bit("0", meaning("A", "B"))}),
         "ArrayController", "MetaPropertyStructure(RIS Hex Dump){MetaStructure(){MetaProperty(Position) MetaProperty(A) MetaProperty(Status)}}"},
        {"9: member", member("wCount", "0x0001"), "ArrayController", "MetaProperty(Count)"},
        {"10: box inquiry data, first child only",
         decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "boxInquiryData"}},
                 {decoded("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", {}, {member("bVendor", "0x41"), member("bProduct", "0x42")}),
                  decoded("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", {}, {member("bOther", "0x43")})}),
         "ArrayController", "MetaProperty(Vendor) MetaProperty(Product)"},
        {"10: alarm data without members", decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "alarmData"}}),
         "ArrayController", ""},
        {"11: port information", decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "internalPortInfo"}}, {element}),
         "ArrayController", "MetaPropertyStructure(Internal Port Info){MetaStructure(){MetaProperty(Index) MetaProperty(Port Name)}}"},
        {"12: member structure", decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "cacheInfo"}}, {member("wCount", "0x1")}),
         "ArrayController", "MetaPropertyStructure(Info){MetaProperty(Count)}"},
        {"13: another kind", decoded("ATTR_NAME_EVENT", {{"ATTR_NAME_NAME", "wCount"}}), "ArrayController",
         "ATTR_NAME_EVENT(Count)"},
    };
    for (const Case& c : cases) {
        // A new generator for each case keeps anything one conversion leaves in the object from
        // reaching the next, so the cases can be reordered or removed freely.
        CReportGenerator generator;
        EXPECT_EQ(c.expected, converted(generator, c.node, c.deviceType)) << c.row;
    }
}

TEST(StructureConversion, TheReportNodeTakesItsAttributesFromTheDescriptor)
{
    CReportGenerator generator;
    // One descriptor holds an entry for each path of the generic conversion: name, value, type,
    // status, and two entries that must be dropped. It is converted twice below, so any difference
    // between the results comes from the flag alone.
    const Composite typed = decoded("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "wBlockSize"},
                                                        {"ATTR_NAME_VALUE", "0x0200"},
                                                        {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
                                                        {"ATTR_NAME_OFFSET", Core::AttributeValue(4ull)},
                                                        {"ATTR_NAME_ASSOCIATION", criteria({{"ATTR_NAME_UNIQUE_ID", "X"}})},
                                                        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_INFORMATIONAL"}});
    // The second argument picks the attribute that receives ATTR_NAME_TYPE: false writes it to
    // "type", true to "deviceType". The translated text is the same in both.
    const PropertyPtr plain = generator.createProperty(typed, false);
    EXPECT_EQ("MetaProperty", plain->name());
    EXPECT_EQ("ArrayController", plain->getAttribute("type"));
    // An attribute that was never set reads as the empty string. The key list below tells that
    // apart from one set to empty, since deviceType is missing there.
    EXPECT_EQ("", plain->getAttribute("deviceType"));
    EXPECT_EQ("Informational", plain->getAttribute("statusLevel"));
    // The descriptor has no meaning of its own, so the text comes from the table by member name:
    // wBlockSize with 0x0200 is 2 * 256 = 512.
    EXPECT_EQ("512 Bytes Per Block", plain->getAttribute("metaValue"));
    // Neither the offset nor the association becomes an attribute.
    EXPECT_EQ((std::vector<std::string>{"id", "metaValue", "statusLevel", "type", "value"}),
              [&] {
                  // The whole list is compared, so an unexpected extra attribute fails the test
                  // just as a missing one does. It also fixes the order in which attributes()
                  // yields the keys.
                  std::vector<std::string> keys;
                  for (const auto& a : plain->attributes())
                      keys.push_back(a.first);
                  return keys;
              }());

    const PropertyPtr device = generator.createProperty(typed, true);
    EXPECT_EQ("ArrayController", device->getAttribute("deviceType"));
    EXPECT_EQ("", device->getAttribute("type"));

    // A meaning the descriptor carries wins over the member-name table.
    const Composite meant = decoded("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "wBlockSize"},
                                                        {"ATTR_NAME_VALUE", "0x0200"},
                                                        {"ATTR_NAME_META_VALUE", meaning("ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ENABLED")}});
    // The same name and value gave "512 Bytes Per Block" above. With a meaning present its value
    // is translated and shown, and the meaning's own name does not appear in the attribute.
    EXPECT_EQ("Enabled", generator.createProperty(meant, false)->getAttribute("metaValue"));

    // The descriptor names no status, so the Critical level asserted here is supplied by the
    // conversion of an error record and not copied from the input.
    const PropertyPtr record = generator.createProperty(failedReadRecord(), false);
    EXPECT_EQ("MetaProperty", record->name());
    EXPECT_EQ("Critical", record->getAttribute("statusLevel"));
}

// The controller parameters decoded from a record whose option-ROM password
// holds "Pw7!": the layouts mask it, and no conversion shows its bytes.
TEST(StructureConversion, TheOptionRomPasswordShowsOnlyItsMask)
{
    // This call and the object below must come before ProcessStructure. No later line uses the
    // object; it is there for what its construction sets up, so removing it as an unused variable
    // would change the test.
    Interface::CommandMod::InitializeModule(false);
    Operations::ReadDeviceDiagnosticInfo registersTheTypeProxies;
    // The buffer has exactly the layout's record size and is zero throughout, so the password
    // bytes are the one non-zero content that could turn up in the report.
    std::vector<unsigned char> record(StructureLayouts::ControllerParametersLayout::RecordSize, 0);
    // Four characters are copied without a terminator; the zero bytes that follow in the record
    // end the text.
    std::memcpy(&record[136], "Pw7!", 4);
    const Composite parameters = section("CONTROLLER_PARAMETERS");
    // The decoded members are added as children to the section passed in, which is why the handle
    // is made first and searched afterwards.
    Operations::ReadDeviceDiagnosticInfo::ProcessStructure("CONTROLLER_PARAMETERS", record.data(),
                                                           static_cast<unsigned long>(record.size()), parameters);
    // The handle stays empty if no member has the expected name. The assertion after the loop then
    // ends the test before the handle is dereferenced.
    Composite password;
    for (auto it = parameters->beginChild(); it != parameters->endChild(); ++it)
        if (CReportGenerator::descriptorName(*it) == "sORVIXPassword")
            password = *it;
    ASSERT_TRUE(static_cast<bool>(password));
    const Descriptor descriptor = password->second.get<Descriptor>();
    const std::string mask = descriptor.find("ATTR_NAME_VALUE")->second.text();
    // The mask has to be free of the password before the walk below can use it, since there an
    // attribute equal to the mask counts as proof that the member was shown correctly.
    ASSERT_EQ(std::string::npos, mask.find("Pw7!"));

    // The member as it is, and as the other paths would meet it: inside a
    // collapsed structure, an array element, an error log, a dump, and as
    // a table row, whose cells show no member value at all.
    Descriptor asDump = descriptor;
    // Renaming a copy sends the masked value down the raw-buffer path, which rewrites byte lists;
    // the original descriptor stays as decoded for the other paths.
    asDump["ATTR_NAME_NAME"] = Core::AttributeValue("bBuffer");
    const Composite dump(new Core::AttributeComposite("ATTR_NAME_MEMBER", Core::AttributeValue(asDump)));
    // The same instance is placed under two parents below: boxInquiryData collapses it into the
    // parent, externalPortInfo makes an indexed row of it.
    const Composite instance = withChildren(decoded("ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", {}), {password});
    // wDeviceNumber with a child that is no bit position takes the paired-drive row, whose table
    // shows a status and not the child itself.
    const Composite table = withChildren(decoded("ATTR_NAME_MEMBER", {{"ATTR_NAME_NAME", "wDeviceNumber"}}), {password});
    const std::vector<Composite> paths = {
        parameters,
        withChildren(decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "boxInquiryData"}}), {instance}),
        withChildren(decoded("ATTR_NAME_MEMBER_STRUCTURE", {{"ATTR_NAME_NAME", "externalPortInfo"}}), {instance}),
        withChildren(section("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"), {password}),
        dump,
        table,
    };
    // The forms in which four bytes could leak: 'P' 'w' '7' '!' are 0x50 0x77 0x37 0x21, so they
    // are looked for as text, as joined digits, as a prefixed list, as a plain list, and as one
    // 32-bit little-endian number, 0x21377750.
    const std::vector<std::string> secrets = {"Pw7!", "50773721", "0x50 0x77", "50 77 37 21", "0x21377750"};
    for (const Composite& path : paths) {
        CReportGenerator generator;
        PropertyPtr parent = makeProperty("Device");
        parent->AddAttribute("deviceType", "ArrayController");
        generator.ProcessAttribute(path, parent);
        // Finding no secret would also succeed if the member had vanished from the report. This
        // flag records that the mask itself was seen, so an empty conversion cannot pass for a
        // masked one.
        bool masked = false;
        // The lambda calls itself and so needs a named std::function, captured by reference, to
        // refer to.
        std::function<void(const PropertyPtr&)> walk = [&](const PropertyPtr& node) {
            for (const auto& attribute : node->attributes()) {
                for (const std::string& secret : secrets)
                    EXPECT_EQ(std::string::npos, attribute.second.find(secret)) << attribute.first << "=" << attribute.second;
                masked = masked || attribute.second == mask;
            }
            for (const PropertyPtr& child : childrenOf(node))
                walk(child);
        };
        walk(parent);
        // Handles are compared by identity, and the vector's copy still points at the same
        // composite as `table`. The mask is therefore required on every path but the table, and
        // must be absent there.
        EXPECT_EQ(path != table, masked) << path->first << " " << CReportGenerator::descriptorName(path);
    }
}

} // namespace
