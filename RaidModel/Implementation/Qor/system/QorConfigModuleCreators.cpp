#include "RaidModel/Implementation/Qor/system/QorConfigModuleCreators.h"

#include "operations/encryption/WriteClearEncryptionModeServer.h"
#include "operations/encryption/WriteSetEncryptionCryptoErase.h"
#include "operations/encryption/WriteSetEncryptionBootPassword.h"
#include "operations/encryption/WriteSetEncryptionDisableOnUnit.h"
#include "operations/encryption/WriteSetEncryptionDriveOptions.h"
#include "operations/encryption/WriteSetEncryptionEnableBootPassword.h"
#include "operations/encryption/WriteSetEncryptionEncode.h"
#include "operations/encryption/WriteSetEncryptionFirmwareLock.h"
#include "operations/encryption/WriteSetEncryptionLocalKEKCache.h"
#include "operations/encryption/WriteSetEncryptionLogin.h"
#include "operations/encryption/WriteSetEncryptionManageUser.h"
#include "operations/encryption/WriteSetEncryptionMode.h"
#include "operations/encryption/WriteSetEncryptionModeEnable.h"
#include "operations/encryption/WriteSetEncryptionModeKeyName.h"
#include "operations/encryption/WriteSetEncryptionModeMixedVols.h"
#include "operations/encryption/WriteSetEncryptionModeKeyManager.h"
#include "operations/encryption/WriteSetEncryptionModeServer.h"
#include "operations/encryption/WriteSetEncryptionRekey.h"
#include "operations/encryption/WriteSetEncryptionOneButtonSetup.h"
#include "operations/encryption/WriteSetEncryptionPasswords.h"
#include "operations/encryption/WriteSetEncryptionRecoverPassword.h"
#include "operations/encryption/WriteSetEncryptionRemoveBootPassword.h"
#include "operations/encryption/WriteSetEncryptionResetRoles.h"
#include "operations/encryption/WriteSetEncryptionReturnToFactory.h"
#include "operations/encryption/WriteSetEncryptionSetServerName.h"
#include "operations/encryption/WriteSetEncryptionUnlockVolumes.h"
#include "operations/encryption/WriteSetEncryptionVolatileKey.h"
#include "operations/encryption/WriteSetEncryptionKEK.h"
#include "operations/encryption/WriteSetEncryptionLogout.h"
#include "operations/encryption/WriteSetEncryptionRescanKeys.h"
#include "operations/encryption/WriteSetEncryptionRecoveryParams.h"
#include "operations/encryption/WriteSetEncryptionForeignLocalKeyImport.h"
#include "operations/encryption/WriteSetEncryptionControllerPasswordSkip.h"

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
