// The firmware download of an SES-2 enclosure: the packets a raw image and
// a three-image package are sent in, and the download statuses that stop
// it, through an enclosure whose device side is scripted.
#include "tests/RaidModel/Interface/SESPageBuilder.h"

#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "tests/RaidLib/TfiPackageBuilder.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

using TfiTest::PackageBuilder;

struct SentPacket {
    unsigned char bufferID;
    unsigned long offset;
    unsigned long imageLength;
    unsigned long count;
    bool operator==(const SentPacket& o) const
    {
        return bufferID == o.bufferID && offset == o.offset && imageLength == o.imageLength &&
               count == o.count;
    }
};

class DownloadingEnclosure : public SES2EnclosureDevice {
public:
    explicit DownloadingEnclosure(const char* product)
    {
        setVendor("ACME");
        setModel(product);
        setFirmwareLevel("0101");
    }
    // The status of each request in turn; "no download" once they run out.
    Ret getDownloadMicrocodeStatusPage(Buffer& page) override
    {
        ++statusRequests;
        PageBytes bytes;
        unsigned char status = 0;
        if (!statuses.empty()) {
            status = statuses.front();
            statuses.pop_front();
        }
        bytes.set(0, {0x0e, 0}).set(8, {0, 0, status, 0}).at(23);
        page = bytes.withPageLength().buffer();
        return Ret(0);
    }
    Ret sendDownloadMicrocodeControlPage(unsigned char subenclosure, unsigned char mode,
                                         unsigned char bufferID, unsigned long offset,
                                         unsigned long imageLength, Buffer& data) override
    {
        EXPECT_EQ(subenclosure, 0);
        EXPECT_EQ(mode, 7);
        sent.push_back({bufferID, offset, imageLength, static_cast<unsigned long>(data.length)});
        return Ret(0);
    }
    Ret quiesceForDownload(bool quiesce) override
    {
        quiesces.push_back(quiesce);
        return Ret(0);
    }

    std::deque<unsigned char> statuses;
    std::vector<SentPacket> sent;
    std::vector<bool> quiesces;
    int statusRequests = 0;
};

class EnclosureFirmware : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const std::string path = sim->root() + "/tmp/" + name;
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        written.push_back(path);
        return path;
    }
    void TearDown() override
    {
        for (const std::string& path : written)
            std::remove(path.c_str());
    }

    Sim::Environment sim;
    std::vector<std::string> written;
};

