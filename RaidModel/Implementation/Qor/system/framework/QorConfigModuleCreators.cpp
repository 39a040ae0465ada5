#include "RaidModel/Implementation/Qor/system/framework/QorConfigModuleCreators.h"

#include "operations/encryption/keys/WriteClearEncryptionModeServer.h"
#include "operations/encryption/volumes/WriteSetEncryptionCryptoErase.h"
#include "operations/encryption/logins/WriteSetEncryptionBootPassword.h"
#include "operations/encryption/volumes/WriteSetEncryptionDisableOnUnit.h"
#include "operations/encryption/volumes/WriteSetEncryptionDriveOptions.h"
#include "operations/encryption/logins/WriteSetEncryptionEnableBootPassword.h"
#include "operations/encryption/volumes/WriteSetEncryptionEncode.h"
#include "operations/encryption/controller/WriteSetEncryptionFirmwareLock.h"
#include "operations/encryption/keys/WriteSetEncryptionLocalKEKCache.h"
#include "operations/encryption/logins/WriteSetEncryptionLogin.h"
#include "operations/encryption/logins/WriteSetEncryptionManageUser.h"
#include "operations/encryption/keys/WriteSetEncryptionMode.h"
#include "operations/encryption/keys/WriteSetEncryptionModeEnable.h"
#include "operations/encryption/keys/WriteSetEncryptionModeKeyName.h"
#include "operations/encryption/keys/WriteSetEncryptionModeMixedVols.h"
#include "operations/encryption/keys/WriteSetEncryptionModeKeyManager.h"
#include "operations/encryption/keys/WriteSetEncryptionModeServer.h"
#include "operations/encryption/volumes/WriteSetEncryptionRekey.h"
#include "operations/encryption/controller/WriteSetEncryptionOneButtonSetup.h"
#include "operations/encryption/logins/WriteSetEncryptionPasswords.h"
#include "operations/encryption/logins/WriteSetEncryptionRecoverPassword.h"
#include "operations/encryption/logins/WriteSetEncryptionRemoveBootPassword.h"
#include "operations/encryption/logins/WriteSetEncryptionResetRoles.h"
#include "operations/encryption/controller/WriteSetEncryptionReturnToFactory.h"
#include "operations/encryption/keys/WriteSetEncryptionSetServerName.h"
#include "operations/encryption/volumes/WriteSetEncryptionUnlockVolumes.h"
#include "operations/encryption/volumes/WriteSetEncryptionVolatileKey.h"
#include "operations/encryption/keys/WriteSetEncryptionKEK.h"
#include "operations/encryption/logins/WriteSetEncryptionLogout.h"
#include "operations/encryption/keys/WriteSetEncryptionRescanKeys.h"
#include "operations/encryption/logins/WriteSetEncryptionRecoveryParams.h"
#include "operations/encryption/keys/WriteSetEncryptionForeignLocalKeyImport.h"
#include "operations/encryption/logins/WriteSetEncryptionControllerPasswordSkip.h"

Interface::ConfigMod::OperationCreatorList configModuleCreators()
{
    using Interface::ConfigMod::creatorOf;
    Interface::ConfigMod::OperationCreatorList creators;
    creators.push_back(creatorOf<Operations::WriteSetEncryptionFirmwareLock>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionModeEnable>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionSetServerName>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionEnableBootPassword>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionRemoveBootPassword>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionEncode>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionDisableOnUnit>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionUnlockVolumes>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionManageUser>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionResetRoles>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionRekey>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionCryptoErase>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionDriveOptions>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionModeMixedVols>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionModeKeyName>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionVolatileKey>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionLocalKEKCache>());
    creators.push_back(creatorOf<Operations::WriteClearEncryptionModeServer>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionOneButtonSetup>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionModeServer>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionMode>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionLogin>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionPasswords>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionRecoverPassword>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionModeKeyManager>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionBootPassword>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionReturnToFactory>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionKEK>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionLogout>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionRescanKeys>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionRecoveryParams>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionForeignLocalKeyImport>());
    creators.push_back(creatorOf<Operations::WriteSetEncryptionControllerPasswordSkip>());
    return creators;
}
