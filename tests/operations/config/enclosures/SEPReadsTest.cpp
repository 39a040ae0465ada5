// Reading an enclosure processor's configuration modes and its zoning
// state: the BMIC-form reads sent, the attributes recorded from full,
// short and out-of-range answers, a refused read, and the filters.
#include "core/filters/Filter.h"
#include "operations/config/enclosures/ReadSEPConfigurationMode.h"
#include "operations/config/enclosures/ReadSEPZoning.h"
#include "tests/operations/config/enclosures/EnclosureProcessorRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The attributes in which the reads leave their results on the enclosure processor.
constexpr const char* NvramMode = "ATTR_NAME_NVRAM_CONFIGURATION_MODE";
constexpr const char* CurrentMode = "ATTR_NAME_CURRENT_CONFIGURATION_MODE";
constexpr const char* Zoning = "ATTR_NAME_ENABLE_SEP_ZONING";

// An enclosure processor that supports static zoning modes and zoning and
// answers the BMIC-form read (26h, byte 6 11h) with `answer`, or refuses
// it while `refuse` is set.
struct ReadingEnclosure : ConfigTest::EnclosureProcessorRig {
    // The reads below are visited directly, without asking their filters first. That is why the
    // mode read can be exercised here although the filter test finds this product unfit for it.
    explicit ReadingEnclosure(Sim::Kernel& kernel) : EnclosureProcessorRig(kernel, "VX-ENCL-ZN10    ", "3.1")
    {
        // The handler captures this, so the enclosure must stay where it was built for as long as
        // the target can call it.
        target->on(0x26, [this](const Sim::ScsiExchange& exchange) {
            // Recorded before the refusal is decided, so a refused read is counted as well.
            reads.push_back(exchange.cdb);
            Sim::ScsiAnswer reply;
            if (refuse) {
                // Status 2 is CHECK CONDITION, and the sense says ILLEGAL REQUEST with code 24h,
                // invalid field in CDB.
                reply.status = 2;
                reply.sense = Sim::fixedSense(5, 0x24, 0);
            } else if (exchange.cdb.size() > 6 && exchange.cdb[6] == 0x11) {
                // The length is tested before byte 6 is looked at. A 26h command with another byte
                // 6 gets a good status and no data.
                reply.dataIn = answer;
            }
            return reply;
        });
    }
    Core::OperationReturn readModes() { return Operations::ReadSEPConfigurationMode().visit(*sep); }
    Core::OperationReturn readZoning() { return Operations::ReadSEPZoning().visit(*sep); }

    // Returned as it stands, even if shorter than the read asks for; empty until a test sets it,
    // which makes for a successful read without data.
    std::vector<uint8_t> answer;
    std::vector<std::vector<uint8_t>> reads;
};

class SEPReads : public ::testing::Test {
protected:
    Sim::Environment sim;
};

