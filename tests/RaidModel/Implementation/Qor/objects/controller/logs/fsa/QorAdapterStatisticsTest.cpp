// Statistics buffers of versions 1.0, 2.0 and 3.0 built field by field in
// the simulated adapter, fetched and rendered as XML, CSV and the SSD-cache
// statistics log.
#include "RaidLib/text/VStream.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/fsa/QorStatisticsLayout.h"
#include "RaidModel/Interface/writers/CSVWriter.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "tests/RaidModel/Implementation/Qor/LogControllerWorld.h"
#include "tests/RaidModel/Implementation/Qor/StatsBuffer.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class QorStatisticsTest : public LogControllerWorld {
protected:
    void SetUp() override
    {
        LogControllerWorld::SetUp();
        controller->setStatisticDataCollectionEnabled(true);
    }
    std::string xml(const StatsBuffer& buffer)
    {
        char* text = nullptr;
        XMLWriter writer(&text);
        Ret ret(0);
        controller->GetStatsXml(reinterpret_cast<const char*>(buffer.bytes.data()), buffer.bytes.size(), &writer, ret);
        return text == nullptr ? "" : text;
    }
    std::string csv(const StatsBuffer& buffer)
    {
        char* text = nullptr;
        CSVWriter writer(&text);
        Ret ret(0);
        controller->GetStatsCSV(reinterpret_cast<const char*>(buffer.bytes.data()), buffer.bytes.size(), &writer, ret);
        return text == nullptr ? "" : text;
    }
    // The cache log of `type` through a stream of `capacity` bytes.
    Ret cacheLog(const StatsBuffer& buffer, int type, unsigned ldIndex, std::string& text, size_t capacity = 65536)
    {
        stats.statistics = {buffer.bytes};
        std::vector<char> out(capacity, 'x');
        VStream stream(out.data(), static_cast<unsigned long>(out.size()));
        unsigned long length = 12345;
        Ret ret = controller->getAdapterCacheLog(&stream, &length, ldIndex, static_cast<EnumLogTypeRequest>(type));
        text.clear();
        if (ret.ReturnCode != 0 && ret.ReturnCode != -14)
            return ret;
        text.assign(out.data(), length);
        if (length > 0 || ret.ReturnCode == -14) {
            EXPECT_EQ(out[length], '\0');
        }
        return ret;
    }

    Sim::AacAdapterStatsAndCache stats{*adapter};
};

