// The three flash downloads through the controller (BMIC 6Ch) on the
// simulated controller: the drive carrier's, the backplane
// microcontroller's and the cache module's command blocks and data, the
// image arguments refused before anything is sent, a missing controller, a
// refused download, and the filters and capabilities.
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/flash/controller/WriteFlashBackplanePIC.h"
#include "operations/flash/drives/WriteFlashDriveTovler.h"
#include "operations/flash/controller/WriteFlashFBWC.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/flash/FlashRig.h"
#include "simulator/bmic/BmicController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Operations::WriteFlashBackplanePIC;
using Operations::WriteFlashDriveTovler;
using Operations::WriteFlashFBWC;
using Request = Sim::BmicController::Request;

constexpr uint8_t FlashDownload = 0x6C;
const char* const Success = "ATTR_VALUE_STATUS_SUCCESS";
const char* const Mercan = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN";

void set(Core::Device& device, const FlashTest::Arguments& attributes)
{
    for (const auto& attribute : attributes)
        device.Receive(Core::Attribute(attribute.first, attribute.second));
}

class ControllerDownload : public ::testing::Test {
public: // the table of downloads below reaches the rig through a reference
    ControllerDownload()
    {
        set(*rig.tree.controller, {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", Mercan},
                                   {"ATTR_NAME_MERCAN_CACHE_SUPPORTED", "ATTR_VALUE_MERCAN_CACHE_SUPPORTED_TRUE"},
                                   {"ATTR_NAME_MERCAN_CACHE_INSTALLED", "ATTR_VALUE_MERCAN_CACHE_INSTALLED_TRUE"}});
        set(*drive, {{"ATTR_NAME_DEVICE_NUMBER", "261"},
                     {"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK"}});
        set(*enclosure, {{"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE"},
                         {"ATTR_NAME_BOX_INDEX", "3"}});
    }

    // The downloads the controller received.
    std::vector<Request> downloads() const
    {
        std::vector<Request> found;
        for (const auto& request : rig.tree.rig.controller->requests())
            if (request.opcode == FlashDownload)
                found.push_back(request);
        return found;
    }
    static std::vector<uint8_t> parameterBytes(const Request& request)
    {
        return std::vector<uint8_t>(request.cdb.begin() + 2, request.cdb.begin() + 6);
    }
    template <class Operation, class Target>
    Core::OperationReturn perform(Target& target, const Operations::FlashImage::Bytes& bytes, std::size_t size,
                                  const FlashTest::Arguments& arguments = {})
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operation());
        if (bytes)
            FlashTest::setImage(*operation, bytes, size);
        FlashTest::setText(*operation, arguments);
        return target.perform(operation);
    }

    FlashTest::Rig rig;
    Common::shared_ptr<Schema::PhysicalDrive> drive = rig.drive(5, "ATTR_VALUE_INTERFACE_SAS");
    Common::shared_ptr<Schema::StorageEnclosure> enclosure = SchemaTest::attach(
        rig.tree.controller->getDevicePtr(), SchemaTest::make<Schema::StorageEnclosure>(3, "SN-BOX", "BOX-1", 0));
};

TEST_F(ControllerDownload, ACarrierImageGoesWholeToTheControllerNamingTheDrive)
{
    const auto image = FlashTest::image(32768);
    EXPECT_EQ(Success, FlashTest::outcome(perform<WriteFlashDriveTovler>(*drive, image, 32768)));
    const std::vector<Request> sent = downloads();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(Sim::BmicController::Direction::Out, sent[0].direction);
    // Device 261 (0x105): its low byte and the carrier target in bytes 2
    // and 3, its high byte in byte 9.
    EXPECT_EQ((std::vector<uint8_t>{0x05, 0x01, 0x00, 0x00}), parameterBytes(sent[0]));
    EXPECT_EQ(0x01, sent[0].cdb[9]);
    EXPECT_EQ(0x00, sent[0].cdb[1]);
    EXPECT_EQ(0x80, sent[0].cdb[7]);
    EXPECT_EQ(0x00, sent[0].cdb[8]);
    EXPECT_EQ(*image, sent[0].dataOut);
}

