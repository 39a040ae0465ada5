// The structure layout registry on tables of its own: names and types as
// stored, lookups of the first match, the capacities, and the structure
// proxy's answers for what the tables lack.
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "transport/records/registry/StructureLayouts.h"
#include "operations/diagnostics/layouts/StructureRegistry.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "transport/cache/CommandProfiling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

struct StoredTypeCase {
    const char* given;
    const char* stored;
};

TEST(StructureRegistry, StoresTypesWithoutTheirPrefixAndNamesCutTo63Characters)
{
    const StoredTypeCase cases[] = {
        {"SA_DWORD", "DWORD"},
        {"SA_DWORD []", "DWORD []"},
        {"SA_RESERVED []", "RESERVED []"},
        {"char []", "char []"},
        {"char", "char"},
        {"PHYSICAL_PORT_INFO []", "PHYSICAL_PORT_INFO []"},
        {"SCSI_DEVICE_INFO", "SCSI_DEVICE_INFO"},
        {"SA_", ""},
    };
    auto registry = std::make_unique<StructureRegistry>();
    registry->addStructure("S");
    for (const StoredTypeCase& c : cases) {
        SCOPED_TRACE(c.given);
        registry->addStructureMember("S", c.given, 0, 1, c.given);
        const MemberInstance* member = registry->findMember(0, c.given);
        ASSERT_NE(nullptr, member);
        EXPECT_STREQ(c.stored, member->type);
    }

    const std::string longName(70, 'n');
    registry->addStructure(longName.c_str());
    const StructureInstance& cut = registry->structureAt(1);
    EXPECT_EQ(std::string(63, 'n'), cut.name);
    for (std::size_t i = 63; i < sizeof cut.name; ++i)
        EXPECT_EQ('\0', cut.name[i]);
    // A given name of 64 characters or more never matches.
    EXPECT_EQ(StructureRegistry::None, registry->findStructure(longName.c_str()));
    EXPECT_EQ(StructureRegistry::None, registry->findStructure(std::string(64, 'n').c_str()));
    EXPECT_EQ(1, registry->findStructure(std::string(63, 'n').c_str()));
    registry->addStructureMember(std::string(63, 'n').c_str(), "m", 0, 1, ("SA_" + std::string(70, 't')).c_str());
    EXPECT_EQ(std::string(63, 't'), registry->findMember(1, "m")->type);
}

TEST(StructureRegistry, IgnoresMembersOfUnknownStructuresAndUsesTheFirstOfTwoNamesakes)
{
    auto registry = std::make_unique<StructureRegistry>();
    registry->addStructureMember("MISSING", "m", 0, 4, "SA_DWORD");
    EXPECT_EQ(0u, registry->memberCount());

    registry->addStructure("TWICE");
    registry->addStructure("TWICE");
    registry->setStructureSize("TWICE", 8);
    registry->addStructureMember("TWICE", "first", 0, 4, "SA_DWORD");
    EXPECT_EQ(8u, registry->structureAt(0).size);
    EXPECT_EQ(0u, registry->structureAt(1).size);
    EXPECT_EQ(0, registry->memberAt(0).structure);

    // Registrations that go back and forth between structures still reach
    // the first namesake.
    registry->addStructure("OTHER");
    registry->addStructure("TWICE");
    registry->addStructureMember("OTHER", "o", 0, 4, "SA_DWORD");
    registry->addStructureMember("TWICE", "second", 4, 4, "SA_DWORD");
    registry->setStructureSize("OTHER", 4);
    registry->setMemberSecret("TWICE", "second");
    EXPECT_EQ(2, registry->memberAt(1).structure);
    EXPECT_EQ(0, registry->memberAt(2).structure);
    EXPECT_TRUE(registry->memberAt(2).secret);
    EXPECT_EQ(4u, registry->structureAt(2).size);
    EXPECT_EQ(0u, registry->structureAt(3).size);

    const StructureProxy proxy("TWICE", *registry);
    EXPECT_EQ(8u, proxy.getStructureSize());
    ASSERT_EQ(2u, proxy.memberNameList().size());
    EXPECT_STREQ("first", *proxy.memberNameList().begin());
}

