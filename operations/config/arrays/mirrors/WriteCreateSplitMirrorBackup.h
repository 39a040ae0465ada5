// Splits a mirrored array (RAID 1, 10, 1ZDQ or 10ZDQ) into a primary and a
// hidden backup. For each logical drive of the array the controller is sent
// the join/split command (BMIC 5Eh) with a configuration that keeps the
// named drives in the source logical drive and names a new logical-drive
// number for the other half; the new logical drive is then read back,
// marked a backup with the split's timestamp and written again.
#pragma once

#include "operations/config/arrays/mirrors/WriteSplitArray.h"

#include <string>

namespace Operations {

class WriteCreateSplitMirrorBackup : public WriteSplitArray {
public:

    // The drives that stay with the source: one "ATTR_NAME_UNIQUE_ID" per
    // drive, absolute action, checked as the split checks them. The backup
    // is always hidden.
    Core::OperationReturn visit(Schema::Array& array) override;
    // One class per mirror group of the array's data drives, or the reason
    // "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH" when
    // the groups cannot be worked out.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
    // The filter's checks, without the capability it asks for.
    Core::FilterReturn guardImpl(const Common::shared_ptr<Core::Device>& device) const override;

    Common::shared_ptr<Core::Capability> capabilityOf(Common::shared_ptr<Core::Device> device) const;

protected:
    // Marks the new logical drive a backup with this split's timestamp.
    bool markBackup(Common::WireBytes& record, unsigned short maxPhysicalUnits) const override;

private:
    unsigned int m_timestamp = 0;
};

} // namespace Operations
