// The flash of one enclosure processor: the controller paused around it
// with the hot-plug choice and always resumed, the worker of its product's
// mode, the reset, the wait and the search of mode EFh, the CSMI pause on
// a host bus adapter, the image from a file or held in memory and the
// refusals before anything is sent; the filter and the capability.
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/flash/enclosures/WriteFlashSEPFirmware.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/flash/SepRig.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>

// The case rows name only the fields they set; the rest keep their default
// member initializers, which GCC's missing-initializer warning does not take
// into account.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace FlashTest;

const char* const FileName = "ATTR_NAME_FIRMWARE_FILE_NAME";
const char* const ResetSep = "ATTR_NAME_RESET_SEP";
const char* const Hotplug = "ATTR_NAME_DISABLE_HOTPLUG_EVENTS";
const char* const FlashError = "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR";

class SepFirmwareFlash : public ::testing::Test {
protected:
    std::string file(std::size_t size)
    {
        bytes = image(size);
        return scratch.write("sep.bin", std::string(bytes->begin(), bytes->end()));
    }
    Core::OperationReturn flash(const Common::shared_ptr<Schema::SEP>& sep, const Arguments& arguments)
    {
        Operations::WriteFlashSEPFirmware operation;
        setText(operation, arguments);
        return operation.visit(*sep);
    }
    // The opcodes and parameters of the pause and resume sent.
    std::vector<std::string> activity(const ControllerSeps& seps) const
    {
        std::vector<std::string> sent;
        for (const auto& request : seps.tree.rig.controller->requests())
            if (request.opcode == 0x98 || request.opcode == 0x99)
                sent.push_back((request.opcode == 0x98 ? "pause " : "resume ") + std::to_string(request.parameter));
        return sent;
    }
    uint64_t sleptMs(ControllerSeps& seps) const { return seps.sim.kernel().sleptMicroseconds() / 1000; }

    TestSupport::ScratchDir scratch;
    Operations::FlashImage::Bytes bytes;
};

TEST_F(SepFirmwareFlash, EachModeBehindAControllerBetweenThePauseAndTheResume)
{
    struct Case {
        const char* name;
        SepSpec sep;
        std::size_t size;
        Arguments arguments;
        std::vector<std::string> writes;
        std::vector<std::string> activity;
        uint64_t sleptMs;
        std::size_t identifies; // the place, then the search
    } const cases[] = {
        {"mode 07h", SepSpec{Mode7Product}, 5000, {}, {"07:0+4096", "07:4096+904"}, {"pause 1", "resume 0"}, 50, 0},
        {"mode 0Eh, hot-plug events kept", SepSpec{ModeE256Product, "1.50"}, 768,
         {{Hotplug, "ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE"}}, {"0E:0+256", "0E:256+256", "0E:512+256"},
         {"pause 0", "resume 0"}, 150, 0},
        {"mode EFh", SepSpec{BinaryProduct}, 5000, {}, {"0E:0+4096", "0E:4096+904", "0F:0+0"},
         {"pause 1", "resume 0"}, 50 + 135000, 2},
        {"mode EFh without the reset", SepSpec{BinaryProduct}, 5000, {{ResetSep, "ATTR_VALUE_RESET_SEP_FALSE"}},
         {"0E:0+4096", "0E:4096+904"}, {"pause 1", "resume 0"}, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerSeps seps;
        const auto sep = seps.add(c.sep);
        Arguments arguments = c.arguments;
        arguments.push_back({FileName, file(c.size)});
        const Core::OperationReturn result = flash(sep, arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(result));
        EXPECT_EQ(c.writes, writes(*seps.targets[0]));
        EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), seps.targets[0]->image(seps.targets[0]->downloads[0].mode));
        EXPECT_EQ(c.activity, activity(seps));
        EXPECT_EQ(c.sleptMs, sleptMs(seps));
        EXPECT_EQ(c.identifies, seps.sent(0x15).size());
    }
}

TEST_F(SepFirmwareFlash, OnACsmiAdapterTheProcessorIsPausedAndNotSearchedFor)
{
    AdapterSeps adapter;
    const auto sep = adapter.add(SepSpec{BinaryProduct});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(flash(sep, {{FileName, file(5000)}})));
    EXPECT_EQ((std::vector<std::string>{"0E:0+4096", "0E:4096+904", "0F:0+0"}), writes(*adapter.targets[0]));
    EXPECT_EQ((std::vector<bool>{true, false}), adapter.pauses());
    EXPECT_EQ(50000u, adapter.sim->sleptMicroseconds()); // after the full piece; no wait for a search

    AdapterSeps mode7;
    const auto other = mode7.add(SepSpec{Mode7Product});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(flash(other, {{FileName, file(100)}})));
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), mode7.pauses());
}

