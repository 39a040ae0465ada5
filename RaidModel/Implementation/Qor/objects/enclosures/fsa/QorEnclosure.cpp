// A SAF-TE enclosure of a firmware-API controller: its record turned into
// the SAF-TE view, and its identify and alarm requests through enclosure
// management.
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosure.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/records/enclosures/SafteConfig.h"
#include "RaidModel/Interface/records/enclosures/SafteStatus.h"
#include "RaidModel/Interface/serialisation/Writer.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorEnclosure";
constexpr const char* ClassName = "QorEnclosure";
constexpr uint32_t EnclosureOperation = 2;
constexpr uint32_t IdentifyOn = 645;
constexpr uint32_t IdentifyOff = 646;
constexpr uint32_t AlarmTest = 256;
constexpr uint32_t AlarmSilence = 257;
constexpr std::size_t StatusTrailer = 37;

char emptyText[] = "";

struct StatusCode {
    uint8_t status;
    int32_t code;
};
constexpr StatusCode FanStates[] = {{1, 0}, {2, 1}, {4, 2}};
constexpr StatusCode SupplyStates[] = {{1, 0}, {2, 1}, {4, 16}, {8, 17}, {16, 33}, {32, 32}};

template <std::size_t N>
int32_t codeOf(const StatusCode (&table)[N], uint8_t status)
{
    for (const StatusCode& row : table) {
        if (row.status == status)
            return row.code;
    }
    return 128;
}

uint32_t clamped(uint32_t count) { return count < QorEnclosureRecord::MaxItems ? count : QorEnclosureRecord::MaxItems; }

} // namespace

QorEnclosure::QorEnclosure(QorEnclosureRecord* record, QorAdapter* adapter, Channel* channel, unsigned long deviceID)
    : Enclosure(adapter, channel, deviceID, emptyText, emptyText, emptyText, emptyText, PD_STATE_READY, emptyText),
      m_record(record)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime,
                          "QorEnclosure::QorEnclosure(FsaEnclosureInfo *, ...)");
    if (m_record)
        m_record->setTaken(1);
}

QorEnclosure::~QorEnclosure()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::BackEndLifetime, "QorEnclosure::~QorEnclosure()");
}

bool QorEnclosure::isInstanceOf(const char* name) const
{
    if (isClassName(name, ClassName))
        return true;
    return Enclosure::isInstanceOf(name);
}

const char* QorEnclosure::typeName() const { return ClassName; }

void QorEnclosure::writeTo(Writer* writer) const
{
    Enclosure::writeTo(writer);
    writer->writeU64("scsiID", scsiID);
    writer->writeU64("scsiLUN", scsiLUN);
    writer->writeU64("scsiDeviceType", scsiDeviceType);
    writer->writeBool("bTempOutOfRange", m_tempOutOfRange);
    writer->writeBool("tempOutOfRange", m_tempOutOfRange);
    writer->writeBool("doorLockPresent", m_doorLockPresent);
    writer->writeBool("speakerPresent", m_speakerPresent);
    writer->writeInt("doorLockStatus", m_doorLockStatus);
    writer->writeInt("speakerStatus", m_speakerStatus);
}

void QorEnclosure::build()
{
    buildEnclosureBase();
    buildEnclosureItems();
    buildEnclosureFruItems();
}

Ret QorEnclosure::scsiPassThruCommand(SCSICommand& command)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorEnclosure::scsiPassThruCommand()");
    if (isFrameworkFamilyObject(this))
        return Ret(-1);
    return runOnAttachment(*this, SourceFile, __LINE__, "Enclosure object had no attachment",
                           [&](QorPhysicalDeviceAttach& attachment, Ret& ret) { attachment.doScsiPassThru(command, ret); });
}

void QorEnclosure::buildEnclosureBase()
{
    if (!m_record)
        return;
    const QorEnclosureRecord& r = *m_record;
    try {
        // The configuration says what the record says; the status bytes
        // that go with it come from the record's room for 16 of each.
        SAFTE_CONFIG page;
        std::memset(&page, 0, sizeof page);
        page.fanCount = static_cast<uint8_t>(r.fanCount());
        page.powerSupplyCount = static_cast<uint8_t>(r.powerSupplyCount());
        page.deviceSlotCount = static_cast<uint8_t>(r.slotCount());
        page.doorLockPresent = static_cast<uint8_t>(r.doorLock());
        page.tempSensorCount = static_cast<uint8_t>(r.sensorCount());
        page.audibleAlarmPresent = r.speakerPresent() != 0 ? 1 : 0;

        const std::size_t statusLength =
            page.fanCount + page.powerSupplyCount + page.deviceSlotCount + page.tempSensorCount + StatusTrailer;
        std::vector<char> status;
        status.reserve(statusLength);
        for (uint32_t i = 0; i < page.fanCount; ++i)
            status.push_back(static_cast<char>(r.fanStatus(i)));
        for (uint32_t i = 0; i < page.powerSupplyCount; ++i)
            status.push_back(static_cast<char>(r.powerSupplyStatus(i)));
        for (uint32_t i = 0; i < page.deviceSlotCount; ++i)
            status.push_back(static_cast<char>(r.slotScsiId(i) & 0xFF));
        status.push_back(static_cast<char>(r.doorLockStatus()));
        status.push_back(r.speakerStatus() != 0 ? 1 : 0);
        for (uint32_t i = 0; i < page.tempSensorCount; ++i)
            status.push_back(static_cast<char>(r.temperature(i) & 0xFF));
        status.push_back(static_cast<char>(r.outOfRangeBits() & 0xFF));
        status.push_back(static_cast<char>(r.outOfRangeBits() & 0xFF));
        status.push_back(0);
        status.resize(statusLength, 0);

        SafteConfig* own = new SafteConfig();
        own->initFieldsFromData(&page);
        setSafteConfig(own);
        SafteConfig* child = new SafteConfig();
        child->initFieldsFromData(&page);
        addChild(child);
        SafteStatus* ownStatus = new SafteStatus();
        ownStatus->initFieldsFromData(child, status.data(), status.size());
        setSafteStatus(ownStatus);
        SafteStatus* childStatus = new SafteStatus();
        childStatus->initFieldsFromData(child, status.data(), status.size());
        addChild(childStatus);
    } catch (...) {
        // What was built so far stays.
    }
}

