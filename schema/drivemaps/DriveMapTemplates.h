// Where a controller answer keeps its drive maps and per-drive arrays, and
// how they are read out. A field exists in up to three pieces: a 32-drive
// legacy piece, a fixed piece for up to 32 logical or 128 physical drives,
// and, on controllers with more drives, an extended piece that begins at
// the offset held in a little-endian field of the same answer. Every kind
// of field is a DriveFieldForms of its DriveFieldKind. Every byte is read
// through the bounds-checked reader: the two drive-map and per-drive array
// readers below read a piece that lies partly outside the answer as zero
// there, and DriveMapTemplateBase reads only a piece that lies wholly
// inside.
#pragma once

#include "common/containers/CopyPtr.h"
#include "schema/drivemaps/DriveMap.h"
#include "transport/bmic/BMICDevice.h"
#include "common/bytes/WireBytes.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Schema {

// The byte counts of one controller's maps: 16 (128 drives) up to 128
// physical units, else (units + 7) / 8; 4 (32 logical drives) up to 32
// logical units, else (units + 7) / 8.
std::size_t physicalDriveMapBytes(unsigned short maxPhysicalUnits);
std::size_t logicalDriveMapBytes(unsigned short maxLogicalUnits);

// The largest unit limits a controller is taken at. Its answers keep the
// extended maps and per-drive arrays of these sizes (128-byte bitmaps,
// 2 KiB of 16-bit drive entries) within the few kilobytes of one BMIC
// read; an identify answer claiming more (up to 0xFFFF) describes no
// drive the maps could hold, and would have discovery walk unit numbers,
// and read every drive a map of that size could name, for nothing.
constexpr unsigned short LargestLogicalUnits = 1024;
constexpr unsigned short LargestPhysicalUnits = 1024;

// A zeroed map of the controller's size.
PhysicalDriveMap emptyPhysicalDriveMap(unsigned short maxPhysicalUnits);
LogicalDriveMap emptyLogicalDriveMap(unsigned short maxLogicalUnits);

} // namespace Schema

// What one kind of field holds and how it picks its piece: the drive count
// it follows (logical or physical; 32 or 128 drives fit the fixed pieces),
// the width of an entry in the fixed and in the extended piece (0: a bit
// per drive), and what preparing a buffer for writing clears while the
// fixed piece is in use.
struct DriveFieldKind {
    enum FixedClear : uint8_t {
        ClearNothing,
        // The first fixed piece (the 32-drive form).
        ClearFirstPiece,
        // The first fixed piece and the offset field, so no extended map is
        // left behind; the members after the offset field stay as they are.
        ClearFirstPieceAndOffsetField,
        // The area the offset field locates, when it lies wholly inside the
        // buffer after the offset field.
        ClearLocatedArea,
    };
    bool logical;
    // A fixed piece serves small controllers (else they have no piece).
    bool hasFixed;
    // The extended piece serves every controller.
    bool alwaysExtended;
    uint8_t fixedEntryWidth;
    uint8_t extendedEntryWidth;
    // The fixed piece moves as one little-endian integer.
    bool fixedWholeInteger;
    // The fixed piece holds one entry per drive, at most its length.
    bool fixedCutToUnits;
    FixedClear fixedClear;
};

// Where one field of an answer lies: (offset, length) of its first and its
// second fixed piece (length 0 where the kind has none) and the offset and
// width of the field that holds the extended piece's offset, with the kind
// of field it is.
class DriveFieldForms {
public:
    constexpr DriveFieldForms(const DriveFieldKind& kind, std::size_t legacyOffset, std::size_t legacyLength,
                              std::size_t bigOffset, std::size_t bigLength, std::size_t extendedOffsetWord,
                              std::size_t wordLength)
        : m_kind(&kind), m_legacyOffset(legacyOffset), m_legacyLength(legacyLength), m_bigOffset(bigOffset),
          m_bigLength(bigLength), m_extendedOffsetWord(extendedOffsetWord), m_wordLength(wordLength)
    {
    }

