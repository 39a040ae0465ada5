/*
 * Checks that the kind of an address is derived from which of its ids are set, and that copying,
 * comparing, dumping and collecting addresses keep that derivation intact. Addr holds eight ids,
 * with a reserved value marking each as unset; Addr2 adds a library type that takes part in
 * validity. The collections keep addresses in order and compare element by element. A lost chunk
 * id or library type would silently turn one kind of address into another, so many checks look at
 * the kind after an operation and not just at the ids.
 */
#include "RaidLib/types/Addr.h"
#include "RaidLib/types/AddrCollection.h"
#include "tests/RaidLib/StreamCapture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t U = Addr::Unset;
// Chunks need their own unset value because 0x7fffffff, which marks the other ids as unset, is a
// usable chunk id.
constexpr uint64_t UC = Addr::UnsetChunk;

struct KindCase {
    const char* what;
    Addr addr;
    EnumAddrType kind;
};

TEST(Addr, KindFollowsWhichIdsAreSet)
{
    // The ids come in the order adapter, array, logical drive, channel, device, chunk, item, phy.
    // Without an adapter no row is valid, and 0 counts as a set id. A phy takes precedence over an
    // item on the same device, but a channel with a phy and no device stays a channel.
    // Combinations that name two things at once, such as an array and a logical drive, are
    // invalid.
    const KindCase cases[] = {
        {"nothing set", Addr(), ADDR_TYPE_INVALID},
        {"adapter", Addr(3), ADDR_TYPE_ADAPTER},
        {"adapter 0 is a set id", Addr(0), ADDR_TYPE_ADAPTER},
        {"adapter id equal to the unset value", Addr(0x7fffffff), ADDR_TYPE_INVALID},
        {"array", Addr(1, 2, U, U, U, UC, U, U), ADDR_TYPE_ARRAY},
        {"array without adapter", Addr(U, 2, U, U, U, UC, U, U), ADDR_TYPE_INVALID},
        {"array and logical drive", Addr(1, 2, 3, U, U, UC, U, U), ADDR_TYPE_INVALID},
        {"logical drive", Addr(1, U, 3, U, U, UC, U, U), ADDR_TYPE_LOGICAL_DRIVE},
        {"logical drive chunk", Addr(1, U, 3, U, U, 2048, U, U), ADDR_TYPE_CHUNK},
        {"logical drive chunk with channel", Addr(1, U, 3, 0, U, 2048, U, U), ADDR_TYPE_INVALID},
        {"chunk id of 0x7fffffff is set", Addr(1, U, 3, U, U, 0x7fffffff, U, U), ADDR_TYPE_CHUNK},
        {"device", Addr(1, U, U, 0, 5, UC, U, U), ADDR_TYPE_DEVICE},
        {"channel", Addr(1, U, U, 0, U, UC, U, U), ADDR_TYPE_CHANNEL},
        {"channel with phy", Addr(1, U, U, 0, U, UC, U, 4), ADDR_TYPE_CHANNEL},
        {"device chunk", Addr(1, U, U, 0, 5, 64, U, U), ADDR_TYPE_CHUNK},
        {"device chunk with item", Addr(1, U, U, 0, 5, 64, 2, U), ADDR_TYPE_INVALID},
        {"item", Addr(1, U, U, 0, 5, UC, 2, U), ADDR_TYPE_ITEM},
        {"device phy", Addr(1, U, U, 0, 5, UC, U, 4), ADDR_TYPE_SAS_PHY},
        {"device item and phy", Addr(1, U, U, 0, 5, UC, 2, 4), ADDR_TYPE_SAS_PHY},
        {"controller phy", Addr(1, U, U, U, U, UC, U, 4), ADDR_TYPE_SAS_PHY},
        {"device and phy without channel", Addr(1, U, U, U, 5, UC, U, 4), ADDR_TYPE_INVALID},
        {"item without channel", Addr(1, U, U, U, U, UC, 2, U), ADDR_TYPE_INVALID},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(c.addr.getType(), c.kind) << c.what;
        // Validity is tied to the kind for each row, so the two answers cannot drift apart.
        EXPECT_EQ(c.addr.isValid(), c.kind != ADDR_TYPE_INVALID) << c.what;
    }
}

// The record holds signed 32-bit ids. Widening -1 to 64 bits gives all ones, which differs from
// Unset, while 0x7fffffff widens to exactly Unset.
TEST(Addr, RecordConstructorSignExtends)
{
    address record = {-1, 0x7fffffff, 2, 3, 4};
    Addr a(record);
    EXPECT_EQ(a.getAdapterID(), 0xffffffffffffffffULL);
    EXPECT_EQ(a.getArrayID(), U);
    // The record supplies no chunk id, so the constructor has to fill in the chunk's own unset
    // value.
    EXPECT_EQ(a.getChunkID(), UC);
    EXPECT_EQ(a.getType(), ADDR_TYPE_INVALID) << "logical drive and channel both set";
}

// If a copy dropped chunk 2048, the remaining adapter 1 and logical drive 3 would form a valid
// logical drive, and the mistake would pass unnoticed.
TEST(Addr, CopiesKeepTheChunkSoAChunkStaysAChunk)
{
    Addr chunk(1, U, 3, U, U, 2048, U, U);
    Addr copied(chunk);
    Addr assigned;
    assigned = chunk;
    EXPECT_EQ(copied.getType(), ADDR_TYPE_CHUNK);
    EXPECT_EQ(assigned.getType(), ADDR_TYPE_CHUNK);
    EXPECT_TRUE(copied.IsEqual(chunk));

    Addr otherChunk(chunk);
    otherChunk.setChunkID(4096);
    EXPECT_FALSE(otherChunk.IsEqual(chunk)) << "equality includes the chunk id";
    EXPECT_TRUE(Addr().IsEqual(Addr()));

    chunk.clear();
    EXPECT_TRUE(chunk.IsEqual(Addr()));
}