void QorEnclosure::buildEnclosureItems()
{
    if (!m_record)
        return;
    const QorEnclosureRecord& r = *m_record;
    m_speakerPresent = r.speakerPresent() != 0;
    m_doorLockPresent = r.doorLock() != 0;
    m_speakerStatus = r.speakerStatus() != 0 ? 1 : 0;
    m_tempOutOfRange = r.temperatureOutOfRange() != 0;
    uint8_t lock = r.doorLockStatus();
    m_doorLockStatus = lock == 1 ? 0 : lock == 2 ? 1 : 128;

    // The record holds at most 16 of each item, whatever its counts say.
    for (uint32_t i = 0; i < clamped(r.fanCount()); ++i)
        new SafteFan(this, static_cast<SafteFan::STATUS>(codeOf(FanStates, r.fanStatus(i))), i);
    for (uint32_t i = 0; i < clamped(r.sensorCount()); ++i)
        new SafteTempSensor(this, r.temperature(i), (r.outOfRangeBits() >> i) & 1u, i);
    for (uint32_t i = 0; i < clamped(r.powerSupplyCount()); ++i)
        new SaftePowerSupply(this, static_cast<SaftePowerSupply::STATUS>(codeOf(SupplyStates, r.powerSupplyStatus(i))),
                             i);
    for (uint32_t i = 0; i < clamped(r.slotCount()); ++i)
        new SafteSlot(this, r.slotScsiId(i), r.slotStatus(i), i);
}

EnclosureItem* QorEnclosure::getItem(EnclosureItem::ITEM_TYPE type, unsigned long number) const
{
    for (unsigned long i = 0; i < getChildCount(); ++i) {
        RaidObject* child = getChild(static_cast<int>(i));
        if (child == nullptr || !child->isInstanceOf("EnclosureItem"))
            continue;
        EnclosureItem* item = static_cast<EnclosureItem*>(child);
        if (item->getItemType() == type && item->getItemNum() == number)
            return item;
    }
    return nullptr;
}

Ret QorEnclosure::enclosureRequest(const char* operation, uint32_t subcommand, const char* allocationText,
                                   const char* callText)
{
    return runFsaCall(operation, SourceFile, __LINE__, this, [&](FsaCallScope& scope) {
        FSA_HANDLE handle = scope.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        std::unique_ptr<FSA_ENCLOSURE_MGT> request(new (std::nothrow) FSA_ENCLOSURE_MGT);
        if (!request) {
            scope.result().ReturnCode = -3;
            QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", allocationText);
            return;
        }
        std::memset(request.get(), 0, sizeof *request);
        request->command = EnclosureOperation;
        request->subcommand = subcommand;
        request->parameter[0] = m_record ? m_record->enclosureId() : 0;
        request->parameter[1] = 0;
        scope.check(__LINE__, callText, FsaEnclosureMgt(handle, request.get()));
    });
}

Ret QorEnclosure::identifyDevice(bool on, uint32_t seconds)
{
    (void)seconds;
    return enclosureRequest("QorEnclosure::identifyDevice()", on ? IdentifyOn : IdentifyOff, "new FSA_ENCLOSURE_MGT",
                            "FsaEnclosureMgt(FSA_ECM_ENCLOSURE_OP, FSA_ECM_SUB_ENCL_IDENTIFY)");
}

Ret QorEnclosure::setAlarmState(EnumAlarmState state)
{
    uint32_t subcommand = 0;
    if (state == ALARM_SILENCED) {
        subcommand = AlarmSilence;
    } else if (state == ALARM_SOUNDING) {
        subcommand = AlarmTest;
    } else {
        StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorEnclosure::setAlarmState()");
        Ret ret(0);
        ret.ReturnCode = isFrameworkFamilyObject(this) ? -1 : -2;
        if (ret.ReturnCode == -2)
            QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "Invalid Alarm State", 0);
        return ret;
    }
    return enclosureRequest("QorEnclosure::setAlarmState()", subcommand, "pEnclosureMgt = new FSA_ENCLOSURE_MGT",
                            "FsaEnclosureMgt()");
}
