// The parts of a firmware-API controller's state read by requests of their
// own: its SAS phys with their error counters, its connectors and lanes
// (the connection map), its battery or backup unit, and its alarm.
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorGeneralInfoFields.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorSASConnector.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASLaneInfo.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASPhy.h"
#include "fsaapi/adapter/FsaAlarm.h"
#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/nvram/FsaNvram.h"
#include "fsaapi/smart/FsaSasPhyInfo.h"
#include "common/bytes/WireBytes.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Reads controller state that is fetched apart from the main build and stores it in the QorAdapter
// and its child objects. Phy objects come first, then the connector map turns into connectors
// whose lanes are linked to those phys by phy ID, so initSasPhyInfo has to run before
// initConnectionMap for the links to be found. Later requests refresh or clear the phy error
// counters. The battery and alarm refreshes stand alone and decode firmware flags into status
// fields. The methods share the adapter handle and the general information, whose option bits and
// port counts decide what is asked for.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
// Phys beyond this many are not asked for, whatever the controller says.
constexpr uint32_t MaxControllerPhys = 256;
// The connection map: counts, then connector and lane entries.
constexpr size_t LaneCountAt = 4;
constexpr size_t ConnectorCountAt = 5;
// Connector entries start here, and the lane entries follow straight after the last connector, so
// where the lanes begin depends on the connector count.
constexpr size_t EntriesAt = 8;
constexpr size_t ConnectorEntrySize = sizeof(FSA_CONNECTOR_INFO_STRUCT);
constexpr size_t LaneEntrySize = sizeof(FSA_DEV_INFO_STRUCT);
constexpr size_t LaneConnectorAt = 4;

// The connector's byte in each of the four per-connector arrays of general
// information, in the order of the host-bus-adapter values' fields (RAID
// capable, HBA capable, not in HBA mode, changing mode), read by the
// members that hold them.
CONNECTOR_OSTQUIN_INFO_STRUCT connectorValues(const FSA_GENERAL_INFO2& info, uint8_t k)
{
    const QorGeneralInfoFields fields(info);
    // The size of the first array bounds the index for all four, so the arrays must have the same
    // length. The index comes from a byte of the firmware's map and can be as high as 255; one
    // beyond the arrays yields four zeros instead of a read past their end.
    constexpr size_t Connectors = sizeof fields.ConnectorRaidCapable();
    if (k >= Connectors)
        return {0, 0, 0, 0};
    return {fields.ConnectorRaidCapable()[k], fields.ConnectorHbaCapable()[k], fields.ConnectorNotHbaMode()[k],
            fields.ConnectorChangingMode()[k]};
}

// Gives the smaller of the reported port count and the cap: 8 ports give 8, and 300 give 256. The
// loops over phys share it, so they cover the same range.
uint32_t phyCount(const FSA_GENERAL_INFO2& info)
{
    return info.fsaMaxNumberPorts < MaxControllerPhys ? info.fsaMaxNumberPorts : MaxControllerPhys;
}

} // namespace

// Makes one child object per phy that answers. A failed query or allocation is noted in ret and
// the loop goes on, so ret can carry an error although other phys were added.
void QorAdapter::initSasPhyInfo(Ret& ret)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::initSasPhyInfo()");
    if (m_generalInfo.fsaNumSasPorts == 0 || m_generalInfo.fsaMaxNumberPorts == 0)
        return;
    for (uint32_t i = 0; i < phyCount(m_generalInfo); ++i) {
        FSA_SAS_PHY_INFO record{};
        // The last argument is 0 here, whereas updateControllerSASPhyErrorLogInfo passes 1 to the
        // same call when it refreshes the counters.
        const FSA_STATUS status = FsaGetAdapterSasPhyInfo(m_hAdapter, i, &record, 0);
        if (status != FSA_STS_SUCCESS) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaGetAdapterSasPhyInfo()", status);
            continue;
        }
        QorSASPhy* phy = new (std::nothrow) QorSASPhy(&record);
        if (phy == nullptr) {
            ret.ReturnCode = -3;
            QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "new QorSASPhy()");
            continue;
        }
        // The phy joins both the object tree and the controller's phy list. The lane linking in
        // initConnectionMap and the counter refresh look only in the list.
        addChild(phy);
        addSASPhy(phy);
    }
}