TEST(StructureRegistry, IgnoresRegistrationsBeyondItsCapacities)
{
    auto registry = std::make_unique<StructureRegistry>();
    for (unsigned long i = 0; i <= StructureRegistry::StructureCapacity; ++i)
        registry->addStructure(("S" + std::to_string(i)).c_str());
    EXPECT_EQ(StructureRegistry::StructureCapacity, registry->structureCount());
    EXPECT_EQ(StructureRegistry::None, registry->findStructure("S256"));
    for (unsigned long i = 0; i <= StructureRegistry::MemberCapacity; ++i)
        registry->addStructureMember("S0", ("m" + std::to_string(i)).c_str(), i, 1, "SA_BYTE");
    EXPECT_EQ(StructureRegistry::MemberCapacity, registry->memberCount());
    EXPECT_EQ(nullptr, registry->findMember(0, "m2560"));
    EXPECT_NE(nullptr, registry->findMember(0, "m2559"));
}

// What the proxy answers for a structure or member the tables lack, and
// for a type no proxy serves.
TEST(StructureProxy, AnswersForMissingStructuresMembersAndTypes)
{
    DiagnosticTest::startDecoding();
    auto registry = std::make_unique<StructureRegistry>();
    registry->addStructure("PORT");
    registry->setStructureSize("PORT", 12);
    registry->addStructure("HOLDER");
    registry->addStructureMember("HOLDER", "ports", 0, 24, "PORT []");
    registry->addStructureMember("HOLDER", "device", 24, 2, "SCSI_DEVICE_INFO");
    registry->addStructureMember("HOLDER", "word", 26, 2, "SA_WORD");
    registry->setStructureSize("HOLDER", 28);
    unsigned char buffer[28] = {};
    buffer[24] = 0x1F;
    buffer[25] = 0xA2;
    buffer[26] = 0x02;
    buffer[27] = 0x01;

    StructureProxy missing("NO_SUCH_STRUCTURE", buffer, sizeof buffer, *registry);
    EXPECT_EQ(0u, missing.getStructureSize());
    EXPECT_EQ(0u, missing.memberNameList().size());
    EXPECT_EQ("", missing.read("word"));

    StructureProxy holder("HOLDER", buffer, sizeof buffer, *registry);
    struct InfoCase {
        const char* member;
        std::string type;
        unsigned long size, offset;
        bool isStructure;
        std::string value;
    };
    const InfoCase cases[] = {
        {"ports", "PORT []", 24, 0, true, "0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 "
                                           "0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00"},
        {"device", "[unknown]", 2, 24, false, "0x1F 0xA2"},
        {"word", "WORD", 2, 26, false, "0x0102"},
        // A missing member leaves every output as the caller set it.
        {"missing", "preset", 99, 98, true, ""},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.member);
        std::string type = "preset";
        unsigned long size = 99, offset = 98;
        bool isStructure = true;
        holder.MemberInfo(c.member, type, size, offset, isStructure);
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.size, size);
        EXPECT_EQ(c.offset, offset);
        EXPECT_EQ(c.isStructure, isStructure);
        EXPECT_EQ(c.value, holder.read(c.member));
    }

    holder.Write("word", "0xBEEF");
    EXPECT_EQ(0xEF, buffer[26]);
    EXPECT_EQ(0xBE, buffer[27]);
    holder.Write("missing", "0xFF");
    EXPECT_EQ("0xBEEF", holder.read("word"));
}

