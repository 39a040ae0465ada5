/*
 * Checks how raw SCSI sense bytes become one normalised record, above all when the bytes stop
 * early. Two tests pair a sample buffer with a table of Field rows, and cutAtEveryByte normalises
 * every prefix of the buffer and holds each row against the result. A field that shows up one byte
 * too early or too late therefore fails at the exact cut. The last test covers what the table
 * cannot express: an additional length smaller than the buffer, a descriptor too short for its
 * fields, response codes of neither format and a null buffer.
 */
#include "common/records/NormalisedSense.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

namespace Sense = StructureLayouts::Sense;

// One field of the normalised sense: the first byte past it, whether it
// arrived, its value, and the value the full sense gives.
struct Field {
    const char* name;
    // Counted from the start of the sense, not from a descriptor. An end of 0 makes a row that
    // must hold even when nothing was delivered.
    std::size_t end;
    // Checked at every cut, so it must be callable on a record with no fields and must return
    // false below the end.
    std::function<bool(const Sense::NormalisedSense&)> arrived;
    // Called only from the end onwards, which is why a row may index a descriptor that shorter
    // cuts do not have.
    std::function<uint64_t(const Sense::NormalisedSense&)> value;
    uint64_t expected;
};

// Cuts `sense` at every byte: each field has arrived exactly when its
// bytes lie inside the count, and reads 0 until then.
void cutAtEveryByte(const std::vector<uint8_t>& sense, const std::vector<Field>& fields)
{
    // Both limits count: 0 is the empty delivery and size() the whole sense, so 18 bytes give 19
    // passes.
    for (std::size_t delivered = 0; delivered <= sense.size(); ++delivered) {
        const Sense::NormalisedSense normalised = Sense::normalise(sense.data(), delivered);
        for (const Field& field : fields) {
            SCOPED_TRACE(testing::Message() << field.name << " with " << delivered << " bytes");
            const bool inside = delivered >= field.end;
            // Comparing for equality catches both errors, a field missing after its bytes came and
            // a field claimed before them.
            EXPECT_EQ(inside, field.arrived(normalised));
            if (inside) {
                EXPECT_EQ(field.expected, field.value(normalised));
            }
        }
    }
}

// Fixed sense, current error with the information valid: MEDIUM ERROR
// 11h/04h, information 01020304h, FRU 7Eh, sense-key specific 80 12 34,
// the ATA registers of a pass-through in the information and command-
// specific bytes.
std::vector<uint8_t> fixedSense()
{
    // The first byte F0h is 70h with the valid bit on top, and the third, 23h, holds key 3 in its
    // low four bits. The additional length 10 counts the bytes after the first 8, which gives the
    // 18 bytes here.
    return {0xF0, 0x00, 0x23, 0x01, 0x02, 0x03, 0x04, 10, 0xE0, 0x4F, 0xC2, 0x2C, 0x11, 0x04, 0x7E, 0x80, 0x12, 0x34};
}

// Descriptor sense, deferred: NOT READY 04h/1Bh, then the information,
// sense-key-specific, field-replaceable-unit and ATA Status Return
// descriptors.
std::vector<uint8_t> descriptorSense()
{
    // Key, ASC and ASCQ sit in bytes 1 to 3 here, earlier than in fixed sense. The last byte is
    // the additional length and is filled in once the descriptors are joined.
    std::vector<uint8_t> sense = {0x73, 0x02, 0x04, 0x1B, 0, 0, 0, 0};
    // The second byte of a descriptor counts what follows it: 0Ah means 10 more, so 12 in all. The
    // value is the last 8 bytes, and 80h marks it valid.
    const std::vector<uint8_t> information = {0x00, 0x0A, 0x80, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> specific = {0x02, 0x06, 0, 0, 0x80, 0x40, 0x00, 0};
    const std::vector<uint8_t> fru = {0x03, 0x02, 0, 0x5A};
    // Count and LBA come as pairs with the high byte first, so 33h is LBA 31:24 and 44h is LBA
    // 7:0. Distinct values make any swapped pair visible.
    const std::vector<uint8_t> ata = {0x09, 0x0C, 0x01, 0x04, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0xA0, 0x51};
    for (const auto* part : {&information, &specific, &fru, &ata})
        sense.insert(sense.end(), part->begin(), part->end());
    // 46 bytes in all less the 8 of the header gives 38.
    sense[7] = static_cast<uint8_t>(sense.size() - 8);
    return sense;
}

// Makes a row from pointers to members of AtaRegisters. The arrival flag is a parameter because
// fixed sense delivers the registers in two parts: error, status, device and count end at byte 7,
// flags and LBA at byte 12, with lbaArrived telling of the second part.
Field ataField(const char* name, std::size_t end, uint8_t Sense::AtaRegisters::*member, uint8_t expected,
               bool Sense::AtaRegisters::*arrived = &Sense::AtaRegisters::arrived)
{
    // The member pointers are captured by value, since the lambdas are called long after this
    // function has returned.
    return {name, end, [arrived](const Sense::NormalisedSense& s) { return s.ata.*arrived; },
            [member](const Sense::NormalisedSense& s) { return uint64_t{s.ata.*member}; }, expected};
}

} // namespace

