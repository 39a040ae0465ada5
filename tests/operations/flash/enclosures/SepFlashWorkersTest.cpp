// The download workers of the three modes: the WRITE BUFFERs each sends,
// the CSMI pause and resume on a host bus adapter, the place a mode-EFh
// worker records, its reset, and its search for the processor afterwards
// (found by its id, by its product text, by a shifted id, or at its place
// after its id changed; not found, with bit 31 of the additional status).
#include "operations/flash/enclosures/ModeEFSEPFlashThreadable.h"
#include "operations/flash/enclosures/SEPFlashThreadable.h"
#include "tests/operations/flash/SepRig.h"
#include "tests/transport/LogCapture.h"

#include <gtest/gtest.h>

// The case rows name only the fields they set; the rest keep their default
// member initializers, which GCC's missing-initializer warning does not take
// into account.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using namespace FlashTest;
using Operations::ModeEFSEPFlashThreadable;

const char* const FlashError = "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR";

// S-records of 36 characters (byte count 10h), each followed by CR LF.
Operations::FlashImage::Bytes textImage(std::size_t lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines; ++i)
        text += "S110" + std::string(32, '0') + "\r\n";
    return Operations::FlashImage::Bytes(new std::vector<unsigned char>(text.begin(), text.end()));
}

TEST(SepFlashWorkers, Mode7And0EWorkersSendTheirPieces)
{
    ControllerSeps seps;
    const auto sep = seps.add(SepSpec());
    sep->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "SEP-7"));
    const auto bytes = image(10000);
    struct Case {
        const char* name;
        std::shared_ptr<Operations::SEPFlashThreadable> worker;
        std::vector<std::string> writes;
        std::string outcome;
    } cases[] = {
        {"mode 07h", std::make_shared<Operations::Mode7SEPFlashThreadable>(sep, Mode7Product, bytes->data(), 10000, true),
         {"07:0+4096", "07:4096+4096", "07:8192+1808"}, "ATTR_VALUE_STATUS_SUCCESS"},
        {"mode 0Eh, 256 bytes", std::make_shared<Operations::ModeESEPFlashThreadable>(sep, ModeE256Product, bytes->data(), 600, true, 256),
         {"0E:0+256", "0E:256+256", "0E:512+88"}, "ATTR_VALUE_STATUS_SUCCESS"},
        {"mode 0Eh, pieces of 0", std::make_shared<Operations::ModeESEPFlashThreadable>(sep, ZeroPieceProduct, bytes->data(), 600, true, 0),
         {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE"},
        {"no image", std::make_shared<Operations::Mode7SEPFlashThreadable>(sep, Mode7Product, nullptr, 600, true),
         {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BUFFER_ADDRESS"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        seps.targets[0]->downloads.clear();
        (*c.worker)();
        EXPECT_EQ(c.outcome, outcome(c.worker->result()));
        EXPECT_EQ("SEP-7", c.worker->result().getValueFor("ATTR_NAME_UNIQUE_ID"));
        EXPECT_EQ(c.writes, writes(*seps.targets[0]));
        for (const auto& download : seps.targets[0]->downloads)
            EXPECT_EQ(0, download.bufferId);
    }
    // Behind a controller the worker pauses nothing: the run pauses the
    // controller.
    EXPECT_TRUE(seps.sent(0x98).empty());
    EXPECT_TRUE(seps.sent(0x99).empty());
}

TEST(SepFlashWorkers, OnAnAdapterTheProcessorsOwnActivityIsPaused)
{
    AdapterSeps adapter;
    const auto sep = adapter.add(SepSpec());
    const auto bytes = image(5000);
    Operations::Mode7SEPFlashThreadable mode7(sep, Mode7Product, bytes->data(), 5000, false);
    mode7();
    EXPECT_TRUE(mode7.result());
    EXPECT_EQ((std::vector<bool>{true, false}), adapter.pauses());
    ModeEFSEPFlashThreadable modeEF(sep, BinaryProduct, bytes->data(), 5000, false);
    modeEF(); // pauses and downloads; its caller resumes
    EXPECT_TRUE(modeEF.result());
    EXPECT_EQ((std::vector<bool>{true, false, true}), adapter.pauses());
    modeEF.ResumeDeviceActivity();
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), adapter.pauses());
    // Its place comes from the processor's attributes.
    EXPECT_EQ("1E:3", modeEF.location());
}

TEST(SepFlashWorkers, AModeEFWorkerSendsTextImagesAsWholeRecords)
{
    ControllerSeps seps;
    const auto sep = seps.add(SepSpec{TextProduct});
    const auto text = textImage(400); // 400 records of 38 characters
    ModeEFSEPFlashThreadable worker(sep, TextProduct, text->data(), static_cast<unsigned>(text->size()), true);
    worker.Flash();
    EXPECT_TRUE(worker.result());
    EXPECT_EQ((std::vector<std::string>{"0E:0+11286", "0E:11286+3914"}), writes(*seps.targets[0]));

    // A last record cut short: nothing past the image is read, and the
    // piece holding it is not sent.
    auto cut = textImage(2);
    cut->resize(cut->size() - 10);
    seps.targets[0]->downloads.clear();
    ModeEFSEPFlashThreadable shortened(sep, TextProduct, cut->data(), static_cast<unsigned>(cut->size()), true);
    shortened.Flash();
    EXPECT_FALSE(shortened.result());
    EXPECT_TRUE(seps.targets[0]->downloads.empty());

    // The generic processor's image goes as binary pieces.
    seps.targets[0]->downloads.clear();
    ModeEFSEPFlashThreadable generic(sep, "GENERIC SEP     ", text->data(), 5000, true);
    generic.Flash();
    EXPECT_EQ((std::vector<std::string>{"0E:0+4096", "0E:4096+904"}), writes(*seps.targets[0]));
}

TEST(SepFlashWorkers, TheRecordedPlaceIsThePortAndBoxThatCount)
{
    struct Case {
        const char* name;
        SepSpec spec;
        std::string location;
    } const cases[] = {
        {"a port and a box", SepSpec{BinaryProduct, "1.00", "2I", 5}, "2I:5"},
        {"an unknown port", SepSpec{BinaryProduct, "1.00", "??", 5}, ":5"},
        {"nothing known", SepSpec{BinaryProduct, "1.00", "", 0}, ":0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerSeps seps;
        const auto sep = seps.add(c.spec);
        ModeEFSEPFlashThreadable worker(sep, BinaryProduct, nullptr, 0, true);
        EXPECT_EQ(c.location, worker.location());
        EXPECT_EQ(1u, seps.sent(0x15).size());
    }
}

class SepReset : public ::testing::Test {
protected:
    SepReset()
    {
        spec.product = BinaryProduct;
        spec.wwid = 0x5000C50000000010ull;
    }
    std::unique_ptr<ModeEFSEPFlashThreadable> flashed(const std::string& product = BinaryProduct)
    {
        sep = seps.add(spec);
        sep->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "SEP-EF"));
        auto worker = std::make_unique<ModeEFSEPFlashThreadable>(sep, product, bytes->data(), 5000, true);
        worker->Flash();
        return worker;
    }
    ControllerSeps seps;
    SepSpec spec;
    Common::shared_ptr<Schema::SEP> sep;
    Operations::FlashImage::Bytes bytes = image(5000);
};

