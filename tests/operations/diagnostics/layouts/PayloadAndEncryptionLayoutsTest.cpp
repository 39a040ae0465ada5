// The payload, transfer and deferred-update layouts and the encryption
// command records as registered, in their places among the other groups,
// and the registry as a whole.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "tests/operations/diagnostics/layouts/LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

// After the table checks, absolute and relative indices pin the order of the groups. Adding a
// layout or a member anywhere in the registry changes the totals below as well as its own row.
TEST(PayloadAndEncryptionLayouts, EveryTableIsRegisteredAsDeclared)
{
    startDecoding();
    // No row has gap bytes, so the member sizes must add up to the declared size exactly. Records
    // built from others follow their parts: FENDREL_DDFF_FIXED is 48 + 44 + 112 = 204 and
    // SENSE_DEFERRED_UPDATE_STATUS is 44 + 112 = 156.
    const DeclaredLayout layouts[] = {
        {"NO_PAYLOAD", 512, 1, 0},
        {"DUMMY_PAYLOAD", 512, 1, 0},
        {"CHAR_PAYLOAD", 512, 1, 0},
        {"CLP_PASS_THROUGH_BUFFER", 4352, 2, 0},
        {"READ_WRITE_BUFFER", 512, 1, 0},
        {"LOCK_MANAGEMENT_BUFFER", 4, 1, 0},
        {"COLLECT_BUFFER_PAYLOAD", 16384, 1, 0},
        {"NVRAM_PASS_THROUGH_PAYLOAD", 256, 1, 0},
        {"FLASH_FBWC_PAYLOAD", 49152, 1, 0},
        {"DDFF_HEADER", 48, 12, 0},
        {"DDFF_STATUS", 44, 17, 0},
        {"DDFF_REQUEST", 112, 13, 0},
        {"DDFF_CTRL_INST", 40, 12, 0},
        {"DDFF_SCSI_INST", 40, 13, 0},
        {"FENDREL_DDFF_FIXED", 204, 3, 0},
        {"FENDREL_DDFF_CHUNK", 32768, 1, 0},
        {"SENSE_DEFERRED_UPDATE_STATUS", 156, 2, 0},
        {"FLASH_DRIVE_TOVLER_PAYLOAD", 32768, 1, 0},
        {"MESSAGE", 256, 1, 0},
        {"ENCRYPTION_SET_MODE", 512, 4, 0},
        {"ENCRYPTION_RETURN_TO_FACTORY", 512, 5, 0},
        {"ENCRYPTION_LOCK_FIRMWARE", 512, 4, 0},
        {"ENCRYPTION_PASSWORD", 512, 5, 0},
        {"ENCRYPTION_VERIFY_PASSWORD", 512, 3, 0},
        {"ENCRYPTION_LOCAL_KEK", 512, 4, 0},
        {"ENCRYPTION_IKEK", 512, 4, 0},
        {"ENCRYPTION_REKEY", 512, 6, 0},
        {"ENCRYPTION_PASSWORD_RECOVERY", 512, 2, 0},
        {"ENCRYPTION_GET_KEY", 512, 2, 0},
        {"ENCRYPTION_GET_SERVER", 512, 2, 0},
        {"ENCRYPTION_PASSWORD_RECOVERY_PARAMS", 512, 5, 0},
        {"ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK", 512, 3, 0},
        {"ENCRYPTION_SERVER_NAME", 512, 2, 0},
        {"ENCRYPTION_RESCAN_KEYS", 512, 1, 0},
        {"ENCRYPTION_BOOT_PASSWORD", 512, 4, 0},
        {"ENCRYPTION_UNLOCK_VOLUMES", 4096, 3, 0},
        {"ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", 512, 4, 0},
        {"ENCRYPTION_BOOT_PASSWORD_STATUS", 512, 2, 0},
        {"ENCRYPTION_BOOT_STATUS", 512, 3, 0},
        {"ENCRYPTION_PASSWORD_STATUS", 512, 6, 0},
        {"ENCRYPTION_KEY_MANAGER_STATUS", 512, 3, 0},
        {"ENCRYPTION_IKEK_STATUS", 512, 4, 0},
        {"ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES", 512, 9, 0},
        {"ENCRYPTION_LOCAL_KEK_CACHE", 512, 6, 0},
        {"ENCRYPTION_ROLE_SERVICES", 512, 5, 0},
        {"ENCRYPTION_ROLE_SERVICES_RESET", 512, 3, 0},
        {"ENCRYPTION_DRIVE_FEATURES", 512, 7, 0},
        {"ENCRYPTION_ROLE_ATTRIBUTES", 512, 32, 0},
    };
    for (const DeclaredLayout& layout : layouts)
        checkLayout(layout);

    // The registry as a whole: every group's layouts one after the other,
    // the payloads first and the encryption records right after the
    // identify, parameter and cache records.
    const StructureRegistry& registry = StructureRegistry::process();
    // The structure decoding tests add two fixture layouts of nine members
    // to the same registry when they ran first in this process.
    const bool fixtures = registry.findStructure("TEST_PORT_RECORD") != StructureRegistry::None;
    // The totals depend on which tests ran before in this process, hence the two variants: 112 + 2
    // layouts here and 1380 + 9 members below.
    EXPECT_EQ(fixtures ? 114u : 112u, registry.structureCount());
    EXPECT_EQ(fixtures ? 1389u : 1380u, registry.memberCount());
    // The first 19 rows above take indices 0 to 18, so the next group starts at 19.
    EXPECT_EQ(0, registry.findStructure("NO_PAYLOAD"));
    EXPECT_EQ(18, registry.findStructure("MESSAGE"));
    EXPECT_EQ(19, registry.findStructure("PHYSICAL_DRIVE_ERROR_LOG_ENTRY"));
    // This ties the encryption group to the last record of the cache group without fixing its
    // absolute index.
    EXPECT_EQ(registry.findStructure("LU_CACHE_RAM_INFO") + 1, registry.findStructure("ENCRYPTION_SET_MODE"));
    EXPECT_EQ(registry.findStructure("ENCRYPTION_ROLE_ATTRIBUTES") + 1, registry.findStructure("DRIVE_PARAM_TABLE"));
    // The last index is 112 - 1. It holds with the fixtures present too, because they are
    // registered after startDecoding and so land behind it.
    EXPECT_EQ(111, registry.findStructure("MANUFACTURING_DATA"));
}

