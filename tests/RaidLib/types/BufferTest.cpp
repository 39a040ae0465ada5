/*
 * Checks two byte containers that differ in ownership. Buffer works on its own copy of the bytes,
 * reuses storage when the size matches, and offers bounded access, text fields and hex dumps.
 * DynamicBuffer either owns its storage or is attached to memory of the caller, and it must
 * release only what it owns. Both are tested by comparing storage pointers as well as content,
 * since a wrong reallocation can leave the content looking right.
 */
#include "RaidLib/types/Buffer.h"
#include "RaidLib/text/DynamicBuffer.h"
#include "tests/RaidLib/StreamCapture.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace RaidLibTest {
namespace {

// The vector dies when this returns, so the result is usable only because Buffer copies the bytes.
Buffer bytes(std::vector<unsigned char> content)
{
    return Buffer(content.size(), content.data());
}

// Empty buffers have a null pointer; they map to an empty vector so tests can compare them like
// others.
std::vector<unsigned char> contentOf(const Buffer& b)
{
    return b.data == nullptr ? std::vector<unsigned char>{}
                             : std::vector<unsigned char>(b.data, b.data + b.length);
}

TEST(Buffer, ConstructionCopyAndAssignment)
{
    EXPECT_EQ(Buffer(0).data, nullptr);
    // A null source wins over the stated length: the buffer is empty, not 5 bytes of unset
    // content.
    EXPECT_EQ(Buffer(5, nullptr).length, 0u);
    Buffer three = bytes({7, 8, 9});
    Buffer copy(three);
    // Distinct pointers prove a deep copy; shared storage would be released twice.
    EXPECT_NE(copy.data, three.data);
    EXPECT_EQ(contentOf(copy), (std::vector<unsigned char>{7, 8, 9}));

    Buffer target = bytes({1, 2, 3});
    unsigned char* storage = target.data;
    target = bytes({4, 5, 6});
    EXPECT_EQ(target.data, storage) << "storage of equal length is reused";
    EXPECT_EQ(contentOf(target), (std::vector<unsigned char>{4, 5, 6}));
    // Assigns the buffer to itself. An assignment that released its storage before copying would
    // lose the bytes here.
    const Buffer& itself = target;
    target = itself;
    EXPECT_EQ(contentOf(target), (std::vector<unsigned char>{4, 5, 6}));
    target = bytes({1});
    EXPECT_EQ(contentOf(target), (std::vector<unsigned char>{1}));
    target = Buffer();
    EXPECT_EQ(target.data, nullptr);
    EXPECT_EQ(target.length, 0u);
}

TEST(Buffer, AllocKeepsLeadingBytesOnlyWhenAsked)
{
    struct Case {
        unsigned long size;
        bool keep;
        std::vector<unsigned char> leading;
    };
    // Growing from 4 to 8 keeps all four bytes, shrinking to 2 keeps the first two, and without
    // the keep flag nothing is promised, so nothing is compared.
    const Case cases[] = {{8, true, {1, 2, 3, 4}}, {2, true, {1, 2}}, {8, false, {}}};
    for (const Case& c : cases) {
        Buffer b = bytes({1, 2, 3, 4});
        // Stops the test on a mismatch, because the lines below read through the pointer.
        ASSERT_EQ(b.Alloc(c.size, c.keep), b.data);
        EXPECT_EQ(b.length, c.size);
        EXPECT_EQ(std::vector<unsigned char>(b.data, b.data + c.leading.size()), c.leading);
    }
    Buffer same = bytes({1, 2, 3, 4});
    unsigned char* storage = same.data;
    EXPECT_EQ(same.Alloc(4, true), storage) << "storage of the asked size is kept";
    EXPECT_EQ(std::vector<unsigned char>(same.data, same.data + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
    EXPECT_EQ(same.Alloc(4, false), storage);
    EXPECT_EQ(same.length, 4u);
    Buffer b = bytes({1, 2, 3, 4});
    // Size 0 leaves no storage, even when asked to keep the bytes.
    EXPECT_EQ(b.Alloc(0, true), nullptr);
    EXPECT_EQ(b.length, 0u);
}

TEST(Buffer, ComparesByContentAndReadsBytesInBounds)
{
    EXPECT_EQ(Buffer(), Buffer());
    Buffer zeros(4);
    zeros.Clear();
    // Four zero bytes are not the same as no bytes, so the length takes part in the comparison.
    EXPECT_NE(zeros, Buffer());
    EXPECT_NE(bytes({1, 2, 3}), bytes({1, 2, 4}));
    EXPECT_EQ(bytes({1, 2, 3}), bytes({1, 2, 3}));
    EXPECT_EQ(bytes({1, 2, 3}).getByte(2), 3);
    // Reading past the end gives 0, which a caller cannot tell from a stored zero byte.
    EXPECT_EQ(bytes({1, 2, 3}).getByte(3), 0);
    EXPECT_EQ(Buffer().getByte(0), 0);
}

TEST(Buffer, SetBytesWritesAZeroPaddedFieldInsideTheBuffer)
{
    const std::string text31(31, 'p');
    Buffer b(512);
    b.Clear();
    // Plants a non-zero value in the last byte of the field, which covers 1 to 32, so the zero
    // found there later must have been written by setBytes.
    b.data[32] = 0xee;
    ASSERT_TRUE(b.setBytes(1, text31.c_str(), 32));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.data + 1), 31), text31);
    EXPECT_EQ(b.data[32], 0) << "the field's terminating zero";