// A member that does not lie wholly inside the buffer has no value: a short
// buffer is never read past its end (the sanitizers see every byte).
TEST(StructureProxy, ReadsNothingOutsideAShortBuffer)
{
    DiagnosticTest::startDecoding();
    auto registry = std::make_unique<StructureRegistry>();
    registry->addStructure("REPLY");
    registry->addStructureMember("REPLY", "dwFirst", 0, 4, "SA_DWORD");
    registry->addStructureMember("REPLY", "dwSecond", 4, 4, "SA_DWORD");
    registry->addStructureMember("REPLY", "sText", 8, 8, "char []");
    registry->setStructureSize("REPLY", 16);
    std::unique_ptr<unsigned char[]> shortReply(new unsigned char[6]{1, 0, 0, 0, 2, 0});

    StructureProxy proxy("REPLY", shortReply.get(), 6, *registry);
    EXPECT_TRUE(proxy.holds("dwFirst"));
    EXPECT_EQ("0x00000001", proxy.read("dwFirst"));
    EXPECT_FALSE(proxy.holds("dwSecond"));
    EXPECT_EQ("", proxy.read("dwSecond"));
    EXPECT_EQ("", proxy.read("sText"));
    proxy.Write("dwSecond", "0xFFFFFFFF");
    EXPECT_EQ(2, shortReply[4]);
    EXPECT_EQ(16u, proxy.getStructureSize());

    StructureProxy noBuffer("REPLY", nullptr, 16, *registry);
    EXPECT_FALSE(noBuffer.holds("dwFirst"));
    EXPECT_EQ("", noBuffer.read("dwFirst"));
}

TEST(StructureProxy, ShowsASecretMemberOnlyAsTheMask)
{
    DiagnosticTest::startDecoding();
    auto registry = std::make_unique<StructureRegistry>();
    registry->addStructure("LOGIN");
    registry->addStructureMember("LOGIN", "sPassword", 0, 4, "char []");
    registry->setMemberSecret("LOGIN", "sPassword");
    registry->setStructureSize("LOGIN", 4);
    for (const char* bytes : {"abcd", "zz\0\0", "\0\0\0\0"}) {
        unsigned char buffer[4];
        std::memcpy(buffer, bytes, 4);
        EXPECT_EQ(StructureProxy::SecretMask, StructureProxy("LOGIN", buffer, 4, *registry).read("sPassword"));
    }
}

// The command module starts once: a second call, even asking for
// profiling, changes neither the registry nor the switch.
TEST(CommandModule, StartsOnceAndKeepsItsFirstProfilingSwitch)
{
    const bool wasProfiling = Interface::CommandMod::m_enableProfiling;
    Interface::CommandMod::InitializeModule(false);
    const bool afterFirst = Interface::CommandMod::profilingEnabled();
    const StructureRegistry& registry = StructureRegistry::process();
    const unsigned long structures = registry.structureCount(), members = registry.memberCount();
    Interface::CommandMod::InitializeModule(true);
    EXPECT_EQ(afterFirst, Interface::CommandMod::profilingEnabled());
    EXPECT_EQ(structures, registry.structureCount());
    EXPECT_EQ(members, registry.memberCount());
    EXPECT_NE(StructureRegistry::None, registry.findStructure("IDENTIFY_CONTROLLER"));
    Interface::CommandMod::m_enableProfiling = wasProfiling;
}

// Every layout member goes into the process registry with the offset,
// size and type text of its table row, array and served kinds included.
TEST(CommandModule, RegistersEachMemberAsItsLayoutTableGivesIt)
{
    Interface::CommandMod::InitializeModule(false);
    const StructureRegistry& registry = StructureRegistry::process();
    std::size_t groups = 0, checked = 0;
    const StructureLayouts::Group* order = StructureLayouts::registrationOrder(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        for (std::size_t i = 0; i < order[g].count; ++i) {
            const StructureLayout::Structure& layout = order[g].structures[i];
            const long structure = registry.findStructure(std::string(layout.name).c_str());
            ASSERT_NE(StructureRegistry::None, structure) << layout.name;
            for (std::size_t m = 0; m < layout.count; ++m) {
                const StructureLayout::Member& row = layout.members[m];
                const MemberInstance* member = registry.findMember(structure, std::string(row.name).c_str());
                ASSERT_NE(nullptr, member) << layout.name << "." << row.name;
                if (member->offset != row.offset)
                    continue; // a later member of a name used twice
                EXPECT_EQ(row.size, member->size) << layout.name << "." << row.name;
                EXPECT_EQ(row.type, std::string(member->type)) << layout.name << "." << row.name;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

} // namespace