TEST_F(EnclosureFirmware, RawImagesGoInPacketsOf512Bytes)
{
    struct Case {
        size_t size;
        std::vector<SentPacket> packets;
    };
    const Case cases[] = {
        {1536, {{2, 0, 1536, 512}, {2, 512, 1536, 512}, {2, 1024, 1536, 512}}},
        {1000, {{2, 0, 1000, 512}, {2, 512, 1000, 488}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        DownloadingEnclosure enclosure("Tarvek 24");
        const std::string path = file("raw.bin", std::vector<unsigned char>(c.size, 0x5a));
        EXPECT_EQ(enclosure.upgradeFirmware(path.c_str(), false), Ret(0));
        EXPECT_EQ(enclosure.sent, c.packets);
        EXPECT_EQ(enclosure.quiesces, (std::vector<bool>{true, false}));
    }
}

TEST_F(EnclosureFirmware, StatusesStopTheRawDownload)
{
    const std::string path = file("raw.bin", std::vector<unsigned char>(1536, 1));
    {
        DownloadingEnclosure busy("Tarvek");
        busy.statuses = {0x00, 0x10};
        EXPECT_EQ(busy.upgradeFirmware(path.c_str(), false).ReturnCode, -6);
        EXPECT_TRUE(busy.sent.empty());
    }
    {
        DownloadingEnclosure failing("Tarvek");
        failing.statuses = {0x00, 0x00, 0x00, 0x82};
        Ret result = failing.upgradeFirmware(path.c_str(), false);
        EXPECT_EQ(result.ReturnCode, -10);
        EXPECT_EQ(result.UnsignedReturnValue, 0x82u);
        EXPECT_EQ(failing.sent.size(), 2u) << "no packet after the failure";
        EXPECT_EQ(failing.quiesces, std::vector<bool>{true});
    }
    {
        DownloadingEnclosure updating("Tarvek");
        updating.statuses = {0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x11};
        EXPECT_EQ(updating.upgradeFirmware(path.c_str(), false), Ret(0));
        EXPECT_EQ(updating.statusRequests, 8);
    }
    {
        // The enclosure never finishes: the wait is bounded.
        DownloadingEnclosure stuck("Tarvek");
        stuck.statuses = {0x00, 0x00, 0x00, 0x00, 0x00};
        stuck.statuses.insert(stuck.statuses.end(), 2000, 0x02);
        EXPECT_EQ(stuck.upgradeFirmware(path.c_str(), false).ReturnCode, -7);
    }
}

TEST_F(EnclosureFirmware, RawImageFilesThatCannotBeSentAreRefused)
{
    DownloadingEnclosure enclosure("Tarvek");
    const std::string large = file("large.bin", std::vector<unsigned char>(1048577, 0));
    EXPECT_EQ(enclosure.upgradeFirmware(large.c_str(), false).ReturnCode, -2);
    EXPECT_EQ(enclosure.upgradeFirmware((sim->root() + "/tmp/missing.bin").c_str(), false)
                  .ReturnCode,
              -2);
    EXPECT_TRUE(enclosure.sent.empty());

    DownloadingEnclosure other("Other Box");
    EXPECT_EQ(other.upgradeFirmware(large.c_str(), false).ReturnCode, -1);
    SES2EnclosureDevice model;
    model.setModel("Tarvek");
    const std::string small = file("small.bin", std::vector<unsigned char>(16, 0));
    EXPECT_EQ(model.upgradeFirmware(small.c_str(), false).ReturnCode, -1)
        << "the model itself reads no status";
}

PackageBuilder jbodPackage()
{
    PackageBuilder builder;
    builder.vendorID = "ACME";
    builder.deviceID = "Dunmere S50";
    builder.deviceVersion = "0100";
    builder.minimumVersion = "0100";
    builder.images = {{0x1012, 0, std::vector<unsigned char>(600, 1)},
                      {0x1011, 0, std::vector<unsigned char>(256, 2)},
                      {0x1010, 0, std::vector<unsigned char>(100, 3)}};
    return builder;
}

TEST_F(EnclosureFirmware, PackageImagesGoInPacketsOf256Bytes)
{
    DownloadingEnclosure enclosure("Dunmere S50 JBOD");
    const std::string path = file("jbod.tfi", jbodPackage().bytes());
    EXPECT_EQ(enclosure.upgradeFirmware(path.c_str(), false), Ret(0));
    const std::vector<SentPacket> expected = {
        {3, 0, 600, 256}, {3, 256, 600, 256}, {3, 512, 600, 88}, {2, 0, 256, 256},
        {1, 0, 100, 100},
    };
    EXPECT_EQ(enclosure.sent, expected);
    EXPECT_EQ(enclosure.quiesces, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(EnclosureFirmware, PackageImagesAreSkippedByTheirRules)
{
    PackageBuilder builder = jbodPackage();
    builder.images[1].rule = 1;  // the package's version sorts before the device's
    builder.images[2].rule = 0x7fffffff;
    DownloadingEnclosure enclosure("Dunmere S50");
    const std::string path = file("rules.tfi", builder.bytes());
    EXPECT_EQ(enclosure.upgradeFirmware(path.c_str(), false), Ret(0));
    ASSERT_EQ(enclosure.sent.size(), 3u);
    EXPECT_EQ(enclosure.sent.back().bufferID, 3);
}

TEST_F(EnclosureFirmware, PackagesThatDoNotFitAreRefused)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int returnCode;
        int apiCode;
    };
    PackageBuilder two = jbodPackage();
    two.images.pop_back();
    PackageBuilder otherVendor = jbodPackage();
    otherVendor.vendorID = "XYZW";
    PackageBuilder newer = jbodPackage();
    newer.minimumVersion = "0200";
    std::vector<unsigned char> damaged = jbodPackage().bytes();
    damaged.back() ^= 1;
    const Case cases[] = {
        {"two images", two.bytes(), -10, 0},
        {"other vendor", otherVendor.bytes(), -2, 0},
        {"device too old", newer.bytes(), -2, 0},
        {"damaged", damaged, -2, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadingEnclosure enclosure("Dunmere S50");
        const std::string path = file("bad.tfi", c.bytes);
        Ret result = enclosure.upgradeFirmware(path.c_str(), false);
        EXPECT_EQ(result.ReturnCode, c.returnCode);
        EXPECT_EQ(result.APIReturnCode, c.apiCode);
        EXPECT_TRUE(enclosure.sent.empty());
    }
}

TEST_F(EnclosureFirmware, DownloadStatusOfASecondarySubenclosure)
{
    struct ThreeDescriptors : SES2EnclosureDevice {
        Ret getDownloadMicrocodeStatusPage(Buffer& page) override
        {
            PageBytes bytes;
            bytes.set(0, {0x0e, 2}).set(8, {0, 4, 0x80, 1}).set(24, {0, 5, 0x81, 2});
            bytes.set(40, {0, 0, 0x12, 3}).at(55);
            page = bytes.withPageLength().buffer();
            return Ret(0);
        }
    } enclosure;
    unsigned char status = 0;
    unsigned char additional = 0;
    EXPECT_EQ(enclosure.getDownloadMicrocodeStatus(0, status, additional), Ret(0));
    EXPECT_EQ(status, 0x12);
    EXPECT_EQ(additional, 3);
}

}  // namespace
