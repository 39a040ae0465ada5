// The drive error table and the dead-drive log of a firmware-API
// controller from the simulated adapter's drive-log answers.
#include "tests/RaidModel/Implementation/Qor/LogControllerWorld.h"
#include "simulator/aac/physical/AacDriveLogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

void put(std::vector<unsigned char>& bytes, size_t offset, size_t width, uint64_t value)
{
    if (bytes.size() < offset + width)
        bytes.resize(offset + width, 0);
    for (size_t k = 0; k < width; ++k)
        bytes[offset + k] = static_cast<unsigned char>(value >> (8 * k));
}
void putText(std::vector<unsigned char>& bytes, size_t offset, const std::string& text)
{
    if (bytes.size() < offset + text.size())
        bytes.resize(offset + text.size(), 0);
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

class QorDriveLogsTest : public LogControllerWorld {
protected:
    Ret log(int type, std::string& text, bool localTime = false, size_t capacity = 65536)
    {
        std::vector<char> buffer(capacity + 1, 'x');
        unsigned long size = capacity;
        Ret ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(type), buffer.data(), size, localTime,
                                               0, static_cast<EnumHardwareType>(255));
        text = std::string(buffer.data(), std::min<unsigned long>(size, capacity));
        if (size < capacity) {
            EXPECT_EQ(buffer[size], '\0');
        }
        return ret;
    }
    Sim::AacDriveLogs logs{*adapter};
};

