// The flash of several enclosure processors below a controller or an
// adapter: the arguments refused before anything is sent, the order of
// the processors, the serial run and its reset decision, the parallel run
// in batches with its reset phase, a thread that cannot be started, the
// list of the processors that failed, and a whole run that flashes, resets,
// rescans, finds and resumes.
#include "operations/flash/enclosures/WriteFlashSEPFirmware.h"
#include "tests/operations/flash/SepRig.h"

#include <gtest/gtest.h>

#include <cerrno>

// The case rows name only the fields they set; the rest keep their default
// member initializers, which GCC's missing-initializer warning does not take
// into account.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace FlashTest;

const char* const Product = "ATTR_NAME_PRODUCT_ID";
const char* const UniqueId = "ATTR_NAME_UNIQUE_ID";
const char* const FlashType = "ATTR_NAME_FLASH_TYPE";
const char* const Parallel = "ATTR_VALUE_FLASH_TYPE_PARALLEL";
const char* const Batch = "ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE";
const char* const NoReset = "ATTR_VALUE_RESET_SEP_FALSE";
const char* const FlashError = "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR";

Common::shared_ptr<Schema::SEP> named(ControllerSeps& seps, const SepSpec& spec, const std::string& name,
                                      uint16_t index = 0)
{
    SepSpec own = spec; // one world-wide id a processor
    own.wwid += seps.seps.size();
    const auto sep = index == 0 ? seps.add(own) : seps.add(own, index);
    sep->Receive(Core::Attribute(UniqueId, name));
    return sep;
}

std::vector<std::string> failedList(const Core::OperationReturn& result)
{
    std::vector<std::string> entries;
    const Core::AttributeValue value = result.getPublicValueFor("ATTR_NAME_OPERATION_RETURN_LIST");
    for (const Core::OperationReturn& entry : value.get<Common::list<Core::OperationReturn>>())
        entries.push_back(entry.getValueFor(UniqueId) + " " + entry.getValueFor("ATTR_NAME_STATUS"));
    return entries;
}

class SepFlashRun : public ::testing::Test {
protected:
    Core::OperationReturn run(const Arguments& arguments, std::size_t size = 5000, bool held = true)
    {
        Operations::WriteFlashSEPFirmware operation;
        if (held)
            setImage(operation, bytes = image(size), size);
        setText(operation, arguments);
        return operation.visit(*seps.tree.controller);
    }
    std::vector<unsigned> identified() const
    {
        std::vector<unsigned> indexes;
        for (const auto& request : seps.sent(0x15))
            indexes.push_back(request.parameter >> 24);
        return indexes;
    }
    unsigned activations() const
    {
        unsigned count = 0;
        for (const auto& target : seps.targets)
            count += target->activations;
        return count;
    }
    // The rescan messages (CDB 02h) the controller took.
    std::size_t rescans() const
    {
        std::size_t count = 0;
        for (const auto& record : seps.tree.rig.ciss->records())
            count += (record.type & 0x07) == 1 && !record.cdb.empty() && record.cdb[0] == 0x02 ? 1 : 0;
        return count;
    }
    uint64_t sleptMs() { return seps.sim.kernel().sleptMicroseconds() / 1000; }

    ControllerSeps seps;
    Operations::FlashImage::Bytes bytes;
};

