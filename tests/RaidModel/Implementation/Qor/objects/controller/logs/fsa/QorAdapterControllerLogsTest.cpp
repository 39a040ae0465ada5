// The controller-log dispatchers, the hardware log, the monitor archive,
// the UART dump callback and the internal logs on the simulated adapter.
#include "RaidLib/text/VStream.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorHardwareServiceRecords.h"
#include "tests/RaidModel/Implementation/Qor/LogControllerWorld.h"
#include "simulator/aac/services/AacDedicatedFibLog.h"
#include "simulator/aac/AacDumpSources.h"
#include "simulator/aac/services/AacHardwareServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class QorControllerLogsTest : public LogControllerWorld {
protected:
    // One log through the one-buffer dispatcher into `capacity` bytes.
    Ret log(int type, std::string& text, unsigned long capacity = 65536, EnumHardwareType hw = QorHardware::BackupUnit)
    {
        std::vector<char> buffer(capacity + 1, 'x');
        unsigned long size = capacity;
        Ret ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(type), buffer.data(), size, true, 0, hw);
        text = ret.ReturnCode == 0 || ret.ReturnCode == -14 ? std::string(buffer.data(), size) : "";
        if (ret.ReturnCode == 0 || ret.ReturnCode == -14) {
            EXPECT_EQ(buffer[size], '\0');
        }
        return ret;
    }
    Sim::AacHardwareServices services{*adapter};
};

TEST_F(QorControllerLogsTest, DispatchersRefuseBadTypesAndSmallBuffers)
{
    std::string text;
    Ret ret = log(3, text);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_EQ(ret.SignedReturnValue, 3);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: Invalid log type, paramValue=3 ***"));
    ret = log(17, text, 511);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("Buffer must be at least 512 bytes in size"));
    EXPECT_TRUE(services.hardwareLogRequests.empty());

    // 512 bytes reach the reader.
    controller->setFeature(featHardwareLog, 1);
    services.hardwareLogs[1].counters = {8, 1};
    ret = log(17, text, 512);
    EXPECT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_EQ(services.hardwareLogRequests.size(), 1u);

    char xml[16];
    char csv[16];
    unsigned long xmlSize = 0;
    unsigned long csvSize = 0;
    ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(17), xml, xmlSize, csv, csvSize, true,
                                       QorHardware::BackupUnit);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("Buffer size is too small"));
    ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(14), xml, xmlSize, csv, csvSize, true,
                                       QorHardware::BackupUnit);
    EXPECT_EQ(ret.SignedReturnValue, 14);
}

TEST_F(QorControllerLogsTest, TwoBufferFormWritesTheHardwareLogIntoTheXmlBuffer)
{
    controller->setFeature(featHardwareLog, 1);
    services.hardwareLogs[3].counters = {0xABCD};
    std::vector<char> xml(4096, 'x');
    std::vector<char> csv(64, 'x');
    unsigned long xmlSize = xml.size();
    unsigned long csvSize = 0;
    Ret ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(17), xml.data(), xmlSize, csv.data(),
                                           csvSize, true, QorHardware::Nvsram);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_THAT(std::string(xml.data(), xmlSize), HasSubstr("<NvsramLog nvsramCrcComparison=\"43981\" />\n"));
    // Only a CSV buffer: a hardware log gives nothing and 0.
    xmlSize = 0;
    csvSize = csv.size();
    ret = controller->getControllerLog(static_cast<EnumLogTypeRequest>(17), xml.data(), xmlSize, csv.data(), csvSize,
                                       true, QorHardware::Nvsram);
    EXPECT_EQ(ret.ReturnCode, 0);
    EXPECT_EQ(std::string(csv.data(), 15), "ControllerLog \n");
}

