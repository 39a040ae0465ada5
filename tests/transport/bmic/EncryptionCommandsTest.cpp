// The encryption commands on the wire: every sense and set sub-command's
// CDB byte for byte and its buffer size, the staging block carried whole,
// the read size learned for the opcode, and every buffer layout member by
// member.
#include "tests/support/rigs/BmicControllerRig.h"
#include "transport/cache/ConcreteBMICDevice.h"
#include "transport/bmic/EncryptionCommands.h"
#include "transport/bmic/EncryptionFields.h"
#include "transport/records/bmic/encryption/EncryptionLayouts.h"
#include "transport/records/registry/StructureLayouts.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

using Sim::BmicController;

namespace {

class EncryptionCommandsTest : public ::testing::Test {
protected:
    EncryptionCommandsTest() : rig(sim.kernel()), device(rig.handle, 32, 128)
    {
        rig.controller->setBlock(0x1E, std::vector<uint8_t>(512, 0x5A));
    }

    Sim::Environment sim;
    TransportTest::BmicControllerRig rig;
    ConcreteBMICDevice device;
};

template <class Command>
bool sendSet(BMICDevice& device)
{
    std::vector<unsigned char> staging(sizeof(typename Command::Payload), 0);
    for (std::size_t i = 0; i < staging.size(); ++i)
        staging[i] = static_cast<unsigned char>(i * 7 + 1);
    Command command(staging.data(), staging.size());
    return command(device);
}

template <class Command>
bool sendSense(BMICDevice& device)
{
    Command command;
    return command(device);
}

TEST_F(EncryptionCommandsTest, EverySubCommandCarriesItsNumberDirectionAndLength)
{
    struct Case {
        const char* what;
        std::function<bool(BMICDevice&)> run;
        uint8_t cdb0;
        uint8_t number;
        uint32_t bytes;
    };
    const Case cases[] = {
        {"IKEK", sendSet<SetControllerEncryptionIKEK>, 0x27, 0x0A, 512},
        {"server name", sendSet<SetControllerEncryptionServerName>, 0x27, 0x0B, 512},
        {"password", sendSet<SetControllerEncryptionPassword>, 0x27, 0x0C, 512},
        {"mode", sendSet<SetControllerEncryptionMode>, 0x27, 0x0D, 512},
        {"local KEK cache", sendSet<SetControllerEncryptionLocalKEKCache>, 0x27, 0x0E, 512},
        {"rekey", sendSet<SetControllerEncryptionRekey>, 0x27, 0x10, 512},
        {"lock firmware", sendSet<SetControllerEncryptionLockFirmware>, 0x27, 0x11, 512},
        {"return to factory", sendSet<SetControllerEncryptionReturnToFactory>, 0x27, 0x12, 512},
        {"local KEK", sendSet<SetControllerEncryptionLocalKEK>, 0x27, 0x13, 512},
        {"verify password", sendSet<SetControllerEncryptionVerifyPassword>, 0x27, 0x14, 512},
        {"recovery params", sendSet<SetControllerEncryptionRecoveryParams>, 0x27, 0x15, 512},
        {"recovery check", sendSet<SetControllerEncryptionRecoveryCheck>, 0x27, 0x16, 512},
        {"foreign key import", sendSet<SetControllerEncryptionForeignLocalKeyImport>, 0x27, 0x17, 512},
        {"rescan keys", sendSet<SetControllerEncryptionRescanKeys>, 0x27, 0x18, 512},
        {"set boot password", sendSet<SetControllerEncryptionSetBootPassword>, 0x27, 0x19, 512},
        {"unlock volumes", sendSet<SetControllerEncryptionUnlockVolumes>, 0x27, 0x1A, 4096},
        {"boot password remove", sendSet<SetControllerEncryptionBootPasswordRemove>, 0x27, 0x1B, 512},
        {"boot password suspend", sendSet<SetControllerEncryptionBootPasswordSuspend>, 0x27, 0x1C, 512},
        {"boot password resume", sendSet<SetControllerEncryptionBootPasswordResume>, 0x27, 0x1D, 512},
        {"role services", sendSet<SetControllerEncryptionRoleServices>, 0x27, 0x20, 512},
        {"role services reset", sendSet<SetControllerEncryptionRoleServicesReset>, 0x27, 0x21, 512},
        {"drive features", sendSet<SetControllerEncryptionDriveFeatures>, 0x27, 0x22, 512},
        {"sense KEK cache", sendSense<SenseEncryptionLocalKEKCacheAttributes>, 0x26, 1, 512},
        {"sense roles", sendSense<SenseEncryptionRoleAttributes>, 0x26, 2, 512},
        {"sense recovery question", sendSense<SenseEncryptionRecoveryQuestion>, 0x26, 3, 512},
        {"sense key", sendSense<SenseEncryptionGetKey>, 0x26, 4, 512},
        {"sense server", sendSense<SenseEncryptionGetServerName>, 0x26, 5, 512},
        {"sense boot password status", sendSense<SenseEncryptionBootPasswordStatus>, 0x26, 6, 512},
        {"sense IKEK status", sendSense<SenseEncryptionIKEKStatus>, 0x26, 7, 512},
        {"sense boot status", sendSense<SenseEncryptionBootStatus>, 0x26, 8, 512},
        {"sense password status", sendSense<SenseEncryptionPasswordStatus>, 0x26, 9, 512},
        {"sense key manager", sendSense<SenseEncryptionKeyManagerStatus>, 0x26, 10, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.controller->clearRequests();
        EXPECT_TRUE(c.run(device));
        const auto requests = rig.controller->requests();
        ASSERT_EQ(requests.size(), 1u);
        const std::vector<uint8_t> cdb = {c.cdb0, 0, 0, 0, 0, c.number, 0x1E, uint8_t(c.bytes >> 8),
                                          uint8_t(c.bytes), 0};
        EXPECT_EQ(requests[0].cdb, cdb);
        EXPECT_EQ(requests[0].bufferSize, c.bytes);
        if (c.cdb0 == 0x27) {
            ASSERT_EQ(requests[0].dataOut.size(), c.bytes);
            for (std::size_t i = 0; i < c.bytes; ++i)
                ASSERT_EQ(requests[0].dataOut[i], static_cast<uint8_t>(i * 7 + 1)) << i;
        }
    }
}

TEST_F(EncryptionCommandsTest, TheFirstSenseLearnsTheReadSizeAndASenseReadsTheAnswer)
{
    EXPECT_EQ(device.readSizeFromCacheFor(0x1E), 0u);
    SenseEncryptionIKEKStatus first;
    ASSERT_TRUE(first(device));
    EXPECT_EQ(device.readSizeFromCacheFor(0x1E), 512u);
    EXPECT_EQ(first.payload.size(), 512u);
    EXPECT_EQ(first.payload.bytes()[511], 0x5A);

    // A staging block shorter than the payload leaves the rest zero.
    const unsigned char staging[3] = {1, 2, 3};
    SetControllerEncryptionRescanKeys rescan(staging, sizeof staging);
    ASSERT_TRUE(rescan(device));
    const auto sent = rig.controller->requests().back().dataOut;
    ASSERT_EQ(sent.size(), 512u);
    EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 4), (std::vector<uint8_t>{1, 2, 3, 0}));
}

