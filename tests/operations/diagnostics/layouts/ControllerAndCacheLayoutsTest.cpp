// The controller's identify, parameter and cache layouts: the tables as
// registered, and the three records the diagnostic decoders read, decoded
// by name into their members in order.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "tests/operations/diagnostics/layouts/LayoutCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

// Each row goes through checkLayout, which compares the written table and the registry with the
// row's numbers; the last loop then pins the eight layouts to neighbouring registry indices.
TEST(ControllerAndCacheLayouts, AreRegisteredAsDeclared)
{
    startDecoding();
    // The columns are name, size in bytes, member count and gap bytes. IDENTIFY_CONTROLLER's
    // members must add up to 511 bytes, since 511 + 1 gap byte = 512; TRANSFER_DATA's three must
    // fill all 5.
    const DeclaredLayout layouts[] = {
        {"IDENTIFY_CONTROLLER", 512, 95, 1}, // byte 115 is no member's
        {"CONTROLLER_PARAMETERS", 512, 45, 0},
        {"TRANSFER_DATA", 5, 3, 0},
        {"CACHE_CONFIG_STATUS", 512, 41, 0},
        {"LU_CACHE_SENSE", 512, 14, 0},
        {"LU_CACHE_CREATE", 512, 12, 0},
        {"LU_CACHE_STATS", 512, 19, 0},
        {"LU_CACHE_RAM_INFO", 512, 29, 0},
    };
    // An ASSERT that fails inside checkLayout leaves only that call, so the remaining rows are
    // still checked.
    for (const DeclaredLayout& layout : layouts)
        checkLayout(layout);
    // In this order, one after the other.
    const StructureRegistry& registry = StructureRegistry::process();
    // The position is taken relative to the first record, so layouts added in earlier groups don't
    // disturb this check. One inserted between two of these rows does: LU_CACHE_RAM_INFO has to
    // sit at first + 7.
    const long first = registry.findStructure("IDENTIFY_CONTROLLER");
    for (std::size_t i = 0; i < sizeof layouts / sizeof layouts[0]; ++i)
        EXPECT_EQ(first + static_cast<long>(i), registry.findStructure(layouts[i].name));
}

// Each record decodes into one MEMBER node per member that is not reserved,
// in table order, every value read from its own bytes.
struct DecodingCase {
    const char* layout;
    // Nodes expected after decoding, which is the table's count less the skipped names: 95 - 1 =
    // 94, 45 - 3 = 42 and 41 - 2 = 39.
    std::size_t members;
    // Unused slots are null through aggregate initialisation, so the comparison below tests for
    // null before it compares.
    const char* skipped[3];
};

TEST(ControllerAndCacheLayouts, DecodeByNameIntoTheirMembersInOrder)
{
    startDecoding();
    const DecodingCase cases[] = {
        {"IDENTIFY_CONTROLLER", 94, {"reserved1"}},
        {"CONTROLLER_PARAMETERS", 42, {"reserved2", "reserved0", "reserved1"}},
        {"CACHE_CONFIG_STATUS", 39, {"reserved3", "reserved1"}},
    };
    for (const DecodingCase& c : cases) {
        SCOPED_TRACE(c.layout);
        // The written table supplies the expectations, while the decoder is given only the
        // layout's name.
        const StructureLayout::Structure* table = layoutTable(c.layout);
        ASSERT_NE(nullptr, table);
        std::vector<unsigned char> reply(table->size);
        // Neighbouring bytes differ and no value repeats within 256 bytes (3, 10, 17 and so on,
        // wrapping after 255 at index 36), so a read from a slightly wrong offset gives a
        // different value.
        for (std::size_t i = 0; i < reply.size(); ++i)
            reply[i] = static_cast<unsigned char>(i * 7 + 3);
        const CompositePtr structure = structureNode(c.layout);
        ReadDeviceDiagnosticInfo::ProcessStructure(c.layout, reply.data(), reply.size(), structure);
        const auto members = children(structure);
        // The pairing below goes by position, so a wrong count ends the test here.
        ASSERT_EQ(c.members, members.size());
        // Here k counts decoded nodes and i table rows; k falls one behind i with each reserved
        // member.
        std::size_t k = 0;
        for (std::size_t i = 0; i < table->count; ++i) {
            const StructureLayout::Member& m = table->members[i];
            const std::string name(m.name);
            bool skipped = false;
            for (const char* s : c.skipped)
                skipped = skipped || (s != nullptr && name == s);
            if (skipped) {
                // Position 0 means the type starts with RESERVED, which covers the array form too.
                // A name listed as skipped by mistake fails here.
                EXPECT_EQ(0u, m.type.find("RESERVED")) << name;
                continue;
            }
            ASSERT_LT(k, members.size());
            const CompositePtr& node = members[k++];
            EXPECT_EQ(name, text(node, "ATTR_NAME_NAME"));
            EXPECT_EQ(std::string(m.type), text(node, "ATTR_NAME_TYPE"));
            EXPECT_EQ(std::to_string(m.offset), text(node, "ATTR_NAME_OFFSET"));
            std::string expected;
            // The expected text comes from the type's own proxy, so this compares offset, size and
            // choice of proxy, not the number format. The literal values in the next test cover
            // the format.
            if (m.secret)
                expected = StructureProxy::SecretMask;
            else
                TypeProxyFactory().find(std::string(m.type))->Read(reply.data() + m.offset, m.size, expected);
            EXPECT_EQ(expected, text(node, "ATTR_NAME_VALUE")) << name;
        }
    }
}

