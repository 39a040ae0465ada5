// The back end's object for a SAF-TE enclosure processor behind a
// firmware-API controller. It owns the firmware API's information record
// of the enclosure and turns it into the SAF-TE configuration and status
// pair and one item per fan, temperature sensor, power supply and drive
// slot; it answers the identify, alarm and pass-through requests.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Implementation/Qor/objects/enclosures/fsa/QorEnclosureRecord.h"
#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/objects/enclosures/SafteItems.h"

#include <cstdint>
#include <memory>

class Channel;
class QorAdapter;

class QorEnclosure : public Enclosure {
public:
    // Takes `record` (may be null) and marks it taken.
    QorEnclosure(QorEnclosureRecord* record, QorAdapter* adapter, Channel* channel, unsigned long deviceID);
    QorEnclosure(const QorEnclosure&) = delete;
    QorEnclosure& operator=(const QorEnclosure&) = delete;
    ~QorEnclosure() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;

    // The SAF-TE pair and the items from the record (nothing without one),
    // then the FRU records of the one enclosure model that has them. The
    // attachment record calls it once it is attached. The build from a saved
    // configuration's parser stays callable beside it.
    void build();
    using Enclosure::build;
    // The first item child of `type` and `number`, or null.
    EnclosureItem* getItem(EnclosureItem::ITEM_TYPE type, unsigned long number) const;
    // Gives the items the FRU records of the element descriptor page
    // `descriptors` walked beside the configuration page `configuration`
    // (SES pages 1 and 7); an element without an item gets a new one.
    void applyFruPages(const unsigned char* configuration, std::size_t configurationLength,
                       const unsigned char* descriptors, std::size_t descriptorLength);

    // The vendor id and product name of the enclosure model whose FRU
    // records are read.
    static constexpr const char* FruVendor = "ZVN";
    static constexpr const char* FruProduct = "ZEVFRU";

    // -1 on framework-family controllers; -2 without an attachment.
    Ret scsiPassThruCommand(SCSICommand& command) override;
    // -1 on framework-family controllers; the duration is not used.
    Ret identifyDevice(bool on, uint32_t seconds) override;
    // Silence and test only; -2 for any other state.
    Ret setAlarmState(EnumAlarmState state) override;

    const QorEnclosureRecord* getRecord() const { return m_record.get(); }
    bool getTempOutOfRange() const { return m_tempOutOfRange; }
    bool getDoorLockPresent() const { return m_doorLockPresent; }
    bool getSpeakerPresent() const { return m_speakerPresent; }
    int32_t getDoorLockStatus() const { return m_doorLockStatus; }
    int32_t getSpeakerStatus() const { return m_speakerStatus; }

private:
    void buildEnclosureBase();
    void buildEnclosureItems();
    void buildEnclosureFruItems();
    // Sends one enclosure-management request of word 0 = 2 with `subcommand`.
    Ret enclosureRequest(const char* operation, uint32_t subcommand, const char* allocationText,
                         const char* callText);

    uint64_t scsiID = 0;
    uint64_t scsiLUN = 0;
    uint64_t scsiDeviceType = 0;
    bool m_tempOutOfRange = false;
    bool m_doorLockPresent = false;
    bool m_speakerPresent = false;
    int32_t m_doorLockStatus = 128;
    int32_t m_speakerStatus = 0;
    std::unique_ptr<QorEnclosureRecord> m_record;
};
