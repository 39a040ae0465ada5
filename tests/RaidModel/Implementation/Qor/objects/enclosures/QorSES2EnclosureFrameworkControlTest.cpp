// An SES-2 enclosure device of a framework-family controller whose
// processor and controller devices do not offer the identify and
// configuration-mode operations: each answers -5 with the reason's code,
// and the firmware-API-only operations refuse.
#include "RaidModel/Implementation/Qor/objects/enclosures/QorSES2EnclosureDevice.h"

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "schema/enclosures/SEP.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/RaidModel/Implementation/Qor/QorAdapterWorld.h"
#include "tests/support/scripted/ScsiOperationDevice.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <vector>

namespace QorTest {
namespace {

class QorSES2EnclosureFrameworkControlTest : public QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        _tagFSA_ADAPTER_ENUM_INFO record = enumerationRecord();
        Ret ret(0);
        controller.reset(new QorAdapter(&record, nullptr, 0, nullptr, &ret));
        controller->fsaClose();
        controller->setFeature(featBrisnelController, 1);
        channel = new SASChannel(controller.get(), 2, static_cast<EnumSpeed>(402));
        controller->addChild(channel);
    }
    void TearDown() override
    {
        controller->deleteAllChildren();
        controller.reset();
        QorAdapterWorld::TearDown();
    }

    // The enclosure device over a scripted processor whose page 0 lists
    // page 0 alone; `sep` takes the processor.
    QorSES2EnclosureDevice* enclosureDevice(Common::shared_ptr<Core::Device>& sep)
    {
        Common::shared_ptr<Core::Device> enclosure(new Schema::StorageEnclosure(3, "ENC1", "UID1", 0));
        sep = Common::shared_ptr<Core::Device>(new Sim::ScsiOperationDevice<Schema::SEP>(script, "sep"));
        enclosure->receive(sep);
        script.diagnosticPages[0] = {0x00, 0, 0, 1, 0x00};
        return new QorSES2EnclosureDevice(controller.get(), channel, 0, enclosure);
    }

    std::unique_ptr<QorAdapter> controller;
    SASChannel* channel = nullptr;
    Sim::ScsiOperationScript script;
};

TEST_F(QorSES2EnclosureFrameworkControlTest, WithheldOperationsAnswerTheReasonsCode)
{
    Common::shared_ptr<Core::Device> sep;
    auto* device = enclosureDevice(sep);
    ASSERT_EQ(sep, device->getFrameworkDevice());

    // Neither device records a reason: a general failure.
    Ret mode = device->setConfigurationMode(7);
    EXPECT_EQ(-5, mode.ReturnCode);
    EXPECT_EQ(6, mode.APIReturnCode);
    Ret identify = device->identifyDevice(false, 0);
    EXPECT_EQ(-5, identify.ReturnCode);
    EXPECT_EQ(6, identify.APIReturnCode);

    unsigned char page[8] = {0x02, 0, 0, 4};
    EXPECT_EQ(-1, device->setAlarmState(static_cast<EnumAlarmState>(2)).ReturnCode);
    // Page 2 is not listed; and a framework controller has no handle for
    // the firmware's enclosure request.
    EXPECT_EQ(-1, device->sendDiagnosticPage(static_cast<EnumSESPageCodes>(2), page, 8).ReturnCode);
    Buffer data;
    EXPECT_EQ(-1, device->sendDownloadMicrocodeControlPage(0, 0, 0, 0, 0, data).ReturnCode);
}

// A page is taken only as far as it arrived: one cut inside what its
// header states is no page; behind a whole one the room is cleared.
TEST_F(QorSES2EnclosureFrameworkControlTest, ASesPageIsTakenOnlyAsFarAsItArrived)
{
    Common::shared_ptr<Core::Device> sep;
    auto* device = enclosureDevice(sep);
    std::vector<uint8_t> page(4 + 12, 0x5A);
    page[0] = 0x07;
    page[1] = 0;
    page[2] = 0;
    page[3] = 12;
    script.diagnosticPages[7] = page;
    unsigned char destination[64];
    std::memset(destination, 0xEE, sizeof destination);

    script.moved = 16;
    EXPECT_TRUE(device->GetSesPage(nullptr, 7, sizeof destination, destination));
    EXPECT_EQ(0x5A, destination[15]);
    EXPECT_EQ(0, destination[16]);
    EXPECT_EQ(0, destination[63]);

    std::memset(destination, 0xEE, sizeof destination);
    script.moved = 10;
    EXPECT_FALSE(device->GetSesPage(nullptr, 7, sizeof destination, destination));
    script.moved = -1;
}

} // namespace
} // namespace QorTest