TEST(ControllerAndCacheLayouts, SampleMembersReadTheirControllerFields)
{
    startDecoding();
    // Zero fill lets the multi-byte fields below be set by their non-zero bytes alone.
    std::vector<unsigned char> identify(512, 0);
    // Only the four characters are copied, without a terminator; the decoded text must end by the
    // member's size.
    std::memcpy(&identify[5], "1.50", 4);                      // sRAMFirmwareRev
    identify[31] = 0x04, identify[32] = 0x03, identify[33] = 0x02, identify[34] = 0x01; // dwNonDiskMap, unaligned
    // The bytes are little-endian: 00 04 with the zeros at 198 and 199 reads as 0x00000400.
    identify[196] = 0x00, identify[197] = 0x04;               // dwTotalStructureLength 1024
    const CompositePtr structure = structureNode("IDENTIFY_CONTROLLER");
    ReadDeviceDiagnosticInfo::ProcessStructure("IDENTIFY_CONTROLLER", identify.data(), identify.size(), structure);
    // Sizes and offsets are shown in decimal, whereas DWORD values are shown as eight hex digits.
    EXPECT_EQ("512", text(structure, "ATTR_NAME_SIZE"));
    EXPECT_EQ("1.50", text(childNamed(structure, "sRAMFirmwareRev"), "ATTR_NAME_VALUE"));
    EXPECT_EQ("0x01020304", text(childNamed(structure, "dwNonDiskMap"), "ATTR_NAME_VALUE"));
    EXPECT_EQ("0x00000400",
              text(childNamed(structure, "dwTotalStructureLength"), "ATTR_NAME_VALUE"));
}

// The option-ROM password keeps its node and shows nothing of its bytes.
TEST(ControllerAndCacheLayouts, ThePasswordOfTheControllerParametersNeverShows)
{
    startDecoding();
    std::vector<unsigned char> parameters(512, 0);
    // The marker fills bytes 136 to 139, and sAccessID starts directly after it at 140, so a read
    // running past either end would show in the neighbour.
    std::memcpy(&parameters[136], "s3cr", 4);
    std::memcpy(&parameters[140], "ACCESS", 6);
    const CompositePtr structure = structureNode("CONTROLLER_PARAMETERS");
    ReadDeviceDiagnosticInfo::ProcessStructure("CONTROLLER_PARAMETERS", parameters.data(), parameters.size(),
                                               structure);
    const CompositePtr password = childNamed(structure, "sORVIXPassword");
    // Type, size and offset stay readable; the mask replaces the value alone.
    EXPECT_EQ("char []", text(password, "ATTR_NAME_TYPE"));
    EXPECT_EQ("4", text(password, "ATTR_NAME_SIZE"));
    EXPECT_EQ("136", text(password, "ATTR_NAME_OFFSET"));
    EXPECT_EQ(StructureProxy::SecretMask, text(password, "ATTR_NAME_VALUE"));
    // All members are searched, not just the password, so the marker can't surface through another
    // member that covers the same bytes.
    for (const CompositePtr& member : children(structure))
        EXPECT_EQ(std::string::npos, text(member, "ATTR_NAME_VALUE").find("s3cr")) << text(member, "ATTR_NAME_NAME");
    // The explicit length keeps the ten zero bytes after the six letters; without it the string
    // would end at the first zero. The decoded value holds the full 16 bytes, padding included.
    EXPECT_EQ(std::string("ACCESS\0\0\0\0\0\0\0\0\0\0", 16),
              text(childNamed(structure, "sAccessID"), "ATTR_NAME_VALUE"));
}

} // namespace
