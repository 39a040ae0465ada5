// Taking over the enumeration record, opening and closing the controller's
// firmware-API handle, and the settings read once the handle is open.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/familycalls/fsa/FsaPasswordCallback.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterOemVendors.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/translations/QorTextCopies.h"
#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/logical/snapshots/FsaVerifyContainer.h"
#include "fsaapi/spares/FsaFailoverOption.h"
#include "platform/Kernel.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapterOpen";
constexpr int OpenAttempts = 5;
constexpr unsigned PausedRetryMilliseconds = 1000;
constexpr size_t NodeNameLength = 17;
constexpr size_t TypeTextLength = 21;

bool beginsWith(const std::string& text, const char* word)
{
    return word != nullptr && word[0] != '\0' && text.compare(0, std::strlen(word), word) == 0;
}

struct VendorAndModel {
    std::string vendor;
    std::string model;
};

// Splits the type text into vendor and model texts.
VendorAndModel splitTypeText(const std::string& text, uint32_t oemType)
{
    if (const QorOemVendorRow* row = findOemVendorRow(oemType)) {
        if (row->vendorWord != nullptr && !beginsWith(text, row->vendorWord))
            return {row->vendorWord, text};
        if (row->makerName != nullptr && (beginsWith(text, row->modelPrefix) || beginsWith(text, row->familyWord)))
            return {row->makerName, text};
    }
    if (text.empty())
        return {"", ""};
    if (text[0] == ' ')
        return {"", text.substr(1)};
    const size_t blank = text.find(' ');
    if (blank == std::string::npos)
        return {text, ""};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

} // namespace

void QorAdapter::setFsaEnumInfo(const _tagFSA_ADAPTER_ENUM_INFO* record)
{
    WCharToString(m_adapterName, record->adapterName, NodeNameLength);

    char typeText[TypeTextLength + 1] = {};
    WCharToBuff(typeText, record->adapterTypeText, TypeTextLength);
    typeText[TypeTextLength] = '\0';
    const VendorAndModel split = splitTypeText(typeText, record->oemCode);
    setDeviceVendor(split.vendor.c_str());
    setDeviceName(split.model.c_str());

    m_fsaAvailability = static_cast<uint32_t>(record->availability);
    if (m_fsaAvailability == AvailabilityNeedsNewerDriver)
        adapterStatus = static_cast<EnumControllerStatus>(StatusDriverUpdateRequired);

    m_generalInfo.adapterType = record->adapterType;
    m_generalInfo.clusterWord = record->reserved1;
    m_generalInfo.adapterSerial[0] = record->serialNumber;
    m_generalInfo.adapterSerial[1] = record->secondIdentifier;
    m_generalInfo.fsaOem = record->oemCode;
    m_generalInfo.fsaMaxNumberPorts = record->supplementWord;
    m_enumSerialWord = record->serialNumber;
    m_bHasFilterDriver = record->reservedFlag != 0;
}