// Fetches the map in two calls, size first and then content, checks its counts against that size
// and only then builds objects. The info argument may be null, in which case the connectors get
// zero host-bus-adapter values.
void QorAdapter::initConnectionMap(FSA_GENERAL_INFO2* info, Ret& ret)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::initConnectionMap()");
    // The option constant is a bit number, not a mask, hence the shift.
    if ((m_generalInfo.fsaSupportedOptions2 & (1u << FSA_OPT2_CONNECTOR_MAP)) == 0)
        return;
    uint32_t size = 0;
    FSA_STATUS status = FsaGetConnectorMapSize(m_hAdapter, &size);
    if (status != FSA_STS_SUCCESS) {
        fsaApiError(SourceFile, __LINE__, ret, "FsaGetConnectorMapSize()", status);
        return;
    }
    // An empty map is not an error: ret stays as it was and no connectors are made.
    if (size == 0) {
        QorTracePrintf("QorAdapter::initConnectionMap() - connector map size:%d", 0);
        return;
    }
    void* buffer = std::calloc(1, size);
    if (buffer == nullptr) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "malloc(connMapSize)");
        return;
    }
    // Handed over before it is filled. From here on this method does not free the buffer itself;
    // the failure exits below call setConnectorMap(nullptr) instead.
    setConnectorMap(buffer);
    status = FsaGetConnectorMap(m_hAdapter, buffer);
    if (status != FSA_STS_SUCCESS) {
        fsaApiError(SourceFile, __LINE__, ret, "FsaGetConnectorMap()", status);
        setConnectorMap(nullptr);
        return;
    }
    const Common::WireBytes map(static_cast<unsigned char*>(buffer), size);
    const uint32_t lanes = map.u8(LaneCountAt);
    const uint32_t connectors = map.u8(ConnectorCountAt);
    // Both counts are single bytes, at most 255, so these sums cannot overflow. One connector and
    // four lanes need at least 8 + ConnectorEntrySize + 4 * LaneEntrySize bytes, and a larger map
    // is accepted.
    const size_t lanesAt = EntriesAt + ConnectorEntrySize * connectors;
    // Entries the map's own size does not hold are not read.
    if (size < EntriesAt || lanesAt + LaneEntrySize * lanes > size) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "connector map entries beyond the map's size",
                                         static_cast<int32_t>(size));
        setConnectorMap(nullptr);
        return;
    }
    // Set only after the size check, so a rejected map leaves the earlier count in place. It is
    // the count in the map, even if a connector below cannot be allocated.
    m_connectorCount = connectors;
    const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
    for (uint32_t i = 0; i < connectors; ++i) {
        FSA_CONNECTOR_INFO_STRUCT entry;
        std::memcpy(entry.bytes, bytes + EntriesAt + ConnectorEntrySize * i, ConnectorEntrySize);
        // The connector's own number, which need not equal its position i. It picks the values
        // from general information and is what the lane entries refer to.
        const uint8_t k = entry.bytes[0];
        CONNECTOR_OSTQUIN_INFO_STRUCT values =
            info != nullptr ? connectorValues(*info, k) : CONNECTOR_OSTQUIN_INFO_STRUCT{0, 0, 0, 0};
        // The entry and values are locals of this pass, so the pointers given to the connector,
        // and to its lanes below, are good only while the pass lasts.
        QorSASConnector* connector = new (std::nothrow) QorSASConnector(&entry, &values);
        if (connector == nullptr) {
            QorErrorPrintf(SourceFile, __LINE__, "pQorSASConnector is NULL for connIndex: %d", static_cast<int>(i));
            continue;
        }
        addChild(connector);
        // The lane table is shared by all connectors, so it is read in full for each one and
        // filtered by connector number. A lane that names no listed connector gets no object.
        for (uint32_t j = 0; j < lanes; ++j) {
            FSA_DEV_INFO_STRUCT lane;
            std::memcpy(lane.bytes, bytes + lanesAt + LaneEntrySize * j, LaneEntrySize);
            if (lane.bytes[LaneConnectorAt] != k)
                continue;
            QorSASLaneInfo* laneInfo = new (std::nothrow) QorSASLaneInfo(&lane, &values);
            if (laneInfo == nullptr) {
                QorErrorPrintf(SourceFile, __LINE__, "pQorSASLaneInfo is NULL for connIndex: %d, laneIndex: %d",
                               static_cast<int>(i), static_cast<int>(j));
                continue;
            }
            connector->updateQorSASLaneInfoVector(laneInfo);
            connector->addChild(laneInfo);
            // The instance check guards the cast, because the controller's list holds plain SASPhy
            // pointers. A lane without a matching phy is logged but stays under its connector,
            // only without phy information.
            QorSASPhy* phy = nullptr;
            for (SASPhy* candidate : getControllerSASPhys())
                if (candidate != nullptr && candidate->getAddr().getSASPhyID() == laneInfo->getPhyID() &&
                    candidate->isInstanceOf("QorSASPhy"))
                    phy = static_cast<QorSASPhy*>(candidate);
            if (phy != nullptr)
                laneInfo->updateSASPhyInfo(phy);
            else
                QorErrorPrintf(SourceFile, __LINE__, "Could not find SASPhy object for laneIndex: %d",
                               static_cast<int>(j));
        }
    }
}

