// An SES-2 enclosure device of a firmware-API controller controlling its
// processor: control pages through the enclosure-management request,
// WRITE BUFFER chunks through its attachment to the simulated processor
// behind the raw SRB path, CPLD packets in String Out pages, and the
// refusals made before anything is sent.
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"

#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "tests/RaidModel/Implementation/Qor/AttachmentWorld.h"
#include "simulator/aac/AacContainerRouter.h"
#include "simulator/aac/physical/AacEnclosure.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

constexpr uint32_t SendPage = (100u << 16) | 0x2000;
constexpr unsigned ProcessorTarget = 12;

class QorSES2EnclosureControlTest : public AttachmentWorld {
protected:
    void SetUp() override
    {
        AttachmentWorld::SetUp();
        service.reset(new Sim::AacEnclosureService(*adapter));
        // The enclosure requests go to the service, the rest (such as the
        // opens of read-write handles) to the adapter.
        router.adopt({Sim::AacContainerRouter::EnclosureManagement});
        service->model().processors.resize(1);
        service->model().announcedTotal = 8192;
        // Supported pages 0, 1, 2, 4 and 0x0E; a Download Microcode Status
        // page whose expected buffer ID (byte 19) is 3.
        auto& pages = service->model().processors[0].diagnosticPages;
        pages[0x00] = {0x00, 0, 0, 5, 0x00, 0x01, 0x02, 0x04, 0x0E};
        pages[0x0E] = std::vector<unsigned char>(24, 0);
        pages[0x0E][0] = 0x0E;
        pages[0x0E][3] = 20;
        pages[0x0E][19] = 3;
        processor = std::make_shared<Sim::SimDisk>();
        storage->attachBtl(0, ProcessorTarget, 0, processor);
        device = new QorSES2EnclosureDevice(controller.get(), channel, ProcessorTarget, 0);
        channel->addChild(device);
        FSA_STORAGE_DEVICE_INFO info = record(ProcessorTarget);
        new QorPhysicalDeviceAttach(channel, device, &info, nullptr);
        ASSERT_NE(nullptr, device->getAttachment());
    }

    // The String Out and control pages sent, each cut to its length.
    std::vector<std::vector<unsigned char>> sentPages() const
    {
        std::vector<std::vector<unsigned char>> out;
        for (const Sim::AacEnclosureRequest& request : service->model().requests)
            if (request.commandWord == SendPage)
                out.emplace_back(request.data.begin(),
                                 request.data.begin() + std::min<size_t>(request.dataLength, request.data.size()));
        return out;
    }
    std::string imageFile(const std::vector<unsigned char>& bytes)
    {
        const std::string path = sim->root() + "/image.bin";
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
    static std::vector<unsigned char> counting(size_t size)
    {
        std::vector<unsigned char> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(i + 1);
        return bytes;
    }

    Sim::AacContainerRouter router{*adapter};
    std::unique_ptr<Sim::AacEnclosureService> service;
    std::shared_ptr<Sim::SimDisk> processor;
    QorSES2EnclosureDevice* device = nullptr;
};

TEST_F(QorSES2EnclosureControlTest, ControlPagesGoOnlyForListedPages)
{
    unsigned char control[8] = {0x02, 0, 0, 4, 1, 2, 3, 4};
    EXPECT_EQ(-1, device->sendDiagnosticPage(static_cast<EnumSESPageCodes>(7), control, 8).ReturnCode);
    EXPECT_TRUE(sentPages().empty());

    EXPECT_EQ(0, device->sendDiagnosticPage(static_cast<EnumSESPageCodes>(2), control, 8).ReturnCode);
    ASSERT_EQ(1u, sentPages().size());
    EXPECT_EQ(std::vector<unsigned char>(control, control + 8), sentPages()[0]);
}

TEST_F(QorSES2EnclosureControlTest, WriteBufferChunksCoverTheImage)
{
    struct Case {
        size_t imageSize;
        unsigned long chunk;
        std::vector<uint32_t> offsets;
        std::vector<size_t> lengths;
    } cases[] = {
        {48, 16, {0, 16, 32}, {16, 16, 16}}, // a multiple of the chunk: no remainder command
        {10, 16, {0}, {10}},                 // smaller than one chunk
        {40, 16, {0, 16, 32}, {16, 16, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageSize);
        processor->bufferWrites.clear();
        device->getSESImageBuffer().Alloc(0, false);
        const std::vector<unsigned char> image = counting(c.imageSize);
        EXPECT_EQ(Ret(0), device->upgradeSASExpanderFirmware(imageFile(image).c_str(), c.chunk, 7, 2)) << errors();
        ASSERT_EQ(c.offsets.size(), processor->bufferWrites.size());
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            const auto& write = processor->bufferWrites[i];
            EXPECT_EQ(7, write.mode);
            EXPECT_EQ(2, write.bufferId);
            EXPECT_EQ(c.offsets[i], write.offset);
            EXPECT_EQ(std::vector<uint8_t>(image.begin() + c.offsets[i],
                                           image.begin() + c.offsets[i] + c.lengths[i]),
                      write.data);
        }
    }
}

// A middle chunk the processor did not take whole ends the upgrade with a
// failure, and no chunk goes after it.
TEST_F(QorSES2EnclosureControlTest, AChunkTakenInPartEndsTheUpgrade)
{
    struct Case {
        const char* what;
        std::deque<uint32_t> srbStatus;
        std::deque<uint32_t> movedOut;
    } cases[] = {
        {"success with 5 of 16 bytes moved", {}, {UINT32_MAX, 5}},
        {"an under-run", {1, 0x12}, {}},
        {"an error with sense data", {1, 0x84}, {}},
    };
    const std::string path = imageFile(counting(48));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        srb->pendingSrbStatus = c.srbStatus;
        srb->pendingMovedOut = c.movedOut;
        const size_t before = srb->records().size();
        EXPECT_NE(0, device->upgradeSASExpanderFirmware(path.c_str(), 16, 7, 2).ReturnCode);
        size_t chunks = 0;
        const std::vector<Sim::AacRawSrb::Record> records = srb->records();
        for (size_t k = before; k < records.size(); ++k)
            if (!records[k].cdb.empty() && records[k].cdb[0] == 0x3B)
                ++chunks;
        EXPECT_EQ(2u, chunks);
    }
}

