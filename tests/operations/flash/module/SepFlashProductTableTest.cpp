// Which enclosure processors may be flashed and reset: the product rows,
// the generic processor while any processor may be flashed, the minimum
// revisions, the reset decision after a flash, and the tables filled once
// when two threads make the first lookup together.
#include "operations/flash/module/FlashProductInfo.h"
#include "operations/flash/enclosures/WriteFlashSEPFirmware.h"
#include "tests/operations/flash/SepRig.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace FlashTest;
using Operations::FlashProductInfo;
using Operations::WriteFlashSEPFirmware;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

Common::shared_ptr<Core::Device> sepOf(const char* product, const char* revision)
{
    auto sep = SchemaTest::make<Schema::SEP>(std::string("sep"));
    if (product != nullptr)
        sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", product));
    if (revision != nullptr)
        sep->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", revision));
    return sep;
}

TEST(SepFlashProducts, ProcessorsAreKnownByTheirExactIdOrAsTheGenericProcessor)
{
    TestProducts products;
    struct Case {
        const char* product;
        bool anySep;
        const char* flashId;
        bool registered;
        bool resetable;
    } const cases[] = {
        {Mode7Product, true, Mode7Product, true, false},
        {ModeEProduct, false, ModeEProduct, true, false},
        {BinaryProduct, false, BinaryProduct, true, true},
        {"VX-E1200 A      ", false, FamilyProduct, true, true}, // an alias of a family
        {"VX-UNLISTED     ", true, "GENERIC SEP     ", true, true},
        {"VX-UNLISTED     ", false, "VX-UNLISTED     ", false, false},
        {"VX-T7 SEP", true, "GENERIC SEP     ", true, true},     // trailing blanks differ
        {"vx-t7 sep       ", false, "vx-t7 sep       ", false, false}, // case differs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + (c.anySep ? " any" : " listed only"));
        Mask::m_EnableAnySEPFlash = c.anySep;
        const auto sep = sepOf(c.product, "9.99");
        EXPECT_EQ(c.flashId, WriteFlashSEPFirmware::getFlashProductID(sep));
        EXPECT_EQ(c.registered, WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(sep));
        EXPECT_EQ(c.resetable, WriteFlashSEPFirmware::checkIsSEPModelResetable(sep));
        EXPECT_TRUE(WriteFlashSEPFirmware::checkSEPFWVersion(sep));
    }
}

TEST(SepFlashProducts, TheRowIsCopiedWholeOrTheCallersRecordIsLeftAlone)
{
    TestProducts products;
    WriteFlashSEPFirmware operation;
    FlashProductInfo info;
    operation.lookupFlashInfo(sepOf(TextProduct, "1.0"), info);
    EXPECT_EQ(0xEF, info.flashMode);
    EXPECT_EQ(0u, info.transferSize);
    EXPECT_EQ(255000u, info.resetWaitMs);
    EXPECT_FALSE(info.resetAfterFlashError);
    EXPECT_EQ(1, info.instanceLimit);

    operation.lookupFlashInfo(sepOf("VX-UNLISTED     ", "1.0"), info); // the generic row
    EXPECT_EQ(135000u, info.resetWaitMs);
    EXPECT_EQ(255, info.instanceLimit);

    Mask::m_EnableAnySEPFlash = false;
    FlashProductInfo untouched{0x07, 77, 88, true, 9};
    operation.lookupFlashInfo(sepOf("VX-UNLISTED     ", "1.0"), untouched);
    EXPECT_EQ(0x07, untouched.flashMode);
    EXPECT_EQ(77u, untouched.transferSize);
    EXPECT_EQ(88u, untouched.resetWaitMs);
    EXPECT_TRUE(untouched.resetAfterFlashError);
    EXPECT_EQ(9, untouched.instanceLimit);
}