// Byte 0 is the kept mode and byte 1 the current one, and each is judged by itself. With the
// answer 4, 8 the kept mode becomes 4, while 8 lies outside 0 to 7 and leaves the current mode
// untouched.
TEST_F(SEPReads, ModesAreRecordedFromTheReadsTwoBytes)
{
    struct Case {
        std::vector<uint8_t> answer;
        const char* nvram;   // nullptr: left as it was
        const char* current;
    };
    const Case cases[] = {
        {{3, 5, 0, 0}, "ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3", "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_5"},
        {{0, 7, 9, 9}, "ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0", "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_7"},
        {{9, 2, 0, 0}, nullptr, "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_2"},
        {{4, 8, 0, 0}, "ATTR_VALUE_NVRAM_CONFIGURATION_MODE_4", nullptr},
        // Short answers: the missing bytes read 0.
        {{6, 1}, "ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6", "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_1"},
        {{6}, "ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6", "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        Sim::Environment local;
        ReadingEnclosure enclosure(local.kernel());
        // Both attributes start with a text that no read produces, so a value left alone can be
        // told from one that was written.
        enclosure.sep->Receive(Core::Attribute(NvramMode, "earlier"));
        enclosure.sep->Receive(Core::Attribute(CurrentMode, "earlier"));
        enclosure.answer = c.answer;
        const Core::OperationReturn result = enclosure.readModes();
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        // The mode is recorded on the device and is not part of the operation's result.
        EXPECT_FALSE(result.hasAttribute(NvramMode));
        EXPECT_EQ(c.nvram ? c.nvram : "earlier", enclosure.sep->getValueFor(NvramMode));
        EXPECT_EQ(c.current ? c.current : "earlier", enclosure.sep->getValueFor(CurrentMode));
        ASSERT_EQ(1u, enclosure.reads.size());
        // Byte 8 is 4 here and 2 in the zoning read, the one byte in which the two commands
        // differ.
        EXPECT_EQ((std::vector<uint8_t>{0x26, 0, 0, 0, 0, 0, 0x11, 0, 4, 0}), enclosure.reads[0]);
    }
    // A code out of range is left as it was on every later read too.
    ReadingEnclosure enclosure(sim.kernel());
    // This enclosure starts without the attributes, so the checks below show that a code out of
    // range does not create them, while the read itself still succeeds.
    enclosure.answer = {9, 9, 0, 0};
    EXPECT_TRUE(static_cast<bool>(enclosure.readModes()));
    EXPECT_TRUE(static_cast<bool>(enclosure.readModes()));
    EXPECT_FALSE(enclosure.sep->hasAttribute(NvramMode));
    EXPECT_FALSE(enclosure.sep->hasAttribute(CurrentMode));
    // The table ends at mode 7, and the first code beyond it yields null, so a caller has to test
    // the result before using it as text.
    EXPECT_EQ(nullptr, Operations::ReadSEPConfigurationMode::nvramModeText(8));
}

// Both bytes decide: 2, 0 is on, while 2, 1 and 1, 0 are off. A missing byte counts as 0, so the
// single byte 2 is on and an empty answer is off.
TEST_F(SEPReads, ZoningIsOnOnlyForTwoThenZero)
{
    struct Case {
        std::vector<uint8_t> answer;
        const char* value;
    };
    const Case cases[] = {
        {{2, 0}, "ATTR_VALUE_ENABLE_SEP_ZONING_TRUE"},  {{2, 1}, "ATTR_VALUE_ENABLE_SEP_ZONING_FALSE"},
        {{0, 0}, "ATTR_VALUE_ENABLE_SEP_ZONING_FALSE"}, {{1, 0}, "ATTR_VALUE_ENABLE_SEP_ZONING_FALSE"},
        {{2}, "ATTR_VALUE_ENABLE_SEP_ZONING_TRUE"},     {{}, "ATTR_VALUE_ENABLE_SEP_ZONING_FALSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        Sim::Environment local;
        ReadingEnclosure enclosure(local.kernel());
        enclosure.answer = c.answer;
        const Core::OperationReturn result = enclosure.readZoning();
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        // Unlike the mode read, this one has no answer in the table that leaves the attribute
        // unset: what is not on is recorded as off.
        EXPECT_EQ(c.value, enclosure.sep->getValueFor(Zoning));
        ASSERT_EQ(1u, enclosure.reads.size());
        EXPECT_EQ((std::vector<uint8_t>{0x26, 0, 0, 0, 0, 0, 0x11, 0, 2, 0}), enclosure.reads[0]);
    }
}

// Zoning is set beforehand and the modes are not, which covers both ways of going wrong:
// overwriting a value and creating one.
TEST_F(SEPReads, ARefusedReadLeavesTheAttributesAlone)
{
    ReadingEnclosure enclosure(sim.kernel());
    enclosure.refuse = true;
    enclosure.sep->Receive(Core::Attribute(Zoning, "ATTR_VALUE_ENABLE_SEP_ZONING_TRUE"));
    // Both reads are performed, in this order, before the loop body first runs.
    for (const Core::OperationReturn& result : {enclosure.readModes(), enclosure.readZoning()}) {
        EXPECT_FALSE(result);
        EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    }
    EXPECT_FALSE(enclosure.sep->hasAttribute(NvramMode));
    EXPECT_FALSE(enclosure.sep->hasAttribute(CurrentMode));
    EXPECT_EQ("ATTR_VALUE_ENABLE_SEP_ZONING_TRUE", enclosure.sep->getValueFor(Zoning));
}

TEST_F(SEPReads, FiltersFollowTheProcessorsSupportAndAreReads)
{
    struct Case {
        const char* product;
        const char* revision;
        bool modes;
        bool zoning;
    };
    // The two operations are judged separately: one product takes zoning, another takes static
    // modes, and revision 1.9 takes neither.
    const Case cases[] = {
        {"VX-ENCL-ZN10    ", "3.1", false, true},
        {"VX-ENCL-SZ2     ", "2.0", true, false},
        {"VX-ENCL-SZ2     ", "1.9", false, false},
        {"OTHER ENCLOSURE ", "4.0", false, false},
    };
    ReadingEnclosure enclosure(sim.kernel());
    Operations::ReadSEPConfigurationMode modes;
    Operations::ReadSEPZoning zoning;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + c.revision);
        // The enclosure is shared, and each case supplies both attributes, so nothing of the
        // previous case is left to influence the filters.
        enclosure.sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", c.product));
        enclosure.sep->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", c.revision));
        const Core::FilterReturn modesAvailable = modes.pFilterImpl()->applyImpl(enclosure.sep->getDevicePtr());
        const Core::FilterReturn zoningAvailable = zoning.pFilterImpl()->applyImpl(enclosure.sep->getDevicePtr());
        EXPECT_EQ(c.modes, modesAvailable.isAvailable());
        EXPECT_EQ(c.zoning, zoningAvailable.isAvailable());
        for (const Core::FilterReturn* result : {&modesAvailable, &zoningAvailable})
            if (!result->isAvailable()) {
                // The reason is asked for just where the operation is unavailable.
                EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", result->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
            }
    }
    // Other device types pass.
    EXPECT_TRUE(modes.pFilterImpl()->applyImpl(enclosure.tree.controller->getDevicePtr()).isAvailable());
    EXPECT_TRUE(zoning.pFilterImpl()->applyImpl(enclosure.tree.controller->getDevicePtr()).isAvailable());
    // The casts give both pointers one type, without which the list in braces could not be
    // deduced.
    for (const Core::DeviceOperation* read : {static_cast<Core::DeviceOperation*>(&modes),
                                              static_cast<Core::DeviceOperation*>(&zoning)}) {
        EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_READ, read->eType());
        EXPECT_EQ(Core::DeviceOperation::TYPE_MODIFIER_NONE, read->typeModifier());
    }
}

} // namespace