TEST_F(QorStatisticsTest, AnEmptyVersion3BufferGivesTheHeaderElements)
{
    StatsBuffer buffer(0x30000);
    buffer.sections(0, 1304, 0, 0, 272, 0);
    buffer.put(8, 4, 17);
    for (unsigned k = 0; k < 11; ++k)
        buffer.put(16 + 8 * k, 8, k + 1);
    buffer.put(104, 4, 100);
    buffer.put(128, 8, 0x100000000ull);
    buffer.put(136, 4, 5);
    buffer.put(140, 4, 6);
    buffer.put(144, 4, 7);
    EXPECT_EQ(xml(buffer),
              "<controllerstats  statsVersion=\"3.0\" secondsSinceLastUpdate=\"17\" ldCount=\"0\" pdCount=\"0\""
              " maxSectorsPerSec=\"5\" maxIOsPerSec=\"6\" configAge=\"7\">\n"
              "<outCmds  cmdCnt0=\"1\" cmdCnt1=\"2\" cmdCnt2=\"3\" cmdCnt4=\"4\" cmdCnt8=\"5\" cmdCnt16=\"6\""
              " cmdCnt32=\"7\" cmdCnt64=\"8\" cmdCnt128=\"9\" cmdCnt256=\"10\" cmdCnt512=\"11\" />\n"
              "<OverallSSDCacheStats  ssdCachePages=\"100\" pagesOnFetchList=\"0\" pagesOnDirtyList=\"0\""
              " pagesOnFailedList=\"0\" fetchCandidates=\"0\" candidateReplacements=\"4294967296\" />\n"
              "</controllerstats>\n");
    EXPECT_EQ(csv(buffer),
              "\nControllerstats \nstatsVersion,secondsSinceLastUpdate,ldCount,pdCount,maxSectorsPerSec,"
              "maxIOsPerSec,configAge,OutCmdCnt0,OutCmdCnt1,OutCmdCnt2,OutCmdCnt4,OutCmdCnt8,OutCmdCnt16,"
              "OutCmdCnt32,OutCmdCnt64,OutCmdCnt128,OutCmdCnt256,OutCmdCnt512,ssdCachePages,pagesOnFetchList,"
              "pagesOnDirtyList,pagesOnFailedList,fetchCandidates,candidateReplacements,\n"
              "3.0,17,0,0,5,6,7,1,2,3,4,5,6,7,8,9,10,11,100,0,0,0,0,4294967296,"
              "\nLogicaldrivestats\nhandle,id,numReads,numWrites,ttlBlkRead,ttlBlkWrite,ttlDiskFailures,"
              "pwrMgtState1,pwrMgtState2,interCmdTimeUsec16,interCmdTimeUsec64,interCmdTimeUsec256,"
              "interCmdTimeUsec1K,interCmdTimeUsec4K,interCmdTimeUsec16K,interCmdTimeUsec64K,"
              "interCmdTimeUsec256K,interCmdTimeUsec1M,interCmdTimeSec2,interCmdTimeSec8,interCmdTimeSec32,"
              "interCmdTimeSec128,interCmdTimeSec512,interCmdTimeSec2K,interCmdTimeSec8K,interCmdTimeSec32K,"
              "rCompTimeUsec64,rCompTimeUsec128,rCompTimeUsec256,rCompTimeUsec512,rCompTimeUsec1K,"
              "rCompTimeUsec2K,rCompTimeUsec4K,rCompTimeUsec8K,rCompTimeUsec16K,rCompTimeUsec32K,"
              "rCompTimeUsec64K,rCompTimeUsec1M,rCompTimeUsec2M,rCompTimeUsec5M,rCompTimeUsec10M,"
              "wCompTimeUsec64,wCompTimeUsec128,wCompTimeUsec256,wCompTimeUsec512,wCompTimeUsec1K,"
              "wCompTimeUsec2K,wCompTimeUsec4K,wCompTimeUsec8K,wCompTimeUsec16K,wCompTimeUsec32K,"
              "wCompTimeUsec64K,wCompTimeUsec1M,wCompTimeUsec2M,wCompTimeUsec5M,wCompTimeUsec10M,"
              "rCmdDisp0,rCmdDisp1,rCmdDisp4,rCmdDisp16,rCmdDisp64,rCmdDisp256,rCmdDisp1K,rCmdDisp4K,"
              "rCmdDisp16K,rCmdDisp64K,rCmdDisp256K,rCmdDisp1M,rCmdDisp4M,rCmdDisp16M,rCmdDisp64M,"
              "rCmdDisp256M,rCmdDisp1G,rCmdDisp4G,rCmdDisp16G,rCmdDisp64G,rCmdDisp256G,rCmdDisp1T,"
              "wCmdDisp0,wCmdDisp1,wCmdDisp4,wCmdDisp16,wCmdDisp64,wCmdDisp256,wCmdDisp1K,wCmdDisp4K,"
              "wCmdDisp16K,wCmdDisp64K,wCmdDisp256K,wCmdDisp1M,wCmdDisp4M,wCmdDisp16M,wCmdDisp64M,"
              "wCmdDisp256M,wCmdDisp1G,wCmdDisp4G,wCmdDisp16G,wCmdDisp64G,wCmdDisp256G,wCmdDisp1T,"
              "rCmdSize1,rCmdSize2,rCmdSize4,rCmdSize8,rCmdSize16,rCmdSize32,rCmdSize64,rCmdSize128,"
              "rCmdSize256,rCmdSize512,rCmdSize1K,rCmdSize2K,wCmdSize1,wCmdSize2,wCmdSize4,wCmdSize8,"
              "wCmdSize16,wCmdSize32,wCmdSize64,wCmdSize128,wCmdSize256,wCmdSize512,wCmdSize1K,wCmdSize2K,"
              "uncachedReads,uncachedWrites,dramFullHitReads,dramWaitHitReads,dramHybridHitReads,"
              "dramCacheWrites,dramFlushWaitWrites,dramCacheFlushes,ssdHitReads,ssdHitWrites,ssdPageUpdates,"
              "ssdPageDirectAllocations,ssdInvalidationsReplace,ssdInvalidationsRWBalance,ssdInvalidationsFSW,"
              "ssdInvalidationsOther,ssdFetches,ssdFlushes,CacheValidPages,ssdCacheDirtyPages,ssdpageshit0,"
              "ssdpageshit1,ssdpageshit2to3,ssdpageshit4to7,ssdpageshit8to15,ssdpageshit16to31,"
              "ssdpageshit32to63,ssdpageshit64to127,ssdpageshit128to255,ssdpageshit256plus,"
              "\nPhysicaldrivestats \nhandle,channel,id,senseKey4Cnt,mediumErrCnt,parityErrCnt,linkFailCnt,"
              "abortedCmdCnt,smartWarnCnt,");
}

