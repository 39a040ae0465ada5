// The type proxies: the text of member bytes by type, the parse of text
// back into bytes, the texts of values in hand, and the process's proxy
// list as the operation's first construction fills it.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/TypeProxy.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Looks up a proxy by its exact name after startDecoding, so that a test does not depend on
// another having filled the list first. EXPECT is used because gtest's ASSERT macros cannot be
// used in a function that returns a value; a miss is therefore recorded and the null pointer still
// returned. Callers dereference the result at once, so pass registered names.
Common::shared_ptr<TypeProxy> registered(const char* type)
{
    DiagnosticTest::startDecoding();
    const Common::shared_ptr<TypeProxy> proxy = TypeProxyFactory().find(type);
    EXPECT_TRUE(static_cast<bool>(proxy)) << type;
    return proxy;
}

struct ReadCase {
    const char* type;
    Bytes bytes;
    std::string text;
};

TEST(TypeProxy, ReadsMemberBytesAsTheTextOfTheirType)
{
    // Numbers are stored least significant byte first and shown at full width: {0x02, 0x01} as
    // WORD is 0x0102, and a QWORD has sixteen digits even when its upper half is zero. The char []
    // row builds its expected string with an explicit length of 8, because a plain literal would
    // stop at the first zero byte while Read keeps them all.
    const ReadCase cases[] = {
        {"BYTE", {0x0A}, "0x0A"},
        {"WORD", {0x02, 0x01}, "0x0102"},
        {"DWORD", {0x78, 0x56, 0x34, 0x12}, "0x12345678"},
        {"QWORD", {0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}, "0x0000000012345678"},
        {"DWORD", {0x78, 0x56}, ""}, // smaller than one element
        {"BYTE []", {0x1F, 0x00, 0xA2}, "0x1F 0x00 0xA2"},
        {"WORD []", {0x01, 0x00, 0x02, 0x00, 0xFF}, "0x0001 0x0002"}, // the odd byte is not shown
        {"DWORD []", {0x78, 0x56, 0x34, 0x12, 0x02, 0, 0, 0}, "0x12345678 0x00000002"},
        {"QWORD []", {}, ""},
        {"char []", {'A', 'B', 0, 0, 0, 0, 0, 0}, std::string("AB\0\0\0\0\0\0", 8)},
        {"char", {'Q'}, "Q"},
        {"RESERVED []", {0xDE, 0xAD}, ""},
        {"RESERVED", {0xFF}, ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.type);
        // Starting from a non-empty text proves that Read replaces it. Without this, the rows
        // expecting "" would also pass if Read left its output alone.
        std::string text = "stale";
        registered(c.type)->Read(c.bytes.data(), c.bytes.size(), text);
        EXPECT_EQ(c.text, text);
    }
    std::string text;
    // Built directly rather than found in the factory: a default-made proxy has the name
    // "[unknown]" and shows its bytes like BYTE [].
    HexTypeProxy hex;
    EXPECT_EQ("[unknown]", hex.name());
    const Bytes bytes{0x1F, 0x00, 0xA2};
    hex.Read(bytes.data(), bytes.size(), text);
    EXPECT_EQ("0x1F 0x00 0xA2", text);
}

struct WriteCase {
    const char* type;
    Bytes before;
    std::string text;
    Bytes after;
};

TEST(TypeProxy, ParsesTextBackIntoTheMemberBytes)
{
    // Tokens are hexadecimal with or without a 0x or 0X prefix, and leading or repeated spaces are
    // skipped. Text longer than the member is cut off, as ABCDEFGH into four bytes gives ABCD;
    // shorter text is filled up with zeros. A RESERVED member ignores its text and is zeroed.
    const WriteCase cases[] = {
        {"BYTE", {0xFF}, "0x0A", {0x0A}},
        {"BYTE", {0xFF}, "0A", {0x0A}},
        {"BYTE", {0xFF}, "A", {0x0A}},
        {"WORD []", {0xFF, 0xFF, 0xFF, 0xFF}, "  0x0001   0x0002", {0x01, 0x00, 0x02, 0x00}},
        {"DWORD []", Bytes(8, 0xFF), "0x12345678 0x00000002", {0x78, 0x56, 0x34, 0x12, 0x02, 0, 0, 0}},
        {"DWORD", Bytes(4, 0), "0x12345678 0x99999999", {0x78, 0x56, 0x34, 0x12}}, // surplus tokens ignored
        {"QWORD", Bytes(8, 0), "0X0102030405060708", {8, 7, 6, 5, 4, 3, 2, 1}},
        {"char []", Bytes(4, 0xFF), "ABCDEFGH", {'A', 'B', 'C', 'D'}},
        {"char []", Bytes(4, 0xFF), "AB", {'A', 'B', 0, 0}},
        {"RESERVED []", {1, 2, 3}, "anything", {0, 0, 0}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " <- " + c.text);
        // Works on a copy whose length is fixed by the case, so the comparison covers each byte of
        // the member, including those the text does not reach.
        Bytes bytes = c.before;
        registered(c.type)->Write(bytes.data(), bytes.size(), c.text);
        EXPECT_EQ(c.after, bytes);
    }
}

