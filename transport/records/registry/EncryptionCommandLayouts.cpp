// The layouts of the encryption command buffers, registered from the tables
// the encryption commands fill and read (one table each, in
// EncryptionLayouts.h), with the members that hold a password, a recovery
// answer or a key marked secret there.
#include "transport/records/registry/StructureLayouts.h"

#include "transport/records/bmic/encryption/EncryptionLayouts.h"

namespace StructureLayouts {

namespace {
namespace E = StructureLayouts::EncryptionLayout;
} // namespace

const StructureLayout::Structure EncryptionCommandLayouts[] = {
    StructureLayout::structure("ENCRYPTION_SET_MODE", E::SetMode::RecordSize, E::SetMode::Members),
    StructureLayout::structure("ENCRYPTION_RETURN_TO_FACTORY", E::ReturnToFactory::RecordSize, E::ReturnToFactory::Members),
    StructureLayout::structure("ENCRYPTION_LOCK_FIRMWARE", E::LockFirmware::RecordSize, E::LockFirmware::Members),
    StructureLayout::structure("ENCRYPTION_PASSWORD", E::Password::RecordSize, E::Password::Members),
    StructureLayout::structure("ENCRYPTION_VERIFY_PASSWORD", E::VerifyPassword::RecordSize, E::VerifyPassword::Members),
    StructureLayout::structure("ENCRYPTION_LOCAL_KEK", E::LocalKEK::RecordSize, E::LocalKEK::Members),
    StructureLayout::structure("ENCRYPTION_IKEK", E::IKEK::RecordSize, E::IKEK::Members),
    StructureLayout::structure("ENCRYPTION_REKEY", E::Rekey::RecordSize, E::Rekey::Members),
    StructureLayout::structure("ENCRYPTION_PASSWORD_RECOVERY", E::PasswordRecovery::RecordSize, E::PasswordRecovery::Members),
    StructureLayout::structure("ENCRYPTION_GET_KEY", E::GetKey::RecordSize, E::GetKey::Members),
    StructureLayout::structure("ENCRYPTION_GET_SERVER", E::GetServer::RecordSize, E::GetServer::Members),
    StructureLayout::structure("ENCRYPTION_PASSWORD_RECOVERY_PARAMS", E::RecoveryParams::RecordSize, E::RecoveryParams::Members),
    StructureLayout::structure("ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK", E::RecoveryParamsCheck::RecordSize, E::RecoveryParamsCheck::Members),
    StructureLayout::structure("ENCRYPTION_SERVER_NAME", E::ServerName::RecordSize, E::ServerName::Members),
    StructureLayout::structure("ENCRYPTION_RESCAN_KEYS", E::RescanKeys::RecordSize, E::RescanKeys::Members),
    StructureLayout::structure("ENCRYPTION_BOOT_PASSWORD", E::BootPassword::RecordSize, E::BootPassword::Members),
    StructureLayout::structure("ENCRYPTION_UNLOCK_VOLUMES", E::UnlockVolumes::RecordSize, E::UnlockVolumes::Members),
    StructureLayout::structure("ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", E::ForeignLocalKeyImport::RecordSize, E::ForeignLocalKeyImport::Members),
    StructureLayout::structure("ENCRYPTION_BOOT_PASSWORD_STATUS", E::BootPasswordStatus::RecordSize, E::BootPasswordStatus::Members),
    StructureLayout::structure("ENCRYPTION_BOOT_STATUS", E::BootStatus::RecordSize, E::BootStatus::Members),
    StructureLayout::structure("ENCRYPTION_PASSWORD_STATUS", E::PasswordStatus::RecordSize, E::PasswordStatus::Members),
    StructureLayout::structure("ENCRYPTION_KEY_MANAGER_STATUS", E::KeyManagerStatus::RecordSize, E::KeyManagerStatus::Members),
    StructureLayout::structure("ENCRYPTION_IKEK_STATUS", E::IKEKStatus::RecordSize, E::IKEKStatus::Members),
    StructureLayout::structure("ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES", E::LocalKEKCacheAttributes::RecordSize, E::LocalKEKCacheAttributes::Members),
    StructureLayout::structure("ENCRYPTION_LOCAL_KEK_CACHE", E::LocalKEKCache::RecordSize, E::LocalKEKCache::Members),
    StructureLayout::structure("ENCRYPTION_ROLE_SERVICES", E::RoleServices::RecordSize, E::RoleServices::Members),
    StructureLayout::structure("ENCRYPTION_ROLE_SERVICES_RESET", E::RoleServicesReset::RecordSize, E::RoleServicesReset::Members),
    StructureLayout::structure("ENCRYPTION_DRIVE_FEATURES", E::DriveFeatures::RecordSize, E::DriveFeatures::Members),
    StructureLayout::structure("ENCRYPTION_ROLE_ATTRIBUTES", E::RoleAttributes::RecordSize, E::RoleAttributes::Members),
};
const std::size_t EncryptionCommandLayoutsCount = sizeof EncryptionCommandLayouts / sizeof EncryptionCommandLayouts[0];

} // namespace StructureLayouts
