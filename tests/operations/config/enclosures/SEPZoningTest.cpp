/*
 * Checks the operation that switches an enclosure's zoning on and off, using a simulated enclosure
 * that remembers the state. A write accepted by the rig updates that state, and a later zoning
 * read returns it, so the tests can compare the command sent, the state in the enclosure and the
 * attribute on the device. The attribute matters beyond the write, because the capability takes
 * its current choice from it. Availability is decided separately from product and firmware
 * attributes, and the direct visits made here do not ask the filter.
 */
#include "core/filters/Filter.h"
#include "operations/config/enclosures/SEPZoningVocabulary.h"
#include "operations/config/enclosures/WriteSetSEPZoning.h"
#include "tests/operations/config/enclosures/EnclosureProcessorRig.h"
#include "tests/operations/info/PolicyTestSupport.h"
#include "transport/scsi/EnclosureCommands.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Interface::ConfigMod::SEP;

namespace {

// An enclosure processor that keeps the zoning state its BMIC-form zoning
// write sets (CDB 27h, byte 6 10h) and answers it to the zoning read (26h,
// byte 6 11h).
struct ZoningEnclosure : ConfigTest::EnclosureProcessorRig {
    // This product and revision are a pair the filter accepts, with the product padded to 16
    // characters.
    explicit ZoningEnclosure(Sim::Kernel& kernel) : EnclosureProcessorRig(kernel, "VX-ENCL-ZN10    ", "3.1")
    {
        // The state changes through this callback alone. It captures this, as does the read
        // handler below, so the enclosure must not be moved after construction.
        accepted = [this](const Sim::ScsiExchange& exchange) {
            // The size check has to come before byte 6 is read. Byte 2 carries the new state: 2
            // for on, 0 for off.
            if (exchange.cdb.size() > 6 && exchange.cdb[6] == 0x10)
                state = exchange.cdb[2];
        };
        target->on(0x26, [this](const Sim::ScsiExchange& exchange) {
            Sim::ScsiAnswer answer;
            // The second byte stays 0, so the state byte alone decides what the read reports: 2, 0
            // is on and 0, 0 is off.
            if (exchange.cdb.size() > 6 && exchange.cdb[6] == 0x11)
                answer.dataIn = {state, 0};
            return answer;
        });
    }
    Core::OperationReturn perform(const char* value)
    {
        // Built anew for each call, so that no argument is carried over; a null value leaves the
        // argument out.
        Operations::WriteSetSEPZoning write;
        if (value != nullptr)
            write.SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute(ATTR_NAME_ENABLE_SEP_ZONING, value)));
        return write.visit(*sep);
    }
    // The state read back with the zoning read.
    bool readBack()
    {
        _SEP_ZONING_BUFFER buffer;
        ReadSEPZoning read(buffer);
        // The transport command takes the device as a SCSIDevice, so the processor is viewed
        // through that base here.
        SCSIDevice& scsi = *sep;
        EXPECT_TRUE(read(scsi));
        // The raw bytes are compared, not the recorded attribute, which keeps this check
        // independent of what the write noted on the device.
        return buffer.bytes[0] == 0x02 && buffer.bytes[1] == 0x00;
    }

    // Starts as off, so a successful switch to on is a real change.
    uint8_t state = 0;
};

class SEPZoning : public ::testing::Test {
protected:
    Sim::Environment sim;
};

} // namespace

// On comes first because the enclosure starts off. The second write then has to turn the state
// back, which a write without effect would not do.
TEST_F(SEPZoning, OnAndOffSendTheirBytesAndReadBack)
{
    ZoningEnclosure enclosure(sim.kernel());
    EXPECT_TRUE(enclosure.perform(ATTR_VALUE_ENABLE_SEP_ZONING_TRUE));
    ASSERT_EQ(1u, enclosure.writes.size());
    EXPECT_EQ((std::vector<uint8_t>{0x27, 0, 0x02, 0, 0, 0, 0x10, 0, 0, 0}), enclosure.writes[0].cdb);
    EXPECT_TRUE(enclosure.writes[0].dataOut.empty());
    EXPECT_TRUE(enclosure.readBack());
    // The write itself brings the attribute up to date, so it agrees with the enclosure without a
    // separate read operation.
    EXPECT_EQ(ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, enclosure.sep->getValueFor(ATTR_NAME_ENABLE_SEP_ZONING));

    EXPECT_TRUE(enclosure.perform(ATTR_VALUE_ENABLE_SEP_ZONING_FALSE));
    ASSERT_EQ(2u, enclosure.writes.size());
    EXPECT_EQ((std::vector<uint8_t>{0x27, 0, 0x00, 0, 0, 0, 0x10, 0, 0, 0}), enclosure.writes[1].cdb);
    EXPECT_FALSE(enclosure.readBack());
    EXPECT_EQ(ATTR_VALUE_ENABLE_SEP_ZONING_FALSE, enclosure.sep->getValueFor(ATTR_NAME_ENABLE_SEP_ZONING));
}