TEST_F(QorStatisticsTest, Version1RecordsCarryNoCacheOrCompletionFigures)
{
    StatsBuffer buffer(0x10000);
    buffer.sections(1, 976, 1, 1, 28, 1);
    buffer.put(buffer.ld(0), 4, 3);
    buffer.put(buffer.ld(0) + 928, 8, 9);
    buffer.put(buffer.pd(0), 4, (2u << 24) | 5u);
    buffer.put(buffer.pd(0) + 24, 4, 4);
    const std::string text = xml(buffer);
    EXPECT_THAT(text, StartsWith("<controllerstats  statsVersion=\"1.0\" secondsSinceLastUpdate=\"0\" ldCount=\"1\""
                                 " pdCount=\"1\">\n<outCmds "));
    EXPECT_THAT(text, Not(HasSubstr("OverallSSDCacheStats")));
    EXPECT_THAT(text, HasSubstr("<logicaldrivestats  handle=\"3\" id=\"3\" numReads=\"9\" numWrites=\"0\""
                                " ttlBlkRead=\"0\" ttlBlkReadB=\"0\" ttlBlkWrite=\"0\" ttlBlkWriteB=\"0\""));
    EXPECT_THAT(text, HasSubstr("<interCmdTime  cmdTimeUsec16=\"0\""));
    EXPECT_THAT(text, Not(HasSubstr("CompletionTime")));
    EXPECT_THAT(text, Not(HasSubstr("CacheStatistics")));
    EXPECT_THAT(text, HasSubstr("<physicaldrivestats  handle=\"33554437\" channel=\"2\" id=\"5\" senseKey4Cnt=\"0\""
                                " mediumErrCnt=\"0\" parityErrCnt=\"0\" linkFailCnt=\"0\" abortedCmdCnt=\"0\""
                                " smartWarnCnt=\"4\" />\n</controllerstats>\n"));
    EXPECT_THAT(csv(buffer), HasSubstr("\nPhysicaldrivestats \nhandle,channel,id,senseKey4Cnt,mediumErrCnt,"
                                       "parityErrCnt,linkFailCnt,abortedCmdCnt,smartWarnCnt,\n 33554437,2,5,0,0,0,0,0,4,"));
}

TEST_F(QorStatisticsTest, SplitAndCompletionFlagsCountForVersion3Only)
{
    StatsBuffer v3(0x30000);
    v3.sections(1, 1304, 1, 1, 272, 1);
    v3.put(v3.ld(0) + 8, 8, 21);     // inter-read
    v3.put(v3.ld(0) + 1168, 8, 22);  // inter-write
    v3.put(v3.pd(0) + 32, 8, 23);    // read completion
    v3.put(v3.pd(0) + 264, 8, 24);   // last write completion bucket
    std::string text = xml(v3);
    EXPECT_THAT(text, HasSubstr("<interReadCmdTime  rCmdTimeUsec16=\"21\""));
    EXPECT_THAT(text, HasSubstr("<interWriteCmdTime  wCmdTimeUsec16=\"22\""));
    EXPECT_THAT(text, HasSubstr("smartWarnCnt=\"0\" >\n<readCmdCompletionTime  rCompTimeUsec64=\"23\""));
    EXPECT_THAT(text, HasSubstr("wCompTimeUsec1M=\"24\" />\n</physicaldrivestats>\n"));
    EXPECT_THAT(csv(v3), HasSubstr("interReadCmdTimeSec32K,interWriteCmdTimeUsec16,"));

    StatsBuffer v2(0x20000);
    v2.sections(1, 1176, 1, 1, 272, 1);
    v2.put(v2.ld(0) + 8, 8, 21);
    v2.put(v2.ld(0) + 1108 + 16 * 4, 4, 9); // last hit bucket
    text = xml(v2);
    EXPECT_THAT(text, HasSubstr("<interCmdTime  cmdTimeUsec16=\"21\""));
    EXPECT_THAT(text, HasSubstr("ssdpageshit32Kplus=\"9\" />\n</CacheStatistics>\n"));
    EXPECT_THAT(text, HasSubstr("smartWarnCnt=\"0\" />\n</controllerstats>\n"));

    // Version 3.0 without the completion flag: an empty physical element.
    StatsBuffer plain(0x30000);
    plain.sections(0, 1304, 0, 1, 272, 0);
    EXPECT_THAT(xml(plain), HasSubstr("smartWarnCnt=\"0\" >\n</physicaldrivestats>\n"));
    EXPECT_THAT(csv(plain), HasSubstr("smartWarnCnt,\n 0,0,0,0,0,0,0,0,0,"));
}

