// A firmware-API controller on the simulated adapter whose values a
// refresh would report (functional mode, fairness, drive write-cache
// policy) a test sets itself, with a container router in front of the
// tuning services a test installs once the controller is open.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"
#include "simulator/aac/AacContainerRouter.h"

#include <memory>

namespace QorTest {

// The controller with the values a refresh would report set by the test.
class TunableAdapter : public QorAdapter {
public:
    using QorAdapter::QorAdapter;
    void setFunctional(EnumFunctionalMode mode) { functionalMode = mode; }
    void setFairness(uint32_t mode) { fairnessMode = mode; }
    void setWriteCachePolicy(int policy) { globalPhysicalDevicesWriteCachePolicy = policy; }
};

class TunableControllerWorld : public QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        model().options2 |= (1u << FSA_OPT2_DYN_PROPS) | (1u << FSA_OPT2_SPM_PARAMETERS);
        _tagFSA_ADAPTER_ENUM_INFO info = enumerationRecord();
        Ret ret(0);
        controller.reset(new TunableAdapter(&info, nullptr, 0, nullptr, &ret));
        ASSERT_EQ(0, ret.ReturnCode) << errors();
    }
    void TearDown() override
    {
        controller.reset();
        QorAdapterWorld::TearDown();
    }
    size_t containerFibs() const { return adapter->fibs(Sim::Aac::ContainerCommand).size(); }

    // Made before the tuning services: what they answer is routed to them,
    // the rest (the opens of read-write handles) to the adapter.
    Sim::AacContainerRouter router{*adapter};

    std::unique_ptr<TunableAdapter, FrameworkTree::TreeDeleter> controller;
};

} // namespace QorTest