TEST(Addr2, LibraryTypeDecidesValidity)
{
    Addr2 none;
    EXPECT_EQ(none.getType(), ADDR_TYPE_INVALID);

    // An adapter id is set, but an unknown library type makes the whole address invalid.
    Addr2 adapterWithoutType(NEXLOR_TYPE_UNKNOWN, 3, U, U, U, U, UC, U, U);
    EXPECT_EQ(adapterWithoutType.getType(), ADDR_TYPE_INVALID);

    // A library type with no ids at all is already a valid address, of a kind of its own.
    Addr2 library;
    library.setNexlorType(NEXLOR_TYPE_QOR);
    EXPECT_EQ(library.getType(), ADDR_TYPE_NEXLOR);
    EXPECT_TRUE(library.isValid());

    Addr2 adapter(NEXLOR_TYPE_QOR, 3, U, U, U, U, UC, U, U);
    EXPECT_EQ(adapter.getType(), ADDR_TYPE_ADAPTER);

    Addr2 otherFamily(static_cast<EnumNexlorType>(7), 3, U, U, U, U, UC, U, U);
    // IsEqual compares the ids only; IsEqual2 takes the library type into account as well.
    EXPECT_TRUE(otherFamily.IsEqual(adapter));
    EXPECT_FALSE(otherFamily.IsEqual2(adapter));

    otherFamily = Addr(5);
    EXPECT_EQ(otherFamily.getNexlorType(), 7) << "assigning an Addr keeps the library type";
    EXPECT_EQ(otherFamily.getAdapterID(), 5u);
    // Unlike assignment from an Addr, clearing also resets the library type.
    otherFamily.clear();
    EXPECT_EQ(otherFamily.getNexlorType(), NEXLOR_TYPE_UNKNOWN);
    EXPECT_STREQ(otherFamily.typeName(), "Addr2");
    // The serialized name is that of the plain address, so it must not be replaced by the type
    // name.
    EXPECT_STREQ(otherFamily.serializedName(), "Addr");
}

TEST(Addr, DebugDumpLinesUpLabelsAndPrintsLow32Bits)
{
    Addr array(1, 2, U, U, U, UC, U, U);
    std::string text = RaidLibTest::captureStream([&](FILE* f) { array.debug(f); });
    const std::string rule(49, '-');
    // Unset ids print as plain numbers: 2147483647 is 0x7fffffff, and the chunk's 4294967295 is 32
    // one bits.
    EXPECT_EQ(text, rule + "\n"
                    "Type                =???\n"
                    "getAdapterID()      =1\n"
                    "getArrayID()        =2\n"
                    "getLogicalDriveID() =2147483647\n"
                    "getChannelID()      =2147483647\n"
                    "getDeviceID()       =2147483647\n"
                    "getChunkID()        =4294967295\n"
                    "getItemID()         =2147483647\n"
                    "getSASPhyID()       =2147483647\n" +
                        rule + "\n");

    // This dump has one line more, the library type, which must come between the kind and the
    // adapter.
    Addr2 item(NEXLOR_TYPE_QOR, 0, U, U, 1, 2, UC, 3, U);
    text = RaidLibTest::captureStream([&](FILE* f) { item.debug(f); });
    EXPECT_NE(text.find("Type                =ITEM (SAFTE or SESElement)\n"
                        "getNexlorType()     =9\n"
                        "getAdapterID()      =0\n"),
              std::string::npos);
}

TEST(AddrCollection, KeepsOrderAndChunkIds)
{
    AddrCollection list;
    Addr chunk(1, U, U, 0, 5, 64, U, U);
    list.addAddr(chunk);
    list.addAddr(Addr(2));
    ASSERT_EQ(list.getAddrCount(), 2u);
    EXPECT_TRUE(list.getAddr(0).IsEqual(chunk));
    EXPECT_EQ(list.getAddr(0).getType(), ADDR_TYPE_CHUNK);
    // An index past the end yields an unset address, so callers can test its kind.
    EXPECT_EQ(list.getAddr(7).getType(), ADDR_TYPE_INVALID) << "past the end: an unset address";

    AddrCollection same(list);
    EXPECT_TRUE(same == list);
    // The same two addresses in the other order must compare as different.
    AddrCollection reversed;
    reversed.addAddr(Addr(2));
    reversed.addAddr(chunk);
    EXPECT_TRUE(reversed != list);

    // Takes no index: one call brings the count from two to zero, and a further call on the empty
    // list is harmless.
    list.removeAddr();
    EXPECT_EQ(list.getAddrCount(), 0u);
    list.removeAddr();
    EXPECT_EQ(list.getAddrCount(), 0u);
    same.clear();
    EXPECT_EQ(same.getAddrCount(), 0u);
    EXPECT_TRUE(same == list) << "two empty lists are equal";
}

TEST(Addr2Collection, ComparesLibraryTypesAndHandsOutStoredElements)
{
    Addr2Collection a, b;
    Addr2 x(NEXLOR_TYPE_QOR, 1, U, U, U, U, UC, U, U);
    a.addAddr(x);
    // Changes the local address after it was added. The lists differ afterwards, so the first must
    // hold its own copy.
    x.setNexlorType(static_cast<EnumNexlorType>(7));
    b.addAddr(x);
    EXPECT_TRUE(a != b);
    a.getAddr(0).setNexlorType(static_cast<EnumNexlorType>(7));
    EXPECT_TRUE(a == b) << "getAddr hands out the stored element";
}

} // namespace