    Buffer untouched(512);
    untouched.Clear();
    // The text must be shorter than the field: 32 characters in 32 bytes leave no room for the
    // terminating zero, so the call is refused.
    EXPECT_FALSE(untouched.setBytes(1, std::string(32, 'x').c_str(), 32));
    EXPECT_FALSE(untouched.setBytes(512, "a", 1));
    // A refused call must leave every byte as it was, hence the comparison with a cleared buffer
    // of the same size.
    EXPECT_EQ(untouched, [] { Buffer z(512); z.Clear(); return z; }());

    // A count past the field or the end never leaves the storage.
    Buffer small(4);
    small.Clear();
    // Only two bytes remain after offset 2, so the text is cut to ab with no terminating zero, and
    // the call still reports success.
    EXPECT_TRUE(small.setBytes(2, "abc", 32));
    EXPECT_EQ(contentOf(small), (std::vector<unsigned char>{0, 0, 'a', 'b'}));
}

TEST(Buffer, HexDumps)
{
    // Four unprintable bytes fill the first row and show as blanks; the fifth leaves a partly
    // filled row.
    Buffer five = bytes({0x01, 0x02, 0x03, 0x04, 0x41});
    EXPECT_EQ(captureStream([&](FILE* f) { five.PrintAsReceived(f); }),
              "0000: 01020304 :     \n0004: 41------ : A   \n");
    // Print reverses each group of four, so 01 02 03 04 reads 04030201, as a little-endian word
    // would. The text column is reversed too, which moves the lone A to the right.
    EXPECT_EQ(captureStream([&](FILE* f) { five.Print(f); }),
              "0000: 04030201 :     \n0004: ------41 :    A\n");
    EXPECT_EQ(captureStream([&](FILE* f) { five.RawHexPrint(f); }), "01 02 03 04 41 ");
    // An empty buffer still prints one row of dashes here, while the raw dump prints nothing.
    EXPECT_EQ(captureStream([&](FILE* f) { Buffer().Print(f); }), "0000: -------- :     \n");
    EXPECT_EQ(captureStream([&](FILE* f) { Buffer().RawHexPrint(f); }), "");
    EXPECT_EQ(captureStream([&](FILE* f) { bytes({'a', 'b', 'c', 'd'}).PrintAsReceived(f); }),
              "0000: 61626364 : abcd\n");
}

// Turns a thrown exception into its code, with 0 for no throw, so a test can go on to check that
// the buffer is unchanged. Other exceptions pass through.
int codeOf(void (*action)(DynamicBuffer&), DynamicBuffer& b)
{
    try {
        action(b);
    } catch (const DynamicBufferException& e) {
        return e.code;
    }
    return 0;
}

TEST(DynamicBuffer, ResizesCarryingBytesOverOrRefusing)
{
    DynamicBuffer sixteen(16);
    void* before = sixteen.getData();
    // The arguments are the new size and the count of bytes to preserve. Keeping 8 bytes in 4 is
    // impossible, so it fails with code 2 and leaves pointer and capacity alone.
    EXPECT_EQ(codeOf([](DynamicBuffer& b) { b.AllocAndPreserve(4, 8); }, sixteen), 2);
    EXPECT_EQ(sixteen.getData(), before);
    EXPECT_EQ(sixteen.getCapacity(), 16u);
    EXPECT_EQ(codeOf([](DynamicBuffer& b) { b.AllocAndPreserve(0, 1); }, sixteen), 2);
    EXPECT_EQ(sixteen.AllocAndPreserve(0, 0), nullptr);
    EXPECT_EQ(sixteen.getCapacity(), 0u);

    DynamicBuffer two(2);
    static_cast<char*>(two.getData())[0] = 'x';
    static_cast<char*>(two.getData())[1] = 'y';
    // Asks to preserve 8 bytes where only 2 exist, so just those two are checked afterwards.
    char* grown = static_cast<char*>(two.AllocAndPreserve(8, 8));
    EXPECT_EQ(std::string(grown, 2), "xy");
    EXPECT_EQ(two.getCapacity(), 8u);
    EXPECT_TRUE(two.isOwned());
}

TEST(DynamicBuffer, NeverReleasesAttachedStorage)
{
    // Under the address sanitizer a release of `outside` would fail.
    char outside[8] = "abcdefg";
    {
        // The inner scope makes the destructor run while it is attached to the outside array,
        // before the last check reads that array.
        DynamicBuffer b(outside, sizeof outside);
        EXPECT_FALSE(b.isOwned());
        b.Free();
        EXPECT_EQ(b.getData(), nullptr);
        b.Attach(outside, sizeof outside);
        // Allocating while attached must move to fresh, owned storage and leave the caller's array
        // behind.
        void* allocated = b.Alloc(4);
        EXPECT_EQ(allocated, b.getData());
        EXPECT_NE(allocated, static_cast<void*>(outside));
        EXPECT_TRUE(b.isOwned());
        b.Attach(outside, sizeof outside);
        EXPECT_EQ(b.Attach(outside, 4), outside) << "re-attaching keeps the storage";
        EXPECT_EQ(b.getCapacity(), 4u);
    }
    DynamicBuffer owned(4);
    std::memcpy(owned.getData(), "wxyz", 4);
    char target[6] = {};
    // Copies three bytes into the new storage before switching to it. The result is null here, so
    // the new pointer has to be read from getData.
    EXPECT_EQ(owned.AttachAndPreserve(target, sizeof target, 3), nullptr);
    EXPECT_EQ(std::string(target, 3), "wxy");
    EXPECT_EQ(owned.getData(), target);
    EXPECT_FALSE(owned.isOwned());
    EXPECT_EQ(std::string(outside), "abcdefg");
}

} // namespace
} // namespace RaidLibTest