// Each member as name@offset:size and its kind: D, W or B for a "DWORD",
// a "WORD" and a "BYTE" of one byte or a "BYTE []" of more (any other type
// shows whole), with a * where it is secret.
std::string describe(const StructureLayout::Structure& layout)
{
    std::string text;
    for (std::size_t i = 0; i < layout.count; ++i) {
        const StructureLayout::Member& m = layout.members[i];
        std::string kind = "(" + std::string(m.type) + ")";
        if (m.type == "DWORD" && m.size == 4)
            kind = "D";
        else if (m.type == "WORD" && m.size == 2)
            kind = "W";
        else if (m.type == (m.size == 1 ? "BYTE" : "BYTE []"))
            kind = "B";
        text += std::string(m.name) + "@" + std::to_string(m.offset) + ":" + std::to_string(m.size) + kind;
        if (m.secret)
            text += "*";
        text += " ";
    }
    return text;
}

TEST(EncryptionLayouts, EveryLayoutMemberByMember)
{
    struct Case {
        const char* name;
        std::size_t size;
        const char* members;
    };
    const Case cases[] = {
        {"ENCRYPTION_SET_MODE", 512, "bPassword@0:16B* dwRole@16:4D dwAction@20:4D reserved1@24:488B "},
        {"ENCRYPTION_RETURN_TO_FACTORY", 512,
         "dwAction@0:4D bKEK@4:64B bPassword@68:16B* dwRole@84:4D reserved1@88:424B "},
        {"ENCRYPTION_LOCK_FIRMWARE", 512, "bPassword@0:16B* dwRole@16:4D dwAction@20:4D reserved1@24:488B "},
        {"ENCRYPTION_PASSWORD", 512,
         "dwMyRole@0:4D bMyPassword@4:16B* dwRoleToChange@20:4D bNewPassword@24:16B* reserved1@40:472B "},
        {"ENCRYPTION_VERIFY_PASSWORD", 512, "bPassword@0:16B* dwRole@16:4D reserved1@20:492B "},
        {"ENCRYPTION_LOCAL_KEK", 512, "bPassword@0:16B* dwRole@16:4D bLocalKEK@20:32B reserved1@52:460B "},
        {"ENCRYPTION_IKEK", 512, "bPassword@0:16B* dwRole@16:4D bIKEK@20:64B reserved1@84:428B "},
        {"ENCRYPTION_REKEY", 512,
         "bPassword@0:16B* dwRole@16:4D dwKeyType@20:4D dwIndex@24:4D dwDriveType@28:4D reserved1@32:480B "},
        {"ENCRYPTION_PASSWORD_RECOVERY", 512, "bQuestion@0:256B reserved1@256:256B "},
        {"ENCRYPTION_GET_KEY", 512, "bKey@0:32B* reserved1@32:480B "},
        {"ENCRYPTION_GET_SERVER", 512, "bServerName@0:64B reserved1@64:448B "},
        {"ENCRYPTION_PASSWORD_RECOVERY_PARAMS", 512,
         "bPassword@0:16B* dwRole@16:4D bQuestion@20:256B bAnswer@276:64B* reserved1@340:172B "},
        {"ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK", 512, "bAnswer@0:64B* bNewPassword@64:16B* reserved1@80:432B "},
        {"ENCRYPTION_SERVER_NAME", 512, "bServerName@0:64B reserved1@64:448B "},
        {"ENCRYPTION_RESCAN_KEYS", 512, "reserved1@0:512B "},
        {"ENCRYPTION_BOOT_PASSWORD", 512,
         "bPassword@0:16B* dwRole@16:4D bBootPassword@20:128B* reserved1@148:364B "},
        {"ENCRYPTION_UNLOCK_VOLUMES", 4096, "bCount@0:1B bBootPassword@1:3968B* reserved1@3969:127B "},
        {"ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", 512, "bPassword@0:16B* dwRole@16:4D bKeyName@20:32B reserved1@52:460B "},
        {"ENCRYPTION_BOOT_PASSWORD_STATUS", 512, "wStatus@0:2W reserved1@2:510B "},
        {"ENCRYPTION_BOOT_STATUS", 512, "dwCompleteStatus@0:4D dwBootStatus@4:4D reserved1@8:504B "},
        {"ENCRYPTION_PASSWORD_STATUS", 512,
         "dwNumberOfRoles@0:4D dwCryptoAttemptsRemaining@4:4D dwCryptoLockoutSecondsRemaining@8:4D "
         "dwUserAttemptsRemaining@12:4D dwUserLockoutSecondsRemaining@16:4D reserved1@20:492B "},
        {"ENCRYPTION_KEY_MANAGER_STATUS", 512, "bRetreivalStatus@0:1B bConnectionStatus@1:1B reserved1@2:510B "},
        {"ENCRYPTION_IKEK_STATUS", 512, "bIkek@0:1B bIkekReset@1:1B bControllerKey@2:1B reserved1@3:509B "},
        {"ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES", 512,
         "dwSupportedBits@0:4D wMinRetryAttempts@4:2W wMaxRetryAttempts@6:2W wCurrentRetryAttempts@8:2W "
         "wMinRetryInterval@10:2W wMaxRetryInterval@12:2W wCurrentRetryInterval@14:2W dwFlags@16:4D "
         "reserved1@20:492B "},
        {"ENCRYPTION_LOCAL_KEK_CACHE", 512,
         "bPassword@0:16B* dwRole@16:4D dwControl@20:4D wRetryAttempts@24:2W wRetryInterval@26:2W reserved1@28:484B "},
        {"ENCRYPTION_ROLE_SERVICES", 512,
         "dwRole@0:4D bPassword@4:16B* dwRoleToModify@20:4D dwNewCaps@24:4D reserved1@28:484B "},
        {"ENCRYPTION_ROLE_SERVICES_RESET", 512, "dwRole@0:4D bPassword@4:16B* reserved1@20:492B "},
        {"ENCRYPTION_DRIVE_FEATURES", 512,
         "bPassword@0:16B* dwRole@16:4D wFeature@20:2W wOption@22:2W dwDriveNumber@24:4D dwDriveType@28:4D "
         "reserved1@32:480B "},
    };
    const StructureLayout::Structure* layouts = StructureLayouts::EncryptionCommandLayouts;
    ASSERT_EQ(StructureLayouts::EncryptionCommandLayoutsCount, std::size(cases) + 1);
    std::size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StructureLayout::Structure& layout = layouts[index++];
        EXPECT_EQ(layout.name, c.name) << "registration order";
        EXPECT_EQ(layout.size, c.size);
        EXPECT_EQ(describe(layout), c.members);
    }
    // The role table: ten entries of value, name and capability bits.
    const StructureLayout::Structure* roles = &layouts[index];
    EXPECT_EQ(roles->name, "ENCRYPTION_ROLE_ATTRIBUTES");
    EXPECT_EQ(roles->size, 512u);
    ASSERT_EQ(roles->count, 32u);
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        const std::string expected = "bRoleValue" + n + "@" + std::to_string(4 + 20 * i) + ":1B";
        EXPECT_EQ(std::string(roles->members[1 + 3 * i].name) + "@" + std::to_string(roles->members[1 + 3 * i].offset) +
                      ":" + std::to_string(roles->members[1 + 3 * i].size) + "B",
                  expected);
        EXPECT_EQ(roles->members[2 + 3 * i].name, "bRoleType" + n);
        EXPECT_EQ(roles->members[2 + 3 * i].size, 15u);
        EXPECT_EQ(roles->members[3 + 3 * i].name, "dwSupportedDetailField" + n);
        EXPECT_EQ(roles->members[3 + 3 * i].offset, 20 + 20 * i);
    }
    EXPECT_EQ(roles->members[31].offset, 204u);
}