TEST_F(SepReset, ADownloadedProcessorIsResetAndFoundAgain)
{
    TransportTest::LogCapture log;
    auto worker = flashed();
    worker->Reset();
    worker->Ping();
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(worker->result()));
    EXPECT_EQ("SEP-EF", worker->result().getValueFor("ATTR_NAME_UNIQUE_ID"));
    EXPECT_EQ((std::vector<std::string>{"0E:0+4096", "0E:4096+904", "0F:0+0"}), writes(*seps.targets[0]));
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), seps.targets[0]->image(0x0E));
    EXPECT_EQ(1u, seps.targets[0]->activations);
    EXPECT_TRUE(log.has("Flash started (Mode E) : SEP at 1E:3"));
    EXPECT_TRUE(log.has("Reset succeeded (Mode F) : SEP at 1E:3"));
    EXPECT_TRUE(log.has("Discovery succeeded"));
}

TEST_F(SepReset, AProcessorNotFoundAfterItsResetIsAFlashError)
{
    TransportTest::LogCapture log;
    auto worker = flashed();
    seps.targets[0]->onActivate = [this] { seps.vanish(0); };
    worker->Reset();
    worker->Ping();
    EXPECT_EQ(FlashError, outcome(worker->result()));
    EXPECT_EQ("2147483648", worker->result().getValueFor("ATTR_NAME_ADDITIONAL_STATUS"));
    EXPECT_TRUE(log.has("Discovery failed"));
}

