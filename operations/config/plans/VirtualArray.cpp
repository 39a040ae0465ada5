#include "operations/config/plans/VirtualArray.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityFinder.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "schema/search/SortPredicate.h"
#include "transport/bmic/BMICDevice.h"
#include "core/attributes/AttributeNumber.h"

#include <cstdint>
#include <vector>

namespace {

using Core::numberOf;

// Whether the controller's RAID menu offers `level`, and the stripe size
// it marks as the level's default (0 without one).
bool raidLevelOffered(const Common::shared_ptr<Core::Capability>& raid, const char* level, unsigned short& stripe)
{
    stripe = 0;
    if (!raid)
        return false;
    Core::CapabilityFinder instances(raid);
    instances.Add(Core::Attribute("ATTR_NAME_RAID", level));
    const Common::shared_ptr<Core::Capability> instance = instances.find();
    if (!instance)
        return false;
    Core::CapabilityFinder stripes(instance);
    stripes.Add(Core::Attribute("ATTR_NAME_ATTRIBUTE_NAME", "ATTR_NAME_STRIPE_SIZE"));
    if (const Common::shared_ptr<Core::Capability> sizes = stripes.find()) {
        Core::CapabilityFinder standard(sizes);
        standard.Add(Core::Attribute("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"));
        if (const Common::shared_ptr<Core::Capability> size = standard.find())
            stripe = Conversion::toNumber<unsigned short>(size->getValueFor("ATTR_NAME_STRIPE_SIZE"));
    }
    return true;
}

} // namespace

Common::map<std::string, Common::shared_ptr<VirtualArray>> VirtualArrayFactory::sm_VirtualArrayPtrMap;

VirtualArray::VirtualArray(Common::shared_ptr<Core::Device> array) : m_array(array)
{
    const auto* transport = dynamic_cast<const BMICDevice*>(array.get());
    const unsigned short units = transport ? transport->maxPhysicalUnits() : 0;
    const uint64_t bytes = units <= 128 ? 16 : (static_cast<uint64_t>(units) + 7) / 8;
    m_dataDrives = PhysicalDriveMap(bytes);
    m_discoveredDataDrives = PhysicalDriveMap(bytes);
    m_spareDrives = PhysicalDriveMap(bytes);
    if (!array)
        return;

    if (array->hasAttribute("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"))
        m_physicalDriveBlockSize = numberOf<unsigned short>(*array, "ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE");
    if (m_physicalDriveBlockSize == 0)
        m_physicalDriveBlockSize = 512;
    const Common::shared_ptr<Core::Device> storage = storageSystemFinder(array);
    m_alignment = numberOf<unsigned int>(*array, "ATTR_NAME_ALIGNMENT_SIZE");
    if (storage && storage->hasAttributeAndIs(Interface::KAVUMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")) {
        const Common::shared_ptr<Core::Capability> menu = Operations::ReadArrayControllerInfo().getCapabilityPtr(storage);
        Core::CapabilityFinder classes(menu);
        classes.Add(Core::Attribute("ATTR_NAME_ATTRIBUTE_NAME", "ATTR_NAME_RAID"));
        const Common::shared_ptr<Core::Capability> raid = menu ? classes.find() : Common::shared_ptr<Core::Capability>();
        m_raid6Supported = raidLevelOffered(raid, "ATTR_VALUE_RAID_6", m_raid6DefaultStripeSize);
        m_raid5Supported = raidLevelOffered(raid, "ATTR_VALUE_RAID_5", m_raid5DefaultStripeSize);
    }
    m_discoveredBlockSize = array->hasAttribute("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE")
                                ? numberOf<unsigned short>(*array, "ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE")
                                : 512;
    m_reservedBlocksPerDrive = numberOf<unsigned int>(*array, "ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE");
    m_discoveredTotalBlocksPerDrive = numberOf<unsigned long long>(*array, "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE");
    m_plannedBlockSize = m_discoveredBlockSize;
    m_plannedTotalBlocksPerDrive = m_discoveredTotalBlocksPerDrive;
    if (const auto* node = dynamic_cast<const Schema::Array*>(array.get())) {
        m_dataDrives.orIn(node->dataDriveList());
        m_discoveredDataDrives.orIn(node->dataDriveList());
        m_spareDrives.orIn(node->spareDriveList());
    }
    m_acceleratedIoPath = array->hasAttributeAndIs("ATTR_NAME_ACCELERATION_MODE",
                                                   "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH");
    m_plannedIoBypass = m_acceleratedIoPath;

    Core::DeviceList drives;
    Core::DeviceFinder finder(array);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"));
    finder.find(drives, Core::DeviceFinder::DOWN);
    Common::sort(drives.begin(), drives.end(), Core::SortPredicate<unsigned long long>("ATTR_NAME_DATA_OFFSET", 0));
    const unsigned short physicalDrives =
        storage ? numberOf<unsigned short>(*storage, "ATTR_NAME_PHYSICAL_DRIVE_COUNT") : 0;
    for (const Common::shared_ptr<Core::Device>& device : drives) {
        VirtualLogicalDrive drive(device);
        drive.UpdateVirtualLogicalDriveInfo(m_dataDrives, physicalDrives);
        m_logicalDrives.push_back(drive);
    }
}

std::string VirtualArray::signature() const
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(m_array.get()));
}

