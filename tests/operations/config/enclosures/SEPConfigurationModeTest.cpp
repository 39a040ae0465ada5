/*
 * Runs the operation that sets an enclosure processor's static zoning mode against a simulated
 * enclosure, and checks the command it sends, the results it returns, the products it is offered
 * on and the choices it lists. The enclosure wrapper builds a new operation for each request and
 * visits the device with it, while the rig beneath records the commands that arrive in writes.
 * Filter and capability are asked of the operation directly, and both answer from attributes held
 * by the device, so those tests change attributes between calls. Cases about arguments and
 * refusals run in an environment of their own, so that one case leaves no writes for the next.
 */
#include "core/filters/Filter.h"
#include "operations/config/enclosures/SEPConfigurationModeVocabulary.h"
#include "operations/config/enclosures/WriteSetSEPConfigurationMode.h"
#include "tests/operations/config/enclosures/EnclosureProcessorRig.h"
#include "tests/operations/info/PolicyTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Interface::ConfigMod::SEP;

namespace {

// An enclosure processor of a static-zoning product.
struct ModeEnclosure : ConfigTest::EnclosureProcessorRig {
    // The product text is padded with blanks to 16 characters, the width of the SCSI inquiry
    // product field. Together with revision 2.0 it is a pair the filter accepts.
    explicit ModeEnclosure(Sim::Kernel& kernel) : EnclosureProcessorRig(kernel, "VX-ENCL-SZ2     ", "2.0") {}
    Core::OperationReturn perform(const char* value)
    {
        // A new operation for each call, so an argument set for one request cannot remain for the
        // next.
        Operations::WriteSetSEPConfigurationMode write;
        // A null value leaves the argument out altogether, which is a different case from an empty
        // text: the first is reported as missing, the second as invalid.
        if (value != nullptr)
            write.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                              Core::Attribute(ATTR_NAME_CONFIGURATION_MODE, value)));
        return write.visit(*sep);
    }
};

class SEPConfigurationMode : public ::testing::Test {
protected:
    Sim::Environment sim;
};

} // namespace

// The position of a name in the array is the code expected on the wire, so the order of the array
// matters. Mode 5, for example, must give the CDB 27 00 05 00 00 00 10 00 00 00.
TEST_F(SEPConfigurationMode, EachModeSendsItsCodeInByteTwo)
{
    ModeEnclosure enclosure(sim.kernel());
    const char* const names[] = {ATTR_VALUE_CONFIGURATION_MODE_0, ATTR_VALUE_CONFIGURATION_MODE_1,
                                 ATTR_VALUE_CONFIGURATION_MODE_2, ATTR_VALUE_CONFIGURATION_MODE_3,
                                 ATTR_VALUE_CONFIGURATION_MODE_4, ATTR_VALUE_CONFIGURATION_MODE_5,
                                 ATTR_VALUE_CONFIGURATION_MODE_6, ATTR_VALUE_CONFIGURATION_MODE_7};
    for (uint8_t code = 0; code < 8; ++code) {
        EXPECT_TRUE(enclosure.perform(names[code])) << names[code];
        // Asserted rather than expected, because back() below needs a recorded write. One
        // enclosure serves the whole loop, so after code 3 there must be four writes.
        ASSERT_EQ(code + 1u, enclosure.writes.size());
        EXPECT_EQ((std::vector<uint8_t>{0x27, 0, code, 0, 0, 0, 0x10, 0, 0, 0}), enclosure.writes.back().cdb);
        // The mode travels in the CDB alone: no data goes out and none is asked for.
        EXPECT_TRUE(enclosure.writes.back().dataOut.empty());
        EXPECT_EQ(0u, enclosure.writes.back().dataInLength);
    }
}