TEST_F(QorStatisticsTest, BlockTotalsGetOneScaledUnit)
{
    struct Case {
        uint64_t blocks;
        const char* attribute;
    };
    const Case cases[] = {
        {0, "ttlBlkReadB=\"0\""},
        {1, "ttlBlkReadB=\"512\""},
        {2, "ttlBlkReadKB=\"1.000\""},
        {2047, "ttlBlkReadKB=\"1023.500\""},
        {2048, "ttlBlkReadMB=\"1.000\""},
        {uint64_t{1} << 21, "ttlBlkReadGB=\"1.000\""},
        {uint64_t{1} << 31, "ttlBlkReadTB=\"1.000\""},
    };
    for (const Case& c : cases) {
        StatsBuffer buffer(0x10000);
        buffer.sections(1, 976, 0, 0, 28, 0);
        buffer.put(buffer.ld(0) + 944, 8, c.blocks);
        EXPECT_THAT(xml(buffer), HasSubstr(c.attribute)) << c.blocks;
    }
}

TEST_F(QorStatisticsTest, RecordsOutsideTheBufferAreNotRead)
{
    // A count far larger than the buffer holds: the records that fit.
    StatsBuffer many(0x10000, 152 + 24 + 2 * 976 + 100);
    many.sections(0, 976, 0, 0, 28, 0);
    many.put(StatsBuffer::LdSection, 4, 1000000);
    std::string text = xml(many);
    EXPECT_THAT(text, HasSubstr("ldCount=\"1000000\""));
    size_t records = 0;
    for (size_t at = text.find("<logicaldrivestats"); at != std::string::npos;
         at = text.find("<logicaldrivestats", at + 1))
        ++records;
    EXPECT_EQ(records, 2u);
    EXPECT_THAT(text, HasSubstr("</controllerstats>\n"));

    // A section offset past the end, a zero stride, a cut header.
    StatsBuffer outside(0x30000);
    outside.put(0, 4, 0xFFFFFFF0u);
    EXPECT_THAT(xml(outside), HasSubstr("ldCount=\"0\" pdCount=\"0\""));
    StatsBuffer zeroStride(0x30000);
    zeroStride.sections(50, 0, 0, 0, 0, 0);
    EXPECT_THAT(xml(zeroStride), Not(HasSubstr("<logicaldrivestats")));
    StatsBuffer cut(0x30000, 140);
    EXPECT_EQ(xml(cut), "");
    EXPECT_EQ(csv(cut), "");
}

TEST_F(QorStatisticsTest, FetchingHonoursTheCollectionSetting)
{
    StatsBuffer buffer(0x30000);
    buffer.put(8, 4, 99);
    stats.statistics = {buffer.bytes};
    std::vector<char> out(9904, 'x');
    controller->setStatisticDataCollectionEnabled(false);
    EXPECT_EQ(controller->getAdapterStats(out.data(), out.size()).ReturnCode, 0);
    EXPECT_EQ(out[8], 'x');
    EXPECT_TRUE(adapter->containerRequests().empty());
    controller->setStatisticDataCollectionEnabled(true);
    ASSERT_EQ(controller->getAdapterStats(out.data(), out.size()).ReturnCode, 0) << errors();
    EXPECT_EQ(out[8], 99);
    EXPECT_EQ(out[12 + 2], 3);
}