// Refreshes the counters on the existing phy objects and makes no new ones. A phy that cannot be
// read keeps its old counters, and the loop goes on to the next.
Ret QorAdapter::updateControllerSASPhyErrorLogInfo()
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorAdapter::updateControllerSASPhyErrorLogInfo()");
    Ret ret(0);
    const std::vector<SASPhy*>& phys = getControllerSASPhys();
    for (uint32_t i = 0; i < phyCount(m_generalInfo); ++i) {
        FSA_SAS_PHY_INFO record{};
        const FSA_STATUS status = FsaGetAdapterSasPhyInfo(m_hAdapter, i, &record, 1);
        if (status != FSA_STS_SUCCESS) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaGetAdapterSasPhyInfo()", status);
            continue;
        }
        // Only phys the build made take the counters.
        if (i < phys.size() && phys[i] != nullptr && phys[i]->isInstanceOf("QorSASPhy"))
            static_cast<QorSASPhy*>(phys[i])->updateSASPhyErrorLogs(&record);
    }
    return ret;
}

// The list is both input and output. With addresses in it, only those phys are cleared; if it is
// null or empty, all phys up to the cap are. A non-null list ends up holding what was not cleared:
// of three addresses with one failure, one remains. When the controller reports no ports, the list
// is left untouched.
Ret QorAdapter::clearControllerSASPhyErrorLogInfo(AddrCollection* list)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorAdapter::clearControllerSASPhyErrorLogInfo");
    Ret ret(0);
    if (m_generalInfo.fsaMaxNumberPorts == 0) {
        QorOperationChecks::notSupported(SourceFile, __LINE__, ret,
                                         "clearControllerSASPhyErrorLogInfo() not supported\n");
        return ret;
    }
    auto clear = [&](uint32_t id) {
        const FSA_STATUS status = FsaClearAdapterSasPhyInfo(m_hAdapter, id);
        if (status == FSA_STS_SUCCESS)
            return true;
        fsaApiError(SourceFile, __LINE__, ret, "FsaClearAdapterSasPhyInfo()", status);
        QorExtraErrorPrintf("FsaClearAdapterSasPhyInfo() failed for Phy ID: %d", static_cast<int>(id));
        return false;
    };
    if (list != nullptr && list->getAddrCount() != 0) {
        AddrCollection kept;
        for (size_t n = 0; n < list->getAddrCount(); ++n) {
            const Addr address = list->getAddr(n);
            RaidObject* object = getObject(address);
            // An address that resolves to no object, or to something other than a phy, is kept
            // without calling the firmware. The order of the tests matters, since the later ones
            // use the object.
            if (object == nullptr || !object->isInstanceOf("SASPhy") ||
                !clear(static_cast<uint32_t>(object->getAddr().getSASPhyID())))
                kept.addAddr(address);
        }
        *list = kept;
        return ret;
    }
    for (uint32_t id = 0; id < phyCount(m_generalInfo); ++id) {
        // The clear must stay on the left of the test: with the null check first, a caller that
        // passes no list would have no phy cleared.
        if (clear(id) || list == nullptr)
            continue;
        // Starts from the controller's own address and adds the phy number, so a failure can be
        // reported even for a phy that has no object.
        Addr address = getAddr();
        address.setSASPhyID(id);
        list->addAddr(address);
    }
    return ret;
}

