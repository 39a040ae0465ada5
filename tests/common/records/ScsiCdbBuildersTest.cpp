// The command descriptor blocks of the builders every sender takes: the
// bytes each sender wrote out byte by byte before.
#include "common/records/InquiryCdbLayout.h"
#include "common/records/LogSenseCdbLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace Inquiry = StructureLayouts::InquiryCdbLayout;
namespace LogSense = StructureLayouts::LogSenseCdbLayout;
using Bytes = std::vector<uint8_t>;

template <class Cdb>
Bytes bytesOf(const Cdb& cdb)
{
    return Bytes(cdb.begin(), cdb.end());
}

// The blocks each sender of INQUIRY wrote out byte by byte before: the
// standard data and vital product data pages, with allocation lengths of
// one byte and of two.
TEST(InquiryCdb, TheBuilderGivesTheBytesEachSenderSent)
{
    struct Case {
        const char* name;
        Inquiry::Cdb built;
        Bytes sent;
    } const cases[] = {
        {"standard data", Inquiry::build(false, 0, 36), {0x12, 0x00, 0x00, 0x00, 36, 0x00}},
        {"standard data past 255", Inquiry::build(false, 0, 256), {0x12, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"longest allocation", Inquiry::build(true, 0xB1, 0xFFFF), {0x12, 0x01, 0xB1, 0xFF, 0xFF, 0x00}},
        {"identification page", Inquiry::vpdPage(0x83, 157), {0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}},
        {"page of a controller", Inquiry::vpdPage(0x80, 96), {0x12, 0x01, 0x80, 0x00, 96, 0x00}},
        {"end device behind an adapter", Inquiry::standard(116), {0x12, 0x00, 0x00, 0x00, 0x74, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sent, bytesOf(c.built)) << c.name;
}

// The blocks of each sender of LOG SENSE: the supported-pages lists of
// both kinds of drive, the pages of a drive's statistics, and the self-test
// results page; the page code keeps to its six bits.
TEST(LogSenseCdb, TheBuilderGivesTheBytesEachSenderSent)
{
    struct Case {
        const char* name;
        LogSense::Cdb built;
        Bytes sent;
    } const cases[] = {
        {"supported pages, threshold values", LogSense::build(LogSense::ThresholdValues, 0x00, 256),
         {0x4D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"supported pages of a drive behind NVMe translation", LogSense::cumulative(0x00, 512),
         {0x4D, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00}},
        {"informational exceptions", LogSense::cumulative(0x2F, 512),
         {0x4D, 0x00, 0x6F, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00}},
        {"self-test results", LogSense::cumulative(0x10, 256),
         {0x4D, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"a page code past six bits", LogSense::cumulative(0xFF, 0xFFFF),
         {0x4D, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sent, bytesOf(c.built)) << c.name;
}

} // namespace
