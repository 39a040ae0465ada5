#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASLaneInfo.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASPhy.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <cstring>

QorSASLaneInfo::QorSASLaneInfo(const FSA_DEV_INFO_STRUCT* lane, const CONNECTOR_OSTQUIN_INFO_STRUCT* values)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorSASLaneInfo::QorSASLaneInfo(const FSA_DEV_INFO_STRUCT *pLaneInfoIN, const "
                          "CONNECTOR_OSTQUIN_INFO_STRUCT* pConnOstquinInfoIN)");
    if (lane == nullptr)
        return;
    const FsaByteReader in(lane->bytes, sizeof lane->bytes);
    const uint32_t word = in.u32(0);
    channelID = word >> 24;
    deviceID = word & 0xFFFFFFu;
    laneID = in.u8(5);
    phyID = in.u8(6);
    uint8_t sasAddress[8];
    in.copy(8, sasAddress, sizeof sasAddress);
    setSASaddress(qorSasAddressText(sasAddress).c_str());
    if (values == nullptr)
        return;
    const unsigned n = laneID % 32;
    bLaneHBACapable = ((values->hbaCapable >> n) & 1u) != 0;
    bLaneRAIDCapable = ((values->raidCapable >> n) & 1u) != 0;
    bLaneTransitMode = ((values->changingMode >> n) & 1u) != 0;
    laneFunctionalMode = ((values->notHbaMode >> n) & 1u) == 0 ? 1 : 0;
}

QorSASLaneInfo::~QorSASLaneInfo()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorSASLaneInfo::~QorSASLaneInfo()");
}

bool QorSASLaneInfo::isInstanceOf(const char* name) const
{
    return isClassName(name, "QorSASLaneInfo") || SASLaneInfo::isInstanceOf(name);
}

const char* QorSASLaneInfo::typeName() const { return "QorSASLaneInfo"; }

const char* QorSASLaneInfo::serializedName() const { return "SASLaneInfo"; }

void QorSASLaneInfo::updateSASPhyInfo(QorSASPhy* phy) { setSASPhy(phy); }
