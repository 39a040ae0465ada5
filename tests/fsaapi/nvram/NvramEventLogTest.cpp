// The event log kept in NVRAM: an empty log, entries gathered over several
// pages and decoded into event records, the answers and buffers that are
// refused without touching the caller's buffer, and emptying the log.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/nvram/FsaNvram.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/AacEventRecords.h"
#include "simulator/aac/services/AacNvram.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Serial = 0x5E41A1;
// The uid is registered for this drive in SetUp, and decoding is expected to add it to events that
// carry just the drive number.
constexpr uint32_t Drive = 2, DriveUid = 0x2222;
constexpr uint32_t EntryBytes = sizeof(FSA_EVENT_LOG_ENTRY);

std::vector<unsigned char> eventRecord(const Sim::AacEventRecord& record)
{
    // An entry in the log takes 144 bytes: these 136 and 8 more. After the leading count byte,
    // four entries make 1 + 4 * 144 = 577.
    return std::vector<unsigned char>(record.bytes().begin(), record.bytes().begin() + 136);
}

class NvramEventLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        info.adapterSerial[0] = Serial;
        // This option bit announces the event log. With it cleared, both reading and resetting are
        // refused as not supported.
        info.fsaSupportedOptions2 |= 0x10;
        info.fsaMaxContainerNumber = 7;
        info.fsaSupportedOptions4 |= 1u << 29; // the adapter groups its events
        // The entry carries the same serial as adapterSerial[0], tying the uid to this adapter.
        adapter->m_containerUids.push_back({Drive, DriveUid, Serial});
        entries.assign(FSA_NVRAM_EVENT_LOG_ENTRIES, FSA_EVENT_LOG_ENTRY{});
        // The pattern marks memory the library has not written, and untouched() relies on it. A
        // successful read destroys it, so untouched() is meaningful only before one.
        std::memset(entries.data(), 0xEE, entries.size() * EntryBytes);
    }
    // The capacity is given in bytes, not in entries.
    FSA_STATUS read(uint32_t capacity) { return FsaGetNvramEventLog(adapter.handle(), entries.data(), capacity); }
    uint32_t fullCapacity() const { return static_cast<uint32_t>(entries.size() * EntryBytes); }
    bool untouched() const
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(entries.data());
        for (size_t i = 0; i < entries.size() * EntryBytes; ++i)
            if (bytes[i] != 0xEE)
                return false;
        return true;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacNvram nvram{*adapter.adapter};
    std::vector<FSA_EVENT_LOG_ENTRY> entries;
};

