// A formatting stream that appends text and formatted numbers to a byte
// buffer: a caller's fixed buffer, where running out of room is recorded as
// an overflow (and the text so far dropped) instead of growing, or a buffer
// the stream owns and grows. Characters pass through a character set and an
// encoding, both owned by the stream. Numbers are written in one of six
// notations chosen by a format state of precisions, option flags, a field
// width and a justification.
//
// Every write keeps 4 spare bytes after the text, so a caller may put a NUL
// at data[length] at any time.
#pragma once

#include "RaidLib/text/DynamicBuffer.h"

#include <cstdint>
#include <string>

class VStream;

namespace VStream_NS {

// Notations.
constexpr uint32_t base10 = 0;
constexpr uint32_t engineering = 1;
constexpr uint32_t power10 = 2;
constexpr uint32_t base16 = 3;
constexpr uint32_t power1024 = 4;
constexpr uint32_t binary = 5;

// Justifications.
constexpr uint32_t leftjustify = 0;
constexpr uint32_t rightjustify = 1;
constexpr uint32_t centerleftjustify = 2;
constexpr uint32_t centerrightjustify = 3;
constexpr uint32_t decimaljustify = 4;
constexpr uint32_t defaults = 0;

// Stream state bits.
constexpr uint32_t stateNoFlush = 1;
constexpr uint32_t statePoppedGt = 2;
constexpr uint32_t statePoppedSlash = 4;
constexpr uint32_t stateOverflow = 8;

// An option flag: applying it sets the bit.
struct FlagManipulator {
    uint32_t mask;
    uint32_t value;
};
constexpr FlagManipulator no1000sep{1, 1};
constexpr FlagManipulator noleadzero{2, 2};
constexpr FlagManipulator showpositive{4, 4};
constexpr FlagManipulator showpositiveexponent{8, 8};
constexpr FlagManipulator nonegative{16, 16};
constexpr FlagManipulator showdecimalpoint{32, 32};
constexpr FlagManipulator power1024stepup{64, 64};
constexpr FlagManipulator capitals{128, 128};
constexpr FlagManipulator noexponent{256, 256};
constexpr FlagManipulator truncate{512, 512};

}  // namespace VStream_NS

// Thrown with code 2 when a fixed buffer cannot take a write at all.
class VStreamException : public DynamicBufferException {
public:
    explicit VStreamException(int32_t c) : DynamicBufferException(c) {}
};

// Where a flushed text goes.
class VStreamSink {
public:
    virtual ~VStreamSink() = default;
    virtual void write(const char* data, uint64_t count) = 0;
};

class VStreamCharset_C {
public:
    virtual ~VStreamCharset_C() = default;
    // Writes the character; false when the set has no such character.
    virtual bool PutChar(VStream& stream, unsigned long code) = 0;
    // Takes the end of the last tag off the text; the new length.
    virtual uint64_t PopEOT(VStream& stream, uint64_t length) = 0;
    virtual const char* Charset() const = 0;
};

class VStreamIso8859_1_C : public VStreamCharset_C {
public:
    // Codes up to 255, as one byte each.
    bool PutChar(VStream& stream, unsigned long code) override;
    // A trailing '>', then a '/' before it.
    uint64_t PopEOT(VStream& stream, uint64_t length) override;
    const char* Charset() const override { return "iso-8859-1"; }
};

class VStreamEncoding_C {
public:
    virtual ~VStreamEncoding_C() = default;
    // A second chance for a character the set rejected; false when not
    // handled.
    virtual bool PutOutOfRangeChar(VStream& stream, unsigned long code) = 0;
    virtual const char* Encoding() const = 0;
};

class VStreamNopEncoding_C : public VStreamEncoding_C {
public:
    bool PutOutOfRangeChar(VStream&, unsigned long) override { return false; }
    const char* Encoding() const override { return "nop"; }
};

class VStream : private DynamicBuffer {
public:
    // The caller's buffer, not owned; without one (null or 0) the stream
    // allocates and owns a buffer on the first write.
    VStream(void* buffer, unsigned long size);
    // An owned buffer of `size` bytes (none for 0).
    explicit VStream(unsigned long size);
    VStream(const VStream&) = delete;
    VStream& operator=(const VStream&) = delete;
    virtual ~VStream();