TEST_F(SEPZoning, ArgumentProblemsAndRefusalsLeaveTheStateAlone)
{
    struct Case {
        const char* name;
        const char* value;
        // Lets the enclosure refuse a command whose argument is good.
        bool refuse;
        const char* status;
        bool sent;
    };
    const Case cases[] = {
        {"missing", nullptr, false, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", false},
        {"unknown text", "ATTR_VALUE_ENABLE_SEP_ZONING_MAYBE", false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", false},
        {"empty text", "", false, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", false},
        {"refused by the enclosure", ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, true, nullptr, true},
    };
    for (const Case& c : cases) {
        Sim::Environment local;
        ZoningEnclosure enclosure(local.kernel());
        // The recorded state is off while the refused case asks for on. Recording the wanted value
        // before the enclosure accepted it would therefore show in the last check.
        enclosure.sep->Receive(Core::Attribute(ATTR_NAME_ENABLE_SEP_ZONING, ATTR_VALUE_ENABLE_SEP_ZONING_FALSE));
        enclosure.refuse = c.refuse;
        const Core::OperationReturn result = enclosure.perform(c.value);
        EXPECT_FALSE(result) << c.name;
        if (c.status != nullptr) {
            EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS")) << c.name;
            EXPECT_EQ(ATTR_NAME_ENABLE_SEP_ZONING, result.getValueFor("ATTR_NAME_ARGUMENT_NAME")) << c.name;
        } else {
            EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY")) << c.name;
        }
        // The refusal happens in the enclosure, so that command is on record; the three argument
        // cases must leave writes empty.
        EXPECT_EQ(c.sent, !enclosure.writes.empty()) << c.name;
        EXPECT_EQ(ATTR_VALUE_ENABLE_SEP_ZONING_FALSE, enclosure.sep->getValueFor(ATTR_NAME_ENABLE_SEP_ZONING))
            << c.name;
    }
}

TEST_F(SEPZoning, FilterByProductAndFirmware)
{
    struct Case {
        const char* product;
        const char* revision;
        bool available;
    };
    // The product is compared with its padding, so the same name without trailing blanks does not
    // match. Revision 3.0 falls short where 3.1 passes, and a missing revision counts as
    // unsupported.
    const Case cases[] = {
        {"VX-ENCL-ZN10    ", "3.1", true},
        {"VX-ENCL-ZN30    ", "3.1", true},
        {"VX-ENCL-ZN10    ", "3.0", false},
        {"VX-ENCL-ZN10    ", nullptr, false},
        {"VX-ENCL-ZN10", "3.1", false},
        {"OTHER ENCLOSURE ", "4.0", false},
    };
    ZoningEnclosure enclosure(sim.kernel());
    Operations::WriteSetSEPZoning write;
    const Common::shared_ptr<Core::Filter> filter = write.pFilter();
    for (const Case& c : cases) {
        enclosure.sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", c.product));
        // The device is shared by the cases, so a case without a revision has to remove the one
        // left by the case before.
        if (c.revision)
            enclosure.sep->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", c.revision));
        else
            enclosure.sep->Clear("ATTR_NAME_FIRMWARE_REVISION");
        const Core::FilterReturn result = filter->applyImpl(enclosure.sep->getDevicePtr());
        EXPECT_EQ(c.available, result.isAvailable()) << c.product << " " << (c.revision ? c.revision : "none");
        EXPECT_EQ(c.available ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                  result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    }
    // Another type passes without a reason.
    const Core::FilterReturn other = filter->applyImpl(enclosure.tree.controller->getDevicePtr());
    EXPECT_TRUE(other.isAvailable());
    EXPECT_FALSE(other.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"));
}

TEST_F(SEPZoning, CapabilityOffersOnAsDefaultAndTheRecordedStateAsCurrent)
{
    ZoningEnclosure enclosure(sim.kernel());
    Operations::WriteSetSEPZoning write;
    // The capability is built again on each call, because its marks reflect the device's
    // attributes at that moment.
    auto marksNow = [&]() {
        return PolicyTest::instances(*write.getCapabilityPtr(enclosure.sep->getDevicePtr()),
                                     ATTR_NAME_ENABLE_SEP_ZONING);
    };
    // No zoning attribute has been recorded yet, and the choice marked current is then off.
    const PolicyTest::ClassInstances fresh = marksNow();
    EXPECT_EQ((std::vector<std::string>{ATTR_VALUE_ENABLE_SEP_ZONING_TRUE, ATTR_VALUE_ENABLE_SEP_ZONING_FALSE}),
              fresh.order);
    EXPECT_EQ((PolicyTest::Marks{true, false}), fresh.marks.at(ATTR_VALUE_ENABLE_SEP_ZONING_TRUE));
    EXPECT_EQ((PolicyTest::Marks{false, true}), fresh.marks.at(ATTR_VALUE_ENABLE_SEP_ZONING_FALSE));
    // After the write the default mark stays where it was and the current mark moves, so on
    // carries both and off carries neither.
    enclosure.perform(ATTR_VALUE_ENABLE_SEP_ZONING_TRUE);
    const PolicyTest::ClassInstances on = marksNow();
    EXPECT_EQ((PolicyTest::Marks{true, true}), on.marks.at(ATTR_VALUE_ENABLE_SEP_ZONING_TRUE));
    EXPECT_EQ((PolicyTest::Marks{false, false}), on.marks.at(ATTR_VALUE_ENABLE_SEP_ZONING_FALSE));
}