TEST_F(QorSES2EnclosureControlTest, UpgradeKindsChooseTheirBufferId)
{
    const std::string path = imageFile(counting(8));
    // The manufacturing image always goes to buffer 1; the firmware to the
    // one the Download Microcode Status page names.
    EXPECT_EQ(Ret(0), device->upgradeSES2EnclosureFirmware(path.c_str(), static_cast<EnumSES2EnclosureUpgradeType>(2),
                                                           8, 7));
    EXPECT_EQ(Ret(0), device->upgradeSES2EnclosureFirmware(path.c_str(), static_cast<EnumSES2EnclosureUpgradeType>(1),
                                                           8, 7));
    ASSERT_EQ(2u, processor->bufferWrites.size());
    EXPECT_EQ(1, processor->bufferWrites[0].bufferId);
    EXPECT_EQ(3, processor->bufferWrites[1].bufferId);

    Ret unknown = device->upgradeSES2EnclosureFirmware(path.c_str(), static_cast<EnumSES2EnclosureUpgradeType>(9), 8, 7);
    EXPECT_EQ(-5, unknown.ReturnCode);
    EXPECT_EQ(695, unknown.APIReturnCode);
    Ret missing = device->upgradeSES2EnclosureFirmware((sim->root() + "/none.bin").c_str(),
                                                       static_cast<EnumSES2EnclosureUpgradeType>(2), 8, 7);
    EXPECT_EQ(-5, missing.ReturnCode);
    EXPECT_EQ(697, missing.APIReturnCode);
}

TEST_F(QorSES2EnclosureControlTest, VirtualSgpioIsRefusedInAnyCase)
{
    for (const char* model : {"Virtual SGPIO", "virtual sgpio", "VIRTUAL sgpio"}) {
        device->setModel(model);
        Ret ret = device->upgradeSES2EnclosureFirmware(imageFile(counting(8)).c_str(),
                                                       static_cast<EnumSES2EnclosureUpgradeType>(2), 8, 7);
        EXPECT_EQ(-5, ret.ReturnCode) << model;
        EXPECT_EQ(694, ret.APIReturnCode) << model;
    }
    EXPECT_TRUE(processor->bufferWrites.empty());
}

TEST_F(QorSES2EnclosureControlTest, CpldPacketsAndTheClosingPacket)
{
    const std::vector<unsigned char> image = counting(20);
    EXPECT_EQ(Ret(0), device->upgradeSASExpanderCPLDImage(imageFile(image).c_str(), 16)) << errors();
    const auto pages = sentPages();
    ASSERT_EQ(3u, pages.size());
    std::vector<unsigned char> first = {5, 0, 0, 0, 0, 0, 16};
    first.insert(first.end(), image.begin(), image.begin() + 16);
    EXPECT_EQ(first, pages[0]);
    std::vector<unsigned char> rest = {5, 0, 0, 0, 16, 0, 4};
    rest.insert(rest.end(), image.begin() + 16, image.end());
    EXPECT_EQ(rest, pages[1]);
    // 13 bytes: the marker header and the remaining bytes again, zero after.
    EXPECT_EQ((std::vector<unsigned char>{5, 0, 0, 0xFF, 0xFF, 0, 6, 17, 18, 19, 20, 0, 0}), pages[2]);

    // An image of exactly one chunk closes with six zero bytes.
    service->model().requests.clear();
    device->getSESImageBuffer().Alloc(0, false);
    EXPECT_EQ(Ret(0), device->upgradeSASExpanderCPLDImage(imageFile(counting(16)).c_str(), 16));
    ASSERT_EQ(2u, sentPages().size());
    EXPECT_EQ((std::vector<unsigned char>{5, 0, 0, 0xFF, 0xFF, 0, 6, 0, 0, 0, 0, 0, 0}), sentPages()[1]);
}