static constexpr const auto& DriveFeaturesFeature = StructureLayouts::EncryptionLayout::DriveFeatures::field("wFeature");
static constexpr const auto& DriveFeaturesDriveNumber = StructureLayouts::EncryptionLayout::DriveFeatures::field("dwDriveNumber");
static constexpr const auto& DriveFeaturesPassword = StructureLayouts::EncryptionLayout::DriveFeatures::field("bPassword");
static constexpr const auto& DriveFeaturesReserved1 = StructureLayouts::EncryptionLayout::DriveFeatures::field("reserved1");
static constexpr const auto& VerifyPasswordPassword = StructureLayouts::EncryptionLayout::VerifyPassword::field("bPassword");
static constexpr const auto& BootPasswordValue = StructureLayouts::EncryptionLayout::BootPassword::field("bBootPassword");
static constexpr const auto& UnlockVolumesBootPassword = StructureLayouts::EncryptionLayout::UnlockVolumes::field("bBootPassword");
static constexpr const auto& IKEKValue = StructureLayouts::EncryptionLayout::IKEK::field("bIKEK");
static constexpr const auto& ServerNameText = StructureLayouts::EncryptionLayout::ServerName::field("bServerName");
static constexpr const auto& DriveFeaturesDriveType = StructureLayouts::EncryptionLayout::DriveFeatures::field("dwDriveType");
static constexpr const auto& GetServerServerName = StructureLayouts::EncryptionLayout::GetServer::field("bServerName");