// Works as a chain of checks in which the first decisive one returns. An early return leaves the
// capacities, current draw and temperature warning at their earlier values.
void QorAdapter::refreshBatteryState()
{
    FSA_BATTERY_INFO record{};
    const FSA_STATUS status = FsaBattery(m_hAdapter, 2, &record, 0);
    if (status == 620) {
        batStatus = 3;
        return;
    }
    if (status != FSA_STS_SUCCESS) {
        // The battery word of the general information says the platform.
        m_generalInfo.batteryWord = 4;
        QorTracePrintf("batteryPlatform:%d", 4);
        batStatus = 4;
        return;
    }
    // In the battery branch, the bits of s say which parts of the record count, and those of c
    // carry the state. The top four bits of c select the kind of unit: 0x40000009 >> 28 is 4.
    const uint32_t s = record.valid;
    const uint32_t c = record.stateFlags;
    const uint32_t kind = c >> 28;
    auto bit = [](uint32_t word, unsigned n) { return (word & (1u << n)) != 0; };
    batStatus = 3;
    if (kind == 4) {
        // A backup unit rather than a battery.
        blbuPresent = true;
        StorDebugTracer capabilities(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                     "BLBU: Checking for capabilities bits that BLBU supports");
        StorDebugTracer statuses(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                 "BLBU: Checking for Status bits that BLBU supports");
        // The order decides, as the traces name the outcomes: not installed, then failed, then
        // charging, then OK. With kind 4, flags 0x40000001 lack bit 3 and give 3, 0x4000000D has
        // bit 2 as well and gives 2, and 0x40000009 gives 1. For such a unit batStatus stays at 3.
        if (!bit(c, 0)) {
            StorDebugTracer scope(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                  "BLBU: In condition check for BLBU_STATUS_NOT_INSTALLED");
            blbuStatus = 4;
        } else if (!bit(c, 3)) {
            StorDebugTracer scope(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                  "BLBU: In condition check for BLBU_STATUS_FAILED");
            blbuStatus = 3;
        } else if (bit(c, 2)) {
            StorDebugTracer scope(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                  "BLBU: In condition check for BLBU_STATUS_OK_CHARGING");
            blbuStatus = 2;
        } else if (bit(c, 3) && !bit(c, 2)) {
            StorDebugTracer scope(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                                  "BLBU: In condition check for BLBU_STATUS_OK");
            blbuStatus = 1;
        } else if (!bit(c, 1)) {
            blbuStatus = 2;
        }
        return;
    }
    // Without bit 0 in the valid word the state flags are not consulted, and batStatus keeps the 3
    // set above.
    if (!bit(s, 0))
        return;
    // The result for a battery when no later check picks another. With s = 0x7 and c = 0xD, the
    // checks pass, both capacities are copied, and bit 2 of c then changes the 5 to 7.
    batStatus = 5;
    if (!bit(c, 0)) {
        batStatus = 4;
        return;
    }
    if (bit(s, 17) && !bit(c, 7)) {
        batStatus = 1;
        return;
    }
    if (!bit(c, 3)) {
        batStatus = 6;
        return;
    }
    // Each reading has its own valid bit, and one whose bit is clear keeps its last value instead
    // of taking a meaningless number.
    if (bit(s, 7))
        batCurrentDraw = record.extraValue;
    if (bit(s, 2))
        batFullCapacity = record.fullChargeCapacity;
    if (bit(s, 1))
        batRemainingCapacity = record.remainingCapacity;
    // The 9 takes precedence over the 7 when both conditions hold.
    if (bit(s, 5) && bit(c, 4))
        batStatus = 9;
    else if (bit(c, 2))
        batStatus = 7;
    batReconditionRequired = false;
    // The warning needs both the valid bit and the state bit. For kind 0 it also overrides the
    // status with 10. For kind 1 the status becomes 10 only if bit 9 is set: with s = 0x1001, c =
    // 0x10000029 leaves 5, while c = 0x10000229 gives 10.
    if (bit(s, 12) && bit(c, 5)) {
        batTempWarning = true;
        if (kind == 0) {
            batStatus = 10;
            return;
        }
    } else {
        batTempWarning = false;
    }
    if (kind == 1 && bit(c, 9))
        batStatus = 10;
}

// Starts from not available and changes that only when the option bit is set and the query
// succeeds, so a failed query does not leave an outdated state behind.
void QorAdapter::refreshAlarmState()
{
    alarmState = ALARM_NOT_AVAILABLE;
    if ((m_generalInfo.fsaSupportedOptions & (1u << FSA_OPT_ALARM)) == 0)
        return;
    FSA_ALARM_STATE record{};
    // A reported state of 1 stays 1, and any other value, 0 included, becomes 2, so the cast
    // receives no other numbers.
    if (FsaAlarm(m_hAdapter, 0, &record) == FSA_STS_SUCCESS)
        alarmState = static_cast<EnumAlarmState>(record.state == 1 ? 1 : 2);
}