TEST(SepFlashProducts, ARevisionBelowItsProductsMinimumFails)
{
    TestProducts products;
    struct Case {
        const char* product;
        const char* revision; // null: none
        bool passes;
    } const cases[] = {
        {BinaryProduct, "0.01", false},  // minimum 0.02
        {BinaryProduct, "0.02", true},
        {ModeE256Product, "1.2", true},  // exactly the minimum in single precision
        {ModeE256Product, "1.19", false},
        {BinaryProduct, nullptr, false}, // no revision against a minimum
        {RetryProduct, nullptr, true},   // no minimum
        {BinaryProduct, "A1", false},    // no leading number: 0
        {BinaryProduct, "nan", true},    // not a number compares false
        {"VX-UNLISTED     ", "0.00", true}, // the generic processor has none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + (c.revision ? c.revision : "none"));
        const auto sep = sepOf(c.product, c.revision);
        EXPECT_EQ(c.passes, WriteFlashSEPFirmware::checkSEPFWVersion(sep));
    }
}

TEST(SepFlashProducts, AResetFollowsAGoodFlashAndOnlyAcceptedFlashErrors)
{
    const char* const FlashError = "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR";
    auto listOf = [](std::vector<const char*> statuses) {
        Common::list<Core::OperationReturn> entries;
        for (const char* status : statuses)
            entries.push_back(Core::OperationReturn(status));
        Core::OperationReturn result("ATTR_VALUE_STATUS_OPERATION_RETURN_LIST");
        result.Receive(Core::Attribute("ATTR_NAME_OPERATION_RETURN_LIST", Core::AttributeValue(entries)));
        return result;
    };
    Core::OperationReturn notAList("ATTR_VALUE_STATUS_OPERATION_RETURN_LIST");
    notAList.Receive(Core::Attribute("ATTR_NAME_OPERATION_RETURN_LIST", "text"));
    struct Case {
        const char* name;
        FlashProductInfo info;
        Core::OperationReturn result;
        bool reset;
    } const cases[] = {
        {"success, mode EFh", {0xEF, 0, 135000, false, 255}, Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS"), true},
        {"success, mode 07h", {0x07, 0, 0, false, 1}, Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS"), false},
        {"success, mode 0Eh", {0x0E, 4096, 0, true, 255}, Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS"), false},
        {"flash error, allowed", {0xEF, 0, 135000, true, 255}, Core::OperationReturn(FlashError), true},
        {"flash error, not allowed", {0xEF, 0, 135000, false, 255}, Core::OperationReturn(FlashError), false},
        {"other failure", {0xEF, 0, 135000, true, 255}, Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE"), false},
        {"list of flash errors", {0xEF, 0, 135000, true, 255}, listOf({FlashError, FlashError}), true},
        {"a success among them", {0xEF, 0, 135000, true, 255}, listOf({FlashError, "ATTR_VALUE_STATUS_SUCCESS"}), false},
        {"empty list", {0xEF, 0, 135000, true, 255}, listOf({}), true},
        {"not a list", {0xEF, 0, 135000, true, 255}, notAList, true},
    };
    for (const Case& c : cases) {
        FlashProductInfo info = c.info;
        EXPECT_EQ(c.reset, Operations::canPerformReset(info, c.result)) << c.name;
    }
}

TEST(SepFlashProducts, TheFirstLookupsOfTwoThreadsFillTheTablesOnce)
{
    TestProducts products;
    // Each thread asks about its own processor, as the threads holding
    // different device locks do.
    const Common::shared_ptr<Core::Device> seps[2] = {sepOf(ModeE256Product, "1.5"), sepOf(ModeE256Product, "1.5")};
    for (int round = 0; round < 20; ++round) {
        Operations::useFlashProducts(&TestCatalog); // empty again
        bool registered[2] = {}, version[2] = {};
        FlashProductInfo info[2];
        auto look = [&](int n) {
            const Common::shared_ptr<Core::Device>& sep = seps[n];
            registered[n] = WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(sep);
            version[n] = WriteFlashSEPFirmware::checkSEPFWVersion(sep);
            WriteFlashSEPFirmware().lookupFlashInfo(sep, info[n]);
        };
        std::thread first(look, 0), second(look, 1);
        first.join();
        second.join();
        for (int n = 0; n < 2; ++n) {
            EXPECT_TRUE(registered[n]);
            EXPECT_TRUE(version[n]);
            EXPECT_EQ(256u, info[n].transferSize);
        }
    }
}

} // namespace