unsigned long long VirtualArray::unitOf(const VirtualLogicalDrive& drive) const
{
    const unsigned long long unit = drive.m_planned.alignment / m_physicalDriveBlockSize;
    return unit == 0 ? 1 : unit;
}

void VirtualArray::raise(unsigned long long& offset, unsigned long long unit)
{
    if (unit > 1 && offset % unit != 0)
        offset += unit - offset % unit;
}

unsigned long long VirtualArray::stripeFilled(unsigned long long useable, unsigned long long stripe,
                                              unsigned long long dataDrives)
{
    const unsigned long long strips = useable / stripe;
    const unsigned long long full = useable / (stripe * dataDrives);
    return strips % dataDrives != 0 ? stripe * (full + 1) : stripe * full + useable % stripe;
}

void VirtualArray::refill(VirtualLogicalDrive& drive)
{
    const unsigned short data = drive.m_planned.dataDriveCount();
    // A layout without stripes or data drives is never planned; such a
    // drive keeps the size it had.
    if (drive.m_planned.stripeSize == 0 || data == 0)
        return;
    drive.m_planned.blocksPerDrive = stripeFilled(drive.m_planned.useableBlocks, drive.m_planned.stripeSize, data);
}

unsigned long long VirtualArray::GetAlignedLogicalDriveBlocksUsed(unsigned long long alignment) const
{
    const unsigned long long unit = alignment / m_physicalDriveBlockSize;
    unsigned long long total = 0;
    for (const VirtualLogicalDrive& drive : m_logicalDrives) {
        if (drive.m_planned.dataOffset != 0)
            raise(total, unit);
        total += drive.m_planned.blocksPerDrive;
    }
    return total;
}

void VirtualArray::layOut(LogicalDriveList::iterator first, unsigned long long offset, bool ownAlignment)
{
    for (auto it = first; it != m_logicalDrives.end(); ++it) {
        if (ownAlignment) {
            it->m_planned.alignment = it->m_current.alignment;
            it->alignDataOffset(offset, it->m_current.alignment, m_physicalDriveBlockSize);
        } else {
            it->alignDataOffset(offset, m_alignment, m_physicalDriveBlockSize);
        }
        it->m_planned.dataOffset = offset;
        offset += it->m_planned.blocksPerDrive;
    }
}

// --- Array factory.

Common::shared_ptr<VirtualArray> VirtualArrayFactory::getVirtualArray(Common::shared_ptr<Core::Device> array)
{
    std::vector<std::string> stale;
    for (auto it = sm_VirtualArrayPtrMap.begin(); it != sm_VirtualArrayPtrMap.end(); ++it)
        if (!it->second || !it->second->hasValidDevicePtr())
            stale.push_back(it->first);
    for (const std::string& key : stale)
        sm_VirtualArrayPtrMap.erase(key);
    Common::shared_ptr<VirtualArray> plan(new VirtualArray(array));
    const std::string key = plan->signature();
    if (sm_VirtualArrayPtrMap.find(key) == sm_VirtualArrayPtrMap.end())
        sm_VirtualArrayPtrMap[key] = plan;
    return sm_VirtualArrayPtrMap[key];
}

void VirtualArrayFactory::dispose(Common::shared_ptr<VirtualArray>& plan)
{
    if (!plan)
        return;
    // Only that very plan leaves: an older plan of the same array, already
    // dropped, never takes a newer one's place with it.
    auto it = sm_VirtualArrayPtrMap.find(plan->signature());
    if (it != sm_VirtualArrayPtrMap.end() && it->second.get() == plan.get())
        sm_VirtualArrayPtrMap.erase(it);
}
