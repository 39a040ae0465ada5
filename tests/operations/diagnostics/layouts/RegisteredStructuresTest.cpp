// The structures the diagnostic decoders name are those the command module
// registers: each entry's name is registered, with the entry's own member
// table, and the decoded tree of a registered structure holds every member
// an entry hands out.
#include "operations/diagnostics/layouts/RegisteredStructures.h"
#include "operations/diagnostics/layouts/StructureRegistry.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "tests/operations/diagnostics/layouts/LayoutCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

TEST(RegisteredStructures, EveryEntryIsTheStructureRegisteredUnderItsName)
{
    startDecoding();
    for (const RegisteredStructures::Entry& entry : RegisteredStructures::Entries) {
        SCOPED_TRACE(entry.name);
        const StructureLayout::Structure* layout = layoutTable(entry.name);
        ASSERT_NE(nullptr, layout);
        EXPECT_EQ(layout->members, entry.members);
        EXPECT_EQ(layout->count, entry.count);
        EXPECT_NE(StructureRegistry::None, StructureRegistry::process().findStructure(entry.name));
    }
}

// Every member a decoder may look up is found in the decoded tree of its
// structure (reserved members are not decoded and never looked up).
TEST(RegisteredStructures, TheDecodedTreeHoldsEveryMemberOfTheEntry)
{
    startDecoding();
    for (const RegisteredStructures::Entry& entry : RegisteredStructures::Entries) {
        SCOPED_TRACE(entry.name);
        std::vector<unsigned char> reply(8192, 0);
        const CompositePtr structure = structureNode(entry.name);
        ReadDeviceDiagnosticInfo::ProcessStructure(entry.name, reply.data(), reply.size(), structure);
        for (std::size_t i = 0; i < entry.count; ++i) {
            const StructureLayout::Member& member = entry.members[i];
            if (member.type.substr(0, 8) == "RESERVED")
                continue;
            const CompositePtr found = ReadDeviceDiagnosticInfo::findComposite(structure, member);
            ASSERT_TRUE(found) << member.name;
            EXPECT_EQ(std::string(member.name), text(found, "ATTR_NAME_NAME"));
        }
    }
}

// The constants a decoder takes: an entry found by its name, and a member
// found in that entry's table, both while compiling.
constexpr auto& Maintenance = RegisteredStructures::registered("MAINTENANCE_OPERATION");
constexpr auto& MaintenanceFlags = Maintenance.member("pbMaintenanceFlags");
static_assert(MaintenanceFlags.offset == StructureLayouts::MaintenanceOperationLayout::at("pbMaintenanceFlags"));
static_assert(std::string_view(Maintenance.name) == "MAINTENANCE_OPERATION");

} // namespace
