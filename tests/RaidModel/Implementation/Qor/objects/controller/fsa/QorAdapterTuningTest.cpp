// Error tunables, performance-mode parameters and the drive write-cache
// policy, connector mode and statistics switch of a firmware-API
// controller on the simulated adapter.
#include "tests/RaidModel/Implementation/Qor/TunableControllerWorld.h"

#include "RaidLib/types/ControllerTuningRecords.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/adapter/FsaSpmParameters.h"
#include "simulator/aac/services/AacAdapterSettingsTuning.h"
#include "simulator/aac/services/AacPerformanceModes.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using ::testing::HasSubstr;

// Adds nothing to TunableControllerWorld; the tests share its controller, adapter, router and
// error text. They set features by hand, because the controller's guards look at those before a
// request is made.
class QorAdapterTuningTest : public QorTest::TunableControllerWorld {};

TEST_F(QorAdapterTuningTest, ErrorTunableProfilesAndLists)
{
    Sim::AacErrorTuning tuning(*adapter);
    // Hands these command numbers to the simulated tuning service; 32 is the one seen below when a
    // parameter list is written.
    router.adopt({31, 32, 33});
    Ret off = controller->setErrorTunableProfile(static_cast<EnumErrorTunableProfile>(2));
    EXPECT_EQ(-1, off.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("Error Tunable Feature is not supported on this controller."));

    controller->setFeature(featErrorTunable, 1);
    EXPECT_EQ(Ret(0), controller->setErrorTunableProfile(static_cast<EnumErrorTunableProfile>(2)));
    // Read from the simulated adapter, not the controller, so it proves that the request arrived
    // and took effect.
    EXPECT_EQ(2, tuning.activeProfile);
    // Profile 4 passes the local checks; the firmware API refuses it.
    Ret four = controller->setErrorTunableProfile(static_cast<EnumErrorTunableProfile>(4));
    // A refused profile change has its own code, -23, with the firmware-API status beside it. The
    // read of profile 0 below gets the same status 691 but returns -5.
    EXPECT_EQ(-23, four.ReturnCode);
    EXPECT_EQ(691, four.APIReturnCode);
    EXPECT_EQ(0, four.ErrorData1);
    EXPECT_THAT(errors(), HasSubstr("*** Error Tunable Command Failed: FsaSetErrorTunableProfile() failed data1: 0 "
                                    "data2: 0 data3: 0 fsaStatus: 691 ***"));

    ERROR_TUNABLE_PARAM_STRUCT list{};
    const size_t sent = tuning.sent.size();
    Ret zero = controller->getErrorTunableParam(static_cast<EnumErrorTunableProfile>(0), &list);
    EXPECT_EQ(-5, zero.ReturnCode);
    EXPECT_EQ(691, zero.APIReturnCode);
    // The count is unchanged, so profile 0 was refused without a command reaching the adapter.
    EXPECT_EQ(sent, tuning.sent.size());

    // The list is stored as bytes, four per parameter with the low byte first. Byte 4 therefore
    // starts parameter 1, and 0xFF there reads back as 255, not as a negative number.
    tuning.lists[2].fill(0);
    tuning.lists[2][0] = 7;   // parameter 0 = 7
    tuning.lists[2][4] = 0xFF; // parameter 1 = 255
    EXPECT_EQ(Ret(0), controller->getErrorTunableParam(static_cast<EnumErrorTunableProfile>(2), &list));
    EXPECT_EQ(7, list.values[0]);
    EXPECT_EQ(255, list.values[1]);

    // Bits 0 and 1 select parameters 0 and 1 for writing.
    list.maskLow = 0x3;
    list.values[1] = 30;
    EXPECT_EQ(Ret(0), controller->setErrorTunableParam(&list));
    EXPECT_EQ(32u, tuning.sent.back().vmCommand);
    // The list was read from profile 2 but is written to profile 15: setErrorTunableParam() takes
    // no profile from its caller.
    EXPECT_EQ(15, tuning.sent.back().profile);
    EXPECT_EQ(30, tuning.lists[15][4]);
    EXPECT_EQ(-2, controller->setErrorTunableParam(nullptr).ReturnCode);
}