TEST_F(SEPConfigurationMode, ArgumentProblemsSendNothingAndARefusalCarriesItsSense)
{
    struct Case {
        const char* name;
        const char* value;
        // Makes the enclosure itself turn the command down, after the argument has passed its
        // checks.
        bool refuse;
        // Null marks the case in which the failure comes from the device, where sense data is
        // checked instead of an argument status.
        const char* status;
        bool sent;
    };
    const Case cases[] = {
        {"missing", nullptr, false, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", false},
        {"not one of the eight", "ATTR_VALUE_CONFIGURATION_MODE_8", false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", false},
        {"an NVRAM value", ATTR_VALUE_NVRAM_CONFIGURATION_MODE_2, false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", false},
        {"empty", "", false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", false},
        {"refused by the enclosure", ATTR_VALUE_CONFIGURATION_MODE_3, true, nullptr, true},
    };
    for (const Case& c : cases) {
        Sim::Environment local;
        ModeEnclosure enclosure(local.kernel());
        enclosure.refuse = c.refuse;
        const Core::OperationReturn result = enclosure.perform(c.value);
        EXPECT_FALSE(result) << c.name;
        if (c.status != nullptr) {
            EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS")) << c.name;
            EXPECT_EQ(ATTR_NAME_CONFIGURATION_MODE, result.getValueFor("ATTR_NAME_ARGUMENT_NAME")) << c.name;
        } else {
            // The sense key is kept as decimal text; 5 is ILLEGAL REQUEST in SCSI.
            EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY")) << c.name;
        }
        // A refused command still counts as sent, since the rig records it, whereas a bad argument
        // must stop the operation before a command goes out.
        EXPECT_EQ(c.sent, !enclosure.writes.empty()) << c.name;
    }
}

TEST_F(SEPConfigurationMode, FilterOffersStaticZoningProductsOnly)
{
    struct Case {
        const char* product;
        const char* revision;
        bool available;
    };
    // Both attributes have to be present and to fit together: the same product passes at 2.0 and
    // fails at 1.9, and leaving out either one makes the operation not applicable.
    const Case cases[] = {
        {"VX-ENCL-SZ2     ", "2.0", true},
        {"VX-BLADE-SASMOD ", "2.5", true},
        {"VX-ENCL-SZ2     ", "1.9", false},
        {"VX-ENCL-SZ2     ", nullptr, false},
        {nullptr, "2.0", false},
        {"VX-ENCL-ZN10    ", "3.1", false}, // switchable zoning, no static modes
    };
    ModeEnclosure enclosure(sim.kernel());
    Operations::WriteSetSEPConfigurationMode write;
    const Common::shared_ptr<Core::Filter> filter = write.pFilter();
    for (const Case& c : cases) {
        const std::string label = std::string(c.product ? c.product : "none") + " " + (c.revision ? c.revision : "none");
        // The device is shared by the cases, so both attributes are cleared first. Otherwise a
        // case with a null entry would be judged by the value an earlier case left behind.
        for (const char* name : {"ATTR_NAME_PRODUCT_ID", "ATTR_NAME_FIRMWARE_REVISION"})
            enclosure.sep->Clear(name);
        if (c.product)
            enclosure.sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", c.product));
        if (c.revision)
            enclosure.sep->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", c.revision));
        const Core::FilterReturn result = filter->applyImpl(enclosure.sep->getDevicePtr());
        EXPECT_EQ(c.available, result.isAvailable()) << label;
        EXPECT_EQ(c.available ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                  result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"))
            << label;
        EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT")) << label;
    }
    // The filter judges enclosure processors; a controller passes it without having such a product
    // or revision.
    EXPECT_TRUE(filter->applyImpl(enclosure.tree.controller->getDevicePtr()).isAvailable());
}

TEST_F(SEPConfigurationMode, CapabilityListsTheEightModesWithModeZeroTheDefaultAndTheKeptOneCurrent)
{
    ModeEnclosure enclosure(sim.kernel());
    Operations::WriteSetSEPConfigurationMode write;
    const std::vector<std::string> order = {
        ATTR_VALUE_CONFIGURATION_MODE_0, ATTR_VALUE_CONFIGURATION_MODE_1, ATTR_VALUE_CONFIGURATION_MODE_2,
        ATTR_VALUE_CONFIGURATION_MODE_3, ATTR_VALUE_CONFIGURATION_MODE_4, ATTR_VALUE_CONFIGURATION_MODE_5,
        ATTR_VALUE_CONFIGURATION_MODE_6, ATTR_VALUE_CONFIGURATION_MODE_7};
    const char* const kept[] = {ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_1,
                                ATTR_VALUE_NVRAM_CONFIGURATION_MODE_2, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3,
                                ATTR_VALUE_NVRAM_CONFIGURATION_MODE_4, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_5,
                                ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_7};
    // Without a kept setting, mode 0 is current; then each kept mode in turn.
    for (int setting = -1; setting < 8; ++setting) {
        if (setting >= 0)
            enclosure.sep->Receive(Core::Attribute(ATTR_NAME_NVRAM_CONFIGURATION_MODE, kept[setting]));
        // At setting -1 nothing has been received yet and index 0 is expected; from then on the
        // setting is itself the index.
        const int current = setting < 0 ? 0 : setting;
        const PolicyTest::ClassInstances modes =
            PolicyTest::instances(*write.getCapabilityPtr(enclosure.sep->getDevicePtr()), ATTR_NAME_CONFIGURATION_MODE);
        EXPECT_EQ(order, modes.order);
        // The first mark is the default and stays on mode 0; the second follows the kept mode. At
        // setting 3, entry 0 is {true, false}, entry 3 is {false, true} and the other six are
        // {false, false}.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ((PolicyTest::Marks{i == 0, i == current}), modes.marks.at(order[i])) << setting << " " << i;
    }
}
