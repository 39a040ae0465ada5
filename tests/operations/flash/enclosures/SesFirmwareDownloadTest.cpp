// The SES microcode download to one enclosure processor: the WRITE BUFFERs
// each mode sends, byte for byte; the arguments missing or refused before
// anything is sent; the retries of a unit attention and a full task set on
// the virtual clock; a refused image with the processor's own code; and the
// filter and capability.
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/flash/enclosures/WriteFlashSESFirmware.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/flash/SepRig.h"

#include <gtest/gtest.h>

namespace {

using namespace FlashTest;

const char* const Mode = "ATTR_NAME_SCSI_WRITE_BUFFER_MODE";
const char* const TransferSize = "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE";
const char* const BufferId = "ATTR_NAME_SCSI_WRITE_BUFFER_ID";

class SesDownload : public ::testing::Test {
protected:
    SesDownload() : sep(seps.add(SepSpec())) { sep->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "SEP-1")); }

    Core::OperationReturn download(const Arguments& arguments, std::size_t imageSize = 10000)
    {
        Operations::WriteFlashSESFirmware operation;
        if (imageSize != 0)
            setImage(operation, bytes = image(imageSize), imageSize);
        setText(operation, arguments);
        return operation.visit(*sep);
    }
    Sim::EnclosureBufferTarget& target() { return *seps.targets.at(0); }

    ControllerSeps seps;
    Common::shared_ptr<Schema::SEP> sep;
    Operations::FlashImage::Bytes bytes;
};

TEST_F(SesDownload, EachModeSendsItsWriteBuffers)
{
    struct Case {
        const char* name;
        Arguments arguments;
        std::vector<std::string> writes;
    } const cases[] = {
        {"mode 7 in 4096-byte chunks", {{Mode, "7"}}, {"07:0+4096", "07:4096+4096", "07:8192+1808"}},
        {"a chunk as large as the image", {{Mode, "7"}, {TransferSize, "10000"}}, {"07:0+10000"}},
        {"a chunk larger than 24 bits", {{Mode, "1"}, {TransferSize, "4294967295"}}, {"01:0+10000"}},
        {"mode 14", {{Mode, "14"}, {TransferSize, "8192"}}, {"0E:0+8192", "0E:8192+1808"}},
        {"mode 5 whole", {{Mode, "5"}, {TransferSize, "4096"}}, {"05:0+10000"}},
        {"mode 239", {{Mode, "239"}, {TransferSize, "6000"}}, {"0E:0+6000", "0E:6000+4000", "0F:0+0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target().downloads.clear();
        const uint64_t changes = target().changesTaken();
        const Core::OperationReturn result = download(c.arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(result));
        EXPECT_EQ("SEP-1", result.getValueFor("ATTR_NAME_UNIQUE_ID"));
        EXPECT_EQ(c.writes, writes(target()));
        // Each piece the processor took is a change it counts.
        EXPECT_EQ(c.writes.size(), target().changesTaken() - changes);
        const uint8_t mode = target().downloads.at(0).mode;
        EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), target().image(mode));
    }
    // The command blocks of the mode-7 example, whole.
    target().clearExchanges();
    download({{Mode, "7"}, {BufferId, "2"}});
    const auto sent = target().exchanges();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ((std::vector<uint8_t>{0x3B, 0x07, 0x02, 0x00, 0x20, 0x00, 0x00, 0x07, 0x10, 0x00}), sent[2].cdb);
}

TEST_F(SesDownload, ActivationNeedsNoImageAndIgnoresTheBufferId)
{
    Operations::WriteFlashSESFirmware operation;
    setText(operation, {{Mode, "15"}, {BufferId, "9"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(operation.visit(*sep)));
    const auto sent = target().exchanges();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<uint8_t>{0x3B, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0}), sent[0].cdb);
    EXPECT_TRUE(sent[0].dataOut.empty());
    EXPECT_EQ(1u, target().activations);
}

