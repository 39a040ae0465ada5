#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASPhy.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorDfeRecord.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"

#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorSASPhy";
constexpr FSA_STATUS NoAdapterObject = FSA_STS_BAD_PARAMETER;
constexpr uint8_t DfeVersion = 1;

// A SAS address as sixteen capital hexadecimal digits, most significant
// byte first, and the end.
struct SasAddressText {
    explicit SasAddressText(const uint8_t* bytes)
    {
        static constexpr char Digits[] = "0123456789ABCDEF";
        for (unsigned k = 0; k < 8; ++k) {
            text[2 * k] = Digits[bytes[k] >> 4];
            text[2 * k + 1] = Digits[bytes[k] & 0xF];
        }
        text[16] = '\0';
    }
    char text[17];
};

SasAddressText addressAt(const FsaByteReader& in, size_t offset)
{
    uint8_t bytes[8];
    in.copy(offset, bytes, sizeof bytes);
    return SasAddressText(bytes);
}

} // namespace

std::string qorSasAddressText(const uint8_t* bytes) { return SasAddressText(bytes).text; }

QorSASPhy::QorSASPhy(const FSA_SAS_PHY_INFO* record)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSASPhy::QorSASPhy(const FSA_SAS_ADAPTER_PHY_INFO *pSasInfoIN)");
    if (record == nullptr)
        return;
    const FsaByteReader in(record->bytes, sizeof record->bytes);
    using Field = FSA_SAS_PHY_INFO;
    initiatorProtocols = in.u8(Field::InitiatorProtocols);
    targetProtocols = in.u8(Field::TargetProtocols);
    setSASaddress(addressAt(in, Field::SasAddress).text);
    address.setSASPhyID(in.u8(Field::PhyIdentifier));
    negPhyLinkRate = static_cast<EnumSASNegotiatedLinkRate>(in.u8(Field::NegotiatedLinkRate));
    hwMinPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(in.u8(Field::HardwareMinLinkRate));
    hwMaxPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(in.u8(Field::HardwareMaxLinkRate));
    phyChangeCount = in.u8(Field::PhyChangeCount);
    attachedDeviceType = static_cast<EnumSASDeviceType>(in.u8(Field::AttachedDeviceType));
    attachedInitiatorProtocols = in.u8(Field::AttachedInitiatorProtocols);
    attachedTargetProtocols = in.u8(Field::AttachedTargetProtocols);
    setAttachedSASaddress(addressAt(in, Field::AttachedSasAddress).text);
    attachedPhyID = in.u8(Field::AttachedPhyIdentifier);
    // The record carries no programmed rates: 1.5 and 3.0 Gb/s.
    progMinPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(SAS_LINK_1_5_GBPS);
    progMaxPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(SAS_LINK_3_GBPS);
    virtualPhy = false;
    pathTimeout = 0;
    routingType = static_cast<EnumSASRoutingType>(0);
    updateSASPhyErrorLogs(record);
}

QorSASPhy::QorSASPhy(const FSA_SAS_PHY_DESCRIPTOR* record)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSASPhy::QorSASPhy(const FSA_SAS_DISK_PHY_INFO *pSasInfoIN)");
    if (record == nullptr)
        return;
    const FsaByteReader in(record->bytes, sizeof record->bytes);
    using Field = FSA_SAS_PHY_DESCRIPTOR;
    address.setSASPhyID(in.u8(Field::PhyIdentifier));
    attachedDeviceType = static_cast<EnumSASDeviceType>((in.u8(Field::AttachedDeviceType) >> 4) & 0x7u);
    negPhyLinkRate = static_cast<EnumSASNegotiatedLinkRate>(in.u8(Field::NegotiatedLinkRate) & 0xFu);
    attachedInitiatorProtocols = in.u8(Field::AttachedInitiatorProtocols);
    attachedTargetProtocols = in.u8(Field::AttachedTargetProtocols);
    setSASaddress(addressAt(in, Field::SasAddress).text);
    setAttachedSASaddress(addressAt(in, Field::AttachedSasAddress).text);
    attachedPhyID = in.u8(Field::AttachedPhyIdentifier);
    progMinPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(in.u8(Field::MinLinkRates) >> 4);
    hwMinPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(in.u8(Field::MinLinkRates) & 0xFu);
    progMaxPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(in.u8(Field::MaxLinkRates) >> 4);
    hwMaxPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(in.u8(Field::MaxLinkRates) & 0xFu);
    initiatorProtocols = 0;
    targetProtocols = 0;
    phyChangeCount = 0;
    virtualPhy = false;
    pathTimeout = 0;
    routingType = static_cast<EnumSASRoutingType>(0);
    phyIdentifier = 0;
    invalidDwordCount = runningDisparityErrorCount = lossOfDwordSyncCount = phyResetProblemCount = 0;
}

QorSASPhy::~QorSASPhy()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorSASPhy::~QorSASPhy()");
}

bool QorSASPhy::isInstanceOf(const char* name) const
{
    return isClassName(name, "QorSASPhy") || SASPhy::isInstanceOf(name);
}

const char* QorSASPhy::typeName() const { return "QorSASPhy"; }

const char* QorSASPhy::serializedName() const { return "SASPhy"; }

void QorSASPhy::updateSASPhyErrorLogs(const FSA_SAS_PHY_INFO* record)
{
    if (record == nullptr)
        return;
    const FsaByteReader in(record->bytes, sizeof record->bytes);
    using Field = FSA_SAS_PHY_INFO;
    phyIdentifier = in.u8(Field::PhyIdentifier);
    invalidDwordCount = in.u32(Field::InvalidDwordCount);
    runningDisparityErrorCount = in.u32(Field::RunningDisparityErrorCount);
    lossOfDwordSyncCount = in.u32(Field::LossOfDwordSyncCount);
    phyResetProblemCount = in.u32(Field::PhyResetProblemCount);
}

Ret QorSASPhy::getPhySASDfeInfo(_DFE_RESP_STRUCT& response)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorSASPhy::getPhySASDfeInfo()");
    Ret ret(0);
    RaidObject* owner = getParent();
    if (owner == nullptr || !owner->isInstanceOf("QorAdapter")) {
        fsaApiError(SourceFile, __LINE__, ret, "Could not find the adapter object", NoAdapterObject);
        return ret;
    }
    QorAdapter* adapter = static_cast<QorAdapter*>(owner);
    if (adapter->getFeature(featSerdesDfeInfoCommand) != 1) {
        fsaApiError(SourceFile, __LINE__, ret, "Controller does not support this feature.", FSA_STS_NOT_SUPPORTED);
        return ret;
    }
    std::memset(&response, 0, sizeof response);
    FSA_PHY_DFE_INFO answer;
    std::memset(&answer, 0, sizeof answer);
    const FSA_STATUS status =
        FsaGetPhySASDfeInfo(adapter->getAdapterHandle(), static_cast<uint32_t>(address.getSASPhyID()), &answer);
    if (status != FSA_STS_SUCCESS) {
        fsaApiError(SourceFile, __LINE__, ret, "FsaGetPhySASDfeInfo() failed", status);
        return ret;
    }
    if (answer.validity != DfeVersion) {
        fsaApiError(SourceFile, __LINE__, ret, "DFE Structure version is not supported.",
                    FSA_STS_EQUALIZER_BAD_VERSION);
        QorExtraErrorPrintf("Version returned: %d", answer.validity);
        return ret;
    }
    qorCopyDfeReadings(response, answer);
    return ret;
}