TEST_F(QorStatisticsTest, CacheLogSumsAllDrivesOrShowsOne)
{
    StatsBuffer buffer(0x30000);
    buffer.sections(2, 1168, 0, 0, 272, 0);
    buffer.put(buffer.ld(0), 4, 4);
    buffer.put(buffer.ld(1), 4, 6);
    buffer.put(buffer.ld(0) + 1040, 8, 5);
    buffer.put(buffer.ld(1) + 1040, 8, 7);
    buffer.put(buffer.ld(0) + 1120, 4, 0xFFFFFFFFu);
    buffer.put(buffer.ld(1) + 1120, 4, 2);
    std::string text;
    Ret ret = cacheLog(buffer, 15, 0, text);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_THAT(text, StartsWith("<ControllerLog controllerID=\"0\" type=\"15\" time=\""));
    EXPECT_THAT(text, HasSubstr(">\n<statslog>\n<controllerstats  statsVersion=\"3.0\""));
    EXPECT_THAT(text, HasSubstr("<logicaldrivestats  id=\"ALL\" >\n<CacheStatistics>\n"));
    EXPECT_THAT(text, HasSubstr("ssdHitReads=\"12\""));
    EXPECT_THAT(text, HasSubstr("ssdCacheValidPages=\"1\"")); // summed in 32 bits
    EXPECT_THAT(text, Not(HasSubstr("outCmds")));
    EXPECT_THAT(text, HasSubstr("</controllerstats>\n</statslog>\n</ControllerLog>\n"));

    ret = cacheLog(buffer, 14, 1, text);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("<logicaldrivestats  id=\"6\">\n<CacheStatistics>\n"));
    EXPECT_THAT(text, HasSubstr("ssdHitReads=\"7\""));

    // An index beyond the controller's records is refused.
    ret = cacheLog(buffer, 14, 2, text);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_EQ(ret.SignedReturnValue, 2);

    // Too small a stream: -14 and an empty text.
    ret = cacheLog(buffer, 15, 0, text, 600);
    EXPECT_EQ(ret.ReturnCode, -14);
    EXPECT_EQ(text, "");
    EXPECT_THAT(errors(), HasSubstr("*** Output Overflow: getAdapterCacheLog(): vsXML ***"));
}

// A controller that counts two logical-drive records and a physical-drive
// record but answers only the bytes up to the end of the first: the record
// that never arrived is not shown as zeros, in the statistics log nor in the
// SSD-cache log.
TEST_F(QorStatisticsTest, OnlyTheRecordsDeliveredAreRendered)
{
    StatsBuffer buffer(0x30000);
    buffer.sections(2, 1168, 0, 1, 272, 0);
    buffer.put(buffer.ld(0), 4, 4);
    buffer.put(buffer.ld(1), 4, 6);
    buffer.put(buffer.ld(0) + 1040, 8, 5);
    buffer.bytes.resize(buffer.ld(1));
    stats.statistics = {buffer.bytes};

    std::vector<char> xmlOut(65536, 'x'), csvOut(65536, 'x');
    VStream xml(xmlOut.data(), xmlOut.size()), csvStream(csvOut.data(), csvOut.size());
    unsigned long xmlSize = 0, csvSize = 0;
    ASSERT_EQ(controller->getAdapterStatsLog(&xml, &csvStream, 2, &xmlSize, &csvSize).ReturnCode, 0) << errors();
    const std::string statsXml(xmlOut.data(), xmlSize);
    EXPECT_THAT(statsXml, HasSubstr("handle=\"4\" id="));
    EXPECT_THAT(statsXml, Not(HasSubstr("handle=\"0\" id=")));
    EXPECT_THAT(statsXml, Not(HasSubstr("<physicaldrivestats")));

    std::string text;
    ASSERT_EQ(cacheLog(buffer, 14, 0, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("ssdHitReads=\"5\""));
    const Ret ret = cacheLog(buffer, 14, 1, text);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_EQ(ret.SignedReturnValue, 1);
}

TEST_F(QorStatisticsTest, CacheLogOfVersion1HasZeroedVersion2Names)
{
    StatsBuffer buffer(0x10000);
    buffer.sections(1, 976, 0, 0, 28, 0);
    std::string text;
    ASSERT_EQ(cacheLog(buffer, 15, 0, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("statsVersion=\"1.0\" secondsSinceLastUpdate=\"0\" ldCount=\"1\" pdCount=\"0\">\n"
                                "<logicaldrivestats  id=\"ALL\" >"));
    EXPECT_THAT(text, HasSubstr("ssdInvalidationsLargeWrite=\"0\""));
    ASSERT_EQ(cacheLog(buffer, 14, 0, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("<logicaldrivestats  id=\"0\" >\n</logicaldrivestats>\n"));

    // Collection off: nothing asked, length 0.
    controller->setStatisticDataCollectionEnabled(false);
    adapter->clearRequests();
    ASSERT_EQ(cacheLog(buffer, 15, 0, text).ReturnCode, 0);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(adapter->containerRequests().empty());
}

} // namespace
} // namespace QorTest