TEST_F(QorControllerLogsTest, HardwareLogRecordsByTypeAndState)
{
    std::string text;
    Ret ret = log(17, text);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 31);
    controller->setFeature(featHardwareLog, 1);
    ret = log(17, text, 65536, static_cast<EnumHardwareType>(4));
    EXPECT_EQ(ret.APIReturnCode, 738);

    Sim::AacHardwareServices::HardwareLog backup;
    backup.hardwareStatus = 130;
    backup.counters = {8, 1};
    services.hardwareLogs[1] = backup;
    ASSERT_EQ(log(17, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, StartsWith("<ControllerHardwareLog controllerID=\"0\" version=\"1\" time=\""));
    EXPECT_THAT(text, HasSubstr(">\n<HardwareLog hardwareType=\"1\" hardwareLogType=\"0\" hardwareStatus=\"130\""
                                " hardwareLogSize=\"8\" >\n<TarnweldLog />\n</HardwareLog>\n"
                                "</ControllerHardwareLog>\n"));

    services.hardwareLogs[1].hardwareStatus = 0;
    ASSERT_EQ(log(17, text).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("<TarnweldLog nandNumBlocks=\"8\" nandNumBadBlocks=\"1\" />\n"));

    Sim::AacHardwareServices::HardwareLog cache;
    cache.logType = 1;
    cache.text = "ECC <ok> & \"fine\"";
    services.hardwareLogs[2] = cache;
    ASSERT_EQ(log(17, text, 65536, QorHardware::CacheMemory).ReturnCode, 0) << errors();
    EXPECT_THAT(text, HasSubstr("<CacheMemoryLog asciiLogData=\"ECC &lt;ok&gt; &amp; &quot;fine&quot;\" />\n"));

    // Too small a buffer: -14 and an empty text.
    ASSERT_EQ(log(17, text, 600, QorHardware::CacheMemory).ReturnCode, 0);
    ret = log(17, text, 520, QorHardware::CacheMemory);
    EXPECT_TRUE(ret.ReturnCode == 0 || ret.ReturnCode == -14);
    services.hardwareLogs[2].text = std::string(400, 'a');
    ret = log(17, text, 512, QorHardware::CacheMemory);
    EXPECT_EQ(ret.ReturnCode, -14);
    EXPECT_EQ(text, "");
}

TEST_F(QorControllerLogsTest, MonitorArchiveGoesToItsFileAndTheTextNamesIt)
{
    Sim::AacDumpSources dumps(*adapter);
    dumps->historyLog = std::vector<unsigned char>{'l', 'i', 'n', 'e', ' ', '1', '\n', 'l', 'i', 'n', 'e', ' ', '2', '\n'};
    std::string text;
    Ret ret = log(8, text);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_THAT(text, StartsWith("<ControllerLog controllerID=\"0\" type=\"8\" time=\""));
    EXPECT_THAT(text, HasSubstr("Controller 1 Monitor_log.txt\"/>\n"));
    EXPECT_THAT(sim->readFile("/var/log/Controller 1 Monitor_log.txt"), HasSubstr("[01]: line 1\n[02]: line 2\n"));

    // A header the caller's buffer cannot hold whole: -14 and an empty text.
    std::vector<char> small(64, 'x');
    VStream stream(small.data(), small.size());
    unsigned long length = 99;
    ret = controller->getMonitorArchiveLog(&stream, &length);
    EXPECT_EQ(ret.ReturnCode, -14);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(small[0], '\0');

    // With a SMART history log the monitor log is that history instead.
    controller->setFeature(featSmartHistoryLog, 1);
    EXPECT_EQ(log(8, text).ReturnCode, -5);
    EXPECT_THAT(errors(), HasSubstr("FsaGetSmartHistoryBufferStatus()"));
}

