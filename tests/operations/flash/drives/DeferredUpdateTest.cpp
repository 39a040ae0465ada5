// The deferred drive-firmware update on the simulated controller: the
// package's segments with their command blocks, padding and counts, the
// queueing of the update, a failed segment, the drive's own records and
// texts in the package, the filter, the capability and the arguments
// refused before anything is sent.
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/filters/Filter.h"
#include "operations/flash/module/FlashModule.h"
#include "operations/flash/drives/PhysicalDriveWriteDeferredUpdate.h"
#include "schema/controllers/Port.h"
#include "tests/operations/flash/FlashRig.h"
#include "simulator/bmic/BmicController.h"
#include "tests/transport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Operations::PhysicalDriveWriteDeferredUpdate;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t WriteSegment = 0x36, SetStatus = 0x37;
// A package holds 204 bytes, 40 per record and the image; a SAS drive
// that is not SPC-4 gets REQUEST SENSE, the WRITE BUFFERs and three more.
constexpr std::size_t Overhead(std::size_t writes) { return 204 + 40 * (1 + writes + 3); }

class DeferredUpdate : public ::testing::Test {
protected:
    DeferredUpdate()
    {
        rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA"));
        set(*drive, {{"ATTR_NAME_DEVICE_NUMBER", "261"},
                     {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA_DRIVE"},
                     {"ATTR_NAME_DRIVE_MODEL", "VENDORXXPRODUCT-12"},
                     {"ATTR_NAME_SERIAL_NUMBER", "SN12345678"},
                     {"ATTR_NAME_FIRMWARE_REVISION", "  HPD4X "}});
        // An SPC-3 drive: no reset records.
        rig.disks.at(0)->inquiry.assign(96, 0);
        rig.disks.at(0)->inquiry[2] = 5;
    }
    static void set(Core::Device& device, const FlashTest::Arguments& attributes)
    {
        for (const auto& attribute : attributes)
            device.Receive(Core::Attribute(attribute.first, attribute.second));
    }
    Core::OperationReturn update(const Operations::FlashImage::Bytes& bytes, std::size_t size,
                                 const FlashTest::Arguments& arguments = {})
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new PhysicalDriveWriteDeferredUpdate());
        if (bytes)
            FlashTest::setImage(*operation, bytes, size);
        FlashTest::setText(*operation, arguments);
        return drive->perform(operation);
    }
    std::vector<Sim::BmicController::Request> sent(uint8_t opcode = 0) const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : rig.tree.rig.controller->requests())
            if (opcode == 0 || request.opcode == opcode)
                found.push_back(request);
        return found;
    }
    // The package the controller was sent, its segments joined.
    Bytes received() const
    {
        Bytes joined;
        for (const auto& request : sent(WriteSegment))
            joined.insert(joined.end(), request.dataOut.begin(), request.dataOut.end());
        return joined;
    }
    std::string reason()
    {
        return PhysicalDriveWriteDeferredUpdate().pFilter()->applyImpl(drive->getDevicePtr()).getValueFor(
            "ATTR_NAME_UNAVAILABLE_REASON");
    }

    FlashTest::Rig rig;
    Common::shared_ptr<Schema::PhysicalDrive> drive = rig.drive(5, "ATTR_VALUE_INTERFACE_SAS");
};

TEST_F(DeferredUpdate, ThePackageGoesInPaddedSegmentsAndIsQueued)
{
    struct Case {
        std::size_t package;
        uint8_t segments;
    } const cases[] = {{1000, 1}, {0x8000, 1}, {0x8001, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.package) + " package bytes");
        rig.tree.rig.controller->clearRequests();
        const std::size_t size = c.package - Overhead(1);
        const Core::OperationReturn result = update(FlashTest::image(size), size);
        ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(result));
        const auto segments = sent(WriteSegment);
        ASSERT_EQ(c.segments, segments.size());
        for (uint8_t i = 0; i < c.segments; ++i) {
            // Drive 261 (0x105): low byte in CDB byte 2, high byte in 9.
            const Bytes cdb = {0x27, 0x00, 0x05, c.segments, static_cast<uint8_t>(i + 1), 0x00, 0x36, 0x80, 0x00, 0x01};
            EXPECT_EQ(cdb, segments[i].cdb);
            EXPECT_EQ(0x8000u, segments[i].dataOut.size());
        }
        // The package, then zeros to the end of the last segment.
        const Bytes joined = received();
        EXPECT_EQ(Bytes(joined.size() - c.package, 0), Bytes(joined.begin() + static_cast<std::ptrdiff_t>(c.package), joined.end()));
        EXPECT_EQ(0x72, joined[0]);
        // Queued for the next reboot: the value 2 for the drive.
        const auto status = sent(SetStatus);
        ASSERT_EQ(1u, status.size());
        EXPECT_EQ((Bytes{0x27, 0x00, 0x05, 0x00, 0x00, 0x00, 0x37, 0x00, 0x04, 0x01}), status[0].cdb);
        EXPECT_EQ((Bytes{2, 0, 0, 0}), status[0].dataOut);
        EXPECT_EQ(SetStatus, sent().back().opcode);
    }
}

