/*
 * Builds 4096-byte Identify Namespace buffers and checks how block count and block length are
 * decoded from them, first through a whole command sent to a simulated controller, then by handing
 * the reader a buffer with a chosen count of delivered bytes. Both routes share the same buffer
 * builder, so its offsets must agree with the layout the reader uses. The last test leaves the
 * buffers aside and asks the driver, through a namespace's block node, for the namespace
 * identifier.
 */
#include "simulator/drives/NvmeDevice.h"
#include "simulator/drives/NvmeNamespaceNode.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/commands/NVMECommand.h"
#include "transport/devices/NvmeNamespaceId.h"
#include "transport/records/nvme/NvmeIdentifyNamespaceLayout.h"

#include <gtest/gtest.h>

#include <fcntl.h>

using Bytes = std::vector<uint8_t>;
using TransportTest::handleWith;

namespace {

// Identify Namespace data: size, highest format index, formatted LBA
// size byte and the block length powers of the formats.
Bytes namespaceData(uint64_t size, uint8_t highest, uint8_t flbas, const std::vector<uint8_t>& powers)
{
    // Bytes not set below stay zero, so a format left out of the powers has exponent 0.
    Bytes data(4096, 0);
    // The size is stored least significant byte first: 1000 (0x3E8) becomes E8 03 and six zeros.
    for (int i = 0; i < 8; ++i)
        data[i] = static_cast<uint8_t>(size >> (8 * i));
    // The highest index counts from zero, so 0 means one format and 63 means 64.
    data[25] = highest;
    data[26] = flbas;
    // Format entries are four bytes long from offset 128, with the exponent in the third: format 1
    // has it at byte 134, format 63 at byte 382.
    for (std::size_t i = 0; i < powers.size(); ++i)
        data[128 + 4 * i + 2] = powers[i];
    return data;
}

TEST(NvmeNamespaceRecord, CapacityOfTheFormatInUse)
{
    // An exponent of 9 gives 512-byte blocks. Formats 1 and 17 differ from the rest and from each
    // other, so a wrongly chosen index shows in the block length.
    std::vector<uint8_t> powers(64, 9);
    powers[1] = 12;
    powers[17] = 13; // reached with FLBAS bits 5-6 set to 1 and bits 0-3 to 1
    // FLBAS 0x21 selects 16 + 1 = 17 when the highest index is 63, but format 1 when it is 15, as
    // the upper bits then don't count. In 0x11 the extra bit is bit 4, which is no part of the
    // index.
    struct Case {
        const char* name;
        Bytes data;
        bool decoded;
        uint64_t blocks;
        uint32_t blockLength;
    } const cases[] = {
        {"format 0", namespaceData(1000, 1, 0x00, powers), true, 1000, 512},
        {"format 1, metadata bit ignored", namespaceData(1000, 1, 0x11, powers), true, 1000, 4096},
        {"format 17 of 64", namespaceData(7, 63, 0x21, powers), true, 7, 8192},
        {"high bits ignored below 17 formats", namespaceData(7, 15, 0x21, powers), true, 7, 4096},
        {"index beyond the formats", namespaceData(1000, 0, 0x01, powers), false, 0, 0},
        {"inactive namespace", namespaceData(0, 1, 0x00, powers), false, 0, 0},
        {"block length below 512", namespaceData(1000, 0, 0x00, {8}), false, 0, 0},
        {"block length beyond 32 bits", namespaceData(1000, 0, 0x00, {32}), false, 0, 0},
    };
    Sim::Environment sim;
    auto controller = std::make_shared<Sim::NvmeDevice>();
    sim->addNode("/dev/nvme0", controller);
    ConcreteNVMEDevice device(handleWith({{3, "/sys/nvme0"}, {4, "/dev/nvme0"}, {20, "4"}}));
    for (const Case& c : cases) {
        // Set anew for each case, so that the command sent below gets this case's data.
        controller->on(0x06, [&c](const nvme_admin_cmd&) {
            Sim::NvmeDevice::Answer answer;
            answer.data = c.data;
            return answer;
        });
        NVMEIdentifyNamespace identify(5);
        EXPECT_EQ(0x06, identify.Request().command.opcode) << c.name;
        EXPECT_EQ(5u, identify.Request().command.nsid) << c.name;
        EXPECT_EQ(0u, identify.Request().command.cdw10) << c.name;
        // The command succeeds even for data that can't be decoded; only the capacity call tells
        // the two apart.
        ASSERT_TRUE(identify(device)) << c.name;
        // Starting from zero lets the refused cases, which expect 0 and 0, show that no partial
        // result is left behind.
        uint64_t blocks = 0;
        uint32_t blockLength = 0;
        EXPECT_EQ(c.decoded, identify.capacity(blocks, blockLength)) << c.name;
        EXPECT_EQ(c.blocks, blocks) << c.name;
        EXPECT_EQ(c.blockLength, blockLength) << c.name;
    }
}

// The reader takes the bytes delivered alone: the size and the format in
// use must have arrived.
TEST(NvmeNamespaceRecord, TheReaderNeedsTheSizeAndTheFormatInUseDelivered)
{
    // Format 63 gets exponent 16, a block length of 65536. FLBAS 0x6F reaches it: bits 5-6 give
    // 48, the low four bits 15.
    std::vector<uint8_t> powers(64, 9);
    powers[1] = 12;
    powers[63] = 16;
    // The limits sit at the last byte needed. Format 1's exponent is byte 134, so 135 bytes
    // suffice and 134 don't; format 63's is byte 382, so 382 bytes fall one short. With 26 bytes,
    // FLBAS at offset 26 is itself missing.
    struct Case {
        const char* name;
        Bytes data;
        std::size_t delivered;
        bool valid;
        uint64_t blocks;
        uint32_t blockLength;
    } const cases[] = {
        {"whole, format 1", namespaceData(1000, 1, 0x01, powers), 4096, true, 1000, 4096},
        {"cut just after format 1", namespaceData(1000, 1, 0x01, powers), 128 + 4 + 3, true, 1000, 4096},
        {"cut before format 1's length", namespaceData(1000, 1, 0x01, powers), 128 + 4 + 2, false, 0, 0},
        {"last of 64 formats", namespaceData(5, 63, 0x6F, powers), 4096, true, 5, 65536},
        {"last of 64 formats cut", namespaceData(5, 63, 0x6F, powers), 382, false, 0, 0},
        {"cut before the format in use", namespaceData(1000, 0, 0x00, powers), 26, false, 0, 0},
        {"cut inside the size", namespaceData(1000, 0, 0x00, powers), 7, false, 0, 0},
        {"nothing delivered", namespaceData(1000, 0, 0x00, powers), 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is always whole, so a reader that looked past the delivered count would find
        // plausible values and fail the cut cases.
        const StructureLayouts::NvmeLayout::IdentifyNamespace::Capacity capacity =
            StructureLayouts::NvmeLayout::IdentifyNamespace::read(c.data.data(), c.delivered);
        EXPECT_EQ(c.valid, capacity.valid);
        EXPECT_EQ(c.blocks, capacity.blocks);
        EXPECT_EQ(c.blockLength, capacity.blockLength);
    }
}

TEST(NvmeNamespaceRecord, TheNamespaceIdentifierComesFromTheDriverOnAReadOnlyOpen)
{
    Sim::Environment sim;
    sim->addNode("/dev/nvme0n1", std::make_shared<Sim::NvmeNamespaceNode>(7));
    sim->addNode("/dev/sda", std::make_shared<Sim::SgDevice>(std::make_shared<Sim::SimDisk>()));
    uint32_t id = 0;
    ASSERT_TRUE(Interface::SysMod::Command::GetNvmeNamespaceId(handleWith({{4, "/dev/nvme0n1"}}), id));
    EXPECT_EQ(7u, id);
    // The mask leaves only the access mode, so other open flags don't matter here.
    for (const auto& call : sim->calls())
        if (call.what == "open") {
            EXPECT_EQ(O_RDONLY, static_cast<int>(call.value) & O_ACCMODE);
        }
    // A SCSI disk and a missing node name no namespace.
    EXPECT_FALSE(Interface::SysMod::Command::GetNvmeNamespaceId(handleWith({{4, "/dev/sda"}}), id));
    EXPECT_FALSE(Interface::SysMod::Command::GetNvmeNamespaceId(handleWith({{4, "/dev/nvme9n1"}}), id));
    // Failed lookups leave the caller's identifier as it was.
    EXPECT_EQ(7u, id);
}

} // namespace