TEST(TypeProxy, ReadingAndWritingBackRestoresEveryNumberMember)
{
    // Sixteen bytes divide evenly by each element width (1, 2, 4 and 8), so no array type leaves a
    // remainder that its text would omit.
    const Bytes original{0x01, 0xF2, 0x03, 0xE4, 0x05, 0xD6, 0x07, 0xC8, 0x09, 0xBA, 0x0B, 0xAC, 0x0D, 0x9E, 0x0F, 0x80};
    for (const char* type : {"BYTE", "WORD", "DWORD", "QWORD", "BYTE []", "WORD []", "DWORD []", "QWORD []"}) {
        SCOPED_TRACE(type);
        const Common::shared_ptr<TypeProxy> proxy = registered(type);
        std::string text;
        proxy->Read(original.data(), original.size(), text);
        Bytes copy(original.size(), 0);
        proxy->Write(copy.data(), copy.size(), text);
        std::string again;
        proxy->Read(copy.data(), copy.size(), again);
        // The two texts are compared, not the bytes, since a type without [] need not show the
        // whole 16-byte member; bytes it does not show stay zero in the copy.
        EXPECT_EQ(text, again);
    }
}

TEST(TypeProxy, GivesValuesInHandTheTextOfTheirWidth)
{
    EXPECT_EQ("0x0A", toNumberTypeProxy<unsigned char>(10));
    EXPECT_EQ("0x0102", toNumberTypeProxy<unsigned short>(258));
    // A negative value is shown as its two's complement bits at the width of the type, so -2 as a
    // four-byte int becomes 0xFFFFFFFE.
    EXPECT_EQ("0xFFFFFFFE", toNumberTypeProxy<int>(-2));
    const unsigned int values[] = {1, 2};
    // The second argument counts bytes, not elements: 8 bytes are two four-byte values, while 6
    // hold one whole value and the two bytes left over are dropped.
    EXPECT_EQ("0x00000001 0x00000002", toNumberTypeProxyWithSize<unsigned int>(values, 8));
    EXPECT_EQ("0x00000001", toNumberTypeProxyWithSize<unsigned int>(values, 6));
    const unsigned long long big = 0x0102030405060708ull;
    EXPECT_EQ("0x0102030405060708", toNumberTypeProxyWithSize<unsigned long long>(&big, 8));
}

// The first construction registers the twelve proxies once; later ones,
// and a second proxy of a registered name, change nothing, and the
// proxies outlive every operation object.
TEST(TypeProxyFactory, KeepsTheFirstProxyOfEachName)
{
    DiagnosticTest::startDecoding();
    TypeProxyFactory factory;
    const Common::shared_ptr<TypeProxy> text = factory.find("char []");
    ASSERT_TRUE(static_cast<bool>(text));
    EXPECT_NE(nullptr, dynamic_cast<StringTypeProxy*>(text.get()));
    {
        // The inner scope makes the operation both construct and destruct before the next lookup,
        // so the pointer comparison covers both events.
        Operations::ReadDeviceDiagnosticInfo again;
    }
    // Comparing raw pointers shows it is the same object, which a comparison of names could not.
    EXPECT_EQ(text.get(), factory.find("char []").get());

    const Common::shared_ptr<TypeProxy> byte = factory.find("BYTE");
    // A proxy of another class under a taken name: were it to replace the first, BYTE members
    // would be shown as characters.
    factory.Add(Common::shared_ptr<TypeProxy>(new StringTypeProxy("BYTE")));
    EXPECT_EQ(byte.get(), factory.find("BYTE").get());
    // Names match exactly, so a trailing space or a different letter case finds nothing and gives
    // a null pointer.
    EXPECT_FALSE(static_cast<bool>(factory.find("BYTE ")));
    EXPECT_FALSE(static_cast<bool>(factory.find("byte")));
    for (const char* type : {"BYTE", "WORD", "DWORD", "QWORD", "BYTE []", "WORD []", "DWORD []", "QWORD []", "char",
                             "char []", "RESERVED", "RESERVED []"}) {
        const Common::shared_ptr<TypeProxy> proxy = factory.find(type);
        ASSERT_TRUE(static_cast<bool>(proxy)) << type;
        // The key a proxy is found by must equal the name it reports.
        EXPECT_EQ(type, proxy->name());
    }
}

} // namespace
