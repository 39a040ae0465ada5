// The enclosure processor reset: the one WRITE BUFFER it sends, its retries
// of a unit attention and a full task set on the virtual clock, a refused
// reset's status, and its filter over processor models, controller models
// and families, firmware versions and host bus adapters, asked again when
// it is performed where it is not offered.
#include "core/filters/Filter.h"
#include "operations/flash/enclosures/WriteResetSEP.h"
#include "tests/operations/flash/SepRig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace FlashTest;

using Attributes = std::vector<std::pair<const char*, const char*>>;

const char* const CannotBeReset = "ATTR_VALUE_UNAVAILABLE_REASON_SEP_CANNOT_BE_RESET";
const char* const NeedsFirmware = "ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE";

std::string reasonOf(const Common::shared_ptr<Core::Device>& device)
{
    const Core::FilterReturn offered = Operations::WriteResetSEP().pFilter()->applyImpl(device);
    return offered ? std::string() : offered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
}

class ProcessorReset : public ::testing::Test {
protected:
    ProcessorReset() : sep(seps.add(SepSpec())) {}

    Core::OperationReturn reset()
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteResetSEP());
        return sep->perform(operation);
    }
    Sim::EnclosureBufferTarget& target() { return *seps.targets.at(0); }

    ControllerSeps seps;
    Common::shared_ptr<Schema::SEP> sep;
};

TEST_F(ProcessorReset, SendsOneActivationWithoutData)
{
    ASSERT_EQ("", reasonOf(sep));
    const Core::OperationReturn result = reset();
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(result));
    const auto sent = target().exchanges();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ((std::vector<uint8_t>{0x3B, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0}), sent[0].cdb);
    EXPECT_TRUE(sent[0].dataOut.empty());
    EXPECT_EQ(1u, target().activations);
}

TEST_F(ProcessorReset, UnitAttentionsAndAFullTaskSetAreRetriedUpToTheirLimits)
{
    for (const RetryCase& c : retryCases()) {
        SCOPED_TRACE(c.name);
        target().downloads.clear();
        target().activations = 0;
        target().writeAnswers = c.answers;
        const uint64_t before = seps.sim.kernel().sleptMicroseconds();
        const Core::OperationReturn result = reset();
        EXPECT_EQ(c.succeeds ? "ATTR_VALUE_STATUS_SUCCESS" : "ATTR_VALUE_STATUS_FAILURE", outcome(result));
        EXPECT_EQ(c.commands, target().downloads.size());
        EXPECT_EQ(c.succeeds ? 1u : 0u, target().activations);
        EXPECT_EQ(c.sleptMs * 1000, seps.sim.kernel().sleptMicroseconds() - before);
        // The last answer's SCSI status stays in a failed return.
        if (!c.succeeds) {
            EXPECT_EQ(c.answers.back().status == 2 ? "2" : "40", result.getValueFor("ATTR_NAME_SCSI_STATUS"));
        }
        target().writeAnswers.clear();
    }
}

TEST_F(ProcessorReset, ARefusedResetLeavesItsSenseAndIsNotRetried)
{
    target().writeAnswers = {Sim::EnclosureBufferTarget::imageRefused(9)};
    const Core::OperationReturn result = reset();
    EXPECT_FALSE(result);
    EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("44", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    EXPECT_EQ(1u, target().downloads.size());
    EXPECT_EQ(0u, target().activations);
}

// Behind an array controller: the controller's status first, then the
// processor's model, then the controller's firmware by model or family.
TEST(ProcessorResetFilter, BehindAControllerByStatusModelAndControllerFirmware)
{
    struct Case {
        const char* name;
        std::string product;
        std::string sepFirmware;
        Attributes controller; // replaced on the rig's Stellix controller at 1.00
        const char* reason;    // empty: offered; null: the controller-status filter's own
    } const cases[] = {
        {"a resettable model behind Stellix 1.00", BinaryProduct, "1.00", {}, ""},
        {"a registered model that is not resettable", Mode7Product, "1.00", {}, CannotBeReset},
        {"a processor below its model's minimum", TextMatchProduct, "0.50", {}, CannotBeReset},
        {"at its model's minimum", TextMatchProduct, "1.0", {}, ""},
        {"a controller not OK", "not a known product", "1.00", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         nullptr},
        {"Stellix at 0.02", BinaryProduct, "1.00", {{"ATTR_NAME_FIRMWARE_VERSION", "0.02"}}, ""},
        {"Stellix at 0.01", BinaryProduct, "1.00", {{"ATTR_NAME_FIRMWARE_VERSION", "0.01"}}, NeedsFirmware},
        {"Voxtral at 0.01", BinaryProduct, "1.00",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL"},
          {"ATTR_NAME_FIRMWARE_VERSION", "0.01"}},
         ""},
        {"Vorn Talonix at 1.53", BinaryProduct, "1.00",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX"},
          {"ATTR_NAME_FIRMWARE_VERSION", "1.53"}},
         NeedsFirmware},
        {"a firmware version that is no number", BinaryProduct, "1.00", {{"ATTR_NAME_FIRMWARE_VERSION", "none"}},
         NeedsFirmware},
        {"a family without a row", BinaryProduct, "1.00",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN"},
          {"ATTR_NAME_FIRMWARE_VERSION", "99"}},
         NeedsFirmware},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerSeps seps;
        SepSpec spec;
        spec.product = c.product;
        spec.firmware = c.sepFirmware;
        const auto sep = seps.add(spec);
        for (const auto& attribute : c.controller)
            seps.tree.controller->Receive(Core::Attribute(attribute.first, attribute.second));
        const std::string reason = reasonOf(sep);
        if (c.reason == nullptr) {
            EXPECT_NE("", reason);
            EXPECT_NE(CannotBeReset, reason);
        } else {
            EXPECT_EQ(c.reason, reason);
        }
        if (!reason.empty()) {
            // Performed all the same, it sends nothing.
            Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteResetSEP());
            const Core::OperationReturn result = sep->perform(operation);
            EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
            EXPECT_EQ(reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
            EXPECT_TRUE(seps.targets[0]->exchanges().empty());
        }
    }
}