TEST_F(DeferredUpdate, TheDrivesPackageNamesItAndEndsWithItsRecords)
{
    struct Case {
        const char* name;
        const char* interface;
        uint8_t version;            // INQUIRY byte 2
        int activation;             // VPD 86h byte 4 bits 7-6, -1 without the page
        std::vector<Bytes> tail;    // the records after the image's: tag and command byte
    } const cases[] = {
        {"not SPC-4", "ATTR_VALUE_INTERFACE_SAS", 5, 2, {{'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"SPC-4 SATA", "ATTR_VALUE_INTERFACE_SATA", 6, -1, {{'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"SPC-4, kind 2", "ATTR_VALUE_INTERFACE_SAS", 6, 2, {{'C', 2}, {'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"SPC-4, kind 0", "ATTR_VALUE_INTERFACE_SAS", 6, 0,
         {{'C', 1}, {'C', 2}, {'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"SPC-4 without the page", "ATTR_VALUE_INTERFACE_SAS", 6, -1,
         {{'C', 1}, {'C', 2}, {'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        // A later standard keeps the field: the drive is waited for alike.
        {"SPC-5, kind 0", "ATTR_VALUE_INTERFACE_SAS", 7, 0,
         {{'C', 1}, {'C', 2}, {'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"SPC-5, kind 2", "ATTR_VALUE_INTERFACE_SAS", 7, 2, {{'C', 2}, {'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        // The obsolete ISO and ECMA codes claim earlier standards.
        {"obsolete 08h", "ATTR_VALUE_INTERFACE_SAS", 0x08, 0, {{'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"obsolete 0Ch", "ATTR_VALUE_INTERFACE_SAS", 0x0C, 0, {{'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"obsolete 40h", "ATTR_VALUE_INTERFACE_SAS", 0x40, 0, {{'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"obsolete 4Ch", "ATTR_VALUE_INTERFACE_SAS", 0x4C, 2, {{'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"obsolete 80h", "ATTR_VALUE_INTERFACE_SAS", 0x80, 0, {{'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"obsolete 8Ch", "ATTR_VALUE_INTERFACE_SAS", 0x8C, 2, {{'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
        {"a later code past the obsolete ones", "ATTR_VALUE_INTERFACE_SAS", 0x0D, 2,
         {{'C', 2}, {'C', 1}, {'S', 0x1B}, {'S', 0x00}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim::SimDisk& disk = *rig.disks.at(0);
        disk.inquiry.assign(96, 0);
        disk.inquiry[2] = c.version;
        disk.vpdPages.clear();
        if (c.activation >= 0) {
            Bytes page(64, 0);
            page[1] = 0x86;
            page[3] = 60;
            page[4] = static_cast<uint8_t>(c.activation << 6);
            disk.vpdPages[0x86] = page;
        }
        drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", c.interface));
        const auto image = FlashTest::image(100);
        PhysicalDriveWriteDeferredUpdate::PhysicalDriveFendrel package;
        ASSERT_TRUE(package.build(drive->getDevicePtr(), image->data(), image->size(), 7, false, 0x8000));
        const Bytes p(package.get(), package.get() + package.size());
        const uint32_t count = p[196];
        ASSERT_EQ(2 + c.tail.size(), count);
        for (std::size_t i = 0; i < c.tail.size(); ++i) {
            const std::size_t at = 204 + 40 * (2 + i);
            EXPECT_EQ(c.tail[i], (Bytes{p[at], p[at + 24]})) << "record " << 3 + i;
        }
        // The sleeps: 10000 before a reset, 2000 before the wake-up.
        const std::size_t last = 204 + 40 * (count - 3);
        EXPECT_EQ((Bytes{3, 1, 0xD0, 0x07}), (Bytes{p[last + 23], p[last + 24], p[last + 25], p[last + 26]}));
        // The texts: vendor, product, revision, engine, serial.
        EXPECT_EQ("VENDORXX", std::string(p.begin() + 144, p.begin() + 152));
        EXPECT_EQ(std::string("PRODUCT-12") + std::string(6, ' '), std::string(p.begin() + 152, p.begin() + 168));
        EXPECT_EQ("HPD4", std::string(p.begin() + 168, p.begin() + 172));
        EXPECT_EQ("HPD4", std::string(p.begin() + 76, p.begin() + 80));
        EXPECT_EQ(std::string(c.interface) == "ATTR_VALUE_INTERFACE_SATA" ? "0102" : "0101",
                  std::string(p.begin() + 140, p.begin() + 144));
        EXPECT_EQ(std::string(6, ' ') + "SN12345678" + std::string(4, '\0'), std::string(p.begin() + 172, p.begin() + 192));
        EXPECT_EQ(0x04, p[96]); // the target is the drive's own version
    }
}

TEST_F(DeferredUpdate, AFailedSegmentEndsTheUpdate)
{
    Interface::FlashMod::InitializeModule();
    TransportTest::LogCapture log;
    Sim::BmicController::Fault refused = Sim::checkCondition(0x05, 0x2C, 0x00);
    refused.commandStatus = 0x00FF;
    // Segment 2 of 3 for drive 5 (0x05 in byte 2, 3 in byte 3, 2 in byte 4).
    rig.tree.rig.controller->injectFaultFor(WriteSegment, refused, Sim::BmicController::Forever,
                                            Sim::BmicController::Any, 0x05030200);
    const std::size_t size = 70000;
    const Core::OperationReturn result = update(FlashTest::image(size), size);
    EXPECT_EQ("ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("44", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    EXPECT_EQ(2u, sent(WriteSegment).size());
    EXPECT_TRUE(sent(SetStatus).empty());
    EXPECT_TRUE(log.has("Flash Started Fendrel Deferred"));
    EXPECT_TRUE(log.has("Fendrel segment 1/3 transferred"));
    EXPECT_TRUE(log.has("Fendrel segment 2/3 transfer FAILED"));
    EXPECT_FALSE(log.has("Fendrel segment 3/3 transferred"));
    EXPECT_TRUE(log.has("Fendrel Header:"));
    EXPECT_TRUE(log.has("Flash failed"));
    EXPECT_FALSE(log.has("Queuing update on next reboot"));
}

TEST_F(DeferredUpdate, ArgumentsItCannotTakeSendNothing)
{
    const auto image = FlashTest::image(1000);
    const std::string big = rig.sim->root() + "/big.bin";
    {
        FILE* file = std::fopen(big.c_str(), "wb");
        const Bytes bytes(255 * 0x8000, 0x5A);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    struct Case {
        const char* name;
        bool withImage;
        std::size_t size;
        FlashTest::Arguments arguments;
        std::string outcome;
    } const cases[] = {
        {"nothing", false, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE"},
        {"no size", false, 0, {{"ATTR_NAME_BUFFER_ADDRESS", "4096"}},
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE"},
        {"size 0", true, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
        {"an address given as text", false, 0, {{"ATTR_NAME_BUFFER_ADDRESS", "4096"}, {"ATTR_NAME_BUFFER_SIZE", "100"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"more bytes than held", true, 1001, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"chunk size 0", true, 1000, {{"ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", "0"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE"},
        {"chunk size past the bound", true, 1000, {{"ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", "131073"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE"},
        {"a missing file", false, 0, {{"ATTR_NAME_FIRMWARE_FILE_NAME", rig.sim->root() + "/none.bin"}},
         "ATTR_VALUE_STATUS_FAILURE"},
        {"a file past 255 segments", false, 0, {{"ATTR_NAME_FIRMWARE_FILE_NAME", big}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_FIRMWARE_FILE_NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.tree.rig.controller->clearRequests();
        const Core::OperationReturn result = update(c.withImage ? image : Operations::FlashImage::Bytes(), c.size,
                                                    c.arguments);
        EXPECT_EQ(c.outcome, FlashTest::outcome(result));
        EXPECT_TRUE(sent().empty());
    }
    // A held image past 255 segments.
    const std::size_t tooBig = 255 * 0x8000;
    const Core::OperationReturn result = update(FlashTest::image(tooBig), tooBig);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE", FlashTest::outcome(result));
    EXPECT_TRUE(sent().empty());
}

TEST_F(DeferredUpdate, AFileImageIsPackedAsAHeldOne)
{
    const auto image = FlashTest::image(5000);
    const std::string path = rig.sim->root() + "/drive.bin";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(image->data(), 1, image->size(), file);
    std::fclose(file);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS",
              FlashTest::outcome(update(Operations::FlashImage::Bytes(), 0, {{"ATTR_NAME_FIRMWARE_FILE_NAME", path}})));
    const Bytes fromFile = received();
    rig.tree.rig.controller->clearRequests();
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", FlashTest::outcome(update(image, image->size())));
    // The same request, records and image; the status block holds the
    // request time.
    const Bytes fromMemory = received();
    ASSERT_EQ(fromFile.size(), fromMemory.size());
    EXPECT_TRUE(std::equal(fromFile.begin() + 92, fromFile.end(), fromMemory.begin() + 92));
}

TEST_F(DeferredUpdate, TheFilterJudgesTheControllerAndTheDrivesUse)
{
    struct Case {
        const char* name;
        FlashTest::Arguments controller;
        FlashTest::Arguments drive;
        const char* portMode; // null: no port
        const char* reason;
    } const cases[] = {
        {"fits", {}, {}, nullptr, ""},
        {"controller not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, {}, nullptr,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {"SATA on a SAS-only controller", {{"ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_ONLY"}},
         {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"}}, nullptr,
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF"},
        {"SATA on a SAS and SATA controller", {}, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}}, nullptr,
         ""},
        {"NVMe on a SAS and SATA controller", {}, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_NVME"}}, nullptr,
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF"},
        {"another version", {{"ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_OTHER"}},
         {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_NVME"}}, nullptr, ""},
        {"4K native", {}, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_4KN"}}, nullptr,
         "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA"},
        {"controller pending HBA", {{"ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA"}},
         {}, nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA"},
        {"port in HBA mode", {}, {}, "ATTR_VALUE_PORT_MODE_HBA", "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA"},
        {"unassigned behind a mixed port", {}, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}},
         "ATTR_VALUE_PORT_MODE_MIXED", "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA"},
        {"unassigned behind a RAID port", {}, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}},
         "ATTR_VALUE_PORT_MODE_BRISNEL", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlashTest::Rig fresh;
        auto device = fresh.drive(1, "ATTR_VALUE_INTERFACE_SAS");
        fresh.tree.controller->Receive(
            Core::Attribute("ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA"));
        set(*device, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA_DRIVE"}});
        set(*fresh.tree.controller, c.controller);
        set(*device, c.drive);
        if (c.portMode != nullptr) {
            auto port = SchemaTest::attach(fresh.tree.controller->getDevicePtr(), SchemaTest::make<Schema::Port>("c", 0));
            port->Receive(Core::Attribute("ATTR_NAME_PORT_MODE", c.portMode));
            Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation("ASSOCIATION_PORT_DEVICE"));
            link->receive(port->getDevicePtr());
            device->receive(link);
        }
        EXPECT_EQ(c.reason, PhysicalDriveWriteDeferredUpdate().pFilter()->applyImpl(device->getDevicePtr()).getValueFor(
                                "ATTR_NAME_UNAVAILABLE_REASON"));
    }
    // Without a version the package cannot be sent; without a drive type
    // its use cannot be judged.
    rig.tree.controller->Clear("ATTR_NAME_DDFF_VERSION");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE", reason());
    EXPECT_TRUE(update(FlashTest::image(100), 100).getValueFor("ATTR_NAME_STATUS") != "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_TRUE(sent().empty());
    rig.tree.controller->Receive(Core::Attribute("ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_ONLY"));
    drive->Clear("ATTR_NAME_DRIVE_TYPE");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_UNAVAILABLE", reason());
}

TEST_F(DeferredUpdate, TheCapabilityDescribesTheFourArguments)
{
    const auto root = PhysicalDriveWriteDeferredUpdate().getCapabilityPtr(drive->getDevicePtr());
    std::vector<std::string> lines;
    for (auto it = root->beginChild(); it != root->endChild(); ++it) {
        const std::string name = (*it)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        std::string line = name + " " + (*it)->getValueFor("ATTR_NAME_MINIMUM_VALUE") + "/" +
                           (*it)->getValueFor("ATTR_NAME_MAXIMUM_VALUE");
        for (auto instance = (*it)->beginChild(); instance != (*it)->endChild(); ++instance)
            line += " =" + (*instance)->getValueFor(name) +
                    ((*instance)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") ? " default" : "");
        lines.push_back(line);
    }
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_BUFFER_ADDRESS / =", "ATTR_NAME_BUFFER_SIZE 1/ =",
                                        "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE /131072 =32768 default",
                                        "ATTR_NAME_SCSI_WRITE_BUFFER_MODE /255 =7 default"}),
              lines);
}

} // namespace