TEST_F(SepFirmwareFlash, OnACsmiAdapterARefusedPauseSendsNoImage)
{
    for (const char* product : {BinaryProduct, Mode7Product, ModeE256Product}) {
        SCOPED_TRACE(product);
        AdapterSeps adapter;
        adapter.hba->failing.push_back(0xCC770031u);
        const auto sep = adapter.add(SepSpec{product, "1.50"});
        const Core::OperationReturn result = flash(sep, {{FileName, file(768)}});
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", outcome(result));
        EXPECT_EQ(std::vector<std::string>{}, writes(*adapter.targets[0]));
    }
}

TEST_F(SepFirmwareFlash, AfterAFlashErrorTheProcessorIsStillResetAndSearchedFor)
{
    ControllerSeps seps;
    const auto sep = seps.add(SepSpec{BinaryProduct});
    seps.targets[0]->writeAnswers = {Sim::EnclosureBufferTarget::imageRefused(9)};
    const Core::OperationReturn result = flash(sep, {{FileName, file(5000)}});
    EXPECT_EQ(FlashError, outcome(result));
    EXPECT_EQ("9", result.getValueFor("ATTR_NAME_ADDITIONAL_STATUS"));
    EXPECT_EQ(1u, seps.targets[0]->activations);
    EXPECT_EQ(135000u, sleptMs(seps));
    // The controller is resumed after a failure too.
    EXPECT_EQ((std::vector<std::string>{"pause 1", "resume 0"}), activity(seps));
}