    // Every format field to its default; a new character set and encoding.
    void SetDefaults();

    VStream& Put(const char* text);
    VStream& Put(char c);
    // `byteWidth` matters only for negative hexadecimal numbers.
    VStream& Put(unsigned long value, unsigned int byteWidth = sizeof(unsigned long));
    VStream& Put(long value, unsigned int byteWidth = sizeof(long));
    VStream& Put(double value);

    VStream& PutBase10(unsigned long value, bool negative);
    VStream& PutBase16(unsigned long value, bool negative, unsigned int byteWidth);
    VStream& PutPower1024(unsigned long value, bool negative);
    // `digits` holds ASCII digits least significant first: the fraction
    // digits from the last one up, then the integer digits from the units
    // up; there is room for one more digit after the most significant one.
    VStream& PutDigits(char* digits, unsigned int integerDigits, unsigned int fractionDigits,
                       bool negative);
    VStream& PutChar(unsigned long code);

    // Raw bytes: they bypass the character set and leave the field width.
    VStream& PutByte(char byte);
    VStream& PutByte(char byte, unsigned long count);
    VStream& PutBytes(const void* bytes, unsigned long count);

    // Room for `count` more bytes and the 4 spare ones.
    void GuaranteeBuffer(unsigned long count);
    void AllocMore(unsigned long extra);
    void Flush();
    // Clears the overflow and empties the text.
    void Discard();
    void PopEOT();
    void PushEOT();

    int GetHexPrefixChar(unsigned int index) const;
    void SetHexPrefixChar(unsigned int index, char c);

    // The format state.
    void Set(VStream_NS::FlagManipulator flag) { formatFlags |= flag.value & flag.mask; }
    void Clear(VStream_NS::FlagManipulator flag) { formatFlags &= ~uint64_t{flag.mask}; }
    void setFormat(uint32_t notation) { format = notation; }
    void setNumPrecision(uint32_t digits) { numprecision = digits; }
    void setDecPrecision(uint32_t digits) { decprecision = digits; }
    void setExpPrecision(uint32_t digits) { expprecision = digits; }
    void setJustify(uint32_t placement) { justify = placement; }
    void setFieldWidth(uint32_t width) { fieldwidth = width; }
    void setReplacementChar(char c) { replacementChar = c; }
    void setDecimalPoint(char c) { decimalPoint = c; }
    void setThousandsSeparator(char c) { thousandsSeparator = c; }
    void setSink(VStreamSink* target) { sink = target; }
    int32_t getExponent() const { return exponent; }
    uint64_t getFormatFlags() const { return formatFlags; }

    using DynamicBuffer::getCapacity;
    char* getData() const { return static_cast<char*>(DynamicBuffer::getData()); }
    bool isOverflowed() const { return (state & VStream_NS::stateOverflow) != 0; }
    // Whether a write the buffer cannot take grows it (an owned buffer, or
    // none yet) rather than overflowing the caller's fixed one.
    bool growsItsBuffer() const { return getData() == nullptr || isOwned(); }
    // The text written so far.
    std::string text() const { return std::string(getData() == nullptr ? "" : getData(), length); }

    uint64_t length = 0;
    uint32_t state = 0;

private:
    friend class VStreamIso8859_1_C;

    bool flag(VStream_NS::FlagManipulator f) const { return (formatFlags & f.value) != 0; }
    // Writes `text` with the field width and justification applied.
    void putJustified(const std::string& text);
    void putSpaces(unsigned long count);
    // The notations' common decimal writer over digits most significant
    // first; `integerDigits` of them before the point.
    void putDecimal(std::string digits, unsigned int integerDigits, bool negative);

    VStreamSink* sink = nullptr;
    VStreamCharset_C* charset = nullptr;
    VStreamEncoding_C* encoding = nullptr;
    uint32_t format = VStream_NS::base10;
    uint32_t numprecision = 0;
    uint32_t decprecision = 0;
    uint32_t expprecision = 0;
    int32_t exponent = 0;
    uint64_t formatFlags = VStream_NS::no1000sep.value;
    char hexPrefix[4] = {'0', 'x', 0, 0};
    uint32_t justify = VStream_NS::leftjustify;
    uint32_t fieldwidth = 0;
    char replacementChar = '?';
    char decimalPoint = '.';
    char thousandsSeparator = ',';
};
