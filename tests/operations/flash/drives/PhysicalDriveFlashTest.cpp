// The drive firmware download: the pieces each method and selector sends,
// byte for byte, the arguments refused before anything is sent, a failed
// piece ending the download, and the filter (asked again when the download
// is performed) and capability.
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/flash/drives/WriteFlashPhysicalDrive.h"
#include "tests/operations/flash/FlashRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using FlashTest::Arguments;

// One command the drive received: its mode or subcommand, its offset and
// length in bytes.
struct Piece {
    unsigned type;
    uint32_t offset;
    uint32_t length;
    bool operator==(const Piece& other) const
    {
        return type == other.type && offset == other.offset && length == other.length;
    }
};

std::ostream& operator<<(std::ostream& out, const Piece& piece)
{
    return out << "{" << piece.type << ", " << piece.offset << ", " << piece.length << "}";
}

class PhysicalDriveFlash : public ::testing::Test {
protected:
    // The pieces the drive received, each checked against the image bytes
    // at its offset.
    std::vector<Piece> received(const Operations::FlashImage::Bytes& bytes) const
    {
        std::vector<Piece> pieces;
        const Sim::SimDisk& disk = *rig.disks.at(0);
        for (const auto& write : disk.bufferWrites) {
            pieces.push_back({write.mode, write.offset, static_cast<uint32_t>(write.data.size())});
            expectBytes(bytes, write.offset, write.data);
        }
        for (const auto& microcode : disk.microcode) {
            const uint32_t offset = microcode.offsetBlocks * 512u;
            pieces.push_back({microcode.subcommand, offset, static_cast<uint32_t>(microcode.data.size())});
            EXPECT_EQ(microcode.blocks * 512u, microcode.data.size());
            expectBytes(bytes, offset, microcode.data);
        }
        return pieces;
    }
    static void expectBytes(const Operations::FlashImage::Bytes& bytes, uint32_t offset,
                            const std::vector<uint8_t>& data)
    {
        ASSERT_LE(offset + data.size(), bytes->size());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes->begin() + offset)) << "at " << offset;
    }
    Core::OperationReturn flash(const Operations::FlashImage::Bytes& bytes, std::size_t size,
                                const Arguments& arguments)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlashPhysicalDrive());
        FlashTest::setImage(*operation, bytes, size);
        FlashTest::setText(*operation, arguments);
        return drive->perform(operation);
    }

    FlashTest::Rig rig;
    Common::shared_ptr<Schema::PhysicalDrive> drive = rig.drive(0, "ATTR_VALUE_INTERFACE_SATA");
};