TEST_F(SepFirmwareFlash, TheImageIsAFileOrBytesHeldAndABadOneIsRefused)
{
    struct Case {
        const char* name;
        Arguments text;
        std::size_t held; // 0: none
        std::string outcome;
        std::vector<std::string> activity;
    };
    const std::string missing = scratch.path("none.bin");
    const std::string empty = scratch.write("empty.bin", "");
    const Case cases[] = {
        {"no image at all", {}, 0, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_FIRMWARE_FILE_NAME", {}},
        {"a file that is not there", {{FileName, missing}}, 0, "ATTR_VALUE_STATUS_FAILURE", {"pause 1", "resume 0"}},
        {"an empty file", {{FileName, empty}}, 0, "ATTR_VALUE_STATUS_FAILURE", {"pause 1", "resume 0"}},
        {"bytes held win over a file", {{FileName, missing}, {"ATTR_NAME_BUFFER_SIZE", "5000"}}, 5000,
         "ATTR_VALUE_STATUS_SUCCESS", {"pause 1", "resume 0"}},
        {"a size past the bytes held", {{"ATTR_NAME_BUFFER_SIZE", "5001"}}, 5000,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS", {}},
        {"a text address", {{"ATTR_NAME_BUFFER_ADDRESS", "140737488355328"}, {"ATTR_NAME_BUFFER_SIZE", "10"}}, 0,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS", {}},
        {"a size of 0", {{"ATTR_NAME_BUFFER_SIZE", "0"}}, 5000,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerSeps seps;
        const auto sep = seps.add(SepSpec{Mode7Product});
        Operations::WriteFlashSEPFirmware operation;
        const auto held = image(5000);
        if (c.held != 0)
            operation.SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute("ATTR_NAME_BUFFER_ADDRESS", Core::AttributeValue(held))));
        setText(operation, c.text);
        const Core::OperationReturn result = operation.visit(*sep);
        EXPECT_EQ(c.outcome, outcome(result));
        EXPECT_EQ(c.activity, activity(seps));
        if (c.outcome == "ATTR_VALUE_STATUS_SUCCESS")
            EXPECT_EQ(std::vector<uint8_t>(held->begin(), held->end()), seps.targets[0]->image(7));
        else
            EXPECT_TRUE(seps.targets[0]->downloads.empty());
        if (c.outcome == "ATTR_VALUE_STATUS_FAILURE") {
            EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_READ_ERROR",
                      result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        }
    }
}

TEST(SepFirmwareFlashFilter, TheStorageSystemTheProcessorsAndTheControllerFirmware)
{
    using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;
    struct Case {
        const char* name;
        SepSpec sep;
        bool anySep;
        std::vector<std::pair<const char*, const char*>> controller;
        const char* reason; // null: available
    } const cases[] = {
        {"a registered processor", SepSpec{BinaryProduct}, true, {}, nullptr},
        {"unregistered", SepSpec{"VX-UNLISTED     "}, false, {}, "ATTR_VALUE_UNAVAILABLE_REASON_SEP_NOT_FLASHABLE"},
        {"below its minimum", SepSpec{ModeE256Product, "1.1"}, true, {},
         "ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION"},
        {"Dozner at 1.54", SepSpec{BinaryProduct}, true,
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER"},
          {"ATTR_NAME_FIRMWARE_VERSION", "1.54"}},
         nullptr},
        {"Dozner at 1.53", SepSpec{BinaryProduct}, true,
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER"},
          {"ATTR_NAME_FIRMWARE_VERSION", "1.53"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerSeps seps;
        Mask::m_EnableAnySEPFlash = c.anySep;
        const auto sep = seps.add(c.sep);
        for (const auto& attribute : c.controller)
            seps.tree.controller->Receive(Core::Attribute(attribute.first, attribute.second));
        const auto filter = Operations::WriteFlashSEPFirmware().pFilter();
        const Core::FilterReturn onSep = filter->applyImpl(sep);
        const Core::FilterReturn onController = filter->applyImpl(seps.tree.controller->getDevicePtr());
        EXPECT_EQ(c.reason == nullptr, onSep.isAvailable());
        EXPECT_EQ(c.reason == nullptr, onController.isAvailable());
        if (c.reason != nullptr) {
            EXPECT_EQ(c.reason, onSep.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
            const std::string reason = c.reason;
            // Below a controller an unregistered processor counts as one below its minimum.
            EXPECT_EQ(reason == "ATTR_VALUE_UNAVAILABLE_REASON_SEP_NOT_FLASHABLE"
                          ? "ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION"
                          : reason,
                      onController.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
            // Performed all the same, nothing is sent.
            const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlashSEPFirmware());
            setText(*operation, {{"ATTR_NAME_FIRMWARE_FILE_NAME", "/nonexistent"}});
            EXPECT_EQ(c.reason, sep->perform(operation).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
            EXPECT_TRUE(seps.sent(0x98).empty());
        }
    }
    // A controller with no processor below it.
    ControllerSeps empty;
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION",
              Operations::WriteFlashSEPFirmware().pFilter()->applyImpl(empty.tree.controller->getDevicePtr())
                  .getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    // An adapter that is not a CSMI one, before any processor test.
    AdapterSeps plain("ATTR_VALUE_ADAPTER_TYPE_OTHER");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
              Operations::WriteFlashSEPFirmware().pFilter()->applyImpl(plain.add(SepSpec{"VX-UNLISTED     "}))
                  .getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
}

TEST(SepFirmwareFlashCapability, ProductsAreOfferedWhenAllTheirProcessorsCanBeFlashed)
{
    ControllerSeps seps;
    for (const char* revision : {"1.5", "1.0", "1.3"})
        seps.add(SepSpec{ModeE256Product, revision}); // minimum 1.2
    for (std::size_t n = 0; n < seps.seps.size(); ++n)
        seps.seps[n]->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "SEP-" + std::to_string(n)));
    Operations::WriteFlashSEPFirmware operation;
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_UNIQUE_ID: SEP-0 SEP-2",
                  "ATTR_NAME_FIRMWARE_FILE_NAME: (d)",
                  "ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE [0..2]: 0(d)",
                  "ATTR_NAME_FLASH_TYPE: ATTR_VALUE_FLASH_TYPE_SERIAL(d)(c) ATTR_VALUE_FLASH_TYPE_PARALLEL",
              }),
              ConfigTest::capabilityLines(*operation.getCapabilityPtr(seps.tree.controller->getDevicePtr())));
    seps.seps[1]->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", "1.2"));
    const auto all = operation.getCapabilityPtr(seps.tree.controller->getDevicePtr());
    EXPECT_EQ((std::vector<std::string>{
                  std::string("ATTR_NAME_PRODUCT_ID: ") + ModeE256Product + " UNKNOWN",
                  "ATTR_NAME_UNIQUE_ID: SEP-0 SEP-1 SEP-2",
                  "ATTR_NAME_FIRMWARE_FILE_NAME: (d)",
                  "ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE [0..3]: 0(d)",
                  "ATTR_NAME_FLASH_TYPE: ATTR_VALUE_FLASH_TYPE_SERIAL(d)(c) ATTR_VALUE_FLASH_TYPE_PARALLEL",
              }),
              ConfigTest::capabilityLines(*all));

    // One processor: the reset choice for the reset-option products only,
    // and the hot-plug choice behind a controller.
    const auto plain = seps.add(SepSpec{BinaryProduct});
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_FIRMWARE_FILE_NAME: (d)"}),
              ConfigTest::capabilityLines(*operation.getCapabilityPtr(plain)));
    const auto option = seps.add(SepSpec{ResetOptionProduct});
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_FIRMWARE_FILE_NAME: (d)",
                  "ATTR_NAME_RESET_SEP: ATTR_VALUE_RESET_SEP_TRUE ATTR_VALUE_RESET_SEP_FALSE(d)",
                  "ATTR_NAME_DISABLE_HOTPLUG_EVENTS: ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE(d) "
                  "ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE",
              }),
              ConfigTest::capabilityLines(*operation.getCapabilityPtr(option)));
    AdapterSeps adapter;
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_FIRMWARE_FILE_NAME: (d)",
                  "ATTR_NAME_RESET_SEP: ATTR_VALUE_RESET_SEP_TRUE ATTR_VALUE_RESET_SEP_FALSE(d)",
              }),
              ConfigTest::capabilityLines(*operation.getCapabilityPtr(adapter.add(SepSpec{ResetOptionProduct}))));
}

} // namespace