// The controller models that have rows of their own pass by name whatever
// their family, compared as single-precision versions.
TEST(ProcessorResetFilter, ControllerModelsByName)
{
    struct Case {
        const char* name;
        const char* version;
        bool offered;
    } const cases[] = {
        {"ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P1", "1.94", true},
        {"ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P5", "1.9", false},
        {"ATTR_VALUE_CONTROLLER_NAME_KESTRUN", "1.72", true},
        {"ATTR_VALUE_CONTROLLER_NAME_KESTRUN", "1.71", false},
        {"ATTR_VALUE_CONTROLLER_NAME_DOZNER_D6", "1.54", true},
        {"ATTR_VALUE_CONTROLLER_NAME_DOZNER_D1", "1.100", false}, // reads as 1.1
        {"ATTR_VALUE_CONTROLLER_NAME_PALVIS", "2.49", true},
        {"ATTR_VALUE_CONTROLLER_NAME_PALVIS", "2.48", false},
        {"ATTR_VALUE_CONTROLLER_NAME_MERCAN_M1", "9.99", false},
        {"attr_value_controller_name_kestrun", "9.99", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.version);
        ControllerSeps seps;
        const auto sep = seps.add(SepSpec());
        seps.tree.controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "other"));
        seps.tree.controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", c.name));
        seps.tree.controller->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_VERSION", c.version));
        EXPECT_EQ(c.offered ? "" : NeedsFirmware, reasonOf(sep));
    }
    // Without a firmware version the name is not read, so no model passes.
    ControllerSeps unversioned;
    const auto sep = unversioned.add(SepSpec());
    unversioned.tree.controller->Receive(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_PALVIS"));
    unversioned.tree.controller->Clear("ATTR_NAME_FIRMWARE_VERSION");
    EXPECT_EQ(NeedsFirmware, reasonOf(sep));
}

// Behind a host bus adapter neither the controller status nor its firmware
// counts, and any adapter will do; the processor's model still decides.
TEST(ProcessorResetFilter, BehindAHostBusAdapterOnlyTheProcessorDecides)
{
    AdapterSeps plain("ATTR_VALUE_ADAPTER_TYPE_OTHER");
    const auto resettable = plain.add(SepSpec());
    EXPECT_EQ("", reasonOf(resettable));
    SepSpec mode7;
    mode7.product = Mode7Product;
    EXPECT_EQ(CannotBeReset, reasonOf(plain.add(mode7)));

    Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteResetSEP());
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", resettable->perform(operation).getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(1u, plain.targets[0]->activations);
}

// A processor of a product without a row is known only while any
// processor may be flashed, as the generic one.
TEST(ProcessorResetFilter, AnUnknownProductIsResetOnlyAsTheGenericProcessor)
{
    ControllerSeps seps;
    SepSpec unknown;
    unknown.product = "NO SUCH PRODUCT ";
    const auto sep = seps.add(unknown);
    EXPECT_EQ("", reasonOf(sep));
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = false;
    EXPECT_EQ(CannotBeReset, reasonOf(sep));
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = true;
}

TEST(ProcessorResetFilter, NoStorageSystemAboveTheProcessorSendsNothing)
{
    TestProducts products;
    Sim::Environment sim;
    SchemaTest::DevicePtr root = SchemaTest::newRoot();
    auto sep = SchemaTest::attach(root, SchemaTest::make<Schema::SEP>("sep"));
    describe(*sep, SepSpec());
    EXPECT_NE("", reasonOf(sep));
    Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteResetSEP());
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", sep->perform(operation).getValueFor("ATTR_NAME_STATUS"));
}

} // namespace