TEST_F(ControllerDownload, ABackplaneImageNamesItsBoxAndGoesInOneCommand)
{
    const auto image = FlashTest::image(40000);
    EXPECT_EQ(Success, FlashTest::outcome(perform<WriteFlashBackplanePIC>(*enclosure, image, 40000)));
    // An enclosure that publishes no box index is box 0.
    enclosure->Clear("ATTR_NAME_BOX_INDEX");
    EXPECT_EQ(Success, FlashTest::outcome(perform<WriteFlashBackplanePIC>(*enclosure, image, 40000)));
    const std::vector<Request> sent = downloads();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ((std::vector<uint8_t>{0x03, 0x02, 0x00, 0x00}), parameterBytes(sent[0]));
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x02, 0x00, 0x00}), parameterBytes(sent[1]));
    for (const Request& request : sent) {
        EXPECT_EQ(40000u, request.length);
        EXPECT_EQ(0x00, request.cdb[9]);
        EXPECT_EQ(*image, request.dataOut);
    }
}

TEST_F(ControllerDownload, ACacheModuleImageLargerThanItsRecordStillGoesWhole)
{
    const auto image = FlashTest::image(50000);
    EXPECT_EQ(Success, FlashTest::outcome(perform<WriteFlashFBWC>(*rig.tree.controller, image, 50000)));
    const std::vector<Request> sent = downloads();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00}), parameterBytes(sent[0]));
    EXPECT_EQ(50000u, sent[0].length);
    EXPECT_EQ(*image, sent[0].dataOut);
}

