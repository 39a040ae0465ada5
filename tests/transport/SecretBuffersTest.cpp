// Buffers of the transport that may hold a secret are overwritten before
// they are freed: the CSMI SSP pass-through's request (sent directly and
// wrapped for an aacraid controller), which carries a password command's
// data, and the command cache's copies of encryption answers, which may
// carry a key name or a recovery answer. Each case watches the blocks freed
// while it runs for the secret.
#include "simulator/kernel/SimKernel.h"
#include "tests/support/FreedSecretScan.h"
#include "tests/support/rigs/BmicControllerRig.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/passthrough/CSMICommandHandler.h"
#include "transport/cache/CommandCache.h"
#include "transport/passthrough/CommandEntryPoints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

// A password block of 64 bytes made while the test runs.
std::vector<unsigned char> secretBlock()
{
    std::vector<unsigned char> block(64);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>('A' + (std::rand() + static_cast<int>(i)) % 26);
    return block;
}

std::string textOf(const std::vector<unsigned char>& block) { return std::string(block.begin(), block.end()); }

// A control node that accepts every request where it lies and keeps no
// copy of it, so that the only copies are the sender's own.
class AcceptingNode : public Sim::Device {
public:
    int ioctl(unsigned long, void* argument, int& error) override
    {
        if (argument == nullptr) {
            error = EINVAL;
            return -1;
        }
        ++requests;
        return 0;
    }
    int requests = 0;
};

class SecretBuffers : public ::testing::Test {
protected:
    SecretBuffers() : node(std::make_shared<AcceptingNode>()) {}
    void SetUp() override
    {
        if (!TestSupport::FreedSecretScan::available())
            GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    }

    Sim::Environment sim;
    std::shared_ptr<AcceptingNode> node;
};

TEST_F(SecretBuffers, TheCsmiSspRequestIsOverwrittenBeforeItIsFreed)
{
    sim->addNode("/dev/mpt2ctl", node);
    OpenDeviceNode open(std::string("/dev/mpt2ctl"), false);
    CSMIAddress address;
    address.phy = 1;
    std::vector<unsigned char> data = secretBlock();
    const std::string secret = textOf(data);
    unsigned char cdb[10] = {0x3B};
    uint32_t length = static_cast<uint32_t>(data.size());
    uint8_t status = 0;
    CSMICommandHandler handler(false);
    {
        TestSupport::FreedSecretScan scan({secret});
        handler.SendCSMISSPPassthruCommand(open, TransferOut, address, cdb, 10, data.data(), length, nullptr, 0,
                                           status);
        EXPECT_EQ(0u, scan.found());
    }
    EXPECT_EQ(1, node->requests);
}

TEST_F(SecretBuffers, TheWrappedSspRequestIsOverwrittenBeforeItIsFreed)
{
    sim->addNode("/dev/aac0", node);
    const std::string drive = TransportTest::handleWith({{4, "/dev/aac0"}, {20, "1"}, {21, "CISS:0200004000000000"},
                                                         {24, "SCSI:0:1:0"}, {23, "LOCAL_LOGICAL_DEVICE"}});
    std::vector<unsigned char> data = secretBlock();
    const std::string secret = textOf(data);
    unsigned char cdb[10] = {0x3B};
    unsigned char sense[32] = {};
    SCSIRequest request;
    request.transfer = TransferOut;
    request.cdb = cdb;
    request.cdbLength = 10;
    request.data = data.data();
    request.dataLength = static_cast<uint32_t>(data.size());
    request.sense = sense;
    request.senseLength = sizeof sense;
    {
        TestSupport::FreedSecretScan scan({secret});
        SendSCSICommand(drive, request);
        EXPECT_EQ(0u, scan.found());
    }
    EXPECT_GE(node->requests, 1);
}

// The cache keeps encryption answers as it keeps any other; the copy of
// one is zeroed however it goes: the device's entry emptied, the cache
// turned off, or a new answer for the same read in its place. Another
// command's answer is freed as it is (the scan sees it).
TEST_F(SecretBuffers, TheCachesCopyOfAnEncryptionAnswerIsZeroedWhenItGoes)
{
    TransportTest::BmicControllerRig rig(sim.kernel());
    const struct {
        const char* what;
        uint8_t opcode;
        void (*letGo)(const std::string& handle, bool (*read)(const std::string&, uint8_t, uint32_t));
        bool unwiped;
    } cases[] = {
        {"the entry emptied", 0x1E, [](const std::string& h, auto) { EmptyCacheFor(h); }, false},
        {"the cache turned off", 0x1E, [](const std::string&, auto) { SetCommandCacheState(false); }, false},
        {"a new answer in its place", 0x1E, [](const std::string& h, auto read) { read(h, 0x1E, 16); }, false},
        {"another command's answer", 0xA0, [](const std::string& h, auto) { EmptyCacheFor(h); }, true},
    };
    static const auto read = [](const std::string& handle, uint8_t opcode, uint32_t senseLength) {
        std::vector<unsigned char> data(512);
        unsigned char sense[32] = {};
        BMICRequest request;
        request.opcode = opcode;
        request.data = data.data();
        request.dataLength = static_cast<uint32_t>(data.size());
        request.sense = sense;
        request.senseLength = senseLength;
        const bool sent = ProcessBMICCommand(handle, request, false, false);
        std::memset(data.data(), 0, data.size());
        return sent;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCommandCacheState(true);
        InsertCacheState(rig.handle);
        SetCacheStateForDevice(rig.handle, true);
        std::vector<unsigned char> answer(512, 0);
        const std::vector<unsigned char> secret = secretBlock();
        std::copy(secret.begin(), secret.end(), answer.begin() + 20);
        rig.controller->setBlock(c.opcode, answer);
        ASSERT_TRUE(read(rig.handle, c.opcode, 32));
        ASSERT_TRUE(GetCacheHasContentsForDevice(rig.handle));
        rig.controller->setBlock(c.opcode, std::vector<uint8_t>(512, 0x11));
        const std::string text = textOf(secret);
        {
            TestSupport::FreedSecretScan scan({text});
            c.letGo(rig.handle, [](const std::string& h, uint8_t o, uint32_t s) { return read(h, o, s); });
            EXPECT_EQ(c.unwiped, scan.found() != 0);
        }
        SetCommandCacheState(false);
    }
}

} // namespace