TEST_F(SepReset, AfterAFlashErrorTheResetIsOnlyLoggedAndTheCodeKeepsBit31WhenNotFound)
{
    struct Case {
        const char* name;
        bool vanishes;
        std::string additional;
    } const cases[] = {
        {"found", false, "5"},
        {"not found", true, "2147483653"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerSeps local;
        const auto processor = local.add(spec);
        local.targets[0]->writeAnswers = {Sim::EnclosureBufferTarget::imageRefused(5)};
        ModeEFSEPFlashThreadable worker(processor, BinaryProduct, bytes->data(), 5000, true);
        worker.Flash();
        ASSERT_EQ(FlashError, outcome(worker.result()));
        EXPECT_EQ("5", worker.result().getValueFor("ATTR_NAME_ADDITIONAL_STATUS"));
        if (c.vanishes)
            local.vanish(0);
        worker.Reset();
        EXPECT_EQ(1u, local.targets[0]->activations); // sent all the same
        worker.Ping();
        EXPECT_EQ(FlashError, outcome(worker.result()));
        EXPECT_EQ(c.additional, worker.result().getValueFor("ATTR_NAME_ADDITIONAL_STATUS"));
    }
}

TEST_F(SepReset, AfterAnyOtherFailureNeitherResetNorSearchSendsAnything)
{
    sep = seps.add(spec);
    seps.targets[0]->writeAnswers = {Sim::ScsiAnswer{2, {}, Sim::fixedSense(4, 0x44, 0)}};
    ModeEFSEPFlashThreadable worker(sep, BinaryProduct, bytes->data(), 5000, true);
    worker.Flash();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", outcome(worker.result()));
    seps.tree.rig.controller->clearRequests();
    worker.Reset();
    worker.Ping();
    EXPECT_EQ(1u, seps.targets[0]->downloads.size());
    EXPECT_TRUE(seps.tree.rig.controller->requests().empty());
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", outcome(worker.result()));
}

TEST_F(SepReset, AFailedResetBecomesTheResult)
{
    auto worker = flashed();
    seps.targets[0]->writeAnswers = {Sim::ScsiAnswer{2, {}, Sim::fixedSense(4, 0x44, 0)}};
    worker->Reset();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", outcome(worker->result()));
    EXPECT_EQ("4", worker->result().getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("SEP-EF", worker->result().getValueFor("ATTR_NAME_UNIQUE_ID"));
}

TEST_F(SepReset, AProcessorWhoseIdChangedIsFoundByItsProductOrItsPlace)
{
    struct Case {
        const char* name;
        const char* product;
        bool multiPath;
        SepSpec after; // what it answers after the reset
        bool found;
    };
    SepSpec moved = spec;
    moved.wwid = 0x5000C500000000F0ull;
    SepSpec elsewhere = moved;
    elsewhere.port = "2E";
    SepSpec byPath = elsewhere;
    byPath.pathPresentMap = 0x02;
    byPath.activePath = 1;
    byPath.pathPorts = "1E3E";
    byPath.pathBoxes = {3, 7};
    SepSpec matchText = elsewhere;
    matchText.box = 9;
    matchText.product = TextMatchProduct;
    SepSpec shiftedUp = spec;
    shiftedUp.product = ShiftedProduct;
    shiftedUp.wwid = 0x5000C50000000018ull;
    SepSpec shiftedDown = shiftedUp;
    shiftedDown.wwid = 0x5000C50000000008ull;
    const Case cases[] = {
        {"new id, same place", BinaryProduct, false, moved, true},
        {"new id, another place", BinaryProduct, false, elsewhere, false},
        {"new id, the recorded path", BinaryProduct, true, byPath, true},
        {"the product text alone", TextMatchProduct, false, matchText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerSeps local;
        if (c.multiPath)
            local.tree.controller->Receive(
                Core::Attribute("ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE"));
        SepSpec before = spec;
        before.product = c.product;
        if (c.multiPath) {
            before.pathPresentMap = 0x02;
            before.activePath = 1;
            before.pathPorts = "1E3E";
            before.pathBoxes = {3, 7};
        }
        const auto processor = local.add(before);
        ModeEFSEPFlashThreadable worker(processor, c.product, bytes->data(), 5000, true);
        worker.Flash();
        worker.Reset();
        SepSpec after = c.after;
        after.product = c.product;
        local.answer(0, after);
        worker.Ping();
        EXPECT_EQ(c.found, static_cast<bool>(worker.result()));
    }
    // The shifted-address product: up by 8 until version 1.42, down after.
    struct Shift {
        const char* firmware;
        SepSpec after;
        bool found;
    } const shifts[] = {
        {"1.40", shiftedUp, true},
        {"1.40", shiftedDown, false},
        {"1.50", shiftedDown, true},
        {"0", shiftedUp, false},
    };
    for (const Shift& s : shifts) {
        SCOPED_TRACE(std::string("shifted, version ") + s.firmware);
        ControllerSeps local;
        SepSpec before = spec;
        before.product = ShiftedProduct;
        before.firmware = s.firmware;
        before.port = "";
        const auto processor = local.add(before);
        ModeEFSEPFlashThreadable worker(processor, ShiftedProduct, bytes->data(), 5000, true);
        worker.Flash();
        SepSpec after = s.after;
        after.port = "";
        local.answer(0, after);
        worker.Ping();
        EXPECT_EQ(s.found, static_cast<bool>(worker.result()));
    }
}

TEST_F(SepReset, NoEnclosureProcessorListedFindsNothing)
{
    auto worker = flashed();
    seps.vanish(0);
    worker->Ping();
    EXPECT_EQ(FlashError, outcome(worker->result()));
    EXPECT_EQ("2147483648", worker->result().getValueFor("ATTR_NAME_ADDITIONAL_STATUS"));
}

} // namespace