TEST_F(QorAdapterTuningTest, PerformanceModeParameters)
{
    Sim::AacPerformanceModes modes(*adapter);
    router.adopt({Sim::AacPerformanceModes::GetParameters, Sim::AacPerformanceModes::SetParameters});
    Sim::AacPerformanceMode custom;
    // Mask 0x3 marks values 0 and 1 as present, the two that are filled in next.
    custom.mask = 0x3;
    custom.values[0] = 64;
    custom.values[1] = 2;
    modes.define(29, custom);
    PERF_MODE_PARAMS params;
    // A recognisable fill, so that bytes the call leaves alone can be told from bytes it wrote.
    std::memset(params.bytes, 0xAA, sizeof params.bytes);
    EXPECT_EQ(Ret(0), controller->GetPerfModeParameters(static_cast<EnumPerformanceMode>(29), params)) << errors();
    EXPECT_EQ(29, params.bytes[PERF_MODE]);
    EXPECT_EQ(0x3, params.bytes[PERF_MASK]);
    // The last four bytes of the caller's block are left as they were.
    EXPECT_EQ(0xAA, params.bytes[63]);

    // Sends back the block just read, whose mask 0x3 still names two parameters; one set request
    // is recorded.
    EXPECT_EQ(Ret(0), controller->SetPerfModeParameters(static_cast<EnumPerformanceMode>(29), params));
    EXPECT_EQ(1u, modes.sets().size());
    // A mask naming nothing is the firmware API's refusal.
    std::memset(params.bytes + PERF_MASK, 0, 8);
    Ret empty = controller->SetPerfModeParameters(static_cast<EnumPerformanceMode>(29), params);
    EXPECT_EQ(-5, empty.ReturnCode);
    EXPECT_EQ(658, empty.APIReturnCode);
    // Still one set request, so the empty mask was refused before anything was sent.
    EXPECT_EQ(1u, modes.sets().size());
}

TEST_F(QorAdapterTuningTest, DriveWriteCachePolicyConnectorModeAndStatistics)
{
    EXPECT_EQ(-1, controller->setGlobalPhysicalDevicesWriteCachePolicy(
                                 static_cast<EnumGlobalPhysicalDevicesWriteCachePolicy>(1))
                      .ReturnCode);
    controller->setFeature(featGlobalPhysicalDevicesWriteCachePolicy, 1);
    // Makes policy 1 the controller's current one, so that asking for it again is a repeat: return
    // code 0, notice 679 and no new request.
    controller->setWriteCachePolicy(1);
    const size_t before = adapter->requests().size();
    Ret same = controller->setGlobalPhysicalDevicesWriteCachePolicy(
        static_cast<EnumGlobalPhysicalDevicesWriteCachePolicy>(1));
    EXPECT_EQ(0, same.ReturnCode);
    EXPECT_EQ(679, same.APIReturnCode);
    EXPECT_EQ(before, adapter->requests().size());
    // Policy 2 differs from the current one, so this call goes past the check for an unchanged
    // value.
    EXPECT_EQ(Ret(0), controller->setGlobalPhysicalDevicesWriteCachePolicy(
                          static_cast<EnumGlobalPhysicalDevicesWriteCachePolicy>(2)))
        << errors();

    EXPECT_EQ(-1, controller->setConnectorFunctionalMode(9, static_cast<EnumConnFunctionalMode>(1)).ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("!getFeature(FeatHBAMode)"));
    // The firmware request carries the mode only: a connector id that
    // names no connector is sent all the same.
    controller->setFeature(featOstquinSupport, -1);
    const size_t sent = adapter->requests().size();
    Ret connector = controller->setConnectorFunctionalMode(9, static_cast<EnumConnFunctionalMode>(1));
    EXPECT_LT(sent, adapter->requests().size());
    // Just the guard's own code, -1, is ruled out. Whether the simulated adapter accepts the mode
    // is left open; the grown request count shows that it was asked.
    EXPECT_NE(-1, connector.ReturnCode);

    // The simulated controller does not offer statistics collection.
    Ret stats = controller->setStatisticDataCollectionMode(true);
    // The refusal is the firmware API's: its status 31 is kept as APIReturnCode under the general
    // code -5, and the error text repeats it with the member's name.
    EXPECT_EQ(-5, stats.ReturnCode);
    EXPECT_EQ(31, stats.APIReturnCode);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: setStatisticDataCollectionMode() fsaStatus=31 ***"));
}

} // namespace
