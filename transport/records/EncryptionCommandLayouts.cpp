// The layouts of the encryption command buffers, registered from the tables
// the encryption commands fill and read (one table each), with each
// member's registry type: a byte array, or a word or double word. The
// members holding a password, a recovery answer or a key are marked
// secret, so a decoded buffer shows them only as a mask.
#include "transport/records/StructureLayouts.h"

#include "transport/records/EncryptionLayouts.h"

#include <array>
#include <string_view>

namespace StructureLayouts {

namespace {

constexpr std::string_view typeOf(const EncryptionLayout::Member& member)
{
    switch (member.type) {
    case EncryptionLayout::Type::WORD:
        return member.size == 2 ? "WORD" : "WORD []";
    case EncryptionLayout::Type::DWORD:
        return member.size == 4 ? "DWORD" : "DWORD []";
    case EncryptionLayout::Type::BYTE:
        break;
    }
    return member.size == 1 ? "BYTE" : "BYTE []";
}

constexpr bool secret(std::string_view name)
{
    for (std::string_view held : {"bPassword", "bMyPassword", "bNewPassword", "bBootPassword", "bAnswer", "bKey"})
        if (name == held)
            return true;
    return false;
}

template <std::size_t N>
constexpr std::array<StructureLayout::Member, N> registered(const EncryptionLayout::Member (&members)[N])
{
    std::array<StructureLayout::Member, N> result{};
    for (std::size_t i = 0; i < N; ++i)
        result[i] = StructureLayout::Member{members[i].name, members[i].offset, members[i].size, typeOf(members[i]),
                                            secret(members[i].name)};
    return result;
}

namespace E = EncryptionLayout;

constexpr auto SetMode = registered(E::SetMode);
constexpr auto ReturnToFactory = registered(E::ReturnToFactory);
constexpr auto LockFirmware = registered(E::LockFirmware);
constexpr auto Password = registered(E::Password);
constexpr auto VerifyPassword = registered(E::VerifyPassword);
constexpr auto LocalKEK = registered(E::LocalKEK);
constexpr auto IKEK = registered(E::IKEK);
constexpr auto Rekey = registered(E::Rekey);
constexpr auto PasswordRecovery = registered(E::PasswordRecovery);
constexpr auto GetKey = registered(E::GetKey);
constexpr auto GetServer = registered(E::GetServer);
constexpr auto RecoveryParams = registered(E::RecoveryParams);
constexpr auto RecoveryParamsCheck = registered(E::RecoveryParamsCheck);
constexpr auto ServerName = registered(E::ServerName);
constexpr auto RescanKeys = registered(E::RescanKeys);
constexpr auto BootPassword = registered(E::BootPassword);
constexpr auto UnlockVolumes = registered(E::UnlockVolumes);
constexpr auto ForeignLocalKeyImport = registered(E::ForeignLocalKeyImport);
constexpr auto BootPasswordStatus = registered(E::BootPasswordStatus);
constexpr auto BootStatus = registered(E::BootStatus);
constexpr auto PasswordStatus = registered(E::PasswordStatus);
constexpr auto KeyManagerStatus = registered(E::KeyManagerStatus);
constexpr auto IKEKStatus = registered(E::IKEKStatus);
constexpr auto LocalKEKCacheAttributes = registered(E::LocalKEKCacheAttributes);
constexpr auto LocalKEKCache = registered(E::LocalKEKCache);
constexpr auto RoleServices = registered(E::RoleServices);
constexpr auto RoleServicesReset = registered(E::RoleServicesReset);
constexpr auto DriveFeatures = registered(E::DriveFeatures);
constexpr auto RoleAttributes = registered(E::RoleAttributes);

template <std::size_t N>
constexpr StructureLayout::Structure structure(std::string_view name, const std::array<StructureLayout::Member, N>& members)
{
    const E::Layout* layout = E::find(name);
    return StructureLayout::Structure{name, layout == nullptr ? 0 : layout->size, members.data(), N};
}

} // namespace

const StructureLayout::Structure EncryptionCommandLayouts[] = {
    structure("ENCRYPTION_SET_MODE", SetMode),
    structure("ENCRYPTION_RETURN_TO_FACTORY", ReturnToFactory),
    structure("ENCRYPTION_LOCK_FIRMWARE", LockFirmware),
    structure("ENCRYPTION_PASSWORD", Password),
    structure("ENCRYPTION_VERIFY_PASSWORD", VerifyPassword),
    structure("ENCRYPTION_LOCAL_KEK", LocalKEK),
    structure("ENCRYPTION_IKEK", IKEK),
    structure("ENCRYPTION_REKEY", Rekey),
    structure("ENCRYPTION_PASSWORD_RECOVERY", PasswordRecovery),
    structure("ENCRYPTION_GET_KEY", GetKey),
    structure("ENCRYPTION_GET_SERVER", GetServer),
    structure("ENCRYPTION_PASSWORD_RECOVERY_PARAMS", RecoveryParams),
    structure("ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK", RecoveryParamsCheck),
    structure("ENCRYPTION_SERVER_NAME", ServerName),
    structure("ENCRYPTION_RESCAN_KEYS", RescanKeys),
    structure("ENCRYPTION_BOOT_PASSWORD", BootPassword),
    structure("ENCRYPTION_UNLOCK_VOLUMES", UnlockVolumes),
    structure("ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", ForeignLocalKeyImport),
    structure("ENCRYPTION_BOOT_PASSWORD_STATUS", BootPasswordStatus),
    structure("ENCRYPTION_BOOT_STATUS", BootStatus),
    structure("ENCRYPTION_PASSWORD_STATUS", PasswordStatus),
    structure("ENCRYPTION_KEY_MANAGER_STATUS", KeyManagerStatus),
    structure("ENCRYPTION_IKEK_STATUS", IKEKStatus),
    structure("ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES", LocalKEKCacheAttributes),
    structure("ENCRYPTION_LOCAL_KEK_CACHE", LocalKEKCache),
    structure("ENCRYPTION_ROLE_SERVICES", RoleServices),
    structure("ENCRYPTION_ROLE_SERVICES_RESET", RoleServicesReset),
    structure("ENCRYPTION_DRIVE_FEATURES", DriveFeatures),
    structure("ENCRYPTION_ROLE_ATTRIBUTES", RoleAttributes),
};
const std::size_t EncryptionCommandLayoutsCount = sizeof EncryptionCommandLayouts / sizeof EncryptionCommandLayouts[0];

} // namespace StructureLayouts