// Both records consist of nested records only, so the test follows the nodes down: the member, its
// single instance, then the fields of the status block.
TEST(PayloadAndEncryptionLayouts, ThePackageRecordsDecodeAsNestedInstances)
{
    startDecoding();
    const struct {
        const char* layout;
        std::vector<std::pair<std::string, std::string>> nested; // (member, type) in order
        // Start of each nested record, the sum of the sizes before it: 48 for the status after the
        // header, and 48 + 44 = 92 for the request.
        std::vector<unsigned long> starts;
    } cases[] = {
        {"FENDREL_DDFF_FIXED",
         {{"DDFFHeader", "DDFF_HEADER"}, {"DDFFStatus", "DDFF_STATUS"}, {"DDFFRequest", "DDFF_REQUEST"}},
         {0, 48, 92}},
        {"SENSE_DEFERRED_UPDATE_STATUS", {{"DDFFStatus", "DDFF_STATUS"}, {"DDFFREquest", "DDFF_REQUEST"}}, {0, 44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // The buffer has exactly the registered size, 204 or 156 bytes. The status block is the
        // second record of three or the first of two, so the byte set below is 48 + 8 = 56 or 0 +
        // 8 = 8.
        std::vector<unsigned char> buffer(StructureProxy(c.layout).getStructureSize(), 0);
        // The status block's dwStatus reads where each record puts it.
        buffer[c.starts[c.nested.size() == 3 ? 1 : 0] + 8] = 0x01;
        const CompositePtr parent = structureNode(c.layout);
        ReadDeviceDiagnosticInfo::ProcessStructure(c.layout, buffer.data(), buffer.size(), parent);
        const std::vector<CompositePtr> members = children(parent);
        // The loop indexes the expectations by node position, so the counts have to agree first.
        ASSERT_EQ(c.nested.size(), members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ("ATTR_NAME_MEMBER_STRUCTURE", members[i]->first);
            EXPECT_EQ(c.nested[i].first, text(members[i], "ATTR_NAME_NAME"));
            EXPECT_EQ(c.nested[i].second, text(members[i], "ATTR_NAME_TYPE"));
            EXPECT_EQ(std::to_string(c.starts[i]), text(members[i], "ATTR_NAME_OFFSET"));
            // A nested record that is no array still gets one instance node, and its fields hang
            // below that instance rather than below the member.
            ASSERT_EQ(1u, children(members[i]).size());
        }
        // The same choice of position as for the buffer byte, followed by the step down to the
        // only instance.
        const CompositePtr status = children(members[c.nested.size() == 3 ? 1 : 0])[0];
        // DDFF_STATUS has 17 members in its table; without the reserved one 16 names remain.
        const std::vector<std::string> names = childNames(status);
        // The reserved byte keeps its place and leaves no member.
        EXPECT_EQ(16u, names.size());
        EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "reserved"));
        // The byte at offset 8 of the block is the lowest of a little-endian DWORD, so a 1 there
        // reads as 0x00000001. Had the nested record been read from the wrong start, this would be
        // zero.
        EXPECT_EQ("0x00000001", text(children(status)[2], "ATTR_NAME_VALUE"));
    }
    // A name spelt the other way is no member of the report record.
    std::string type;
    // The size starts at 0, so the check below holds as long as the failed lookup stores no other
    // size.
    unsigned long size = 0, offset = 0;
    bool nested = false;
    // The registered member is spelt DDFFREquest, and names match by exact case. DDFFRequest
    // exists in FENDREL_DDFF_FIXED only as far as these two records go.
    StructureProxy("SENSE_DEFERRED_UPDATE_STATUS").MemberInfo("DDFFRequest", type, size, offset, nested);
    EXPECT_EQ(0u, size);
}