    constexpr const DriveFieldKind& kind() const { return *m_kind; }
    constexpr std::size_t firstPieceOffset() const { return m_legacyOffset; }
    constexpr std::size_t firstPieceLength() const { return m_legacyLength; }
    constexpr std::size_t fixedPieceOffset() const { return m_bigOffset; }
    constexpr std::size_t fixedPieceLength() const { return m_bigLength; }
    constexpr std::size_t offsetFieldOffset() const { return m_extendedOffsetWord; }
    constexpr std::size_t offsetFieldWidth() const { return m_wordLength; }

protected:
    const DriveFieldKind* m_kind;
    std::size_t m_legacyOffset;
    std::size_t m_legacyLength;
    std::size_t m_bigOffset;
    std::size_t m_bigLength;
    std::size_t m_extendedOffsetWord;
    std::size_t m_wordLength;
};

namespace DriveFieldKinds {
using K = DriveFieldKind;
// logical, hasFixed, alwaysExtended, fixed width, extended width, whole
// integer, cut to units, fixed-piece clearing
inline constexpr K PhysicalDriveDriveMap3{false, true, false, 0, 0, false, false, K::ClearFirstPieceAndOffsetField};
inline constexpr K PhysicalDriveDriveMap2{false, true, false, 0, 0, false, false, K::ClearNothing};
inline constexpr K LogicalDriveDriveMap2{true, true, false, 0, 0, true, false, K::ClearNothing};
inline constexpr K PhysicalDriveByteByteWordArray3{false, true, false, 1, 2, false, false, K::ClearFirstPiece};
inline constexpr K PhysicalDriveWordArray3{false, true, false, 2, 2, false, false, K::ClearFirstPiece};
inline constexpr K PhysicalDriveWordArray2{false, true, false, 2, 2, false, false, K::ClearNothing};
inline constexpr K PhysicalDriveWordArray1{false, false, false, 0, 2, false, false, K::ClearNothing};
inline constexpr K LogicalDriveWordArray1{true, false, false, 0, 2, false, false, K::ClearNothing};
inline constexpr K LogicalDriveByteArray2{true, true, false, 1, 1, false, false, K::ClearNothing};
inline constexpr K PhysicalDriveByteArray2{false, true, false, 1, 1, false, true, K::ClearLocatedArea};
inline constexpr K LogicalDriveByteWordArray2{true, true, true, 1, 2, false, false, K::ClearNothing};
inline constexpr K LogicalDriveWordArray2{true, true, false, 2, 2, false, false, K::ClearNothing};
inline constexpr K LogicalDriveDWordArray2{true, true, false, 4, 4, false, false, K::ClearNothing};
inline constexpr K LogicalDriveDWordQWordArray2{true, true, false, 4, 8, false, false, K::ClearNothing};
inline constexpr K PhysicalDriveDWordDWordQWordArray3{false, true, false, 4, 8, false, false, K::ClearFirstPiece};
} // namespace DriveFieldKinds

// A drive map field of three pieces: the 32-drive map, the 128-drive map
// and the extended map.
class PhysicalDriveDriveMapTemplate3 : public DriveFieldForms {
public:
    constexpr PhysicalDriveDriveMapTemplate3(std::size_t legacyOffset, std::size_t legacyLength,
                                             std::size_t bigOffset, std::size_t bigLength,
                                             std::size_t extendedOffsetWord, std::size_t wordLength)
        : DriveFieldForms(DriveFieldKinds::PhysicalDriveDriveMap3, legacyOffset, legacyLength, bigOffset, bigLength,
                          extendedOffsetWord, wordLength)
    {
    }

    // The map of a controller with `maxPhysicalUnits` units, sized for it.
    PhysicalDriveMap read(const Common::WireBytes& answer, unsigned short maxPhysicalUnits) const;
    // Where the map's bytes begin in the answer for that controller.
    std::size_t offsetIn(const Common::WireBytes& answer, unsigned short maxPhysicalUnits) const;
};

// A per-drive array field: 128 one-byte entries at the second offset up to
// 128 physical units, else `maxPhysicalUnits` little-endian 16-bit entries
// at the offset held in the word at the third offset.
class PhysicalDriveByteByteWordArrayTemplate3 : public DriveFieldForms {
public:
    constexpr PhysicalDriveByteByteWordArrayTemplate3(std::size_t legacyOffset, std::size_t legacyLength,
                                                      std::size_t bigOffset, std::size_t bigLength,
                                                      std::size_t extendedOffsetWord, std::size_t wordLength)
        : DriveFieldForms(DriveFieldKinds::PhysicalDriveByteByteWordArray3, legacyOffset, legacyLength, bigOffset,
                          bigLength, extendedOffsetWord, wordLength)
    {
    }

