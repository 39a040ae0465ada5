// A firmware-API controller object opened on the simulated adapter of
// QorAdapterWorld, with the tree below it freed at the end of each test.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"

#include <memory>

namespace QorTest {

class FirmwareControllerWorld : public QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        _tagFSA_ADAPTER_ENUM_INFO info = enumerationRecord();
        Ret ret(0);
        controller.reset(new QorAdapter(&info, nullptr, 0, nullptr, &ret));
        ASSERT_EQ(0, ret.ReturnCode) << errors();
    }
    void TearDown() override
    {
        controller.reset();
        QorAdapterWorld::TearDown();
    }

    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> controller;
};

} // namespace QorTest
