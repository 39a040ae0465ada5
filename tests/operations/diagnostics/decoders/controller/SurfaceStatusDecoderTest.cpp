// The surface status section of a simulated controller: the index entries
// of the fixed per-drive arrays for the drives below the controller (with
// the small numbering shifted by the drives per port), the current
// volume's association behind the extended drive map support, the
// extended arrays of controllers of more than 32 logical or 128 physical
// units (read only inside the reply, a reply grown to its stated length
// included), and a failed read.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;

constexpr uint8_t SurfaceStatus = 0x70;

// The "index:association" texts of a member's entries.
std::vector<std::string> indexEntries(const CompositePtr& member)
{
    std::vector<std::string> lines;
    if (!member)
        return {"<no member>"};
    for (const CompositePtr& entry : children(member)) {
        const AttributeMap association = mapOf(entry).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>();
        std::string line = text(entry, "ATTR_NAME_VALUE") + ":";
        for (auto it = association.begin(); it != association.end(); ++it)
            line += " " + it->first + "=" + it->second.text();
        lines.push_back(line);
    }
    return lines;
}

std::string physical(unsigned index, unsigned device)
{
    return std::to_string(index) + ": ATTR_NAME_DEVICE_NUMBER=" + std::to_string(device);
}
std::string logical(unsigned index)
{
    return std::to_string(index) + ": ATTR_NAME_DRIVE_NUMBER=" + std::to_string(index) +
           " ATTR_NAME_TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE";
}

CompositePtr surfaceStatusOf(BmicDiagnosticRig& rig)
{
    const CompositePtr node = structureNode("controller");
    ReadDeviceDiagnosticInfo::GetSenseSurfaceStatus(*rig.controller, node);
    EXPECT_EQ(1u, children(node).size());
    return children(node).empty() ? structureNode("missing") : children(node)[0];
}

TEST(SurfaceStatusDecoder, TheSmallCurrentBlockArrayShiftsByTheDrivesPerPort)
{
    for (const bool perPort : {false, true}) {
        SCOPED_TRACE(perPort);
        BmicDiagnosticRig rig;
        if (perPort)
            rig.controller->Receive(Core::Attribute("ATTR_NAME_DRIVES_PER_PORT", "16"));
        rig.drive(0);
        rig.drive(17);
        rig.drive(127);
        rig.bmic->setBlock(SurfaceStatus, Reply(8192).bytes);
        const CompositePtr structure = surfaceStatusOf(rig);
        EXPECT_EQ("SURFACE_STATUS", text(structure, "ATTR_NAME_NAME"));
        // Device 17 is index 8 (port 1, target 1) with 16 drives per port.
        EXPECT_EQ(perPort ? (std::vector<std::string>{physical(0, 0), physical(8, 17)})
                          : (std::vector<std::string>{physical(0, 0), physical(17, 17)}),
                  indexEntries(childNamed(structure, "pdwCurrentBlock")));
        EXPECT_EQ((std::vector<std::string>{physical(0, 0), physical(17, 17), physical(127, 127)}),
                  indexEntries(childNamed(structure, "pdwBigCurrentBlock")));
        EXPECT_TRUE(children(childNamed(structure, "pdwSurfaceAnalysisPassTime")).empty());
    }
}

TEST(SurfaceStatusDecoder, LogicalDriveArraysCoverTheirIndicesOnly)
{
    BmicDiagnosticRig rig;
    rig.logicalDrives({0, 8, 31, 32});
    // The contents never matter: all ones give the same entries as zeros.
    rig.bmic->setBlock(SurfaceStatus, std::vector<uint8_t>(1390, 0xFF));
    const CompositePtr structure = surfaceStatusOf(rig);
    EXPECT_EQ((std::vector<std::string>{logical(0)}), indexEntries(childNamed(structure, "pdwInconsistentBlock")));
    for (const char* member : {"pdwSurfaceAnalysisPassTime", "pdwSurfaceAnalysisPassCount", "pwControllerResets",
                               "pdwBlocksReassigned", "pdwBigInconsistentBlock"})
        EXPECT_EQ((std::vector<std::string>{logical(0), logical(8), logical(31)}),
                  indexEntries(childNamed(structure, member)))
            << member;
    EXPECT_TRUE(children(childNamed(structure, "pdwCurrentBlock")).empty());
    // 32 logical and 128 physical units: no extended member.
    for (const char* member : {"wExtendedSurfaceAnalysisStatus", "qwExtendedInconsistentBlock", "qwExtendedCurrentBlock"})
        EXPECT_FALSE(childNamed(structure, member)) << member;
}

