#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkCall.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "core/devicemodel/Device.h"

namespace {

constexpr const char* PowerMode = "OPERATION_WRITE_SET_POWER_MODE";

class FrameworkCallTest : public QorSystemTest {
protected:
    // Discovers one framework-family controller with the answers scripted
    // so far (a withheld operation is decided while the tree is read).
    Common::shared_ptr<Core::Device> controller()
    {
        addFrameworkController();
        module().controllers.back().attributes["ATTR_NAME_SERIAL_NUMBER"] = "PX1";
        system.reset(new QorSystem());
        Ret ret(0);
        system->buildChildren(nullptr, ret);
        return system->getFrameworkControllers().empty() ? Common::shared_ptr<Core::Device>()
                                                         : system->getFrameworkControllers().front();
    }
    std::unique_ptr<QorSystem> system;
};

TEST_F(FrameworkCallTest, StatusFormPerformsWithTheArgumentsInOrder)
{
    Common::shared_ptr<Core::Device> device = controller();
    ASSERT_TRUE(device);
    module().calls.clear();
    Ret ret(-99);
    QorOperationArguments arguments = {{"ATTR_NAME_POWER_MODE", "ATTR_VALUE_POWER_MODE_MAX"},
                                       {"ATTR_NAME_SURVIVAL_MODE", "ATTR_VALUE_SURVIVAL_MODE_TRUE"}};
    Core::OperationReturn result = performBrisnelOperation(device, PowerMode, arguments, ret);
    EXPECT_EQ(Ret(0), ret);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    ASSERT_EQ(1u, module().calls.size());
    const Sim::ScriptedCall& call = module().calls[0];
    EXPECT_EQ(PowerMode, call.operation);
    ASSERT_EQ(2u, call.arguments.size());
    EXPECT_EQ(8u, call.arguments[0].first);
    EXPECT_EQ("ATTR_NAME_POWER_MODE", call.arguments[0].second.first);
    EXPECT_EQ("ATTR_VALUE_POWER_MODE_MAX", call.arguments[0].second.second);
    EXPECT_EQ("ATTR_NAME_SURVIVAL_MODE", call.arguments[1].second.first);

    std::string value;
    EXPECT_TRUE(GetValueForAttribute(device, "ATTR_NAME_SERIAL_NUMBER", value));
    EXPECT_EQ("PX1", value);
    EXPECT_FALSE(GetValueForAttribute(device, "ATTR_NAME_NOT_THERE", value));
    EXPECT_EQ("", value);
    value = "kept";
    EXPECT_FALSE(GetValueForAttribute(Common::shared_ptr<Core::Device>(), "ATTR_NAME_SERIAL_NUMBER", value));
    EXPECT_EQ("kept", value);
}

TEST_F(FrameworkCallTest, FailuresAndWithheldOperationsMapToFirmwareCodes)
{
    struct Case {
        const char* status;
        const char* reason;
        const char* unavailable;
        bool reasonForm;
        int returnCode;
        int apiCode;
    } cases[] = {
        {"ATTR_VALUE_STATUS_FAILURE", "", "", false, -5, 6},
        {"ATTR_VALUE_STATUS_ARGUMENT_MISSING", "", "", false, -5, 901},
        {"ATTR_VALUE_STATUS_SOMETHING_NEW", "", "", false, -5, 6},
        {"ATTR_VALUE_STATUS_SUCCESS", "", "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS", false, -5, 909},
        {"ATTR_VALUE_STATUS_SUCCESS", "", "ATTR_VALUE_UNAVAILABLE_REASON_NEW_ONE", false, -5, 6},
        {"ATTR_VALUE_STATUS_SUCCESS", "", "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS", true, -5, 909},
        {"ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_DISABLED", "", true, -5, 913},
        {"ATTR_VALUE_STATUS_FAILURE", "", "", true, -5, 6},
        {"ATTR_VALUE_STATUS_SUCCESS", "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_DISABLED", "", true, 0, 0},
    };
    for (const Case& c : cases) {
        module().reset();
        module().answers[PowerMode] = {c.status, c.reason, c.unavailable, {}};
        Common::shared_ptr<Core::Device> device = controller();
        ASSERT_TRUE(device);
        module().calls.clear();
        Ret ret(0);
        if (c.reasonForm)
            performBrisnelOperationForReason(device, PowerMode, {}, ret);
        else
            performBrisnelOperation(device, PowerMode, {}, ret);
        EXPECT_EQ(c.returnCode, ret.ReturnCode) << c.status << " " << c.reason << " " << c.unavailable;
        EXPECT_EQ(c.apiCode, ret.APIReturnCode) << c.status << " " << c.reason << " " << c.unavailable;
        EXPECT_EQ(c.unavailable[0] == '\0' ? 1u : 0u, module().calls.size());
    }
}

TEST_F(FrameworkCallTest, AnOperationTheDeviceNeverListedNamesNoReason)
{
    Common::shared_ptr<Core::Device> device = controller();
    ASSERT_TRUE(device);
    ASSERT_FALSE(device->getUnavailableOperationReason("OPERATION_WRITE_NEVER_DECLARED"));
    for (bool reasonForm : {false, true}) {
        Ret ret(0);
        if (reasonForm)
            performBrisnelOperationForReason(device, "OPERATION_WRITE_NEVER_DECLARED", {}, ret);
        else
            performBrisnelOperation(device, "OPERATION_WRITE_NEVER_DECLARED", {}, ret);
        EXPECT_EQ(-5, ret.ReturnCode);
        EXPECT_EQ(6, ret.APIReturnCode);
    }
    Ret ret(0);
    performBrisnelOperation(Common::shared_ptr<Core::Device>(), PowerMode, {}, ret);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(6, ret.APIReturnCode);
}

} // namespace