// What each download is handed, against what it answers; nothing is sent
// for any of these.
TEST_F(ControllerDownload, ImageArgumentsThatCannotBeSentAreRefusedFirst)
{
    using Perform = std::function<Core::OperationReturn(ControllerDownload&, const Operations::FlashImage::Bytes&,
                                                        std::size_t, const FlashTest::Arguments&)>;
    const Perform performers[] = {
        [](ControllerDownload& t, const auto& bytes, std::size_t size, const auto& arguments) {
            return t.perform<WriteFlashDriveTovler>(*t.drive, bytes, size, arguments);
        },
        [](ControllerDownload& t, const auto& bytes, std::size_t size, const auto& arguments) {
            return t.perform<WriteFlashBackplanePIC>(*t.enclosure, bytes, size, arguments);
        },
        [](ControllerDownload& t, const auto& bytes, std::size_t size, const auto& arguments) {
            return t.perform<WriteFlashFBWC>(*t.rig.tree.controller, bytes, size, arguments);
        },
    };
    struct Case {
        const char* name;
        std::size_t held;          // bytes the address argument holds; 0: no image argument
        std::size_t size;
        FlashTest::Arguments text; // arguments given as text
        const char* outcome;
    } const cases[] = {
        {"nothing given", 0, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE"},
        {"only a file name", 0, 0, {{"ATTR_NAME_FIRMWARE_FILE_NAME", "/tmp/image.bin"}},
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE"},
        {"only a size", 0, 0, {{"ATTR_NAME_BUFFER_SIZE", "100"}},
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_ADDRESS"},
        {"a bare address", 0, 0, {{"ATTR_NAME_BUFFER_ADDRESS", "140737488355328"}, {"ATTR_NAME_BUFFER_SIZE", "100"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"a size of 0", 100, 0, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
        {"more than the image holds", 100, 101, {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"more than the length field holds", 65536, 65536, {},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
    };
    for (const Perform& perform : performers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto image = c.held == 0 ? Operations::FlashImage::Bytes() : FlashTest::image(c.held);
            Core::OperationReturn result = perform(*this, image, c.size, c.text);
            EXPECT_EQ(c.outcome, FlashTest::outcome(result));
        }
        EXPECT_TRUE(downloads().empty());
    }
    // The largest image the length field describes goes out.
    EXPECT_EQ(Success, FlashTest::outcome(performers[2](*this, FlashTest::image(65535), 65535, {})));
    ASSERT_EQ(1u, downloads().size());
    EXPECT_EQ(65535u, downloads()[0].length);
}

TEST_F(ControllerDownload, WithoutAnArrayControllerNothingIsSent)
{
    // A drive and an enclosure with no controller above them.
    const SchemaTest::DevicePtr root = SchemaTest::newRoot();
    auto lone = SchemaTest::attach(root, SchemaTest::make<Schema::PhysicalDrive>(
                                             TransportTest::handleWith({{3, "/sys/c9"}}), 7,
                                             Schema::PhysicalDrive::DATA_DRIVE));
    auto box = SchemaTest::attach(root, SchemaTest::make<Schema::StorageEnclosure>(1, "SN-2", "BOX-2", 0));
    set(*lone, {{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK"}});
    set(*box, {{"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE"}});
    const auto image = FlashTest::image(64);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(perform<WriteFlashDriveTovler>(*lone, image, 64)));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(perform<WriteFlashBackplanePIC>(*box, image, 64)));
    // The filter answers too, and does not fail.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED",
              WriteFlashDriveTovler().pFilter()->applyImpl(lone->getDevicePtr()).getValueFor(
                  "ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_TRUE(rig.tree.rig.controller->requests().empty());
}

TEST_F(ControllerDownload, WhereTheFilterRefusesTheDownloadNothingIsSent)
{
    const auto image = FlashTest::image(64);
    set(*drive, {{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL"}});
    set(*enclosure, {{"ATTR_NAME_BACKPLANE_PIC_PRESENT", "ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE"}});
    set(*rig.tree.controller, {{"ATTR_NAME_MERCAN_CACHE_INSTALLED", "ATTR_VALUE_MERCAN_CACHE_INSTALLED_FALSE"}});
    const Core::OperationReturn carrier = perform<WriteFlashDriveTovler>(*drive, image, 64);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(carrier));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK",
              carrier.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(perform<WriteFlashBackplanePIC>(*enclosure, image, 64)));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", FlashTest::outcome(perform<WriteFlashFBWC>(*rig.tree.controller, image, 64)));
    EXPECT_TRUE(downloads().empty());
}

TEST_F(ControllerDownload, ARefusedDownloadLeavesTheControllersAnswer)
{
    rig.tree.rig.controller->injectFaultFor(FlashDownload, Sim::checkCondition(0x05, 0x2C, 0x00));
    const Core::OperationReturn result = perform<WriteFlashFBWC>(*rig.tree.controller, FlashTest::image(64), 64);
    EXPECT_NE(Success, result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(1u, downloads().size());
}

TEST_F(ControllerDownload, TheCarrierFilterJudgesTheFamilyThenTheCarrier)
{
    struct Case {
        const char* family;     // null: none published
        const char* carrier;    // null: none published
        const char* controllerStatus;
        const char* reason;
        const char* comment;
    } const cases[] = {
        {Mercan, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK", "ATTR_VALUE_STATUS_OK", "", ""},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK",
         "ATTR_VALUE_STATUS_OK", "", ""},
        // The controller's status is not this filter's concern.
        {Mercan, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK", "ATTR_VALUE_STATUS_FAILED", "", ""},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL",
         "ATTR_VALUE_STATUS_OK", "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED",
         "The operation is only supported for FW families MERCAN and STRENK"},
        {nullptr, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK", "ATTR_VALUE_STATUS_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED",
         "The operation is only supported for FW families MERCAN and STRENK"},
        {Mercan, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NOT_APPLICABLE_OK", "ATTR_VALUE_STATUS_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK",
         "The carrier authentication status is not OK - pPhysicalDriveStatus->bDriveAuthenticati"},
        {Mercan, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION", "ATTR_VALUE_STATUS_OK",
         "ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK",
         "The carrier authentication status is not OK - pPhysicalDriveStatus->bDriveAuthenticati"},
        {Mercan, nullptr, "ATTR_VALUE_STATUS_OK", "ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK",
         "The carrier authentication status is not OK - pPhysicalDriveStatus->bDriveAuthenticati"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family ? c.family : "no family") + " / " + (c.carrier ? c.carrier : "no carrier"));
        FlashTest::Rig fresh;
        auto device = fresh.drive(1, "ATTR_VALUE_INTERFACE_SAS");
        if (c.family != nullptr)
            set(*fresh.tree.controller, {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family}});
        if (c.carrier != nullptr)
            set(*device, {{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", c.carrier}});
        set(*fresh.tree.controller, {{"ATTR_NAME_STATUS", c.controllerStatus}});
        const Core::FilterReturn answer = WriteFlashDriveTovler().pFilter()->applyImpl(device->getDevicePtr());
        EXPECT_EQ(c.reason[0] == '\0', answer.isAvailable());
        EXPECT_EQ(c.reason, answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_EQ(c.comment, answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_FALSE(answer.hasAttribute("ATTR_NAME_FIX_ADVICE"));
    }
}

TEST_F(ControllerDownload, TheBackplaneFilterAsksOnlyForAPic)
{
    struct Case {
        const char* pic; // null: none published
        const char* controllerStatus;
        bool available;
    } const cases[] = {
        {"ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE", "ATTR_VALUE_STATUS_OK", true},
        {"ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE", "ATTR_VALUE_STATUS_FAILED", true},
        {"ATTR_VALUE_BACKPLANE_PIC_PRESENT_FALSE", "ATTR_VALUE_STATUS_OK", false},
        {nullptr, "ATTR_VALUE_STATUS_OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pic ? c.pic : "no PIC attribute");
        enclosure->Clear("ATTR_NAME_BACKPLANE_PIC_PRESENT");
        if (c.pic != nullptr)
            set(*enclosure, {{"ATTR_NAME_BACKPLANE_PIC_PRESENT", c.pic}});
        set(*rig.tree.controller, {{"ATTR_NAME_STATUS", c.controllerStatus}});
        const Core::FilterReturn answer = WriteFlashBackplanePIC().pFilter()->applyImpl(enclosure->getDevicePtr());
        EXPECT_EQ(c.available, answer.isAvailable());
        EXPECT_EQ(c.available ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE",
                  answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_EQ(c.available ? "" : "The operation is only supported for when the backplane has PIC present.",
                  answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    }
}

TEST_F(ControllerDownload, TheCacheModuleFilterAsksForAHealthyControllerOfAFamilyWithItsCache)
{
    struct Case {
        const char* name;
        FlashTest::Arguments controller;
        const char* reason;
    } const cases[] = {
        {"fits", {}, ""},
        {"STRENK", {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK"}}, ""},
        {"controller not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
        {"STELLIX", {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED"},
        {"supported, not installed", {{"ATTR_NAME_MERCAN_CACHE_INSTALLED", "ATTR_VALUE_MERCAN_CACHE_INSTALLED_FALSE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_INSTALLED"},
        {"neither supported nor installed",
         {{"ATTR_NAME_MERCAN_CACHE_SUPPORTED", "ATTR_VALUE_MERCAN_CACHE_SUPPORTED_FALSE"},
          {"ATTR_NAME_MERCAN_CACHE_INSTALLED", "ATTR_VALUE_MERCAN_CACHE_INSTALLED_FALSE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_SUPPORTED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlashTest::Rig fresh;
        set(*fresh.tree.controller, {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", Mercan},
                                     {"ATTR_NAME_MERCAN_CACHE_SUPPORTED", "ATTR_VALUE_MERCAN_CACHE_SUPPORTED_TRUE"},
                                     {"ATTR_NAME_MERCAN_CACHE_INSTALLED", "ATTR_VALUE_MERCAN_CACHE_INSTALLED_TRUE"}});
        set(*fresh.tree.controller, c.controller);
        const Core::FilterReturn answer =
            WriteFlashFBWC().pFilter()->applyImpl(fresh.tree.controller->getDevicePtr());
        EXPECT_EQ(c.reason[0] == '\0', answer.isAvailable());
        EXPECT_EQ(c.reason, answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    }
}

// The carrier and cache downloads ask a user interface for a file; the
// backplane's for the two buffer arguments.
TEST_F(ControllerDownload, TheCapabilitiesNameAFileOrTheBuffer)
{
    const std::vector<std::string> file = {"ATTR_NAME_FIRMWARE_FILE_NAME: (d)"};
    const std::vector<std::string> buffer = {"ATTR_NAME_BUFFER_ADDRESS: ", "ATTR_NAME_BUFFER_SIZE: "};
    EXPECT_EQ(file, ConfigTest::capabilityLines(*WriteFlashDriveTovler().getCapabilityPtr(drive->getDevicePtr())));
    EXPECT_EQ(file, ConfigTest::capabilityLines(*WriteFlashFBWC().getCapabilityPtr(rig.tree.controller->getDevicePtr())));
    EXPECT_EQ(buffer,
              ConfigTest::capabilityLines(*WriteFlashBackplanePIC().getCapabilityPtr(enclosure->getDevicePtr())));
}

} // namespace