// Sizes the formats cannot carry are refused before the first packet.
TEST_F(QorSES2EnclosureControlTest, SizesBeyondTheFormatsAreRefusedBeforeSending)
{
    const std::string small = imageFile(counting(64));
    struct Case {
        const char* what;
        std::function<Ret()> call;
    } cases[] = {
        {"write buffer chunk 0", [&] { return device->upgradeSASExpanderFirmware(small.c_str(), 0, 7, 1); }},
        {"write buffer chunk beyond 24 bits",
         [&] { return device->upgradeSASExpanderFirmware(small.c_str(), 0x1000000, 7, 1); }},
        {"cpld chunk 0", [&] { return device->upgradeSASExpanderCPLDImage(small.c_str(), 0); }},
        {"cpld chunk above 1977", [&] { return device->upgradeSASExpanderCPLDImage(small.c_str(), 1978); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->getSESImageBuffer().Alloc(0, false);
        EXPECT_EQ(-2, c.call().ReturnCode);
    }
    // Offsets past 24 bits: an image of 16 MiB and one byte in 8 MiB chunks.
    device->getSESImageBuffer().Alloc(0, false);
    EXPECT_EQ(-2, device->upgradeSASExpanderFirmware(imageFile(std::vector<unsigned char>(0x1000001)).c_str(),
                                                     0x800000, 7, 1)
                      .ReturnCode);
    EXPECT_TRUE(processor->bufferWrites.empty());
    EXPECT_TRUE(sentPages().empty());
    // The largest CPLD chunk still fits one page.
    device->getSESImageBuffer().Alloc(0, false);
    EXPECT_EQ(Ret(0), device->upgradeSASExpanderCPLDImage(imageFile(counting(1977)).c_str(), 1977));
    ASSERT_EQ(2u, sentPages().size());
    EXPECT_EQ(1984u, sentPages()[0].size());
}

TEST_F(QorSES2EnclosureControlTest, AShortImageReadIsNoImage)
{
    Buffer image;
    // A directory is no file of a size; a file that ends before its size
    // (it shrank while it was read) leaves nothing to send.
    EXPECT_EQ(-2, device->readSESFirmwareFile(sim->root().c_str(), image).ReturnCode);
    EXPECT_EQ(0u, image.length);
    const std::string path = imageFile(counting(100));
    sim->shortenReads(path, 40);
    EXPECT_EQ(-2, device->readSESFirmwareFile(path.c_str(), image).ReturnCode);
    EXPECT_EQ(0u, image.length);
    sim->clearShortReads();
    EXPECT_EQ(0, device->readSESFirmwareFile(path.c_str(), image).ReturnCode);
    EXPECT_EQ(100u, image.length);
}

TEST_F(QorSES2EnclosureControlTest, FamilyOnlyOperations)
{
    // Firmware-API family: no configuration mode; identify needs the
    // enclosure element as a direct child.
    EXPECT_EQ(-1, device->setConfigurationMode(3).ReturnCode);
    EXPECT_EQ(-12, device->identifyDevice(true, 5).ReturnCode);

    // The same device seen as a framework-family device without a framework
    // device (as a copy is): no alarm, and identify and the configuration
    // mode answer -1 instead of reaching for a device it does not have.
    controller->setFeature(featBrisnelController, 1);
    EXPECT_EQ(-1, device->setAlarmState(static_cast<EnumAlarmState>(1)).ReturnCode);
    EXPECT_EQ(-1, device->identifyDevice(true, 5).ReturnCode);
    EXPECT_EQ(-1, device->setConfigurationMode(7).ReturnCode);
    Ret tooHigh = device->setConfigurationMode(8);
    EXPECT_EQ(-2, tooHigh.ReturnCode);
    EXPECT_EQ(8, tooHigh.SignedReturnValue);
    controller->setFeature(featBrisnelController, 0);
}

} // namespace
} // namespace QorTest
