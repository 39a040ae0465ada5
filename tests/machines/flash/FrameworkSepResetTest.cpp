// The enclosure processor reset on the mixed machine, after a fresh
// discovery by the back end: the back end enables the reset on the cage
// processor of its framework-family controller, the processor is offered
// it, and performing it sends the processor its one activating WRITE
// BUFFER and nothing else. (No program command resets enclosure
// processors; the framework operation is performed as a front end would.)
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class FrameworkSepReset : public MachineRun::MixedMachineTest {
protected:
    void TearDown() override
    {
        system.reset();
        MachineRun::MixedMachineTest::TearDown();
    }
    std::unique_ptr<QorSystem> system;
};

TEST_F(FrameworkSepReset, TheCageProcessorIsSentOneActivation)
{
    const Common::shared_ptr<Core::Device> sep =
        MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP"}});
    ASSERT_TRUE(sep);
    Common::shared_ptr<Core::DeviceOperation> reset = sep->getOperation("OPERATION_WRITE_RESET_SEP");
    ASSERT_TRUE(reset);
    const Core::FilterReturn offered = reset->pFilter()->applyImpl(sep);
    ASSERT_TRUE(offered) << offered.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");

    Sim::SimDisk& processor = *machine.frameworkEnclosureProcessors.at(0).at(0);
    processor.bufferWrites.clear();
    const Core::OperationReturn result = sep->perform(reset);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    ASSERT_EQ(1u, processor.bufferWrites.size());
    EXPECT_EQ(0x0F, processor.bufferWrites[0].mode);
    EXPECT_EQ(0, processor.bufferWrites[0].bufferId);
    EXPECT_EQ(0u, processor.bufferWrites[0].offset);
    EXPECT_TRUE(processor.bufferWrites[0].data.empty());
}

} // namespace
