// The services of single units: encrypting a drive or logical drive,
// returning it to plaintext, crypto erase, new data keys or master keys,
// drive options, unlocking volumes with the boot password, rescanning the
// keys, and reading the controller's key.
#include "schema/controllers/ArrayController.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/EncryptionRequest.h"

namespace {

namespace Layout = EncryptionLayout;
using EncryptionRequest::fillLogin;
using EncryptionRequest::send;
using EncryptionRequest::Staged;

// dwKeyType of the unit request.
constexpr uint32_t RekeyAllMasterKeys = 1;
constexpr uint32_t RekeyDataKey = 2;
constexpr uint32_t EncodeKeepingData = 4;
constexpr uint32_t EncodeDiscardingData = 8;
constexpr uint32_t ReturnToPlaintext = 16;
constexpr uint32_t OneBootPassword = 1;

} // namespace

void Encryption::sendUnitRequest(uint32_t keyType, uint32_t index, uint32_t driveType, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionRekey> request;
    fillLogin(*this, request.fields, Layout::Rekey::field("bPassword"), Layout::Rekey::field("dwRole"));
    request.fields.setNumber(Layout::Rekey::field("dwKeyType"), keyType);
    request.fields.setNumber(Layout::Rekey::field("dwIndex"), index);
    request.fields.setNumber(Layout::Rekey::field("dwDriveType"), driveType);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

void Encryption::EncodeUnit(eDeviceType type, unsigned int unit, bool keepData, Core::OperationReturn& result)
{
    sendUnitRequest(keepData ? EncodeKeepingData : EncodeDiscardingData, unit, type, result);
}

void Encryption::DisableEncryptionOnUnit(eDeviceType type, unsigned int unit, Core::OperationReturn& result)
{
    sendUnitRequest(ReturnToPlaintext, unit, type, result);
}

void Encryption::SetVolumeToPlainText(unsigned short number, Core::OperationReturn& result)
{
    sendUnitRequest(ReturnToPlaintext, number, LOGICAL_DRIVE, result);
}

void Encryption::CryptoEraseLogicalUnit(unsigned int number, Core::OperationReturn& result)
{
    EncodeUnit(LOGICAL_DRIVE, number, false, result);
    ResetLastAccess();
}

void Encryption::RekeyPhysicalUnitDEK(unsigned int number, Core::OperationReturn& result)
{
    sendUnitRequest(RekeyDataKey, number, PHYSICAL_DRIVE, result);
}

void Encryption::RekeyLogicalUnitDEK(unsigned int number, Core::OperationReturn& result)
{
    sendUnitRequest(RekeyDataKey, number, LOGICAL_DRIVE, result);
}

void Encryption::RekeyAllKEKs(Core::OperationReturn& result) { sendUnitRequest(RekeyAllMasterKeys, 0, 0, result); }

void Encryption::SetDriveOptions(unsigned int unit, unsigned short feature, unsigned short option,
                                 unsigned short deviceType, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionDriveFeatures> request;
    fillLogin(*this, request.fields, Layout::DriveFeatures::field("bPassword"), Layout::DriveFeatures::field("dwRole"));
    request.fields.setNumber(Layout::DriveFeatures::field("wFeature"), feature);
    request.fields.setNumber(Layout::DriveFeatures::field("wOption"), option);
    request.fields.setNumber(Layout::DriveFeatures::field("dwDriveNumber"), unit);
    request.fields.setNumber(Layout::DriveFeatures::field("dwDriveType"), deviceType);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

void Encryption::UnlockLogicalUnits(std::string& bootPassword, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionUnlockVolumes> request;
    request.fields.setNumber(Layout::UnlockVolumes::field("bCount"), OneBootPassword);
    request.fields.setText(Layout::UnlockVolumes::field("bBootPassword"), bootPassword, Layout::BootPasswordLength);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
}

void Encryption::RescanKeys(Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionRescanKeys> request;
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
}

void Encryption::GetEncryptionKey(unsigned char* key)
{
    if (key == nullptr)
        return;
    const auto& field = Layout::GetKey::field("bKey");
    bool copied = false;
    if (m_pController) {
        Core::OperationReturn own;
        SenseEncryptionGetKey sense;
        // The key is never served from the command cache, nor kept there.
        sense.NoCache(true);
        BMICDevice& transport = *m_pController;
        if (DeviceCommandReturn::executeCommand(sense, transport, own) && own) {
            EncryptionFields answer(sense.payload.bytes(), sense.payload.size());
            copied = answer.copyOut(field, key, field.size);
            answer.zero(field);
        }
        // The sense zeroes its whole answer when it goes.
    }
    if (!copied)
        Common::wipeBytes(key, field.size);
}