    // One entry per drive number; entries outside the answer read 0, and
    // `inside` (when given) tells for each entry whether it lay wholly
    // within the answer.
    std::vector<uint16_t> read(const Common::WireBytes& answer, unsigned short maxPhysicalUnits,
                               std::vector<bool>* inside = nullptr) const;
};

// The kinds of three pieces (two fixed, one extended), of two (one fixed,
// one extended) and of one (the extended piece alone): constructed with
// each fixed piece's offset and length, then the offset field's offset and
// width.
template <const DriveFieldKind& Kind>
class ThreePieceDriveField : public DriveFieldForms {
public:
    constexpr ThreePieceDriveField(std::size_t firstOffset, std::size_t firstLength, std::size_t secondOffset,
                                   std::size_t secondLength, std::size_t offsetField, std::size_t width)
        : DriveFieldForms(Kind, firstOffset, firstLength, secondOffset, secondLength, offsetField, width)
    {
    }
};
template <const DriveFieldKind& Kind>
class TwoPieceDriveField : public DriveFieldForms {
public:
    constexpr TwoPieceDriveField(std::size_t fixedOffset, std::size_t fixedLength, std::size_t offsetField,
                                 std::size_t width)
        : DriveFieldForms(Kind, 0, 0, fixedOffset, fixedLength, offsetField, width)
    {
    }
};
template <const DriveFieldKind& Kind>
class OnePieceDriveField : public DriveFieldForms {
public:
    constexpr OnePieceDriveField(std::size_t offsetField, std::size_t width)
        : DriveFieldForms(Kind, 0, 0, 0, 0, offsetField, width)
    {
    }
};

using PhysicalDriveWordArrayTemplate3 = ThreePieceDriveField<DriveFieldKinds::PhysicalDriveWordArray3>;
using PhysicalDriveDWordDWordQWordArrayTemplate3 = ThreePieceDriveField<DriveFieldKinds::PhysicalDriveDWordDWordQWordArray3>;
using PhysicalDriveDriveMapTemplate2 = TwoPieceDriveField<DriveFieldKinds::PhysicalDriveDriveMap2>;
using PhysicalDriveWordArrayTemplate2 = TwoPieceDriveField<DriveFieldKinds::PhysicalDriveWordArray2>;
using PhysicalDriveByteArrayTemplate2 = TwoPieceDriveField<DriveFieldKinds::PhysicalDriveByteArray2>;
using LogicalDriveByteArrayTemplate2 = TwoPieceDriveField<DriveFieldKinds::LogicalDriveByteArray2>;
using LogicalDriveByteWordArrayTemplate2 = TwoPieceDriveField<DriveFieldKinds::LogicalDriveByteWordArray2>;
using LogicalDriveWordArrayTemplate2 = TwoPieceDriveField<DriveFieldKinds::LogicalDriveWordArray2>;
using LogicalDriveDWordArrayTemplate2 = TwoPieceDriveField<DriveFieldKinds::LogicalDriveDWordArray2>;
using LogicalDriveDWordQWordArrayTemplate2 = TwoPieceDriveField<DriveFieldKinds::LogicalDriveDWordQWordArray2>;
using PhysicalDriveWordArrayTemplate1 = OnePieceDriveField<DriveFieldKinds::PhysicalDriveWordArray1>;
using LogicalDriveWordArrayTemplate1 = OnePieceDriveField<DriveFieldKinds::LogicalDriveWordArray1>;

// A field of a record laid out by `layout`, from its members' names: each
// fixed piece is a member (its offset and size), and the member holding the
// extended piece's offset gives that field's offset and width.
template <class Field, std::size_t N>
constexpr Field layoutField(const StructureLayout::Member (&layout)[N], std::string_view firstPiece,
                            std::string_view fixedPiece, std::string_view offsetField)
{
    const StructureLayout::Member& first = StructureLayout::member(layout, firstPiece);
    const StructureLayout::Member& fixed = StructureLayout::member(layout, fixedPiece);
    const StructureLayout::Member& offset = StructureLayout::member(layout, offsetField);
    return Field(first.offset, first.size, fixed.offset, fixed.size, offset.offset, offset.size);
}