TEST_F(NvramEventLogTest, AnEmptyLogGivesCountZeroAndTouchesNothingElse)
{
    ASSERT_EQ(read(fullCapacity()), FSA_STS_SUCCESS);
    EXPECT_EQ(entries[0].entryCount, 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(entries.data());
    // The count is one byte at the start of the first entry. Checking from byte 1 shows that an
    // empty log writes that byte and nothing after it, as far as two entries.
    for (size_t i = 1; i < 2 * EntryBytes; ++i)
        ASSERT_EQ(bytes[i], 0xEE) << i;
    // The count is already known from the first answer, so no page is fetched and a single log
    // command goes out.
    EXPECT_TRUE(nvram.pagesFetched.empty());
    const std::vector<Sim::AacAdapter::Request> fibs = adapter.adapter->fibs(Sim::AacNvram::EventLogCommand);
    ASSERT_EQ(fibs.size(), 1u);
    EXPECT_EQ(fibs[0].headerWord(8) & 0xFFFF, 480u);
}

TEST_F(NvramEventLogTest, EntriesOverSeveralPagesAreDecoded)
{
    // Four entries: 577 bytes of log, two pages.
    nvram.addEntry(1000, eventRecord(Sim::AacEventRecord(3).words({9, 9})));
    nvram.addEntry(1001, eventRecord(Sim::AacEventRecord(4).words({Drive}).group(3, Drive)));
    nvram.addEntry(1002, eventRecord(Sim::AacEventRecord(3)));
    nvram.addEntry(1003, eventRecord(Sim::AacEventRecord(4).words({Drive})));
    ASSERT_EQ(read(fullCapacity()), FSA_STS_SUCCESS);
    EXPECT_EQ(nvram.pagesFetched, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(nvram.stops, 1u);

    // Only the first entry is checked for the count, which covers the whole log; the time stamps
    // show that the entries keep their log order.
    EXPECT_EQ(entries[0].entryCount, 4);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(entries[i].timeStamp, 1000 + i) << i;
    EXPECT_EQ(entries[0].eventCode, FSA_EM_CONFIG_CHANGE);
    EXPECT_EQ(entries[1].eventCode, FSA_EM_CONTAINER_CHANGE);
    EXPECT_EQ(entries[1].details.word(0), Drive);
    // The logged record holds just the drive number; the uid next to it comes from the table
    // filled in SetUp.
    EXPECT_EQ(entries[1].details.word(1), DriveUid);
    EXPECT_EQ(entries[1].group.groupKind, FSA_EVENT_GROUP_LOGICALDRIVE);
    // The group's object is copied out as two words, drive number and uid, so that it can be
    // compared without assuming its declared type.
    uint32_t object[2];
    std::memcpy(object, &entries[1].group.object, sizeof object);
    EXPECT_EQ(object[0], Drive);
    EXPECT_EQ(object[1], DriveUid);
    EXPECT_EQ(entries[3].eventCode, FSA_EM_CONTAINER_CHANGE);
    // Each entry's group record is whole and the entry after the last is not written.
    EXPECT_EQ(entries[1].group.reserved, 0u);
    EXPECT_EQ(entries[4].entryCount, 0xEE);
}

TEST_F(NvramEventLogTest, RefusedLogsLeaveTheBufferUntouched)
{
    for (int i = 0; i < 3; ++i)
        nvram.addEntry(7, eventRecord(Sim::AacEventRecord(3)));
    // arrange breaks one thing just before the read; the loop puts it back afterwards, so the
    // cases do not depend on their order.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        uint32_t capacity;
        FSA_STATUS status;
    };
    // Three entries make a log of 1 + 3 * 144 = 433 bytes. A buffer of two entries and a byte
    // cannot take the third, a count of 200 goes far beyond those 433 bytes, and an announced
    // length of 100 does not even cover one entry, which needs 145.
    const std::vector<Case> cases = {
        {"no event log", [&] { adapter->m_generalInfo.fsaSupportedOptions2 &= ~0x10u; }, fullCapacity(),
         FSA_STS_NOT_SUPPORTED},
        {"failure answer", [&] { nvram.logStatus = 1; }, fullCapacity(), FSA_STS_CT_BAD_STATUS},
        {"unknown result", [&] { nvram.logResult = 5; }, fullCapacity(), FSA_STS_CT_BAD_RESPONSE},
        {"smaller than the pages announced", [] {}, EntryBytes, FSA_STS_BUFFER_TOO_SMALL},
        {"smaller than the entries", [&] { nvram.log.resize(1 + 2 * 144 + 144); nvram.log[0] = 3; },
         2 * EntryBytes + 1, FSA_STS_BUFFER_TOO_SMALL},
        {"more entries than the answer carries", [&] { nvram.log[0] = 200; }, fullCapacity(),
         FSA_STS_CT_BAD_RESPONSE},
        {"count beyond a short announced length", [&] { nvram.announcedTotal = 100; }, fullCapacity(),
         FSA_STS_CT_BAD_RESPONSE},
    };
    // Saved before any case runs, because some of them change the log's count byte or its size.
    const std::vector<unsigned char> log = nvram.log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(read(c.capacity), c.status);
        // The checks must finish before the first entry is written: a caller that gets an error
        // finds its buffer as it was.
        EXPECT_TRUE(untouched());
        adapter->m_generalInfo.fsaSupportedOptions2 |= 0x10;
        nvram.logStatus = nvram.logResult = nvram.announcedTotal = 0;
        nvram.log = log;
    }
    // The log FIB itself, or a page of its answer, fails in transport.
    for (uint16_t command : {Sim::AacNvram::EventLogCommand, uint16_t{500}}) {
        adapter.adapter->failFib(command, 5, 1);
        EXPECT_NE(read(fullCapacity()), FSA_STS_SUCCESS) << command;
        EXPECT_TRUE(untouched());
    }
    // This read succeeds without anything being undone, so the failures set above were used up by
    // one request each.
    EXPECT_EQ(read(fullCapacity()), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaGetNvramEventLog(adapter.handle(), nullptr, fullCapacity()), FSA_STS_BAD_PARAMETER);
}

TEST_F(NvramEventLogTest, ResetEmptiesTheLogOnAWritableHandle)
{
    // The trace is switched on before the run's first trace line.
    sim->addFile("/var/log/fsaapi.txt", "");
    nvram.addEntry(7, eventRecord(Sim::AacEventRecord(3)));
    // The log is still supported at this point, so the refusal comes from the access mode alone.
    // The handle is then made writable to reach the check for support.
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaResetNvramEventLog(adapter.handle()), FSA_STS_NEEDS_READ_WRITE);
    adapter->m_access = FSA_ACC_READ_WRITE;
    adapter->m_generalInfo.fsaSupportedOptions2 &= ~0x10u;
    EXPECT_EQ(FsaResetNvramEventLog(adapter.handle()), FSA_STS_NOT_SUPPORTED);
    // Neither refusal may reach the adapter, since a reset that was sent would already have
    // emptied the log.
    EXPECT_EQ(nvram.resets, 0u);
    adapter->m_generalInfo.fsaSupportedOptions2 |= 0x10;
    ASSERT_EQ(FsaResetNvramEventLog(adapter.handle()), FSA_STS_SUCCESS);
    EXPECT_EQ(nvram.resets, 1u);
    ASSERT_EQ(read(fullCapacity()), FSA_STS_SUCCESS);
    EXPECT_EQ(entries[0].entryCount, 0);
    // The reset is sent but fails in transport, which the caller must see as an error.
    adapter.adapter->failFib(Sim::AacNvram::ResetLogCommand, 5, 1);
    EXPECT_NE(FsaResetNvramEventLog(adapter.handle()), FSA_STS_SUCCESS);
    const std::string trace = sim->readFile("/var/log/fsaapi.txt");
    const std::string success = "FsaResetNvramEventLog: <> return FSA_STS_SUCCESS";
    // The trace texts of a successful and of a failed return share their beginning. The line break
    // after it identifies the success, and the continuation identifies the failure; searching for
    // the shared part alone would accept either.
    EXPECT_NE(trace.find(success + "\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find(success + " != fsaStatus"), std::string::npos) << trace;
}

} // namespace
