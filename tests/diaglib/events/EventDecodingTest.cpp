// Controller event decoding: 44-byte big-endian records into their five
// texts, the logical-drive and spare status texts, and the walk of a RIS
// data area's event ring with its serial number, short areas included.
#include "diaglib/events/EventDecoding.h"
#include "diaglib/events/EventTextTables.h"
#include "common/bytes/WireBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;

// A record's fields as the controller would send them.
struct Fields {
    // The rows below fill these fields by position, so the order is part of every case: class,
    // subclass, detail, the five data words, date, time. Moving a field would silently shift the
    // values of all the rows.
    uint16_t eventClass, eventSubclass, eventDetail;
    uint32_t data1, data2, data3, data4, data5;
    uint32_t date, time;
};

// Packs a date the way the record holds it: year in the upper 16 bits, month in bits 8 to 15, day
// in the low byte. Nothing is masked, so a month or day above 255 would spill into the field above
// it.
constexpr uint32_t date(uint32_t year, uint32_t month, uint32_t day)
{
    return year << 16 | month << 8 | day;
}
// Packs to 0x07DC0304: 2012 is 0x07DC, then one byte each for 3 and 4.
constexpr uint32_t Mar4th2012 = date(2012, 3, 4);

// Lays the fields out at their record offsets, most significant byte first.
void writeRecord(Common::WireBytes out, std::size_t at, const Fields& f)
{
    // Three 16-bit fields end at offset 6 and the data words start at 8, so bytes 6 and 7 are not
    // written, nor is anything from offset 36 on. Both callers pass zeroed memory, which leaves
    // those gaps zero.
    out.setBe16(at + 0, f.eventClass);
    out.setBe16(at + 2, f.eventSubclass);
    out.setBe16(at + 4, f.eventDetail);
    out.setBe32(at + 8, f.data1);
    out.setBe32(at + 12, f.data2);
    out.setBe32(at + 16, f.data3);
    out.setBe32(at + 20, f.data4);
    out.setBe32(at + 24, f.data5);
    out.setBe32(at + 28, f.date);
    out.setBe32(at + 32, f.time);
}