template <class Field, std::size_t N>
constexpr Field layoutField(const StructureLayout::Member (&layout)[N], std::string_view fixedPiece,
                            std::string_view offsetField)
{
    const StructureLayout::Member& fixed = StructureLayout::member(layout, fixedPiece);
    const StructureLayout::Member& offset = StructureLayout::member(layout, offsetField);
    return Field(fixed.offset, fixed.size, offset.offset, offset.size);
}

template <class Field, std::size_t N>
constexpr Field layoutField(const StructureLayout::Member (&layout)[N], std::string_view offsetField)
{
    const StructureLayout::Member& offset = StructureLayout::member(layout, offsetField);
    return Field(offset.offset, offset.size);
}

// The forms of two fields are the same places of the same kind.
constexpr bool samePlaces(const DriveFieldForms& a, const DriveFieldForms& b)
{
    return &a.kind() == &b.kind() && a.firstPieceOffset() == b.firstPieceOffset() &&
           a.firstPieceLength() == b.firstPieceLength() && a.fixedPieceOffset() == b.fixedPieceOffset() &&
           a.fixedPieceLength() == b.fixedPieceLength() && a.offsetFieldOffset() == b.offsetFieldOffset() &&
           a.offsetFieldWidth() == b.offsetFieldWidth();
}

// One field taken out of one controller buffer: the piece that fits the
// controller's drive count (N: its logical or its physical units, as the
// field's kind says) is selected, and its bytes are the map's entries.
//
// Selection: N above the fixed pieces' reach (32 logical, 128 physical
// drives), or a kind whose extended piece serves every controller, takes
// the extended piece: the offset field's offset and width are recorded and
// the entries are (N + 7) / 8 bytes of bits or N entries of the extended
// width. Otherwise the second fixed piece, whole (or N entries of it where
// the kind cuts it to the drive count); a kind with no fixed piece then has
// no entries.
//
// The buffer's length bounds everything: a piece that does not lie wholly
// inside the buffer is not read (the field has no entries), and preparing
// a buffer for writing clears nothing outside it.
class DriveMapTemplateBase : public DriveMap {
public:
    DriveMapTemplateBase(const DriveFieldForms& field, const Common::WireBytes& buffer, unsigned short units);
    // Over a sense command's buffer, sized by the controller the device
    // reaches (its own, or the one a drive forwards to).
    template <class Record>
    DriveMapTemplateBase(const DriveFieldForms& field, const Common::copy_ptr<Record>& buffer,
                         const BMICDevice& device)
        : DriveMapTemplateBase(field, Common::WireBytes(buffer.bytes(), buffer.size()),
                               field.kind().logical ? device.maxLogicalUnits() : device.maxPhysicalUnits())
    {
    }
    ~DriveMapTemplateBase() override = default;

    // The number of entries: 8 per byte of a bitmap, else the byte count
    // over the selected piece's entry width.
    uint64_t size() const override;
    // Entry i of an array field as a number (little-endian in the buffer,
    // of the selected piece's width); 0 beyond the entries.
    uint64_t entry(uint64_t index) const;
    bool extendedSelected() const { return indirectionWidth() != 0; }
    // Where the entries lie in the buffer they were taken from; false when
    // no piece was read.
    bool locate(std::size_t& offset) const;

    // Clears, in a buffer of the same kind about to be written to the
    // controller, the pieces the field will not occupy: with the extended
    // piece selected, the fixed pieces; with the fixed piece selected, what
    // the kind names (the 32-drive piece; the offset field of a drive map;
    // the located area of a byte array). The buffer is taken to be as long
    // as the one the field was built from. Nothing outside the buffer and
    // nothing the rule does not name is changed.
    void WriteToPreProcess(unsigned char* buffer) const;
    void WriteToPreProcess(Common::WireBytes buffer) const;
    // Prepares the buffer as above, then puts the entries at the selected
    // piece. False, with nothing changed, when the field read no piece or
    // its piece does not lie inside this buffer.
    bool store(Common::WireBytes buffer) const;

    const DriveFieldForms& field() const { return m_field; }

private:
    uint8_t entryWidth() const;

    DriveFieldForms m_field;
    std::size_t m_bufferLength;
    std::size_t m_pieceOffset = 0;
    bool m_read = false;
};