// Passwords, recovery answers and keys never show in a decoded encryption
// buffer; names, counts and the rest show as they are.
TEST(PayloadAndEncryptionLayouts, SecretsOfTheEncryptionBuffersShowOnlyAsAMask)
{
    startDecoding();
    // One pattern serves all layouts in the list. Its named positions follow ENCRYPTION_LOCAL_KEK,
    // where dwRole comes after the first sixteen bytes.
    std::vector<unsigned char> buffer(512, 0);
    for (std::size_t i = 0; i < 16; ++i)
        buffer[i] = 'p';
    buffer[16] = 2;                      // dwRole
    buffer[20] = 'K', buffer[21] = 'E'; // bLocalKEK
    const struct {
        const char* layout;
        const char* member;
        // Unmasked rows matter as much as masked ones: they show that the mask is chosen per
        // member and not for a whole buffer.
        bool masked;
    } cases[] = {
        {"ENCRYPTION_LOCAL_KEK", "bPassword", true},
        {"ENCRYPTION_LOCAL_KEK", "dwRole", false},
        {"ENCRYPTION_LOCAL_KEK", "bLocalKEK", false},
        {"ENCRYPTION_PASSWORD", "bMyPassword", true},
        {"ENCRYPTION_PASSWORD", "bNewPassword", true},
        {"ENCRYPTION_PASSWORD_RECOVERY_PARAMS", "bAnswer", true},
        {"ENCRYPTION_PASSWORD_RECOVERY_PARAMS", "bQuestion", false},
        {"ENCRYPTION_BOOT_PASSWORD", "bBootPassword", true},
        {"ENCRYPTION_UNLOCK_VOLUMES", "bBootPassword", true},
        {"ENCRYPTION_GET_KEY", "bKey", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + "." + c.member);
        // Sized by the layout, because ENCRYPTION_UNLOCK_VOLUMES has 4096 bytes and the others
        // 512. Bytes beyond the pattern keep the filler, so no member there is empty.
        std::vector<unsigned char> bytes(StructureProxy(c.layout).getStructureSize(), 'x');
        // This copies 512 bytes, so a layout added to the list must be at least that large.
        std::copy(buffer.begin(), buffer.end(), bytes.begin());
        // The proxy gets the bytes and their length here; the one above, made from the name alone,
        // serves only to ask for the size.
        const StructureProxy proxy(c.layout, bytes.data(), bytes.size());
        const std::string value = proxy.read(c.member);
        if (c.masked)
            EXPECT_EQ(StructureProxy::SecretMask, value);
        else
            EXPECT_NE(StructureProxy::SecretMask, value);
    }
    // Besides not being masked, the role must read correctly: 02 00 00 00 from offset 16 is
    // 0x00000002.
    EXPECT_EQ("0x00000002", StructureProxy("ENCRYPTION_LOCAL_KEK", buffer.data(), 512).read("dwRole"));
}

} // namespace
