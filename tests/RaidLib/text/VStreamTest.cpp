// The formatting stream: numbers in each notation and format state as one
// table of state and value to text, texts in a field, fixed buffers that
// overflow, owned buffers that grow, and tag ends taken off and put back.
#include "RaidLib/text/VStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using namespace VStream_NS;

// Each row pairs a setup that changes the format state with a write that emits a value, so a
// single loop can run the whole table. Both take the stream by reference and run in that order on
// the same stream.
struct Case {
    const char* name;
    std::function<void(VStream&)> setup;
    std::function<void(VStream&)> write;
    const char* expected;
};

// Setup for the rows that check the format state a new stream starts with.
void none(VStream&) {}

// The rows for LONG_MIN and ULONG_MAX spell out the 64-bit limits, so they match only where long
// has 64 bits. LONG_MIN has no positive counterpart in long, so a formatter that simply negated it
// would overflow.
TEST(VStream, NumbersInEachNotation)
{
    // A new stream suppresses thousands separators, so that row clears no1000sep. The second
    // argument of Put is a byte width: -2 in 2 bytes is 0xfffe. Powers of 1024 carry after
    // rounding: 1048575 / 1024 is 1023.999, which rounds to 1024 and becomes 1.000k2. Decimal
    // justify counts the width up to the point, so -2 fills five columns and .5 follows. The
    // binary row expects no digits, yet the width of 6 is used up, since x comes out unpadded.
    const Case cases[] = {
        {"negative decimal", none, [](VStream& s) { s.Put(-1234567L); }, "-1234567"},
        {"thousands", [](VStream& s) { s.Clear(no1000sep); },
         [](VStream& s) { s.Put(-1234567L); }, "-1,234,567"},
        {"zero", none, [](VStream& s) { s.Put(0UL); }, "0"},
        {"most negative", none, [](VStream& s) { s.Put(LONG_MIN); }, "-9223372036854775808"},
        {"largest unsigned", none, [](VStream& s) { s.Put(ULONG_MAX); }, "18446744073709551615"},
        {"power10", [](VStream& s) { s.setFormat(power10); }, [](VStream& s) { s.Put(12345UL); },
         "1.235e4"},
        {"power10 small", [](VStream& s) { s.setFormat(power10); },
         [](VStream& s) { s.Put(0.05); }, "5.000e-2"},
        {"engineering", [](VStream& s) { s.setFormat(engineering); },
         [](VStream& s) { s.Put(12345UL); }, "12.35e3"},
        {"engineering small", [](VStream& s) { s.setFormat(engineering); },
         [](VStream& s) { s.Put(0.05); }, "50.00e-3"},
        {"exponent digits and sign",
         [](VStream& s) {
             // 12345 is 1.2345 times ten to the fourth, and four significant digits round that to
             // 1.235.
             s.setFormat(power10);
             // Pads the exponent with zeros to three digits, so 4 is written as 004.
             s.setExpPrecision(3);
             s.Set(showpositiveexponent);
             s.Set(capitals);
         },
         [](VStream& s) { s.Put(12345UL); }, "1.235E+004"},
        {"no exponent", [](VStream& s) { s.setFormat(power10); s.Set(noexponent); },
         [](VStream& s) { s.Put(12345UL); }, "1.235"},
        {"hex", [](VStream& s) { s.setFormat(base16); }, [](VStream& s) { s.Put(255UL); }, "0xff"},
        {"hex zero", [](VStream& s) { s.setFormat(base16); }, [](VStream& s) { s.Put(0UL); },
         "0x0"},
        {"hex minus one", [](VStream& s) { s.setFormat(base16); },
         [](VStream& s) { s.Put(-1L, 4); }, "0xffffffff"},
        {"hex minus two", [](VStream& s) { s.setFormat(base16); },
         [](VStream& s) { s.Put(-2L, 2); }, "0xfffe"},
        {"hex capitals and digits",
         [](VStream& s) {
             s.setFormat(base16);
             // Raises the hex digits only; the x of the prefix stays in lower case.
             s.Set(capitals);
             // In base 16 the precision pads with leading zeros, so ab becomes 00AB.
             s.setNumPrecision(4);
         },
         [](VStream& s) { s.Put(0xabUL); }, "0x00AB"},
        {"1024 powers", [](VStream& s) { s.setFormat(power1024); },
         [](VStream& s) { s.Put(1536UL); }, "1.500k1"},
        {"gigabyte", [](VStream& s) { s.setFormat(power1024); },
         [](VStream& s) { s.Put(1073741824UL); }, "1.000k3"},
        {"below 1024", [](VStream& s) { s.setFormat(power1024); },
         [](VStream& s) { s.Put(1023UL); }, "1023k0"},
        {"step up", [](VStream& s) { s.setFormat(power1024); s.Set(power1024stepup); },
         [](VStream& s) { s.Put(1000UL); }, "0.977k1"},
        {"rounds up to the next power", [](VStream& s) { s.setFormat(power1024); },
         [](VStream& s) { s.Put(1048575UL); }, "1.000k2"},
        {"binary integer", [](VStream& s) { s.setFormat(binary); s.setFieldWidth(6); },
         [](VStream& s) { s.Put(42UL).Put("x"); }, "x"},
        {"double", none, [](VStream& s) { s.Put(2.5); }, "2.5"},
        {"negative double", none, [](VStream& s) { s.Put(-0.125); }, "-0.125"},
        {"whole double", none, [](VStream& s) { s.Put(3.0); }, "3"},
        {"rounded", [](VStream& s) { s.setNumPrecision(3); }, [](VStream& s) { s.Put(9.996); },
         "10.0"},
        {"truncated", [](VStream& s) { s.setNumPrecision(3); s.Set(VStream_NS::truncate); },
         [](VStream& s) { s.Put(9.996); }, "9.99"},
        {"fifteen digits", none, [](VStream& s) { s.Put(999999999999999.875); },
         "1000000000000000"},
        {"fraction digits", [](VStream& s) { s.setDecPrecision(3); },
         [](VStream& s) { s.Put(2.5); }, "2.500"},
        {"no lead zero", [](VStream& s) { s.Set(noleadzero); }, [](VStream& s) { s.Put(0.25); },
         ".25"},
        {"signs", [](VStream& s) { s.Set(showpositive); }, [](VStream& s) { s.Put(7UL); }, "+7"},
        {"no negative", [](VStream& s) { s.Set(nonegative); }, [](VStream& s) { s.Put(-7L); },
         "7"},
        {"decimal point", [](VStream& s) { s.Set(showdecimalpoint); },
         [](VStream& s) { s.Put(7UL); }, "7."},
        {"decimal justify", [](VStream& s) { s.setJustify(decimaljustify); s.setFieldWidth(5); },
         [](VStream& s) { s.Put(-2.5); }, "   -2.5"},
        {"right justify", [](VStream& s) { s.setJustify(rightjustify); s.setFieldWidth(5); },
         [](VStream& s) { s.Put(42UL); }, "   42"},
        {"not a number", none, [](VStream& s) { s.Put(std::nan("")); }, "nan"},
        {"infinity", none,
         [](VStream& s) { s.Put(-std::numeric_limits<double>::infinity()); }, "-inf"},
        {"too large", none, [](VStream& s) { s.Put(1e30); }, "out of range"},
        {"too large in powers of 1024", [](VStream& s) { s.setFormat(power1024); },
         [](VStream& s) { s.Put(-1e30); }, "-out of range"},
        {"double bits", [](VStream& s) { s.setFormat(base16); }, [](VStream& s) { s.Put(1.0); },
         "0x3ff0000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so no setting or text of one row reaches the next.
        VStream stream(0ul);
        c.setup(stream);
        c.write(stream);
        EXPECT_EQ(stream.text(), c.expected);
    }
}

// Four characters in a field of 7 leave three spare columns. The two centred modes differ in where
// the odd one goes: centerleftjustify pads 1 before and 2 after, centerrightjustify 2 before and 1
// after.
TEST(VStream, TextsInAField)
{
    struct Place {
        uint32_t justify;
        const char* expected;
    };
    for (const Place& p : {Place{leftjustify, "abcd   "}, Place{rightjustify, "   abcd"},
                           Place{centerleftjustify, " abcd  "},
                           Place{centerrightjustify, "  abcd "}}) {
        VStream stream(0ul);
        stream.setJustify(p.justify);
        stream.setFieldWidth(7);
        // The width applies to one Put only, so the second text must follow without padding of its
        // own.
        stream.Put("abcd").Put("!");
        EXPECT_EQ(stream.text(), std::string(p.expected) + "!") << p.justify;
    }
    VStream stream(0ul);
    // A code point that does not fit in one byte is written as a question mark, and a null text
    // adds nothing.
    stream.PutChar(0x263a).Put('A').Put(static_cast<const char*>(nullptr));
    EXPECT_EQ(stream.text(), "?A");
}

// Of the 16 bytes, 12 can hold text; the other 4 stay in reserve. The stream signals a full buffer
// in two ways: single characters start over at the front and set a flag, while a block that is too
// large throws.
TEST(VStream, FixedBufferOverflowsInsteadOfGrowing)
{
    char buffer[16];
    VStream stream(buffer, sizeof buffer);
    for (int i = 0; i < 12; ++i)
        stream.Put('a');
    EXPECT_FALSE(stream.isOverflowed());
    // The thirteenth character finds the buffer full. It goes to position 0, the length restarts
    // at 1, and the first twelve characters no longer count as content.
    stream.Put('b');
    EXPECT_TRUE(stream.isOverflowed());
    EXPECT_EQ(stream.length, 1u);
    EXPECT_EQ(buffer[0], 'b');
    EXPECT_EQ(stream.getCapacity(), 16u);
    // Clears the overflow flag as well as the length, so the stream can be used again.
    stream.Discard();
    EXPECT_FALSE(stream.isOverflowed());
    EXPECT_EQ(stream.length, 0u);

    // One byte more than the 12 usable ones. The stream was just emptied, so starting over cannot
    // make room and the call has to throw.
    const std::string large(13, 'x');
    EXPECT_THROW(stream.PutBytes(large.data(), large.size()), VStreamException);
}

TEST(VStream, OwnedBufferGrowsInSteps)
{
    VStream empty(0ul);
    empty.Put('a');
    // The first write to a stream of capacity 0 allocates 32 bytes, not just the one needed.
    EXPECT_EQ(empty.getCapacity(), 32u);

    VStream page(4096ul);
    // 4092 bytes plus the 4 in reserve fill the page exactly, so the capacity must not change yet.
    const std::string first(4092, 'a');
    page.PutBytes(first.data(), first.size());
    EXPECT_EQ(page.getCapacity(), 4096u);
    const std::string more(5000, 'b');
    page.PutBytes(more.data(), more.size());
    // 9092 bytes of text plus 4 in reserve need 9096, which rounds up to three steps of 4096.
    // Doubling would have given 16384.
    EXPECT_EQ(page.getCapacity(), 12288u);
    EXPECT_EQ(page.length, 9092u);
    // The slice spans the seam at 4092, showing that the old bytes survived the move and the new
    // ones follow directly.
    EXPECT_EQ(page.text().substr(4090, 4), "aabb");
}

TEST(VStream, TagEndsComeOffAndGoBack)
{
    VStream stream(0ul);
    stream.Put("<a/>");
    // Takes off the closing bracket and the slash before it, and records each in the state so that
    // attributes can be appended to the open tag.
    stream.PopEOT();
    EXPECT_EQ(stream.text(), "<a");
    EXPECT_EQ(stream.state & (statePoppedGt | statePoppedSlash), statePoppedGt | statePoppedSlash);
    stream.Put(" b=\"1\"");
    stream.PushEOT();
    EXPECT_EQ(stream.text(), "<a b=\"1\"/>");
    // Putting the end back also clears both flags; left set, they would describe characters that
    // are already in the text.
    EXPECT_EQ(stream.state, 0u);

    // Without a slash in the original end, only the bracket may return. A slash added here would
    // turn an opening tag into an empty element.
    VStream open(0ul);
    open.Put("<a>");
    open.PopEOT();
    open.PushEOT();
    EXPECT_EQ(open.text(), "<a>");
}

TEST(VStream, FlushHandsTheTextToTheSink)
{
    struct Collect : VStreamSink {
        // Appends, so text handed over in several calls would still compare as one string.
        void write(const char* data, uint64_t count) override { text.append(data, count); }
        std::string text;
    } sink;
    // Declared after the sink, so it is destroyed first and never outlives the object it points
    // to.
    VStream stream(0ul);
    stream.setSink(&sink);
    stream.Put("abc");
    stream.Flush();
    EXPECT_EQ(sink.text, "abc");
    // Flushing empties the buffer; otherwise the next flush would deliver the same text again.
    EXPECT_EQ(stream.length, 0u);
    EXPECT_EQ(stream.GetHexPrefixChar(1), 'x');
    // An index past the end of the prefix gives zero and not a stray character.
    EXPECT_EQ(stream.GetHexPrefixChar(9), 0);
}

}  // namespace
