// The maps and per-drive arrays of a logical drive's diagnostic records:
// which piece each takes on controllers of 128, 129, 130 and 256 physical
// units, how many entries it then has, what preparing a record for writing
// clears per kind and piece, replies that place a piece outside themselves,
// and the maps taken over the commands' own responses from the simulated
// controller.
#include "operations/diagnostics/decoders/logical/LogicalDriveCommandErrors.h"
#include "operations/diagnostics/decoders/LogicalDriveDiagnosticMaps.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "schema/search/DevicesDown.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"
#include "common/bytes/WireBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace M = LogicalDriveDiagnosticMaps;
using Bytes = std::vector<unsigned char>;
using Common::WireBytes;

// The fixed length of each record; its extended tail follows.
std::size_t fixedLength(const char* structure)
{
    return std::strcmp(structure, "LOGICAL_DRIVE_STATUS") == 0 ? 1536 : 1024;
}

// A record whose every byte tells where it stands, with room for the
// extended pieces after its fixed part and every offset field of the
// record's rows pointing there.
Bytes recordFor(const char* structure)
{
    const std::size_t fixed = fixedLength(structure);
    Bytes bytes(fixed + 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    for (const M::Instance& row : M::Instances) {
        if (std::strcmp(row.structure, structure) != 0)
            continue;
        bytes[row.field.offsetFieldOffset()] = static_cast<unsigned char>(fixed);
        bytes[row.field.offsetFieldOffset() + 1] = static_cast<unsigned char>(fixed >> 8);
    }
    return bytes;
}

DriveMapTemplateBase take(const M::Instance& row, Bytes& record, unsigned short units)
{
    return DriveMapTemplateBase(row.field, Common::WireBytes(record.data(), record.size()), units);
}

// (offset, length) of a member of the record's registered layout.
std::pair<std::size_t, std::size_t> placeOf(const char* structure, const char* member)
{
    const StructureProxy layout(structure);
    std::string type;
    unsigned long size = 0, offset = 0;
    bool nested = false;
    layout.MemberInfo(member, type, size, offset, nested);
    return {offset, size};
}

// What one kind of row holds per unit count: the entries' byte count and
// size().
struct Expected {
    unsigned short units;
    uint64_t bytes;
    uint64_t size;
};

TEST(LogicalDriveMaps, EachRowTakesThePieceOfItsControllersDriveCount)
{
    const Expected bitmap[] = {{128, 16, 128}, {129, 17, 136}, {130, 17, 136}, {256, 32, 256}};
    const Expected spareToReplace[] = {{128, 128, 128}, {129, 258, 129}, {130, 260, 130}, {256, 512, 256}};
    const Expected remapCount[] = {{128, 256, 128}, {129, 258, 129}, {130, 260, 130}, {256, 512, 256}};
    const Expected pairedDrive[] = {{128, 512, 256}, {129, 258, 129}, {130, 260, 130}, {256, 512, 256}};
    for (const M::Instance& row : M::Instances) {
        const std::string member = row.bigPiece;
        const Expected* table = member == "pbBigSpareToReplaceMap" ? spareToReplace
                                : member == "pwBigRemapCount"      ? remapCount
                                : member == "pwPairedDrive"        ? pairedDrive
                                                                   : bitmap;
        for (std::size_t i = 0; i < 4; ++i) {
            const Expected& c = table[i];
            SCOPED_TRACE(member + ", " + std::to_string(c.units) + " units");
            Bytes record = recordFor(row.structure);
            const DriveMapTemplateBase map = take(row, record, c.units);
            EXPECT_EQ(c.bytes, map.byteCount());
            EXPECT_EQ(c.size, map.size());
            EXPECT_FALSE(map.byteOrderFlag());
            const bool extended = c.units > 128;
            EXPECT_EQ(extended, map.extendedSelected());
            std::size_t at = 0;
            ASSERT_TRUE(map.locate(at));
            EXPECT_EQ(extended ? fixedLength(row.structure) : row.field.fixedPieceOffset(), at);
            for (uint64_t b = 0; b < c.bytes; ++b)
                ASSERT_EQ(record[at + b], map.byteAt(b)) << "byte " << b;
        }
    }
}

TEST(LogicalDriveMaps, BitsAndEntriesAreTheDriveNumbers)
{
    for (const M::Instance& row : M::Instances) {
        SCOPED_TRACE(row.bigPiece);
        Bytes record = recordFor(row.structure);
        const std::size_t tail = fixedLength(row.structure);
        if (row.field.kind().fixedEntryWidth == 0) {
            // Drive 200 of 256 is bit 0 of the extended map's byte 25.
            std::fill(record.begin() + tail, record.end(), 0);
            record[tail + 25] = 0x01;
            const DriveMapTemplateBase map = take(row, record, 256);
            EXPECT_TRUE(map.isSet(200));
            EXPECT_EQ(1u, map.count());
            continue;
        }
        const DriveMapTemplateBase big = take(row, record, 128);
        const DriveMapTemplateBase extended = take(row, record, 256);
        const std::size_t bigWidth = row.field.kind().fixedEntryWidth;
        for (uint64_t i = 0; i < big.size(); ++i) {
            uint64_t expected = record[row.field.fixedPieceOffset() + i * bigWidth];
            if (bigWidth == 2)
                expected |= uint64_t(record[row.field.fixedPieceOffset() + i * 2 + 1]) << 8;
            ASSERT_EQ(expected, big.entry(i)) << "entry " << i;
        }
        for (uint64_t i = 0; i < 256; ++i)
            ASSERT_EQ(record[tail + 2 * i] | (uint64_t(record[tail + 2 * i + 1]) << 8), extended.entry(i)) << i;
    }
    // 128 one-byte spares to replace; 256 paired drives from the 128-drive
    // controller's fixed list.
    Bytes status = recordFor("LOGICAL_DRIVE_STATUS");
    EXPECT_EQ(128u, take(*M::find("LOGICAL_DRIVE_STATUS", "pbBigSpareToReplaceMap"), status, 128).size());
    Bytes pairs = recordFor("MIRROR_DRIVE_PAIR_INFO");
    EXPECT_EQ(256u, take(*M::find("MIRROR_DRIVE_PAIR_INFO", "pwPairedDrive"), pairs, 128).size());
}

// Preparing a record for writing clears, by kind and piece in use, only
// the members named here; every other byte keeps its value (a drive map's
// offset field goes, the next one and the record's length fields stay).
TEST(LogicalDriveMaps, PreparingARecordClearsOnlyThePiecesTheMapLeaves)
{
    DiagnosticTest::startDecoding();
    for (const M::Instance& row : M::Instances) {
        const std::string member = row.bigPiece;
        const bool threeForms = row.basePiece != nullptr;
        const bool driveMap = threeForms && row.field.kind().fixedEntryWidth == 0;
        for (unsigned short units : {128, 256}) {
            SCOPED_TRACE(member + ", " + std::to_string(units) + " units");
            std::vector<const char*> cleared;
            if (units > 128) {
                if (threeForms)
                    cleared.push_back(row.basePiece);
                cleared.push_back(row.bigPiece);
            } else if (threeForms) {
                cleared.push_back(row.basePiece);
                if (driveMap)
                    cleared.push_back(row.offsetField);
            }
            Bytes record = recordFor(row.structure);
            Bytes expected = record;
            for (const char* name : cleared) {
                const auto place = placeOf(row.structure, name);
                ASSERT_NE(0u, place.second) << name;
                std::fill(expected.begin() + place.first, expected.begin() + place.first + place.second, 0);
            }
            const DriveMapTemplateBase map = take(row, record, units);
            map.WriteToPreProcess(record.data());
            EXPECT_EQ(expected, record);
        }
    }
}

// The rows' pieces are the members of their records' registered layouts.
TEST(LogicalDriveMaps, EachRowsPiecesAreItsRecordsMembers)
{
    DiagnosticTest::startDecoding();
    for (const M::Instance& row : M::Instances) {
        SCOPED_TRACE(row.bigPiece);
        if (row.basePiece != nullptr)
            EXPECT_EQ(placeOf(row.structure, row.basePiece),
                      std::make_pair(row.field.firstPieceOffset(), row.field.firstPieceLength()));
        else
            EXPECT_EQ(0u, row.field.firstPieceLength());
        EXPECT_EQ(placeOf(row.structure, row.bigPiece),
                  std::make_pair(row.field.fixedPieceOffset(), row.field.fixedPieceLength()));
        EXPECT_EQ(placeOf(row.structure, row.offsetField),
                  std::make_pair(row.field.offsetFieldOffset(), row.field.offsetFieldWidth()));
        EXPECT_EQ(&row, M::find(row.structure, row.bigPiece));
    }
    EXPECT_EQ(nullptr, M::find("LOGICAL_DRIVE_STATUS", "pbBigDriveAssignmentMap"));
}

// A reply whose offset field places the extended piece past its end, or
// over the fields before the offset field's own end, gives a map without
// entries; preparing such a record for writing still clears only the
// record's own fixed pieces.
TEST(LogicalDriveMaps, APiecePlacedOutsideTheReplyIsNotRead)
{
    for (const M::Instance& row : M::Instances) {
        SCOPED_TRACE(row.bigPiece);
        for (unsigned offset : {0xFFFFu, static_cast<unsigned>(fixedLength(row.structure) + 1024 - 1), 0u}) {
            Bytes record = recordFor(row.structure);
            record[row.field.offsetFieldOffset()] = static_cast<unsigned char>(offset);
            record[row.field.offsetFieldOffset() + 1] = static_cast<unsigned char>(offset >> 8);
            const DriveMapTemplateBase map = take(row, record, 256);
            EXPECT_EQ(0u, map.byteCount()) << offset;
            EXPECT_EQ(0u, map.size());
            std::size_t at = 0;
            EXPECT_FALSE(map.locate(at));
            EXPECT_FALSE(map.store(Common::WireBytes(record.data(), record.size())));
        }
        // A reply cut inside the 128-drive piece.
        Bytes cut = recordFor(row.structure);
        cut.resize(row.field.fixedPieceOffset() + row.field.fixedPieceLength() - 1);
        EXPECT_EQ(0u, take(row, cut, 128).size());
    }
}

// The maps over the commands' own responses, sent through the logical
// drive to a simulated controller of 256 physical units: the drive map of
// the configuration with drive 200 in its extended piece, and the paired
// drives of a mirror-pair record that claims a total length of 0xFFFFFFFF
// and an extended list past its end.
TEST(LogicalDriveMaps, TakenOverTheCommandsResponses)
{
    namespace R = LogicalDriveDiagnosticRecords;
    DiagnosticTest::BmicDiagnosticRig rig(256, 64);
    rig.logicalDrives({3});
    const auto drives =
        Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}});
    ASSERT_EQ(1u, drives.size());
    BMICDevice& drive = dynamic_cast<Schema::LogicalDrive&>(*drives.front());

    Bytes config(1024 + 32, 0);
    config[250] = 0x00;
    config[251] = 0x04; // the extended drive map at 1024
    config[256] = static_cast<unsigned char>(config.size());
    config[257] = static_cast<unsigned char>(config.size() >> 8);
    config[1024 + 25] = 0x01;
    rig.bmic->setBlock(0x50, config);
    R::Configuration sense(3);
    ASSERT_TRUE(sense(drive));
    const DriveMapTemplateBase assigned(M::find(R::ConfigurationRecord.name, "pbBigDriveAssignmentMap")->field,
                                        sense.payload, drive);
    EXPECT_TRUE(assigned.extendedSelected());
    EXPECT_EQ(32u, assigned.byteCount());
    EXPECT_TRUE(assigned.isSet(200));
    EXPECT_EQ(1u, assigned.count());

    Bytes pairs(1024, 0);
    pairs[512] = 0xF0;
    pairs[513] = 0xFF; // past any reply
    for (std::size_t i = 516; i < 520; ++i)
        pairs[i] = 0xFF;
    rig.bmic->setBlock(0x5D, pairs);
    R::MirrorPairs mirror(3);
    ASSERT_TRUE(mirror(drive));
    const DriveMapTemplateBase paired(M::find(R::MirrorPairsRecord.name, "pwPairedDrive")->field, mirror.payload,
                                      drive);
    EXPECT_TRUE(paired.extendedSelected());
    EXPECT_EQ(0u, paired.size());
}

} // namespace
