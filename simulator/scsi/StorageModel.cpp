/*
 * Maps three kinds of address to shared SCSI targets, and SAS addresses to expanders. A device may
 * be attached under several addresses, attaching to a taken address replaces what was there, and a
 * lookup that finds nothing gives null.
 */
#include "simulator/scsi/StorageModel.h"

#include "simulator/kernel/SimBytes.h"

#include <set>

namespace Sim {

namespace {
uint32_t btlKey(uint8_t bus, uint8_t target, uint8_t lun)
{
    // Each part has a byte of its own, so no two places share a key: bus 1, target 2, LUN 3 gives
    // 0x010203.
    return (static_cast<uint32_t>(bus) << 16) | (static_cast<uint32_t>(target) << 8) | lun;
}

template <typename Map, typename Key>
std::shared_ptr<ScsiTarget> lookup(const Map& map, const Key& key)
{
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}
} // namespace

void StorageModel::attachLun(const Address8& lun, std::shared_ptr<ScsiTarget> target) { luns_[lun] = std::move(target); }
void StorageModel::attachSas(const Address8& address, std::shared_ptr<ScsiTarget> target)
{
    sas_[address] = std::move(target);
}
void StorageModel::attachBtl(uint8_t bus, uint8_t target, uint8_t lun, std::shared_ptr<ScsiTarget> device)
{
    btl_[btlKey(bus, target, lun)] = std::move(device);
}
std::shared_ptr<ScsiTarget> StorageModel::atLun(const Address8& lun) const { return lookup(luns_, lun); }
std::shared_ptr<ScsiTarget> StorageModel::atSas(const Address8& address) const { return lookup(sas_, address); }
std::shared_ptr<ScsiTarget> StorageModel::atBtl(uint8_t bus, uint8_t target, uint8_t lun) const
{
    return lookup(btl_, btlKey(bus, target, lun));
}

std::vector<const ScsiTarget*> StorageModel::targets() const
{
    // The set folds a device attached under several addresses into one entry. The result is
    // ordered by pointer, not by when a device was attached.
    std::set<const ScsiTarget*> held;
    for (const auto& entry : luns_)
        held.insert(entry.second.get());
    for (const auto& entry : sas_)
        held.insert(entry.second.get());
    for (const auto& entry : btl_)
        held.insert(entry.second.get());
    held.erase(nullptr);
    return std::vector<const ScsiTarget*>(held.begin(), held.end());
}

void StorageModel::addExpander(const SasExpander& expander) { expanders_[expander.sasAddress] = expander; }

const SasExpander* StorageModel::expanderAt(const Address8& address) const
{
    auto it = expanders_.find(address);
    // Points into the map, whose entries stay in place when others are added.
    return it == expanders_.end() ? nullptr : &it->second;
}

Address8 sasAddress(uint64_t value)
{
    Address8 bytes{};
    putBe64(bytes.data(), 0, value);
    return bytes;
}

} // namespace Sim
