/*
 * Checks the operation that fetches a controller's identify block and returns it as hexadecimal
 * text, run against a simulated controller. A test first installs a reply or a fault for opcode
 * 0x11, then performs the operation by visiting the controller directly, and judges it by the
 * result's attributes and by the requests the simulation recorded. The last test sends nothing and
 * asks the operation for its name, type, filter and capability.
 */
#include "operations/config/module/ReadBMICData.h"
#include "core/filters/Filter.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "tests/operations/info/PolicyTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ReadBMICData : public ::testing::Test {
protected:
    // A null pointer leaves the argument unset, which is how the missing-argument case is made;
    // anything else is passed on as the argument's text.
    Core::OperationReturn perform(const char* argument)
    {
        Operations::ReadBMICData read;
        if (argument != nullptr)
            read.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                             Core::Attribute("ATTR_NAME_BMIC_COMMAND", argument)));
        return read.visit(*tree.controller);
    }
    // Counts over the fixture's whole life, so several performs in one test add up.
    std::size_t identifies() const
    {
        std::size_t count = 0;
        for (const auto& request : tree.rig.controller->requests())
            count += request.opcode == 0x11 ? 1 : 0;
        return count;
    }

    // Must stay declared before `tree`, whose initialiser uses its kernel.
    Sim::Environment sim;
    InfoTest::ControllerTree tree{sim.kernel()};
};

} // namespace

TEST_F(ReadBMICData, TheIdentifyReplyAsHexadecimalTextWhateverTheArgument)
{
    InfoTest::Block reply(512);
    reply.set(0, 1, 0x00).set(1, 1, 0x1F).set(2, 1, 0xA0).set(511, 1, 0xEE);
    tree.rig.controller->setBlock(0x11, reply.bytes);
    for (const char* argument : {"ATTR_VALUE_BMIC_COMMAND_0X11_IDENTIFY_CONTROLLER", "", "ATTR_VALUE_OTHER"}) {
        const Core::OperationReturn result = perform(argument);
        ASSERT_TRUE(result) << argument;
        const std::string text = result.getValueFor("ATTR_NAME_BMIC_DATA");
        // Two digits for each of the 512 bytes.
        ASSERT_EQ(1024u, text.size()) << argument;
        EXPECT_EQ("001FA0", text.substr(0, 6));
        // Digits 1020 to 1023 are bytes 510 and 511, so the text must run to the very end of the
        // block.
        EXPECT_EQ("00EE", text.substr(1020));
        EXPECT_EQ(std::string::npos, text.find_first_not_of("0123456789ABCDEF"));
    }
    // Three performs, three requests: the reply is not kept for the next call.
    EXPECT_EQ(3u, identifies());
    // The text is handed back in the result and not published on the controller.
    EXPECT_TRUE(tree.controller->hasAttribute("ATTR_NAME_BMIC_DATA") == false);
}

TEST_F(ReadBMICData, ALargerIdentifyStillGivesTheFirst512Bytes)
{
    // The controller announces a larger identify in its size field.
    for (uint32_t size : {600u, 1024u}) {
        InfoTest::IdentifyBlock identify;
        identify.filledTo(size);
        std::vector<uint8_t> reply = identify.bytes;
        reply.resize(size, 0x77);
        reply[0] = 0xAB;
        tree.rig.controller->setBlock(0x11, reply);
        const Core::OperationReturn result = perform("x");
        ASSERT_TRUE(result) << size;
        const std::string text = result.getValueFor("ATTR_NAME_BMIC_DATA");
        // A reply of 600 bytes would give 1200 digits if it were not cut to 512 bytes.
        EXPECT_EQ(1024u, text.size()) << size;
        EXPECT_EQ("AB", text.substr(0, 2)) << size;
    }
}

TEST_F(ReadBMICData, MissingArgumentAndFailedRequest)
{
    // A good reply is in place, so the refusal below can come only from the argument.
    tree.rig.controller->setBlock(0x11, std::vector<uint8_t>(512, 1));
    const Core::OperationReturn missing = perform(nullptr);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", missing.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_NAME_BMIC_COMMAND", missing.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_EQ(0u, identifies());

    tree.rig.controller->injectFaultFor(0x11, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn failed = perform("x");
    EXPECT_FALSE(failed);
    // A failed request leaves no data attribute at all, not an empty one, and carries the sense
    // key instead.
    EXPECT_FALSE(failed.hasAttribute("ATTR_NAME_BMIC_DATA"));
    EXPECT_TRUE(failed.hasAttribute("ATTR_NAME_SCSI_SENSE_KEY"));
}

TEST_F(ReadBMICData, AlwaysAvailableWithOneUnmarkedValue)
{
    Operations::ReadBMICData read;
    EXPECT_EQ("OPERATION_READ_BMIC_DATA", read.name());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, read.eType());
    const Core::FilterReturn available = read.pFilter()->applyImpl(tree.controller->getDevicePtr());
    EXPECT_TRUE(available.isAvailable());
    EXPECT_FALSE(available.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"));
    // The capability is asked for with a null device, so it must not depend on one.
    const PolicyTest::ClassInstances values =
        PolicyTest::instances(*read.getCapabilityPtr(Common::shared_ptr<Core::Device>()), "ATTR_NAME_BMIC_COMMAND");
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_BMIC_COMMAND_0X11_IDENTIFY_CONTROLLER"}), values.order);
    EXPECT_EQ((PolicyTest::Marks{false, false}), values.marks.at("ATTR_VALUE_BMIC_COMMAND_0X11_IDENTIFY_CONTROLLER"));
}