TEST(EncryptionLayouts, FieldsAreLittleEndianAndTextsAreCutWithoutTerminator)
{
    namespace Layout = StructureLayouts::EncryptionLayout;
    std::vector<unsigned char> block(512, 0);
    EncryptionFields fields(block.data(), block.size());
    fields.setNumber(DriveFeaturesFeature, 0x1234);
    fields.setNumber(DriveFeaturesDriveNumber, 0x01020304);
    EXPECT_EQ(std::vector<unsigned char>(block.begin() + 20, block.begin() + 28),
              (std::vector<unsigned char>{0x34, 0x12, 0, 0, 4, 3, 2, 1}));
    EXPECT_EQ(fields.number(DriveFeaturesDriveNumber), 0x01020304u);
    // A byte array takes no number and reads as none.
    EXPECT_FALSE(fields.setNumber(DriveFeaturesPassword, 7));
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(fields.number(DriveFeaturesReserved1), 0u);

    struct Case {
        const char* what;
        const StructureLayout::Member& field;
        std::size_t room; // 0: the whole member
        std::string text;
        std::size_t copied;
    };
    const std::size_t boot = Layout::BootPasswordLength;
    const Case cases[] = {
        {"password of 16 fills the field", VerifyPasswordPassword, 0, "ABCDEFGHIJKLMNOP", 16},
        {"password of 17 is cut", VerifyPasswordPassword, 0, "ABCDEFGHIJKLMNOPQ", 16},
        {"boot password cut to 32", BootPasswordValue, boot, std::string(40, 'b'), 32},
        {"unlock boot password cut to 32", UnlockVolumesBootPassword, boot, std::string(33, 'u'),
         32},
        {"IKEK name of 64", IKEKValue, 0, std::string(64, 'k'), 64},
        {"a room beyond the member", ServerNameText, 100, std::string(80, 's'), 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> buffer(4096, 0);
        EncryptionFields area(buffer.data(), buffer.size());
        EXPECT_EQ(c.room == 0 ? area.setText(c.field, c.text) : area.setText(c.field, c.text, c.room), c.copied);
        EXPECT_EQ(area.text(c.field), c.text.substr(0, c.copied));
        EXPECT_EQ(buffer[c.field.offset + c.copied], 0) << "the byte after the text";
    }
    // A member past the end of a short answer reads nothing.
    std::vector<unsigned char> shortAnswer(8, 0xFF);
    EncryptionFields partial(shortAnswer.data(), shortAnswer.size());
    EXPECT_EQ(partial.number(DriveFeaturesDriveType), 0u);
    EXPECT_EQ(partial.text(GetServerServerName), "");
    EXPECT_EQ(partial.setText(DriveFeaturesPassword, "secret"), 0u);
}

} // namespace