TEST(SurfaceStatusDecoder, TheCurrentVolumeIsAssociatedWhereExtendedMapsAreKept)
{
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        BmicDiagnosticRig rig;
        if (extended)
            rig.controller->InitializeSupport(SchemaTest::replyWith<_IDENTIFY_CONTROLLER>(512, {{145, 0x40}}));
        rig.bmic->setBlock(SurfaceStatus, Reply(8192).set(1390, 2, 5).bytes);
        const CompositePtr volume = childNamed(surfaceStatusOf(rig), "wCurrentVolume");
        ASSERT_TRUE(volume);
        EXPECT_EQ("0x0005", text(volume, "ATTR_NAME_VALUE"));
        const AttributeMap map = mapOf(volume);
        const auto association = map.find("ATTR_NAME_ASSOCIATION");
        ASSERT_EQ(extended, association != map.end());
        if (extended) {
            EXPECT_EQ("5", association->second.get<AttributeMap>().find("ATTR_NAME_DRIVE_NUMBER")->second.text());
        }
    }
}

// 33 logical and 129 physical units: the extended arrays where the reply
// places them, with entries for the drives that exist; an array whose
// offset would reach past the reply is left out.
TEST(SurfaceStatusDecoder, ExtendedArraysOfALargeControllerLieInsideTheReply)
{
    BmicDiagnosticRig rig(129, 33);
    rig.logicalDrives({1, 32});
    rig.drive(128);
    Reply reply(8192);
    reply.set(1394, 4, 2000)  // status words: 66 bytes
        .set(1398, 4, 2100)   // pass times: 132 bytes
        .set(1402, 4, 8192 - 131) // pass counts: one byte short of the reply
        .set(1406, 4, 2300)
        .set(1410, 4, 2400)
        .set(1414, 4, 2600)   // 64-bit inconsistent blocks: 264 bytes
        .set(1418, 4, 3000)   // 64-bit current blocks: 1032 bytes
        .set(2000, 2, 0xBEEF)
        .set(2600 + 8 * 32, 8, 0x0102030405060708ull);
    rig.bmic->setBlock(SurfaceStatus, reply.bytes);
    const CompositePtr structure = surfaceStatusOf(rig);

    const CompositePtr status = childNamed(structure, "wExtendedSurfaceAnalysisStatus");
    ASSERT_TRUE(status);
    EXPECT_EQ("WORD []", text(status, "ATTR_NAME_TYPE"));
    EXPECT_EQ("33", text(status, "ATTR_NAME_SIZE"));
    EXPECT_EQ("2000", text(status, "ATTR_NAME_OFFSET"));
    EXPECT_EQ("0xBEEF 0x0000", text(status, "ATTR_NAME_VALUE").substr(0, 13));
    EXPECT_TRUE(children(status).empty());
    EXPECT_EQ((std::vector<std::string>{logical(1), logical(32)}),
              indexEntries(childNamed(structure, "dwExtendedSurfaceAnalysisPassTime")));
    EXPECT_FALSE(childNamed(structure, "dwExtendedSurfaceAnalysisPassCount"));
    const CompositePtr inconsistent = childNamed(structure, "qwExtendedInconsistentBlock");
    ASSERT_TRUE(inconsistent);
    EXPECT_EQ("QWORD []", text(inconsistent, "ATTR_NAME_TYPE"));
    EXPECT_NE(std::string::npos, text(inconsistent, "ATTR_NAME_VALUE").find("0x0102030405060708"));
    EXPECT_EQ((std::vector<std::string>{physical(128, 128)}),
              indexEntries(childNamed(structure, "qwExtendedCurrentBlock")));
    // The extended members follow the layout's.
    EXPECT_EQ("qwExtendedCurrentBlock", text(children(structure).back(), "ATTR_NAME_NAME"));
}

TEST(SurfaceStatusDecoder, AReplyGrownToItsStatedLengthCarriesItsArrays)
{
    BmicDiagnosticRig rig(129, 32);
    rig.drive(3);
    Reply reply(9000);
    // 129 64-bit elements at 7960 end at 8992: past the first 8192 bytes.
    reply.set(1418, 4, 7960).set(1422, 4, 9000).set(7960 + 3 * 8, 8, 7);
    rig.bmic->setBlock(SurfaceStatus, reply.bytes);
    const CompositePtr current = childNamed(surfaceStatusOf(rig), "qwExtendedCurrentBlock");
    ASSERT_TRUE(current);
    EXPECT_EQ((std::vector<std::string>{physical(3, 3)}), indexEntries(current));
    EXPECT_NE(std::string::npos, text(current, "ATTR_NAME_VALUE").find("0x0000000000000007"));
    const auto sent = rig.sent(SurfaceStatus);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(9000u, sent.back().bufferSize);
}

TEST(SurfaceStatusDecoder, AFailedReadLeavesItsErrorNodeAlone)
{
    BmicDiagnosticRig rig;
    rig.logicalDrives({0});
    rig.bmic->injectFaultFor(SurfaceStatus, Sim::checkCondition(5, 0x24, 0));
    const CompositePtr structure = surfaceStatusOf(rig);
    EXPECT_EQ("SURFACE_STATUS", text(structure, "ATTR_NAME_NAME"));
    for (const CompositePtr& child : children(structure))
        EXPECT_EQ("ATTR_NAME_ERROR", child->first);
}

} // namespace