// The program names the monitor file: a link at its name (to a private
// file elsewhere) is refused, the file behind it unchanged, and the read
// fails.
TEST_F(QorControllerLogsTest, MonitorArchiveIsNotWrittenThroughALinkAtItsName)
{
    Sim::AacDumpSources dumps(*adapter);
    dumps->historyLog = std::vector<unsigned char>{'l', 'i', 'n', 'e', '\n'};
    sim->addDirectory("/root/private");
    sim->addFile("/root/private/passwd", "root:x:0:0\n");
    sim->addSymlink("/var/log/Controller 1 Monitor_log.txt", "/root/private/passwd");
    std::string text;
    EXPECT_EQ(log(8, text).ReturnCode, -3);
    EXPECT_EQ(sim->readFile("/root/private/passwd"), "root:x:0:0\n");
    struct stat info {};
    ASSERT_EQ(::lstat(Platform::path("/var/log/Controller 1 Monitor_log.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// An archive larger than the 12 MiB collection: the dump stops reading the
// controller once the collection overflowed, and no file is written.
TEST_F(QorControllerLogsTest, MonitorArchiveStopsReadingAtTheOverflow)
{
    Sim::AacDumpSources dumps(*adapter);
    dumps->encoding = 2; // chunks go to the collection unchanged
    dumps->historyLog.assign(13u << 20, 'm');
    std::string text;
    const Ret ret = log(8, text);
    EXPECT_EQ(ret.ReturnCode, -14);
    const size_t collectionChunks = (12u << 20) / 432 + 1;
    EXPECT_LE(dumps->entryReads.size(), collectionChunks + 1);
    EXPECT_GE(dumps->entryReads.size(), collectionChunks - 1);
    EXPECT_FALSE(sim->exists("/var/log/Controller 1 Monitor_log.txt"));
}

TEST_F(QorControllerLogsTest, UartChunksAreCleanedAndDroppedOnceFull)
{
    std::vector<char> buffer(32, 0);
    VStream stream(buffer.data(), buffer.size());
    QorAdapter::fsaUartDumpCallBack("ab\x07" "c\n", &stream);
    EXPECT_EQ(stream.text(), "ab c\n");
    QorAdapter::fsaUartDumpCallBack("0123456789012345678901234567", &stream);
    QorAdapter::fsaUartDumpCallBack("z", &stream);
    EXPECT_EQ(stream.text(), "ab c\n");
}

TEST_F(QorControllerLogsTest, InternalLogNamesBecomeSafeFileNames)
{
    Sim::AacInternalLog logs(*adapter);
    // The name's bytes sit at 7 to 22 of the answer: the third to fifth
    // fields and the end of the second.
    unsigned char bytes[23] = {};
    bytes[2] = 0x34;
    bytes[3] = 0x12;
    bytes[6] = 5;
    std::memcpy(bytes + 7, "fw log/a b\0z x", 14);
    auto word = [&](size_t at, size_t width) {
        uint64_t value = 0;
        for (size_t k = 0; k < width; ++k)
            value |= uint64_t{bytes[at + k]} << (8 * k);
        return value;
    };
    logs.infoFirst = word(0, 8);
    logs.infoSecond = word(8, 8);
    logs.infoThird = static_cast<uint32_t>(word(16, 4));
    logs.infoFourth = static_cast<uint16_t>(word(20, 2));
    logs.infoFifth = static_cast<uint8_t>(word(22, 1));
    int size = 0;
    int type = 0;
    char name[17] = {};
    unsigned char raw[64] = {};
    Ret ret = controller->getControllerInternalLogInfo(2, &size, &type, name, raw, sizeof raw);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_EQ(size, 0x1234);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(std::string(name, 16), std::string("fw_log_a_b\0z x\0\0", 16));

    logs.logs[2] = {1, 2, 3, 4};
    unsigned char data[16] = {};
    ASSERT_EQ(controller->getControllerInternalLogData(2, data, sizeof data).ReturnCode, 0) << errors();
    EXPECT_EQ(data[3], 4);
    controller->setFeature(featBrisnelController, 1);
    EXPECT_EQ(controller->getControllerInternalLogData(2, data, sizeof data).ReturnCode, -1);
    controller->setFeature(featBrisnelController, 0);
}

} // namespace
} // namespace QorTest