TEST(NormalisedSense, FixedFieldsArriveWithTheirBytes)
{
    using S = Sense::NormalisedSense;
    using A = Sense::AtaRegisters;
    // The information row and the first four ATA rows read the same bytes 3 to 6 in two ways, so
    // they share the end 7. The sense-key-specific bytes count only as a whole: all three must be
    // in before progress() gives 1234h from the last two.
    cutAtEveryByte(
        fixedSense(),
        {{"response code", 1, [](const S& s) { return s.hasResponseCode; }, [](const S& s) { return uint64_t{s.responseCode}; }, 0x70},
         {"format", 1, [](const S& s) { return s.format == Sense::Format::Fixed; }, [](const S& s) { return uint64_t{s.deferred}; }, 0},
         {"key", 3, [](const S& s) { return s.hasKey; }, [](const S& s) { return uint64_t{s.key}; }, 0x03},
         {"information", 7, [](const S& s) { return s.hasInformation; }, [](const S& s) { return s.information; }, 0x01020304},
         {"additional length", 8, [](const S& s) { return s.hasAdditionalLength; }, [](const S& s) { return uint64_t{s.additionalLength}; }, 10},
         {"asc", 13, [](const S& s) { return s.hasAsc; }, [](const S& s) { return uint64_t{s.asc}; }, 0x11},
         {"ascq", 14, [](const S& s) { return s.hasAscq; }, [](const S& s) { return uint64_t{s.ascq}; }, 0x04},
         {"fru", 15, [](const S& s) { return s.hasFru; }, [](const S& s) { return uint64_t{s.fru}; }, 0x7E},
         {"specific", 18, [](const S& s) { return s.hasSpecific; }, [](const S& s) { return uint64_t{s.specific[0]}; }, 0x80},
         {"progress", 18, [](const S& s) { return s.hasSpecific; }, [](const S& s) { return uint64_t{s.progress()}; }, 0x1234},
         {"no descriptors", 0, [](const S& s) { return s.descriptors.empty(); }, [](const S&) { return uint64_t{0}; }, 0},
         ataField("ATA error", 7, &A::error, 0x01),
         ataField("ATA status", 7, &A::status, 0x02),
         ataField("ATA device", 7, &A::device, 0x03),
         ataField("ATA count", 7, &A::count, 0x04),
         ataField("ATA flags", 12, &A::fixedFlags, 0xE0, &A::lbaArrived),
         ataField("ATA LBA 7:0", 12, &A::lbaLow, 0x4F, &A::lbaArrived),
         ataField("ATA LBA 15:8", 12, &A::lbaMid, 0xC2, &A::lbaArrived),
         ataField("ATA LBA 23:16", 12, &A::lbaHigh, 0x2C, &A::lbaArrived)});
}

TEST(NormalisedSense, DescriptorFieldsAndDescriptorsArriveWithTheirBytes)
{
    using S = Sense::NormalisedSense;
    using A = Sense::AtaRegisters;
    const std::vector<uint8_t> sense = descriptorSense();
    // The offsets below are written out as numbers, so a change to the sample must stop the test
    // here.
    ASSERT_EQ(46u, sense.size());
    // The descriptors start at 8, 20, 28 and 32; each is found once its
    // head is in and every one before it arrived.
    struct Expected {
        uint8_t type;
        std::size_t offset, size;
    } const descriptors[] = {{0x00, 8, 12}, {0x02, 20, 8}, {0x03, 28, 4}, {0x09, 32, 14}};
    // A field inside a descriptor arrives with the whole descriptor, not with its own byte. The
    // ATA error is byte 35, yet its row ends at 46, where the descriptor does.
    std::vector<Field> fields = {
        {"response code", 1, [](const S& s) { return s.hasResponseCode; }, [](const S& s) { return uint64_t{s.responseCode}; }, 0x73},
        {"deferred", 1, [](const S& s) { return s.format == Sense::Format::Descriptor; }, [](const S& s) { return uint64_t{s.deferred}; }, 1},
        {"key", 2, [](const S& s) { return s.hasKey; }, [](const S& s) { return uint64_t{s.key}; }, 0x02},
        {"asc", 3, [](const S& s) { return s.hasAsc; }, [](const S& s) { return uint64_t{s.asc}; }, 0x04},
        {"ascq", 4, [](const S& s) { return s.hasAscq; }, [](const S& s) { return uint64_t{s.ascq}; }, 0x1B},
        {"information", 20, [](const S& s) { return s.hasInformation; }, [](const S& s) { return s.information; }, 0x0102030405060708},
        {"specific", 28, [](const S& s) { return s.hasSpecific; }, [](const S& s) { return uint64_t{s.progress()}; }, 0x4000},
        {"fru", 32, [](const S& s) { return s.hasFru; }, [](const S& s) { return uint64_t{s.fru}; }, 0x5A},
        ataField("ATA error", 46, &A::error, 0x04),
        ataField("ATA count 15:8", 46, &A::countHigh, 0x11),
        ataField("ATA count", 46, &A::count, 0x22),
        ataField("ATA LBA 31:24", 46, &A::lbaLowHigh, 0x33),
        ataField("ATA LBA 7:0", 46, &A::lbaLow, 0x44),
        ataField("ATA LBA 39:32", 46, &A::lbaMidHigh, 0x55),
        ataField("ATA LBA 15:8", 46, &A::lbaMid, 0x66),
        ataField("ATA LBA 47:40", 46, &A::lbaHighHigh, 0x77),
        ataField("ATA LBA 23:16", 46, &A::lbaHigh, 0x88),
        ataField("ATA device", 46, &A::device, 0xA0),
        ataField("ATA status", 46, &A::status, 0x51),
        {"registers returned", 46, [](const S& s) { return s.ataRegistersReturned(); }, [](const S&) { return uint64_t{0}; }, 0},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const Expected e = descriptors[i];
        // The head is two bytes, type and length. The second descriptor starts at 20, so it is
        // found from 22 delivered bytes on.
        fields.push_back({"descriptor found", e.offset + 2, [i](const S& s) { return s.descriptors.size() > i; },
                          [i](const S& s) { return uint64_t{s.descriptors[i].type}; }, e.type});
        // Offset and size are packed into one number so that one row checks both: offset 20 with
        // size 8 becomes 20008. Sizes stay far below 1000, so the parts cannot overlap.
        fields.push_back({"descriptor arrived", e.offset + e.size,
                          [i](const S& s) { return s.descriptors.size() > i && s.descriptors[i].arrived; },
                          [i](const S& s) { return uint64_t{s.descriptors[i].offset * 1000 + s.descriptors[i].size}; },
                          e.offset * 1000 + e.size});
    }
    cutAtEveryByte(sense, fields);
    // A cut descriptor is the last one found.
    EXPECT_EQ(2u, Sense::normalise(sense.data(), 25).descriptors.size());
}

