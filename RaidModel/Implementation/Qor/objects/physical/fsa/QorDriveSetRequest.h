// The device array of a request that names a set of drives: one
// FSA_STORAGE_DEVICE per address, in collection order, copied from each
// drive's attachment record. Nothing is sent until every address has been
// found and carries a record.
#pragma once

#include "RaidLib/types/Ret.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class AddrCollection;
class QorAdapter;
class QorPhysicalDeviceAttach;

class QorDriveSetRequest {
public:
    QorDriveSetRequest(QorAdapter& adapter, const AddrCollection& drives, const char* source);

    // Fills the array: false with -3 when it cannot be had, -2 (signed
    // value the index) for an address of no object or of an object without
    // an attachment record.
    bool collect(Ret& ret);

    uint32_t count() const { return static_cast<uint32_t>(m_records.size()); }
    FSA_STORAGE_DEVICE* records() { return m_records.empty() ? nullptr : m_records.data(); }
    // The attachment record of entry `i` (after collect()).
    QorPhysicalDeviceAttach* attachment(size_t i) const { return m_attachments[i]; }

private:
    QorAdapter& m_adapter;
    const AddrCollection& m_drives;
    const char* m_source;
    std::vector<FSA_STORAGE_DEVICE> m_records;
    std::vector<QorPhysicalDeviceAttach*> m_attachments;
};