// Builds the struct from bytes rather than by assigning members, so it holds big-endian values on
// any host, just as a record copied out of a controller buffer would.
velkor_event_log record(const Fields& f)
{
    unsigned char bytes[sizeof(velkor_event_log)] = {};
    Common::WireBytes out(bytes, sizeof bytes);
    writeRecord(out, 0, f);
    velkor_event_log r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

class EventDecoding : public ::testing::Test {
protected:
    // Decoding looks its texts up in tables that must be filled first. Running this before each
    // test is harmless, since filling them again changes no row.
    void SetUp() override { _InitializeMaps(); }
};

// One record and the five texts it must give. An empty string means the decoder must deliver an
// empty text, not that the text goes unchecked.
struct DecodeCase {
    const char* what;
    Fields fields;
    const char* timestamp;
    const char* classText;
    const char* subclassText;
    const char* summary;
    const char* detail;
};

// Each row pins one layout of the detail text. Data words often carry extra high bits, such as
// 0x105 where 05 is shown, to prove that the decoder cuts the value to the width it prints.
TEST_F(EventDecoding, RecordsGiveTheirFiveTexts)
{
    // Time is seconds since midnight: 3723 is 1 h, 2 min and 3 s, and 86399 is the last valid
    // value. From 86400 on the timestamp stays empty, so rows that are not about time use 90000.
    // The cable port is cut to its low byte and then raised by one: 0x1FF gives 0xFF + 1 = 0x100,
    // and 0 gives 1. For drives, 0x0203 splits into 02 and 03, but which half is the bay and which
    // the box depends on the subclass.
    const DecodeCase cases[] = {
        {"midnight", {5, 0, 1, 0, 0, 0, 0, 0, Mar4th2012, 0},
         "2012-03-04 00:00:00", "Logical Drive", "Status", "Media replaced.", ""},
        {"last second of the day", {5, 0, 1, 0, 0, 0, 0, 0, Mar4th2012, 86399},
         "2012-03-04 23:59:59", "Logical Drive", "Status", "Media replaced.", ""},
        {"no time stamp, Redundant Ctlr", {1, 4, 1, 3, 0, 0, 0, 0, Mar4th2012, 86400},
         "", "Hot Plug", "Redundant Ctlr", "Inserted.", "Controller slot: 0003. Controller: 12."},
        {"year 7", {0, 0, 0, 0, 0, 0, 0, 0, date(7, 12, 31), 3723},
         "7-12-31 01:02:03", "Event Notifier", "Status", "No events.", ""},
        {"date shown unchecked", {0, 1, 0, 0, 0, 0, 0, 0, date(65535, 0, 255), 59},
         "65535-00-255 00:00:59", "Event Notifier", "Error", "Queue overflow", ""},
        {"serial output", {0x0B, 1, 0, 0xDEADBEEF, 0, 0, 0, 0, 0, 90000},
         "", "Serial Output", "No Data", "", "Data 1: DEADBEEF."},
        {"serial output, unnamed subclass", {0x0B, 7, 3, 0x1F, 0, 0, 0, 0, 0, 90000},
         "", "Serial Output", "", "", "Data 1: 0000001F."},
        {"state change", {5, 0, 0, 0x00011234, 0x0103, 0x20, 0x03, 0, 0, 90000},
         "", "Logical Drive", "Status", "State change.",
         "State change, logical drive 0x1234. Previous logical drive state (0x03): Logical drive is degraded. "
         "New logical drive state (0x20): Unknown. Spare status (0x03): One or more spare drive(s) assigned."
         "Online spare drive is rebuilding."},
        {"logical drive status, not a state change", {5, 0, 2, 0x1234, 1, 2, 3, 0, 0, 90000},
         "", "Logical Drive", "Status", "Rebuild aborted due to read error.", ""},
        {"cables, port 0x1FF", {2, 0, 0, 0x1FF, 5, 1, 0, 0, 0, 90000},
         "", "Hardware", "Cables", "", "More than one cable attached to SCSI port: 00000100. ID: 05. Box: 01."},
        {"cables, port 0", {2, 0, 0, 0, 0x105, 0x201, 0, 0, 0, 90000},
         "", "Hardware", "Cables", "", "More than one cable attached to SCSI port: 00000001. ID: 05. Box: 01."},
        {"physical drive change, no final stop", {1, 0, 1, 0x105, 1, 2, 0x0203, 0, 0, 90000},
         "", "Hot Plug", "Physical Drive Change", "Inserted.",
         "Physical drive number: 0x05. Configured drive flag: 1. Spare drive flag: 0. Big drive: 0x00000105. "
         "Enclosure Box: 02. Bay: 03"},
        {"non disk, bay and box the other way", {1, 5, 0, 0x105, 0, 3, 0x0203, 0, 0, 90000},
         "", "Hot Plug", "Non Disk", "Removed.",
         "Physical drive number: 0x05. Configured drive flag: 0. Spare drive flag: 1. Big drive: 0x00000105. "
         "Bay: 02. Box: 03."},
        {"path change", {1, 7, 0, 0x105, 1, 1, 0x0203, 0, 0, 90000},
         "", "Hot Plug", "Path Change", "Path removed.",
         "Drive : 0x0105. Configured drive flag: 1. Spare drive flag: 1. Big drive: 0x05. Bay: 02. Box: 03."},
        {"drive state, no final stop", {4, 0, 0, 0x1A, 0x0B, 1, 0, 0x0304, 0, 90000},
         "", "Physical Drive", "Drive State", "Drive failed.",
         "Physical drive number: 0x1A. Failure Reason: 0x0B. Configured drive flag: 1. Spare drive flag: 0. "
         "Big drive: 0x0000001A. Enclosure bay: 03. Box: 04"},
        {"hot-plug fan", {1, 2, 1, 0x10001, 0x20002, 0x303, 0xFF, 0, 0, 90000},
         "", "Hot Plug", "Fan", "Inserted.", "Port: 0001. ID: 0002. Box: 03. Module: 0000000F."},
        {"hardware fan", {2, 2, 2, 0x10001, 0x20002, 0x303, 0x404, 0, 0, 90000},
         "", "Hardware", "Fan", "Fan OK.", "Port: 01. ID: 02. Box: 03. Module: 04."},
        {"memory", {2, 1, 0, 0, 0, 0, 0, 0, 0, 90000},
         "", "Hardware", "Memory", "", "Memory module exceeded ECC error limit."},
        {"SAS link", {2, 6, 0x0B, 0, 0, 0x107, 0xCAFE, 0xFFFFFFFF, 0, 90000},
         "", "Hardware", "SAS Link", "Expander link up.",
         "Invalid DWORD Count: 0000CAFE. Disparity Error Count: FFFFFFFF. Expander Number: 07."},
        {"surface analysis", {5, 2, 7, 0, 1, 2, 0x800, 0x109, 0, 90000},
         "", "Logical Drive", "Surface Analysis", "Surface Analysis pass information.",
         "Block count: 00000800. Drive No: 09. Starting Address: 00000001:00000002."},
        {"firmware lockup", {0x0C, 2, 0, 0xABCD, 0, 0, 0, 0, 0, 90000},
         "", "FW Errors", "", "", "Lockup Code: 0000ABCD."},
        {"path mode", {8, 0, 0x50, 0, 0, 0, 0, 0, 0, 90000},
         "", "FC HBA/CISS", "Path Mode Change", "Path preferred active.", ""},
        {"class byte 0x85 matches no detail row", {0x85, 0, 0, 0, 0, 0, 0, 0, 0, 90000}, "", "", "", "", ""},
        {"unknown class", {0x0E, 0, 0, 1, 2, 3, 4, 5, 0, 90000}, "", "", "", "", ""},
    };
    for (const DecodeCase& c : cases) {
        // Preset to a text that no case expects, so an output the decoder leaves untouched fails
        // the comparison. This matters most for the unknown classes, where all five must come back
        // empty.
        std::string timestamp = "x", classText = "x", subclassText = "x", summary = "x", detail = "x";
        DecodeEvent(record(c.fields), timestamp, classText, subclassText, summary, detail);
        EXPECT_EQ(timestamp, c.timestamp) << c.what;
        EXPECT_EQ(classText, c.classText) << c.what;
        EXPECT_EQ(subclassText, c.subclassText) << c.what;
        EXPECT_EQ(summary, c.summary) << c.what;
        EXPECT_EQ(detail, c.detail) << c.what;
    }
}

TEST_F(EventDecoding, StatusTexts)
{
    // The named states end at 15, so 16 is the first value past them and 255 the largest a byte
    // can hold. Both must give the fallback text.
    const std::pair<unsigned char, const char*> logicalDrive[] = {
        {0, "Logical drive OK"},
        {3, "Logical drive is degraded"},
        {15, "Logical drive is undergoing a background erase process"},
        {16, "Unknown"},
        {255, "Unknown"},
    };
    // The cast makes a failure print the status as a number; streamed as it is, an unsigned char
    // would appear as a character.
    for (const auto& [status, text] : logicalDrive)
        EXPECT_EQ(DecodeLDStatus(status), text) << int(status);

    // The spare status is a set of bits, and each known bit adds its sentence with no separator
    // between them. 0x8C is 0x80, 0x08 and 0x04: the last two give the two sentences and 0x80 adds
    // nothing. Only 0x00 means no spare; 0x40 and 0xC0 have bits set but none with a text, so they
    // give an empty string.
    const std::pair<unsigned char, std::string> spare[] = {
        {0x00, "No spare configured"},
        {0x03, "One or more spare drive(s) assigned.Online spare drive is rebuilding."},
        {0x10, "At least one designated physical drive is currently activated as an online spare for this "
               "logical drive."},
        {0x20, "At least one of the physical drives designated as an online spare drive has not been activated "
               "and is currently available for activation."},
        {0x40, ""},
        {0xC0, ""},
        {0x8C, "At least one activated online spare drive is completely rebuilt."
               "At least one activated online spare drive has failed."},
    };
    for (const auto& [status, text] : spare)
        EXPECT_EQ(DecodeSpareStatus(status), text) << int(status);
}

// A RIS data area of a given size whose ring slot n holds a serial-output
// event with data1 = n, so each decoded event tells the slot it came from.
class RisArea {
public:
    // The buffer starts zeroed, so until setRing is called the area has an event count of 0 and an
    // empty ring.
    explicit RisArea(std::size_t size = RisEventLayout::MinimumAreaSize) : bytes_(size, 0)
    {
        // All the slots are written whatever the size, although ShortAreas builds areas smaller
        // than the ring, down to zero bytes. The writes therefore have to go through the view that
        // knows the buffer's length; bare pointer writes would run past the vector.
        for (uint32_t slot = 0; slot < RisEventLayout::RingSlots; ++slot)
            writeRecord(wire(), RisEventLayout::RingOffset + slot * RisEventLayout::RecordSize,
                        {0x0B, 0, 0, slot, 0, 0, 0, 0, 0, 90000});
    }
    // Stores both numbers as given, without clamping them to the ring, so that tests can pass
    // counts above 128 and start slots that lie outside it.
    void setRing(uint16_t count, uint16_t startSlot)
    {
        wire().setBe16(RisEventLayout::EventCountOffset, count);
        wire().setBe16(RisEventLayout::StartSlotOffset, startSlot);
    }
    // Copies exactly as many bytes as the string has, with no padding, so callers pass all 16
    // bytes of the field, filler included.
    void setSerial(const std::string& sixteen)
    {
        wire().copyIn(RisEventLayout::SerialNumberOffset, sixteen.data(), sixteen.size());
    }
    // The size is given apart from the buffer, so a test can declare an area shorter than the
    // memory behind it. It must not exceed the buffer's real length.
    bool decode(Common::list<SingleLogEvent>& events, std::string& serial, unsigned long size) const
    {
        return DecodeDataArea(bytes_.data(), size, events, serial);
    }
    bool decode(Common::list<SingleLogEvent>& events, std::string& serial) const
    {
        return decode(events, serial, bytes_.size());
    }

private:
    // Made anew for each write over the vector's storage, which is never resized after
    // construction.
    Common::WireBytes wire() { return Common::WireBytes(bytes_.data(), bytes_.size()); }
    std::vector<unsigned char> bytes_;
};

// The detail text that a slot's event must decode to: slot 126 gives "Data 1: 0000007E.". That is
// 17 characters and a terminator, well within the buffer.
std::string slotDetail(uint32_t slot)
{
    char text[32];
    std::snprintf(text, sizeof text, "Data 1: %08X.", slot);
    return text;
}

// The slots the events came from, in list order, with their indexes.
void expectWalk(const Common::list<SingleLogEvent>& events, const std::vector<std::pair<int, uint32_t>>& expected)
{
    // Has to be a fatal check: with more events than expected, the loop below would index past the
    // end of the expected vector. It leaves only this helper, and the calling test goes on.
    ASSERT_EQ(events.size(), expected.size());
    std::size_t i = 0;
    for (const SingleLogEvent& event : events) {
        // The index is the event's position within one decoding run, not within the list, so it is
        // compared with the number given for each entry.
        EXPECT_EQ(event.index, expected[i].first) << "event " << i;
        EXPECT_EQ(event.detail, slotDetail(expected[i].second)) << "event " << i;
        EXPECT_EQ(event.classText, "Serial Output") << "event " << i;
        ++i;
    }
}

TEST_F(EventDecoding, RingWalksFromTheOldestSlot)
{
    struct WalkCase {
        uint16_t count;
        uint16_t startSlot;
        uint32_t firstSlot;
    };
    // The start slot counts only when it is below both the event count and the 128 slots. So 200
    // is refused although 300 events are claimed, and 5 is refused because there are only 3.
    const WalkCase cases[] = {
        {128, 126, 126}, // wraps after slot 127
        {3, 5, 0},       // a start slot at or above the count starts at 0
        {3, 2, 2},
        {300, 200, 0},   // a start slot outside the ring starts at 0
        {130, 127, 127}, // more events than slots: the walk goes round again
    };
    for (const WalkCase& c : cases) {
        RisArea area;
        area.setRing(c.count, c.startSlot);
        Common::list<SingleLogEvent> events;
        std::string serial;
        EXPECT_TRUE(area.decode(events, serial));
        std::vector<std::pair<int, uint32_t>> expected;
        // The expected walk, worked out apart from the decoder. With 130 events from slot 127 it
        // runs 127, then 0 to 127, then 0 again, because (127 + 129) % 128 is 0; slots 127 and 0
        // appear twice.
        for (int i = 0; i < c.count; ++i)
            expected.push_back({i, (c.firstSlot + i) % 128});
        // Failures inside expectWalk are reported at the helper's own lines, so the trace is what
        // tells which count and start slot they belong to.
        SCOPED_TRACE(testing::Message() << c.count << " from " << c.startSlot);
        expectWalk(events, expected);
    }
}

TEST_F(EventDecoding, DecodingTwiceAppendsBehindWhatTheListHolds)
{
    RisArea area;
    area.setRing(3, 5);
    Common::list<SingleLogEvent> events;
    std::string serial;
    EXPECT_TRUE(area.decode(events, serial));
    EXPECT_TRUE(area.decode(events, serial));
    // The second run adds its three events after the first three and numbers them from 0 again;
    // the list is neither cleared nor renumbered.
    expectWalk(events, {{0, 0}, {1, 1}, {2, 2}, {0, 0}, {1, 1}, {2, 2}});

    // An empty ring is a successful decode that adds nothing, so the list keeps its six events.
    area.setRing(0, 0);
    EXPECT_TRUE(area.decode(events, serial));
    EXPECT_EQ(events.size(), 6u);
}

TEST_F(EventDecoding, SerialNumber)
{
    // NULs, spaces and tabs are trimmed from both ends, but those inside stay: the third field
    // loses two NULs and a space in front and a tab and eight spaces behind, leaving "S1 2".
    // Strings that contain NULs are built with an explicit length, as a plain literal would end at
    // the first one.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("ABC") + std::string(13, '\0'), "ABC"},
        {"   PXYZ01234567 ", "PXYZ01234567"},
        {std::string("\0\0 S1 2\t", 8) + std::string(8, ' '), "S1 2"},
        {"0123456789ABCDEF", "0123456789ABCDEF"},
        {std::string(16, '\0'), ""},
    };
    for (const auto& [field, expected] : cases) {
        RisArea area;
        area.setSerial(field);
        Common::list<SingleLogEvent> events;
        // A leftover value must be replaced even when the field is all NULs and the result is
        // empty.
        std::string serial = "previous";
        EXPECT_TRUE(area.decode(events, serial)); // an empty ring still gives the serial number
        EXPECT_EQ(serial, expected);
        EXPECT_TRUE(events.empty());
    }
}

