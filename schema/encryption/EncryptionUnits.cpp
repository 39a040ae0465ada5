// The services of single units: encrypting a drive or logical drive,
// returning it to plaintext, crypto erase, new data keys or master keys,
// drive options, unlocking volumes with the boot password, rescanning the
// keys, and reading the controller's key.
#include "schema/controllers/ArrayController.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/EncryptionRequest.h"

namespace {

namespace Layout = StructureLayouts::EncryptionLayout;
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

static constexpr const auto& RekeyPassword = Layout::Rekey::field("bPassword");
static constexpr const auto& RekeyRole = Layout::Rekey::field("dwRole");
static constexpr const auto& RekeyKeyType = Layout::Rekey::field("dwKeyType");
static constexpr const auto& RekeyIndex = Layout::Rekey::field("dwIndex");
static constexpr const auto& RekeyDriveType = Layout::Rekey::field("dwDriveType");

void Encryption::sendUnitRequest(uint32_t keyType, uint32_t index, uint32_t driveType, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionRekey> request;
    fillLogin(*this, request.fields, RekeyPassword, RekeyRole);
    request.fields.setNumber(RekeyKeyType, keyType);
    request.fields.setNumber(RekeyIndex, index);
    request.fields.setNumber(RekeyDriveType, driveType);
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

static constexpr const auto& DriveFeaturesPassword = Layout::DriveFeatures::field("bPassword");
static constexpr const auto& DriveFeaturesRole = Layout::DriveFeatures::field("dwRole");
static constexpr const auto& DriveFeaturesFeature = Layout::DriveFeatures::field("wFeature");
static constexpr const auto& DriveFeaturesOption = Layout::DriveFeatures::field("wOption");
static constexpr const auto& DriveFeaturesDriveNumber = Layout::DriveFeatures::field("dwDriveNumber");
static constexpr const auto& DriveFeaturesDriveType = Layout::DriveFeatures::field("dwDriveType");

void Encryption::SetDriveOptions(unsigned int unit, unsigned short feature, unsigned short option,
                                 unsigned short deviceType, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionDriveFeatures> request;
    fillLogin(*this, request.fields, DriveFeaturesPassword, DriveFeaturesRole);
    request.fields.setNumber(DriveFeaturesFeature, feature);
    request.fields.setNumber(DriveFeaturesOption, option);
    request.fields.setNumber(DriveFeaturesDriveNumber, unit);
    request.fields.setNumber(DriveFeaturesDriveType, deviceType);
    BMICDevice& transport = *m_pController;
    send(transport, request, result);
    ResetLastAccess();
}

static constexpr const auto& UnlockVolumesCount = Layout::UnlockVolumes::field("bCount");
static constexpr const auto& UnlockVolumesBootPassword = Layout::UnlockVolumes::field("bBootPassword");

void Encryption::UnlockLogicalUnits(std::string& bootPassword, Core::OperationReturn& result)
{
    if (!m_pController)
        return;
    Staged<SetControllerEncryptionUnlockVolumes> request;
    request.fields.setNumber(UnlockVolumesCount, OneBootPassword);
    request.fields.setText(UnlockVolumesBootPassword, bootPassword, Layout::BootPasswordLength);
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

static constexpr const auto& GetKeyKey = Layout::GetKey::field("bKey");

void Encryption::GetEncryptionKey(unsigned char* key)
{
    if (key == nullptr)
        return;
    const auto& field = GetKeyKey;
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
