// Re-enabling an encrypted logical drive that failed waiting for its key,
// on the simulated controller: the request, then the crypto erase of the
// drive and a rescan when allowed; with the login expired nothing is sent.
#include "operations/config/logical/WriteReenableLogicalDrive.h"

#include "core/filters/Filter.h"
#include "tests/operations/encryption/volumes/CryptoEraseRig.h"

#include <gtest/gtest.h>

namespace {

using namespace CryptoEraseTest;
using Reenable = Operations::WriteReenableLogicalDrive;

constexpr uint8_t AcceptMedia = 0xE0;
constexpr uint8_t Bypass = 0x52;

// Logical drive 2 failed waiting for its key, ready for a media exchange.
struct KeyWaitingRig : CryptoEraseRig {
    KeyWaitingRig()
    {
        set(*drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                     {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE"},
                     {"ATTR_NAME_MEDIA_EXCHANGE_READY", "ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE"}});
    }
    std::vector<std::string> sentInOrder() const
    {
        return recorder->events([](const Sim::BmicController::Request& request) {
            return request.opcode == AcceptMedia || request.opcode == Bypass ||
                   (request.opcode == EncryptionOpcode && request.direction == Sim::BmicController::Direction::Out &&
                    request.parameter == UnitRequest);
        });
    }
    std::string reason() const
    {
        const Core::FilterReturn result = Reenable().pFilter()->applyImpl(drive->getDevicePtr());
        return result ? "available" : result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    }
};

TEST(ReenableCryptoErase, TheRequestThenTheEraseThenARescan)
{
    for (bool rescans : {true, false}) {
        SCOPED_TRACE(rescans ? "rescans allowed" : "no rescans");
        KeyWaitingRig rig;
        ASSERT_TRUE(rig.loginAs(Encryption::CRYPTO_OFFICER));
        EXPECT_EQ("available", rig.reason());
        Operations::BusRescanSwitches::set(rescans, true);
        const Core::OperationReturn result = Reenable().visit(*rig.drive);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(rescans ? (std::vector<std::string>{"E0", "1E", "rescan"}) : (std::vector<std::string>{"E0", "1E"}),
                  rig.sentInOrder());
        const auto erases = rig.erases();
        ASSERT_EQ(1u, erases.size());
        EXPECT_EQ(8u, Sim::le32At(erases[0].data, 20));
        EXPECT_EQ(2u, Sim::le32At(erases[0].data, 24));
    }
}

TEST(ReenableCryptoErase, WithoutALiveLoginNothingIsSent)
{
    KeyWaitingRig expired;
    ASSERT_TRUE(expired.loginAs(Encryption::CRYPTO_OFFICER));
    expired.idle(1200);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT", expired.reason());
    const Core::OperationReturn result = expired.drive->perform(Common::shared_ptr<Core::DeviceOperation>(new Reenable()));
    EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT",
              result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
    EXPECT_TRUE(expired.sentInOrder().empty());

    KeyWaitingRig nobody;
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", nobody.reason());
    EXPECT_FALSE(static_cast<bool>(nobody.drive->perform(Common::shared_ptr<Core::DeviceOperation>(new Reenable()))));
    EXPECT_TRUE(nobody.sentInOrder().empty());
}

// A drive that failed during an expansion gets Bypass Volume State before
// its erase.
TEST(ReenableCryptoErase, AnExpansionFailureIsBypassedThenErased)
{
    KeyWaitingRig rig;
    rig.set(*rig.drive, {{"ATTR_NAME_EXPAND_FAILURE", "ATTR_VALUE_EXPAND_FAILURE_TRUE"}});
    ASSERT_TRUE(rig.loginAs(Encryption::CRYPTO_OFFICER));
    const Core::OperationReturn result = Reenable().visit(*rig.drive);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ((std::vector<std::string>{"52", "1E", "rescan"}), rig.sentInOrder());
}

// The controller's encryption state is asked in the visit as in the
// filter: one-button mode, or no crypto-officer password, refuses with the
// filter's reason before anything is sent, even with a live login.
TEST(ReenableCryptoErase, TheControllersEncryptionStateRefusesWithNothingSent)
{
    struct Case {
        Attributes controller;
        const char* reason;
    };
    const Case cases[] = {
        {{{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE"},
        {{{"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        KeyWaitingRig rig;
        ASSERT_TRUE(rig.loginAs(Encryption::CRYPTO_OFFICER));
        rig.set(*rig.controller, c.controller);
        EXPECT_EQ(c.reason, rig.reason());
        const Core::OperationReturn result = rig.drive->perform(Common::shared_ptr<Core::DeviceOperation>(new Reenable()));
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        EXPECT_EQ(c.reason, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        EXPECT_TRUE(rig.sentInOrder().empty());
        EXPECT_TRUE(rig.erases().empty());
    }
}

// A refused erase is reported; the request it followed stays carried out.
TEST(ReenableCryptoErase, ARefusedEraseIsReported)
{
    KeyWaitingRig rig;
    ASSERT_TRUE(rig.loginAs(Encryption::CRYPTO_OFFICER));
    rig.engine->refuseUnit(Sim::BmicEncryption::LogicalDriveUnit, DriveNumber);
    const Core::OperationReturn result = Reenable().visit(*rig.drive);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ((std::vector<std::string>{"E0", "1E", "rescan"}), rig.sentInOrder());
}

} // namespace