// The area's size is what the caller says: nothing past it is read (the
// sanitizers catch a read past the buffer), a ring that is not wholly inside
// gives no events, and the serial number needs its 16 bytes inside.
TEST_F(EventDecoding, ShortAreas)
{
    struct ShortCase {
        std::size_t size;
        bool decoded;
        const char* serial;
    };
    // One past the last serial byte, so an area of exactly this size still holds the whole field
    // and one byte less does not.
    const std::size_t serialEnd = RisEventLayout::SerialNumberOffset + RisEventLayout::SerialNumberLength;
    // The return value speaks for the ring alone. One byte below the minimum the decode fails and
    // gives no events, yet the serial number is still delivered, down to an area that ends right
    // behind it.
    const ShortCase cases[] = {
        {RisEventLayout::MinimumAreaSize, true, "SN42"},
        {RisEventLayout::MinimumAreaSize - 1, false, "SN42"},
        {RisEventLayout::RingOffset, false, "SN42"},
        {serialEnd, false, "SN42"},
        {serialEnd - 1, false, ""},
        {0, false, ""},
    };
    for (const ShortCase& c : cases) {
        RisArea area(c.size);
        area.setSerial("  SN42" + std::string(10, '\0'));
        // Claims a full ring, so a decoder that trusted the count over the size would add events
        // or read past the buffer.
        area.setRing(128, 0);
        Common::list<SingleLogEvent> events;
        std::string serial = "previous";
        EXPECT_EQ(area.decode(events, serial), c.decoded) << c.size;
        EXPECT_EQ(serial, c.serial) << c.size;
        EXPECT_EQ(events.size(), c.decoded ? 128u : 0u) << c.size;
    }

    // A large buffer said to be short is read only as far as said.
    RisArea large(163840);
    large.setRing(4, 0);
    Common::list<SingleLogEvent> events;
    std::string serial;
    // The memory behind the declared size is real here, so a sanitizer would not notice a read
    // beyond it. The four valid records would then show up as events, and that is what the next
    // check looks for.
    EXPECT_FALSE(large.decode(events, serial, RisEventLayout::MinimumAreaSize - 1));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(large.decode(events, serial));
    EXPECT_EQ(events.size(), 4u);

    // A null pointer fails whatever size is claimed. It clears the serial number but leaves the
    // four events decoded before in the list.
    EXPECT_FALSE(DecodeDataArea(nullptr, 163840, events, serial));
    EXPECT_EQ(serial, "");
    EXPECT_EQ(events.size(), 4u);
}

} // namespace