void QorAdapter::fsaOpen(Ret* ret)
{
    if (m_hAdapter == nullptr) {
        if (m_fsaAvailability == AvailabilityNeedsNewerDriver)
            return;
        FSA_STATUS status = FSA_STS_FAILURE;
        for (int attempt = 1; attempt <= OpenAttempts; ++attempt) {
            status = FsaOpenAdapter2A(m_adapterName.c_str(), nullptr, FsaWriteHandleGrabber::InterfaceVersion,
                                      FSA_ACC_READ_ONLY, 1, fsaPasswordCallback, this, &m_hAdapter, &m_hPartner);
            if (status != FSA_STS_ADAPTER_PAUSED_AT_OPEN)
                break;
            Platform::sleepMilliseconds(PausedRetryMilliseconds);
        }
        if (!fsaOpenSucceeded(status)) {
            m_hAdapter = nullptr;
            m_hPartner = 0;
            adapterStatus = static_cast<EnumControllerStatus>(StatusInaccessible);
            if (ret != nullptr) {
                ret->ReturnCode = -5;
                ret->APIReturnCode = status;
            }
            QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaOpenAdapter2A()",
                           status);
        }
        if (m_hAdapter == nullptr)
            return;
    }

    FSA_GENERAL_INFO2 info;
    std::memset(&info, 0, sizeof info);
    const FSA_STATUS read = FsaGetGeneralInformation2Ex(m_hAdapter, 0, &info, 0);
    if (read != FSA_STS_SUCCESS) {
        if (ret != nullptr) {
            ret->ReturnCode = -5;
            ret->APIReturnCode = read;
            QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                           "FsaGetGeneralInformation2Ex()", read);
        }
        fsaClose();
        return;
    }

    adapterStatus = static_cast<EnumControllerStatus>(StatusOK);
    setFsaGeneralInfo(&info);
    if (getFeature(featHBAMode) != 0 && info.controllerModeCode == 2)
        setFeature(featTB3Supported, 0);

    readCopyBack();
    readDataScrubbing();
    m_dataScrubErrCount = 0;
    m_dataScrubFixedErrCount = 0;

    FsaGetPCIIds(m_hAdapter, &m_pciIds);
    m_versionMatchStatus = 2;
    pciVendorID = m_pciIds.vendorId;
    pciDeviceID = m_pciIds.deviceId;
    pciSubVendorID = m_pciIds.subsystemVendorId;
    pciSubDeviceID = m_pciIds.subsystemId;

    const FSA_STATUS options = FsaGetContainerOptions(m_hAdapter, &m_containerOptions);
    if (options != FSA_STS_SUCCESS) {
        if (ret != nullptr) {
            ret->ReturnCode = -5;
            ret->APIReturnCode = options;
        }
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaGetContainerOptions()",
                       options);
    }
    m_maxRaid1EMembers = static_cast<int>(m_containerOptions[100 / 4]);
    m_maxRaid5EEMembers = static_cast<int>(m_containerOptions[84 / 4]);
    m_maxRaid6Members = static_cast<int>(m_containerOptions[68 / 4]);

    readAutomaticFailover(ret);
}

bool QorAdapter::isFsaOpen(Ret* ret)
{
    if (m_hAdapter == nullptr)
        fsaOpen(ret);
    return m_hAdapter != nullptr;
}

void QorAdapter::fsaClose()
{
    if (m_hAdapter == nullptr)
        return;
    if (!m_bKeepHandleOpen)
        FsaCloseAdapter(m_hAdapter);
    m_hAdapter = nullptr;
    m_hPartner = 0;
    adapterStatus = static_cast<EnumControllerStatus>(StatusInaccessible);
}

void QorAdapter::readCopyBack()
{
    uint32_t value = 0;
    if (getFeature(featCopyBack) != 0)
        FsaGetCopyback(m_hAdapter, &value);
    copyBackEnabled = value != 0;
}

void QorAdapter::readAutomaticFailover(Ret* ret)
{
    uint32_t failover = 0;
    const FSA_STATUS status = FsaGetAutomaticFailover(m_hAdapter, &failover);
    if (status == FSA_STS_SUCCESS) {
        autoFailoverEnabled = ((failover >> 2) & 1u) != 0;
        return;
    }
    if (ret != nullptr) {
        ret->ReturnCode = -5;
        ret->APIReturnCode = status;
    }
    QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaGetAutomaticFailover()",
                   status);
}

void QorAdapter::readDataScrubbing()
{
    FSA_VERIFY_INFO state;
    FSA_VERIFY_PARAMS record;
    std::memset(&state, 0, sizeof state);
    std::memset(&record, 0, sizeof record);
    FSA_STATUS status = FsaVerifyContainerGetInfo2(m_hAdapter, &state, &record);
    if (status == FSA_STS_SUCCESS) {
        switch (record.periodDays) {
        case 2:
            dataScrubRate = 1;
            break;
        case 3:
            dataScrubRate = 2;
            break;
        case 1:
            dataScrubRate = 0;
            break;
        default:
            dataScrubRate = record.periodDays;
            break;
        }
    } else {
        status = FsaVerifyContainerGetInfo(m_hAdapter, &state);
    }
    if (status == FSA_STS_SUCCESS && state.on != 0)
        dataScrubbingActive = true;
}