TEST_F(QorDriveLogsTest, NewTableListsOnlyTheEntriesItHolds)
{
    std::vector<unsigned char>& t = logs.table;
    t.assign(100, 0);
    put(t, 2, 2, 16);
    put(t, 4, 2, 9);
    put(t, 8, 2, 1);
    put(t, 10, 1, 1);
    put(t, 12, 4, 0x283);
    put(t, 12 + 8, 2, 7);
    put(t, 12 + 16, 4, 0x2B3);
    std::string text;
    ASSERT_EQ(log(0, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, StartsWith("<ControllerLog controllerID=\"0\" type=\"0\" time=\""));
    EXPECT_THAT(text, HasSubstr("\" version=\"1\" tableFull=\"true\">\n"));
    EXPECT_THAT(text, HasSubstr("    <driveErrorEntry adapterID=\"0\" channelID=\"5\" deviceID=\"3\" slotNum=\"0\""
                                " enclIndex=\"0\" numParityErrors=\"7\" linkFailures=\"0\" hwErrors=\"0\""
                                " abortedCmds=\"0\" mediumErrors=\"0\"/>\n"));
    EXPECT_THAT(text, HasSubstr("channelID=\"5\" deviceID=\"196611\""));
    size_t entries = 0;
    for (size_t at = text.find("<driveErrorEntry"); at != std::string::npos; at = text.find("<driveErrorEntry", at + 1))
        ++entries;
    EXPECT_EQ(entries, 5u);
    EXPECT_THAT(text, EndsWith("</ControllerLog>\n"));

    // An entry size below the layout's: no entry read past the table.
    put(t, 2, 2, 1);
    ASSERT_EQ(log(0, text).ReturnCode, 0);
    entries = 0;
    for (size_t at = text.find("<driveErrorEntry"); at != std::string::npos; at = text.find("<driveErrorEntry", at + 1))
        ++entries;
    EXPECT_EQ(entries, 5u);
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t found = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

// A controller that counts more entries, and announces more bytes, than it
// answers (in pages): only the entries that arrived whole are listed, in
// both forms.
TEST_F(QorDriveLogsTest, ErrorTablesListOnlyTheEntriesDelivered)
{
    std::vector<unsigned char>& t = logs.table;
    t.assign(12 + 30 * 16 + 8, 0); // thirty whole entries and half another
    put(t, 2, 2, 16);
    put(t, 4, 2, 200);
    put(t, 8, 2, 1);
    for (size_t k = 0; k < 30; ++k)
        put(t, 12 + 16 * k + 8, 2, 1); // one parity error each
    logs.announcedTableSize = 12 + 200 * 16;
    std::string text;
    ASSERT_EQ(log(0, text).ReturnCode, 0) << errors();
    EXPECT_EQ(countOf(text, "<driveErrorEntry"), 30u);
    EXPECT_EQ(countOf(text, "numParityErrors=\"1\""), 30u);

    // Old form: 200 counted, forty held.
    t.clear();
    logs.oldEntries.assign(40 * 12, 0);
    for (size_t k = 0; k < 40; ++k)
        put(logs.oldEntries, 12 * k + 4, 1, 3);
    logs.announcedOldCount = 200;
    ASSERT_EQ(log(0, text).ReturnCode, 0) << errors();
    EXPECT_EQ(countOf(text, "<driveErrorEntry"), 40u);
    EXPECT_EQ(countOf(text, "numParityErrors=\"3\""), 40u);
}

// A table the controller answers in one FIB, smaller than the size it
// announced and counting more entries than either: an answer in one FIB
// tells no length of its own, so the table is read to the FIB's payload
// (448 bytes, 27 entries of 16) and never to the size announced.
TEST_F(QorDriveLogsTest, ErrorTableInOneFibIsReadNoFurtherThanTheFib)
{
    std::vector<unsigned char>& t = logs.table;
    t.assign(100, 0);
    put(t, 2, 2, 16);
    put(t, 4, 2, 200);
    put(t, 8, 2, 1);
    logs.announcedTableSize = 4096;
    std::string text;
    ASSERT_EQ(log(0, text).ReturnCode, 0) << errors();
    EXPECT_EQ(countOf(text, "<driveErrorEntry"), 27u);
}

TEST_F(QorDriveLogsTest, LaterTableVersionsCarryEscapedDeviceTexts)
{
    std::vector<unsigned char>& t = logs.table;
    t.assign(12 + 60, 0);
    put(t, 2, 2, 60);
    put(t, 4, 2, 1);
    put(t, 8, 2, 3);
    const size_t e = 12;
    put(t, e + 10, 1, 1);
    put(t, e + 13, 1, 0x02);
    put(t, e + 14, 2, 0x0001);
    putText(t, e + 16, std::string(20, ' '));
    putText(t, e + 36, std::string("\x50\x00\x0a\xbc\x01\x02\x03\x04", 8));
    putText(t, e + 44, "  ABC&EF");
    putText(t, e + 52, "M<1>");
    std::string text;
    ASSERT_EQ(log(0, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("    <driveErrorEntry smartError=\"true\" vendorID=\"ABC&amp;EF\" serialNumber=\"\""
                                " wwn=\"50000abc01020304\" deviceID=\"131073\" productID=\"M&lt;1&gt;\""
                                " numParityErrors=\"0\""));
    EXPECT_THAT(text, HasSubstr("smartWarning=\"0\" />\n"));
    put(t, 8, 2, 2);
    ASSERT_EQ(log(0, text).ReturnCode, 0);
    EXPECT_THAT(text, Not(HasSubstr("deviceID")));
}

TEST_F(QorDriveLogsTest, OldTableWithoutPlacedDrivesHasNoSlots)
{
    logs.oldEntries.assign(24, 0);
    put(logs.oldEntries, 0, 4, 0x283);
    put(logs.oldEntries, 4, 1, 2);
    put(logs.oldEntries, 7, 1, 9);
    std::string text;
    ASSERT_EQ(log(0, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("\">\n    <driveErrorEntry adapterID=\"0\" channelID=\"5\" deviceID=\"3\""
                                " numParityErrors=\"2\" linkFailures=\"0\" hwErrors=\"0\"/>\n"));
    EXPECT_THAT(text, Not(HasSubstr("slotNum")));
}

TEST_F(QorDriveLogsTest, DeadDriveVersion0EntriesWithReasonAndCleanTexts)
{
    logs.deadCount = 1;
    std::vector<unsigned char> entry(48, 0);
    put(entry, 1, 1, 4);
    put(entry, 2, 1, 1);
    put(entry, 10, 2, 2025);
    putText(entry, 12, std::string("A\x80\0\0\0\0\0\0", 8));
    putText(entry, 20, "VEND\"PRODUCT   ");
    put(entry, 36, 4, (4u << 24) | (3u << 16) | (17u << 8));
    put(entry, 40, 8, 0x5000C500AABBCCDDull);
    logs.deadEntries = entry;
    std::string text;
    ASSERT_EQ(log(5, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("\" version=\"0\">\n    <deadDriveEntry adapterID=\"0\" channelID=\"1\" deviceID=\"4\""
                                " entryType=\"0\" rtcSeconds=\"0\""));
    EXPECT_THAT(text, HasSubstr(" rtcYear=\"2025\" serialNumber=\"A?\" vendorProductID=\"VEND&quot;PRODUCT   ?\""
                                " failureReasonCode=\"67309824\" majorReasonCode=\"4\" senseKey=\"3\""
                                " senseASC=\"17\" senseASCQ=\"0\" deviceAddress=\"5764824129689341149\"/>\n"));

    // Major code 2: no sense attributes; an empty log: the closed opening.
    put(logs.deadEntries, 36, 4, 2u << 24);
    ASSERT_EQ(log(5, text).ReturnCode, 0);
    EXPECT_THAT(text, Not(HasSubstr("senseKey")));
    logs.deadCount = 0;
    ASSERT_EQ(log(5, text).ReturnCode, 0);
    EXPECT_THAT(text, EndsWith("\" version=\"0\">\n</ControllerLog>\n"));
}

TEST_F(QorDriveLogsTest, DeadDriveVersion1MovesToLocalTimeOnRequest)
{
    put(logs.deadHeader, 0, 4, 1);
    put(logs.deadHeader, 16, 2, 1);
    std::vector<unsigned char> entry(56, 0);
    put(entry, 1, 1, 50);
    put(entry, 2, 1, 59);
    put(entry, 3, 1, 23);
    put(entry, 4, 1, 31);
    put(entry, 5, 1, 11);
    put(entry, 6, 2, 2025);
    putText(entry, 8, "  SER1");
    putText(entry, 36, " V");
    putText(entry, 44, "P");
    put(entry, 52, 4, 7);
    logs.deadEntries = entry;
    std::string text;
    ASSERT_EQ(log(5, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("    <deadDriveEntry vendorID=\"V\" rtcSeconds=\"50\" rtcMinutes=\"59\" rtcHours=\"23\""
                                " rtcDay=\"31\" rtcMonth=\"11\" rtcYear=\"2025\" serialNumber=\"SER1\" productID=\"P\""
                                " wwn=\"0000000000000000\" failureReasonCode=\"7\"/>\n"));

    const char* saved = std::getenv("TZ");
    const std::string before = saved != nullptr ? saved : "";
    setenv("TZ", "XYZ-1", 1);
    tzset();
    ASSERT_EQ(log(5, text, true).ReturnCode, 0);
    EXPECT_THAT(text, HasSubstr("rtcSeconds=\"50\" rtcMinutes=\"59\" rtcHours=\"0\" rtcDay=\"1\" rtcMonth=\"0\""
                                " rtcYear=\"2026\""));
    if (saved != nullptr)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(QorDriveLogsTest, DeadDriveLogOfAnotherVersionIsClosedAndRefused)
{
    put(logs.deadHeader, 16, 2, 2);
    std::vector<char> buffer(4096, 'x');
    unsigned long size = buffer.size();
    Ret ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(5), buffer.data(), size, false, 0,
                                           static_cast<EnumHardwareType>(255));
    EXPECT_EQ(ret.ReturnCode, -1);
    const std::string text(buffer.data(), size);
    EXPECT_THAT(text, EndsWith("\" version=\"2\">\n</ControllerLog>\n"));
    EXPECT_EQ(buffer[size], '\0');
}

// A header may count more entries than the adapter answers, or more than
// the text can hold: only the entries answered whole are written, and a
// count whose text cannot fit is an overflow before any entry is fetched.
TEST_F(QorDriveLogsTest, DeadDriveLogWritesOnlyTheEntriesTheAdapterAnswered)
{
    struct Case {
        uint32_t counted;
        size_t answered; // bytes
        int returnCode;
        size_t written;
        bool fetched;
    };
    const Case cases[] = {
        {100, 30 * 56 + 20, 0, 30, true},  // a paged answer short of the count, the last entry cut
        {1, 56, 0, 1, true},
        {400, 400 * 56, -14, 0, true},     // the entries overflow the text one by one
        {0x01000000, 3, -14, 0, false},    // 16,777,216 entries never fit 64 KiB
        {76000000, 0, -14, 0, false},      // about the largest count whose bytes a length can give
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted);
        logs.deadHeader.assign(32, 0);
        put(logs.deadHeader, 0, 4, c.counted);
        put(logs.deadHeader, 16, 2, 1);
        logs.deadEntries.assign(c.answered, 0);
        for (size_t e = 0; e + 56 <= c.answered; e += 56)
            putText(logs.deadEntries, e + 8, "SER");
        adapter->clearRequests();
        std::string text;
        const Ret ret = log(5, text);
        EXPECT_EQ(ret.ReturnCode, c.returnCode) << errors();
        size_t written = 0;
        for (size_t at = text.find("<deadDriveEntry"); at != std::string::npos;
             at = text.find("<deadDriveEntry", at + 1))
            ++written;
        EXPECT_EQ(written, c.written);
        if (c.returnCode == -14) {
            EXPECT_EQ(text, "");
            EXPECT_THAT(errors(), HasSubstr("*** Output Overflow: getDeadDriveLog(): version 1 - vs ***"));
        } else {
            EXPECT_THAT(text, EndsWith("</ControllerLog>\n"));
        }
        bool fetched = false;
        for (const auto& request : adapter->containerRequests())
            fetched = fetched || (request.vmCommand == Sim::AacDriveLogs::VmDriveLogs && request.subcommand == 8);
        EXPECT_EQ(fetched, c.fetched);
    }
}

TEST_F(QorDriveLogsTest, TooSmallABufferGivesMinus14AndAnEmptyText)
{
    logs.oldEntries.assign(12 * 40, 0);
    std::string text;
    Ret ret = log(0, text, false, 600);
    EXPECT_EQ(ret.ReturnCode, -14);
    EXPECT_EQ(text, "");
    EXPECT_THAT(errors(), HasSubstr("*** Output Overflow: getDeviceLog(): vs ***"));
}

} // namespace
} // namespace QorTest
