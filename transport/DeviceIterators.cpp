#include "transport/DeviceIterators.h"

#include "common/Conversion.h"
#include "transport/CommandCacheDiscovery.h"
#include "transport/DeviceHandle.h"

using namespace Interface::SysMod::Discovery;

LogicalDeviceIterator::LogicalDeviceIterator(ConcreteSCSIDevice& controller) : m_handle(controller.handle())
{
    ProcessLogicalDeviceIterator(m_handle, externalLogicalDevices, localLogicalDevices);
}

Common::map<unsigned short, std::string>::iterator LogicalDeviceIterator::findInternal(unsigned short number)
{
    auto found = localLogicalDevices.find(number);
    if (found != localLogicalDevices.end())
        return found;
    ProcessMaskedLogicalDevice(m_handle, number, localLogicalDevices);
    return localLogicalDevices.find(number);
}

PhysicalDeviceIterator::PhysicalDeviceIterator(ConcreteSCSIDevice& adapter)
{
    ProcessPhysicalDeviceIterator(adapter.handle(), m_byType);
}

void PhysicalDeviceIterator::BuildCombinedDeviceList()
{
    if (!m_combined.empty())
        return;
    for (const auto& type : m_byType)
        for (const std::string& device : type.second)
            m_combined.push_back(device);
}

PhysicalDeviceIterator::const_iterator PhysicalDeviceIterator::begin()
{
    BuildCombinedDeviceList();
    return m_combined.begin();
}

PhysicalDeviceIterator::const_iterator PhysicalDeviceIterator::end() { return m_combined.end(); }

PhysicalDeviceIterator::const_iterator PhysicalDeviceIterator::begin(unsigned char type)
{
    return m_byType[type].begin();
}

PhysicalDeviceIterator::const_iterator PhysicalDeviceIterator::end(unsigned char type) { return m_byType[type].end(); }

std::size_t PhysicalDeviceIterator::size(unsigned char type) const
{
    auto found = m_byType.find(type);
    return found == m_byType.end() ? 0 : found->second.size();
}

void PhysicalDeviceIterator::number(unsigned short type, const std::string& device)
{
    const unsigned short number =
        Conversion::toNumber<unsigned short>(Core::SysMod::handleField(device, Core::SysMod::HandleField::DeviceIndex));
    // A device stands after every device of its own and the lower types.
    const auto found = m_byNumber.find(number);
    if (found == m_byNumber.end())
        m_byNumber.emplace(number, Numbered{type, device});
    else if (found->second.type <= type)
        found->second = Numbered{type, device};
}

std::string PhysicalDeviceIterator::find(unsigned short number)
{
    if (!m_numbered) {
        for (const auto& type : m_byType)
            for (const std::string& device : type.second)
                this->number(type.first, device);
        m_numbered = true;
    }
    auto found = m_byNumber.find(number);
    return found == m_byNumber.end() ? std::string() : found->second.device;
}

std::string PhysicalDeviceIterator::GetDeviceInfo(ConcreteSCSIDevice& adapter, unsigned short number,
                                                  unsigned char type)
{
    Common::list<std::string>& devices = m_byType[type];
    const std::size_t before = devices.size();
    ProcessMaskedPhysicalDevice(adapter.handle(), number, static_cast<EnPhysicalDeviceType>(type), devices);
    m_combined.clear();
    // The devices added went to the end of the type's list.
    if (m_numbered) {
        auto added = devices.begin();
        for (std::size_t i = 0; i < before && added != devices.end(); ++i)
            ++added;
        for (; added != devices.end(); ++added)
            this->number(type, *added);
    }
    return find(number);
}

std::string PhysicalDeviceIterator::getSasAddress(const std::string& device)
{
    return Core::SysMod::getSasAddress(device);
}

void PhysicalDeviceIterator::getSasAddress(const std::string& device, unsigned char* address)
{
    Core::SysMod::getSasAddress(device, address);
}

std::string PhysicalDeviceIterator::getParentSasAddress(const std::string& device)
{
    return Core::SysMod::getParentSasAddress(device);
}

unsigned char PhysicalDeviceIterator::getPhyIdentifier(const std::string& device)
{
    return Core::SysMod::getPhyIdentifier(device);
}

unsigned char PhysicalDeviceIterator::getParentPhyIdentifier(const std::string& device)
{
    return Core::SysMod::getParentPhyIdentifier(device);
}

unsigned short PhysicalDeviceIterator::getDeviceType(const std::string& device)
{
    return Core::SysMod::getDeviceType(device);
}

StorageVolumeIterator::StorageVolumeIterator(const std::string& handle)
{
    ProcessStorageVolumeIterator(handle, volumes);
}

StorageExtentIterator::StorageExtentIterator(std::string volume)
{
    DiscoverStorageExtents(volume, m_extents);
}