TEST_F(SesDownload, MissingAndRefusedArgumentsSendNothing)
{
    struct Case {
        const char* name;
        Arguments arguments;
        std::size_t imageSize; // 0: no image arguments
        std::string outcome;
        bool uniqueId;
    } const cases[] = {
        {"nothing given", {}, 0, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE", false},
        {"no mode", {}, 100, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_SCSI_WRITE_BUFFER_MODE", false},
        {"no image for mode 7", {{Mode, "7"}}, 0, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE", false},
        {"an unknown mode", {{Mode, "3"}}, 100, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", true},
        {"a mode past 8 bits", {{Mode, "263"}}, 100, "ATTR_VALUE_STATUS_SUCCESS", true}, // 263 keeps 7
        {"chunk size 0", {{Mode, "7"}, {TransferSize, "0"}}, 100,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", true},
        {"chunk size 0, mode 239", {{Mode, "239"}, {TransferSize, "0"}}, 100,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE", true},
        {"an image of 16 MiB", {{Mode, "14"}}, 16777216,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE", true},
        {"mode 5, 16 MiB", {{Mode, "5"}}, 16777216, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target().downloads.clear();
        const Core::OperationReturn result = download(c.arguments, c.imageSize);
        EXPECT_EQ(c.outcome, outcome(result));
        EXPECT_EQ(c.uniqueId, result.hasAttribute("ATTR_NAME_UNIQUE_ID"));
        if (c.outcome != "ATTR_VALUE_STATUS_SUCCESS") {
            EXPECT_TRUE(target().downloads.empty());
        }
    }
}

TEST_F(SesDownload, AnImageIsOnlyEverBytesHeldWhole)
{
    struct Case {
        const char* name;
        bool held;
        std::string size;
        std::string outcome;
    } const cases[] = {
        {"a text address", false, "100", "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"more than is held", true, "101", "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
        {"a size of 0", true, "0", "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_SIZE"},
        {"less than is held", true, "60", "ATTR_VALUE_STATUS_SUCCESS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target().downloads.clear();
        Operations::WriteFlashSESFirmware operation;
        const auto held = image(100);
        if (c.held)
            operation.SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_ABSOLUTE,
                Core::Attribute("ATTR_NAME_BUFFER_ADDRESS", Core::AttributeValue(held))));
        else
            setText(operation, {{"ATTR_NAME_BUFFER_ADDRESS", std::to_string(reinterpret_cast<uintptr_t>(held->data()))}});
        setText(operation, {{"ATTR_NAME_BUFFER_SIZE", c.size}, {Mode, "7"}});
        EXPECT_EQ(c.outcome, outcome(operation.visit(*sep)));
        EXPECT_EQ(c.outcome == "ATTR_VALUE_STATUS_SUCCESS" ? 1u : 0u, target().downloads.size());
    }
}

TEST_F(SesDownload, UnitAttentionsAndAFullTaskSetAreRetriedUpToTheirLimits)
{
    // Besides the retries' pauses, the 50 ms after the full chunk.
    for (const RetryCase& c : retryCases()) {
        SCOPED_TRACE(c.name);
        target().downloads.clear();
        target().writeAnswers = c.answers;
        const uint64_t before = seps.sim.kernel().sleptMicroseconds();
        const uint64_t changes = target().changesTaken();
        // One full chunk of 4096 bytes.
        const Core::OperationReturn result = download({{Mode, "7"}}, 4096);
        EXPECT_EQ(c.succeeds, static_cast<bool>(result));
        EXPECT_EQ(c.commands, target().downloads.size());
        // A piece turned away and sent again is one change, once taken.
        EXPECT_EQ(c.succeeds ? 1u : 0u, target().changesTaken() - changes);
        EXPECT_EQ((c.sleptMs + (c.succeeds ? 50 : 0)) * 1000, seps.sim.kernel().sleptMicroseconds() - before);
        target().writeAnswers.clear();
    }
}

TEST_F(SesDownload, ARefusedImageStopsTheDownloadWithTheProcessorsCode)
{
    target().writeAnswers = {Sim::ScsiAnswer(), Sim::EnclosureBufferTarget::imageRefused(0x01020304)};
    Core::OperationReturn result = download({{Mode, "239"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR", outcome(result));
    EXPECT_EQ("16909060", result.getValueFor("ATTR_NAME_ADDITIONAL_STATUS"));
    EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("44", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    EXPECT_EQ("SEP-1", result.getValueFor("ATTR_NAME_UNIQUE_ID"));
    EXPECT_EQ((std::vector<std::string>{"0E:0+4096", "0E:4096+4096"}), writes(target())); // no activation
    EXPECT_EQ(0u, target().activations);

    // Other modes report the refusal without the code.
    target().downloads.clear();
    target().writeAnswers = {Sim::EnclosureBufferTarget::imageRefused(7)};
    result = download({{Mode, "7"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR", outcome(result));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_ADDITIONAL_STATUS"));
    EXPECT_EQ(1u, target().downloads.size());
}

// A middle piece the controller carried only in part (an under-run with
// its residual), past its end (an over-run) or that the processor refused
// ends the download there: no later piece and no activation.
TEST_F(SesDownload, AMiddlePieceNotTakenWholeEndsTheDownload)
{
    Sim::ScsiAnswer underrun;
    underrun.commandStatus = 2;
    underrun.residualOverride = 4000;
    Sim::ScsiAnswer overrun;
    overrun.commandStatus = 3;
    const struct {
        const char* name;
        Sim::ScsiAnswer answer;
    } cases[] = {
        {"under-run", underrun},
        {"over-run", overrun},
        {"failing status", Sim::EnclosureBufferTarget::imageRefused(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target().downloads.clear();
        target().activations = 0;
        target().writeAnswers = {Sim::ScsiAnswer(), c.answer};
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlashSESFirmware());
        setImage(*operation, bytes = image(10000), 10000);
        setText(*operation, {{Mode, "239"}});
        const Core::OperationReturn result = sep->perform(operation);
        EXPECT_FALSE(static_cast<bool>(result));
        EXPECT_EQ((std::vector<std::string>{"0E:0+4096", "0E:4096+4096"}), writes(target()));
        EXPECT_EQ(0u, target().activations);
    }
}

TEST(SesDownloadFilter, OfferedOnCsmiAdaptersAndBehindControllersWithTheFirmware)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> controller; // attributes replaced
        bool available;
        const char* reason;
    } const cases[] = {
        {"Stellix at 0.02", {{"ATTR_NAME_FIRMWARE_VERSION", "0.02"}}, true, ""},
        {"Stellix at 0.01", {{"ATTR_NAME_FIRMWARE_VERSION", "0.01"}}, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE"},
        {"Kestrun by name at 1.72",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "other"},
          {"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_KESTRUN"},
          {"ATTR_NAME_FIRMWARE_VERSION", "1.72"}},
         true, ""},
        {"Kestrun by name at 1.71",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "other"},
          {"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_KESTRUN"},
          {"ATTR_NAME_FIRMWARE_VERSION", "1.71"}},
         false, "ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE"},
        {"an unlisted family", {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "other"}}, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE"},
        {"a controller not OK", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerSeps seps;
        const auto sep = seps.add(SepSpec());
        for (const auto& attribute : c.controller)
            seps.tree.controller->Receive(Core::Attribute(attribute.first, attribute.second));
        const Core::FilterReturn offered = Operations::WriteFlashSESFirmware().pFilter()->applyImpl(sep);
        EXPECT_EQ(c.available, offered.isAvailable());
        if (c.reason != nullptr)
            EXPECT_EQ(c.reason, offered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        else
            EXPECT_FALSE(offered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON").empty());
        if (!c.available) {
            // Performed all the same, it sends nothing.
            const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteFlashSESFirmware());
            setText(*operation, {{Mode, "15"}});
            EXPECT_FALSE(sep->perform(operation));
            EXPECT_TRUE(seps.targets[0]->downloads.empty());
        }
    }
    // A controller without a firmware version, whatever its family.
    ControllerSeps unversioned;
    const auto sep = unversioned.add(SepSpec());
    unversioned.tree.controller->Clear("ATTR_NAME_FIRMWARE_VERSION");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE",
              Operations::WriteFlashSESFirmware().pFilter()->applyImpl(sep).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));

    // On host bus adapters: a CSMI adapter whatever its firmware, no other.
    AdapterSeps csmi;
    EXPECT_TRUE(Operations::WriteFlashSESFirmware().pFilter()->applyImpl(csmi.add(SepSpec())).isAvailable());
    AdapterSeps plain("ATTR_VALUE_ADAPTER_TYPE_OTHER");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
              Operations::WriteFlashSESFirmware().pFilter()->applyImpl(plain.add(SepSpec()))
                  .getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
}

TEST(SesDownloadCapability, TheFiveArgumentsWithTheirBoundsAndDefaults)
{
    const auto root = Operations::WriteFlashSESFirmware().getCapabilityPtr(Common::shared_ptr<Core::Device>());
    EXPECT_EQ((std::vector<std::string>{
                  "ATTR_NAME_BUFFER_ADDRESS: ",
                  "ATTR_NAME_BUFFER_SIZE: ",
                  "ATTR_NAME_SCSI_WRITE_BUFFER_MODE [..255]: 0",
                  "ATTR_NAME_SCSI_WRITE_BUFFER_ID [..255]: 0(d)(c)",
                  "ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE [..4294967295]: 4096(d)",
              }),
              ConfigTest::capabilityLines(*root));
}

TEST(SesDownloadOnAnAdapter, TheProcessorIsReachedThroughTheCsmiAdapter)
{
    AdapterSeps adapter;
    const auto sep = adapter.add(SepSpec());
    Operations::WriteFlashSESFirmware operation;
    const auto bytes = image(5000);
    setImage(operation, bytes, 5000);
    setText(operation, {{Mode, "7"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(operation.visit(*sep)));
    EXPECT_EQ((std::vector<std::string>{"07:0+4096", "07:4096+904"}), writes(*adapter.targets[0]));
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), adapter.targets[0]->image(7));
}

} // namespace