TEST_F(PhysicalDriveFlash, EachSequenceSendsTheImageInItsPieces)
{
    const char* Mode = "ATTR_NAME_SCSI_WRITE_BUFFER_MODE";
    const char* Sub = "ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND";
    const char* Transfer = "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE";
    struct Case {
        const char* name;
        std::size_t size;
        Arguments arguments;
        std::vector<Piece> pieces;
    } const cases[] = {
        {"defaults: mode 7 in 32768-byte pieces", 100000, {},
         {{7, 0, 32768}, {7, 32768, 32768}, {7, 65536, 32768}, {7, 98304, 1696}}},
        {"a multiple of the piece size ends without an empty piece", 65536, {}, {{7, 0, 32768}, {7, 32768, 32768}}},
        {"an image shorter than a piece", 1000, {{Mode, "7"}}, {{7, 0, 1000}}},
        {"mode 5 whole whatever the piece size", 10000, {{Mode, "5"}, {Transfer, "512"}}, {{5, 0, 10000}}},
        {"mode 14 deferred", 5000, {{Mode, "14"}, {Transfer, "4096"}}, {{14, 0, 4096}, {14, 4096, 904}}},
        {"mode 239 then the activation", 5000, {{Mode, "239"}, {Transfer, "4096"}},
         {{14, 0, 4096}, {14, 4096, 904}, {15, 0, 0}}},
        {"ATA subcommand 3 in pieces", 2560, {{Sub, "3"}, {Transfer, "1024"}},
         {{3, 0, 1024}, {3, 1024, 1024}, {3, 2048, 512}}},
        {"ATA subcommand 7 whole", 2048, {{Sub, "7"}, {Transfer, "512"}}, {{7, 0, 2048}}},
        {"ATA subcommand 239 then the activation", 1024, {{Sub, "239"}, {Transfer, "512"}},
         {{14, 0, 512}, {14, 512, 512}, {15, 0, 0}}},
        {"the subcommand selects ATA over a mode", 1024, {{Mode, "5"}, {Sub, "3"}}, {{3, 0, 1024}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.disks[0]->bufferWrites.clear();
        rig.disks[0]->microcode.clear();
        const auto bytes = FlashTest::image(c.size);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(flash(bytes, c.size, c.arguments)));
        EXPECT_EQ(c.pieces, received(bytes));
    }
}

TEST_F(PhysicalDriveFlash, ArgumentsAreRefusedBeforeAnythingIsSent)
{
    const auto bytes = FlashTest::image(4096);
    struct Case {
        const char* name;
        bool withImage;
        std::size_t size;
        Arguments arguments;
        std::string outcome;
    } const cases[] = {
        {"both buffer arguments missing", false, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE"},
        {"the address missing", false, 0, {{"ATTR_NAME_BUFFER_SIZE", "4096"}},
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_ADDRESS"},
        {"an address given as text", false, 0,
         {{"ATTR_NAME_BUFFER_ADDRESS", "140737488355328"}, {"ATTR_NAME_BUFFER_SIZE", "4096"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"a size of 0", true, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
        {"a size beyond the bytes held", true, 4097, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"WRITE BUFFER mode 4", true, 4096, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "4"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"activation alone", true, 4096, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "15"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"ATA subcommand 5", true, 4096, {{"ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND", "5"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"a piece size of 0", true, 4096, {{"ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", "0"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE"},
        {"an ATA piece of part of a block", true, 4096,
         {{"ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND", "3"}, {"ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", "1000"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE"},
        {"an ATA image of part of a block", true, 4000,
         {{"ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND", "7"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Operations::WriteFlashPhysicalDrive operation;
        if (c.withImage)
            FlashTest::setImage(operation, bytes, c.size);
        FlashTest::setText(operation, c.arguments);
        EXPECT_EQ(c.outcome, FlashTest::outcome(operation.visit(*drive)));
        EXPECT_TRUE(rig.disks[0]->exchanges().empty());
    }
}

TEST_F(PhysicalDriveFlash, AFailedPieceEndsTheDownloadWithItsStatusAndNoActivation)
{
    Sim::ScsiAnswer refused;
    refused.status = 2;
    refused.sense = Sim::fixedSense(0x05, 0x26, 0x00);
    rig.disks[0]->pending = {Sim::ScsiAnswer(), refused};
    const auto bytes = FlashTest::image(12288);
    const Core::OperationReturn result =
        flash(bytes, 12288, {{"ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "239"}, {"ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", "4096"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("38", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    EXPECT_EQ(drive->getValueFor("ATTR_NAME_UNIQUE_ID"), result.getValueFor("ATTR_NAME_UNIQUE_ID"));
    // The first piece, the refused second one, nothing after it.
    std::vector<Piece> sent;
    for (const Sim::ScsiExchange& exchange : rig.disks[0]->exchanges()) {
        ASSERT_EQ(0x3B, exchange.cdb.at(0));
        sent.push_back({exchange.cdb[1], static_cast<uint32_t>((exchange.cdb[3] << 16) | (exchange.cdb[4] << 8) | exchange.cdb[5]),
                        static_cast<uint32_t>(exchange.dataOut.size())});
    }
    EXPECT_EQ((std::vector<Piece>{{14, 0, 4096}, {14, 4096, 4096}}), sent);
}

TEST_F(PhysicalDriveFlash, TheFilterFollowsTheControllerAndTheCapabilityTheInterface)
{
    Operations::WriteFlashPhysicalDrive operation;
    EXPECT_TRUE(operation.pFilter()->applyImpl(drive).isAvailable());
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"));
    const Core::FilterReturn refused = operation.pFilter()->applyImpl(drive);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK",
              refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    // Performed anyway, the download is refused before any piece is sent.
    const Core::OperationReturn result = flash(FlashTest::image(4096), 4096, {});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK",
              result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_TRUE(rig.disks[0]->exchanges().empty());

    auto classes = [&operation](const Common::shared_ptr<Core::Device>& device) {
        std::vector<std::string> names;
        const auto root = operation.getCapabilityPtr(device);
        for (auto it = root->beginChild(); it != root->endChild(); ++it)
            names.push_back((*it)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"));
        return names;
    };
    const std::vector<std::string> common = {"ATTR_NAME_BUFFER_ADDRESS", "ATTR_NAME_BUFFER_SIZE",
                                             "ATTR_NAME_SCSI_WRITE_BUFFER_MODE", "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE"};
    std::vector<std::string> sata = common;
    sata.push_back("ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND");
    EXPECT_EQ(sata, classes(drive));
    EXPECT_EQ(common, classes(rig.drive(1, "ATTR_VALUE_INTERFACE_SAS")));
}

} // namespace