TEST_F(SepFlashRun, ArgumentsThatChooseNothingSendNothing)
{
    named(seps, SepSpec{BinaryProduct}, "SEP-A");
    named(seps, SepSpec{Mode7Product}, "SEP-B");
    struct Case {
        const char* name;
        Arguments arguments;
        bool held;
        std::string outcome;
        std::size_t size = 5000;
    } const cases[] = {
        {"no image", {{Product, BinaryProduct}}, false, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BUFFER_SIZE"},
        {"no processor named", {}, true, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_UNIQUE_ID"},
        {"the unknown product alone", {{Product, "UNKNOWN"}}, true,
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_UNIQUE_ID"},
        {"unique ids with a product", {{Product, BinaryProduct}, {UniqueId, "SEP-A"}}, true, "ATTR_VALUE_STATUS_FAILURE"},
        {"an unknown unique id", {{UniqueId, "SEP-A"}, {UniqueId, "SEP-Z"}}, true,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_UNIQUE_ID"},
        {"a rescan delay past 32 bits of milliseconds", {{Product, BinaryProduct}, {"ATTR_NAME_RESCAN_DELAY", "4294968"}},
         true, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_RESCAN_DELAY"},
        {"a size past the bytes held", {{Product, BinaryProduct}}, true,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS", 5001},
        {"a product that selects nothing", {{Product, TextProduct}}, true, "ATTR_VALUE_STATUS_SUCCESS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seps.tree.rig.controller->clearRequests();
        Operations::WriteFlashSEPFirmware operation;
        const auto held = image(5000);
        if (c.held)
            setImage(operation, held, c.size);
        setText(operation, c.arguments);
        const Core::OperationReturn result = operation.visit(*seps.tree.controller);
        EXPECT_EQ(c.outcome, outcome(result));
        EXPECT_TRUE(seps.tree.rig.controller->requests().empty());
        for (const auto& target : seps.targets)
            EXPECT_TRUE(target->downloads.empty());
        if (std::string(c.name) == "unique ids with a product") {
            EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT_COMBINATION",
                      result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        }
    }
}

TEST_F(SepFlashRun, UniqueIdsOfTwoProductsTakeTheFirstProcessorsRow)
{
    named(seps, SepSpec{Mode7Product}, "SEP-7");
    named(seps, SepSpec{BinaryProduct}, "SEP-EF");
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(run({{UniqueId, "SEP-7"}, {UniqueId, "SEP-EF"}})));
    // Both in mode 07h, the first one's row.
    EXPECT_EQ((std::vector<std::string>{"07:0+4096", "07:4096+904"}), writes(*seps.targets[0]));
    EXPECT_EQ((std::vector<std::string>{"07:0+4096", "07:4096+904"}), writes(*seps.targets[1]));
}

TEST_F(SepFlashRun, ProcessorsGoByBoxLargestFirstOrByDeviceNumber)
{
    struct Case {
        const char* product;
        std::vector<std::pair<uint16_t, uint8_t>> seps; // index, box
        std::vector<unsigned> order;
    } const cases[] = {
        {BinaryProduct, {{128, 2}, {129, 7}, {130, 4}}, {129, 130, 128}},
        {NumberedProduct, {{140, 2}, {130, 7}, {135, 4}}, {130, 135, 140}},
        {TextProduct, {{128, 2}, {129, 7}, {130, 4}}, {128, 129, 130}}, // one at a time: as chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        ControllerSeps local;
        for (const auto& sep : c.seps) {
            SepSpec spec{c.product};
            spec.box = sep.second;
            local.add(spec, sep.first);
        }
        local.tree.rig.controller->clearRequests();
        Operations::WriteFlashSEPFirmware operation;
        const auto held = image(100);
        setImage(operation, held, 100);
        setText(operation, {{Product, c.product}, {"ATTR_NAME_RESET_SEP", NoReset}});
        operation.visit(*local.tree.controller);
        std::vector<unsigned> order;
        for (const auto& request : local.sent(0x15))
            order.push_back(request.parameter >> 24);
        EXPECT_EQ(c.order, order);
    }
}

TEST_F(SepFlashRun, SeriallyAFailureOtherThanAFlashErrorStopsTheLaterResets)
{
    for (uint8_t box : {9, 5, 3}) {
        SepSpec spec{BinaryProduct};
        spec.box = box;
        named(seps, spec, "SEP-" + std::to_string(box));
    }
    seps.targets[0]->writeAnswers = {Sim::ScsiAnswer{2, {}, Sim::fixedSense(4, 0x44, 0)}};
    const Core::OperationReturn result = run({{Product, BinaryProduct}});
    EXPECT_EQ("ATTR_VALUE_STATUS_OPERATION_RETURN_LIST", outcome(result));
    EXPECT_EQ((std::vector<std::string>{"SEP-9 ATTR_VALUE_STATUS_FAILURE"}), failedList(result));
    for (const auto& target : seps.targets)
        EXPECT_FALSE(target->downloads.empty());
    EXPECT_EQ(0u, activations());
    EXPECT_EQ(0u, rescans());
    // The controller is resumed after the failures too.
    EXPECT_EQ(1u, seps.sent(0x99).size());
}

TEST_F(SepFlashRun, SeriallyEachGoodProcessorIsResetWaitedForRescannedAndFound)
{
    for (uint8_t box : {9, 5})
        named(seps, SepSpec{BinaryProduct, "1.00", "1E", box}, "SEP-" + std::to_string(box));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(run({{Product, BinaryProduct}, {"ATTR_NAME_RESCAN_DELAY", "30"}})));
    EXPECT_EQ(2u, activations());
    EXPECT_EQ(2u, rescans()); // the serial run rescans before every search
    EXPECT_EQ(2u * 50 + 2u * 30000, sleptMs());
}

TEST_F(SepFlashRun, InParallelFlashErrorsAreResetOnlyWhereTheRowAllowsIt)
{
    struct Case {
        const char* product;
        unsigned activations;
        uint64_t wait;
    } const cases[] = {
        {RetryProduct, 3, 375000}, // resets after flash errors
        {BinaryProduct, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        ControllerSeps local;
        local.tree.controller->Receive(
            Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER"));
        local.tree.controller->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", "2.00"));
        for (uint8_t box : {9, 5, 3})
            named(local, SepSpec{c.product, "1.00", "1E", box}, "SEP-" + std::to_string(box));
        local.targets[1]->writeAnswers = {Sim::EnclosureBufferTarget::imageRefused(4)};
        Operations::WriteFlashSEPFirmware operation;
        const auto held = image(100);
        setImage(operation, held, 100);
        setText(operation, {{Product, c.product}, {FlashType, Parallel}});
        const Core::OperationReturn result = operation.visit(*local.tree.controller);
        EXPECT_EQ((std::vector<std::string>{std::string("SEP-5 ") + FlashError}), failedList(result));
        unsigned activated = 0;
        for (const auto& target : local.targets)
            activated += target->activations;
        EXPECT_EQ(c.activations, activated);
        EXPECT_EQ(c.wait, local.sim.kernel().sleptMicroseconds() / 1000);
        // Placed, then searched for after the resets: each search walks the
        // listed processors up to its own.
        EXPECT_EQ(c.activations == 0 ? 3u : 3u + 1 + 2 + 3, local.sent(0x15).size());
        EXPECT_EQ(1u, local.sent(0x99).size());
        if (c.activations != 0) {
            const auto list = result.getPublicValueFor("ATTR_NAME_OPERATION_RETURN_LIST")
                                  .get<Common::list<Core::OperationReturn>>();
            EXPECT_EQ("4", list.front().getValueFor("ATTR_NAME_ADDITIONAL_STATUS")); // found again
        }
    }
}

TEST_F(SepFlashRun, TheBatchSizeBoundsTheDownloadsInFlight)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += "S110" + std::string(32, '0') + "\r\n";
    struct Case {
        const char* batch;
        unsigned meetAt;
        unsigned most;
    } const cases[] = {
        {"2", 3, 2},
        {"0", 5, 5},
        {"5", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("batch ") + c.batch);
        ControllerSeps local;
        const auto gauge = std::make_shared<Sim::DownloadGauge>(c.meetAt);
        for (int n = 0; n < 5; ++n) {
            named(local, SepSpec{TextProduct}, "SEP-" + std::to_string(n));
            local.targets.back()->gauge = gauge;
        }
        Operations::WriteFlashSEPFirmware operation;
        Operations::FlashImage::Bytes held(new std::vector<unsigned char>(text.begin(), text.end()));
        setImage(operation, held, text.size());
        setText(operation, {{Product, TextProduct}, {FlashType, Parallel}, {Batch, c.batch}, {"ATTR_NAME_RESET_SEP", NoReset}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(operation.visit(*local.tree.controller)));
        EXPECT_EQ(c.most, gauge->most());
        for (const auto& target : local.targets)
            EXPECT_EQ(text.size(), target->image(0x0E).size());
    }
}

TEST_F(SepFlashRun, AWorkerWhoseThreadCannotStartIsListedAsFailed)
{
    named(seps, SepSpec{BinaryProduct, "1.00", "1E", 9}, "SEP-9");
    named(seps, SepSpec{BinaryProduct, "1.00", "1E", 5}, "SEP-5");
    seps.sim.kernel().failThreadStart(EAGAIN);
    const Core::OperationReturn result = run({{Product, BinaryProduct}, {FlashType, Parallel}});
    EXPECT_EQ((std::vector<std::string>{"SEP-9 ATTR_VALUE_STATUS_FAILURE", "SEP-5 ATTR_VALUE_STATUS_FAILURE"}),
              failedList(result));
    for (const auto& target : seps.targets)
        EXPECT_TRUE(target->downloads.empty());
    EXPECT_EQ(0u, activations());
    EXPECT_EQ(1u, seps.sent(0x99).size());
}

TEST_F(SepFlashRun, ThreeProcessorsAreFlashedResetRescannedFoundAndResumedInParallel)
{
    seps.tree.controller->Receive(
        Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER"));
    seps.tree.controller->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", "2.00"));
    for (uint8_t box : {4, 6, 5})
        named(seps, SepSpec{BinaryProduct, "1.00", "1E", box}, "SEP-" + std::to_string(box));
    const Core::OperationReturn result =
        run({{Product, BinaryProduct}, {FlashType, Parallel}, {"ATTR_NAME_RESCAN_DELAY", "30"}}, 9000);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(result));
    for (const auto& target : seps.targets) {
        EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), target->image(0x0E));
        EXPECT_EQ(1u, target->activations);
    }
    EXPECT_EQ(1u, rescans());
    // Placed in box order, then searched for in the same order, each search
    // walking the listed processors up to its own.
    EXPECT_EQ((std::vector<unsigned>{129, 130, 128, 128, 129, 128, 129, 130, 128}), identified());
    std::vector<uint8_t> activity;
    for (const auto& request : seps.tree.rig.controller->requests())
        if (request.opcode == 0x98 || request.opcode == 0x99)
            activity.push_back(request.opcode);
    EXPECT_EQ((std::vector<uint8_t>{0x98, 0x99}), activity);
    EXPECT_EQ(3u * 2 * 50 + 30000u, sleptMs());
}

TEST(SepFlashRunOnAnAdapter, NoPauseNoRescanAndNoSearch)
{
    AdapterSeps adapter;
    for (int n = 0; n < 2; ++n)
        adapter.add(SepSpec{BinaryProduct})->Receive(Core::Attribute(UniqueId, "SEP-" + std::to_string(n)));
    Operations::WriteFlashSEPFirmware operation;
    const auto held = image(100);
    setImage(operation, held, 100);
    setText(operation, {{Product, BinaryProduct}, {FlashType, Parallel}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(operation.visit(*adapter.adapter)));
    for (const auto& target : adapter.targets)
        EXPECT_EQ(1u, target->activations);
    // Each processor paused by its worker's thread and resumed after its reset.
    EXPECT_EQ(4u, adapter.pauses().size());
    EXPECT_EQ(135000u * 1000, adapter.sim->sleptMicroseconds());
}

} // namespace