TEST(NormalisedSense, TheAdditionalLengthBoundsTheDescriptorsAndOtherCodesReadAsFixedWithoutRegisters)
{
    std::vector<uint8_t> sense = descriptorSense();
    sense[7] = 20; // counts the information and sense-key-specific descriptors only
    const Sense::NormalisedSense counted = Sense::normalise(sense.data(), sense.size());
    ASSERT_EQ(2u, counted.descriptors.size());
    EXPECT_TRUE(counted.hasSpecific);
    EXPECT_FALSE(counted.hasFru);
    EXPECT_FALSE(counted.ata.arrived);
    // The descriptor area now ends at 8 + 21 = 29, while the head takes bytes 28 and 29.
    sense[7] = 21; // reaches one byte into the FRU descriptor's head
    EXPECT_EQ(2u, Sense::normalise(sense.data(), sense.size()).descriptors.size());
    // The area ends at 31: the head is inside, but the descriptor would run to 32. It is found and
    // not arrived, although the buffer does hold its last byte.
    sense[7] = 23;
    const Sense::NormalisedSense cut = Sense::normalise(sense.data(), sense.size());
    ASSERT_EQ(3u, cut.descriptors.size());
    EXPECT_FALSE(cut.descriptors[2].arrived);
    EXPECT_FALSE(cut.hasFru);

    // A descriptor too short for its table is found, and its fields are not.
    std::vector<uint8_t> shortAta = {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 12, 0x09, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The length 0Ah makes a descriptor of 12 bytes, where the registers need 14. It arrived in
    // full by its own count, so only the registers are withheld.
    const Sense::NormalisedSense shortened = Sense::normalise(shortAta.data(), shortAta.size());
    ASSERT_EQ(1u, shortened.descriptors.size());
    EXPECT_TRUE(shortened.descriptors[0].arrived);
    EXPECT_FALSE(shortened.ata.arrived);

    // Values on both sides of 70h to 73h, and the two extremes.
    for (uint8_t code : {0x00, 0x7F, 0x74, 0x6F}) {
        const std::vector<uint8_t> other = {code, 0, 0x05, 0, 0x50, 0, 0, 10, 0, 0, 0, 0, 0x00, 0x1D, 0, 0, 0, 0};
        const Sense::NormalisedSense none = Sense::normalise(other.data(), other.size());
        // Key and ASCQ are still read at the fixed positions, bytes 2 and 13. Byte 4, the ATA
        // status in fixed sense, is set to 50h, and still no registers may be reported.
        EXPECT_EQ(Sense::Format::None, none.format) << int{code};
        EXPECT_EQ(0x05, none.key) << int{code};
        EXPECT_EQ(0x1D, none.ascq) << int{code};
        EXPECT_FALSE(none.ata.arrived) << int{code};
        EXPECT_FALSE(none.ataRegistersReturned()) << int{code};
    }
    // A null buffer counts as nothing delivered, whatever count comes with it.
    EXPECT_FALSE(Sense::normalise(nullptr, 18).hasResponseCode);
    // The top bit is ignored when the format is chosen, so F1h is read as 71h.
    EXPECT_EQ(Sense::Format::Fixed, Sense::formatOf(0xF1));
    EXPECT_EQ(Sense::Format::Descriptor, Sense::formatOf(0x72));
}
