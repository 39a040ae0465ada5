#include "transport/devices/DeviceIterators.h"

#include "common/text/Conversion.h"
#include "transport/devices/CommandCacheDiscovery.h"
#include "transport/handles/DeviceHandle.h"

#include <iterator>
#include <mutex>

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

class PhysicalDeviceIterator::Listing {
public:
    Listing() = default;
    // The devices of the other listing; the numbers are worked out anew,
    // since they point into the devices they find.
    Listing(const Listing& other) : byType(other.byType) {}
    Listing& operator=(const Listing&) = delete;

    // The device a number finds: the last of that number in the combined
    // order, with the type it is listed under.
    const std::string* find(unsigned short wanted) const
    {
        std::call_once(m_numberedOnce, [this] {
            for (const auto& type : byType)
                for (const std::string& device : type.second)
                    number(type.first, device);
        });
        const auto found = m_byNumber.find(wanted);
        return found == m_byNumber.end() ? nullptr : found->second.device;
    }

    // Adds the masked devices `ProcessMaskedPhysicalDevice` appends to one
    // type's list; the list that came back is numbered if numbers were
    // asked before.
    void addMasked(const std::string& adapter, unsigned short number, unsigned char type)
    {
        Common::list<std::string>& devices = byType[type];
        const bool wasEmpty = devices.empty();
        const Common::list<std::string>::iterator last = wasEmpty ? devices.end() : std::prev(devices.end());
        ProcessMaskedPhysicalDevice(adapter, number, static_cast<EnPhysicalDeviceType>(type), devices);
        if (!m_numbered)
            return;
        for (auto added = wasEmpty ? devices.begin() : std::next(last); added != devices.end(); ++added)
            this->number(type, *added);
    }

    Common::map<unsigned short, Common::list<std::string>> byType;

private:
    struct Numbered {
        unsigned short type;
        const std::string* device;
    };

    // A device stands after every device of its own and the lower types.
    void number(unsigned short type, const std::string& device) const
    {
        m_numbered = true;
        const unsigned short number = Conversion::toNumber<unsigned short>(
            Core::SysMod::handleField(device, Core::SysMod::HandleField::DeviceIndex));
        const auto found = m_byNumber.find(number);
        if (found == m_byNumber.end())
            m_byNumber.emplace(number, Numbered{type, &device});
        else if (found->second.type <= type)
            found->second = Numbered{type, &device};
    }

    mutable std::once_flag m_numberedOnce;
    mutable bool m_numbered = false;
    mutable std::map<unsigned short, Numbered> m_byNumber;
};

namespace {

const Common::list<std::string>& noDevices()
{
    static const Common::list<std::string> none;
    return none;
}

const std::string& noDevice()
{
    static const std::string none;
    return none;
}

} // namespace

PhysicalDeviceIterator::PhysicalDeviceIterator(ConcreteSCSIDevice& adapter)
{
    auto listing = std::make_shared<Listing>();
    ProcessPhysicalDeviceIterator(adapter.handle(), listing->byType);
    m_reported = std::move(listing);
}

PhysicalDeviceIterator::PhysicalDeviceIterator(std::shared_ptr<const Listing> reported)
    : m_reported(reported ? std::move(reported) : std::make_shared<const Listing>())
{
}

PhysicalDeviceIterator::PhysicalDeviceIterator(PhysicalDeviceIterator&&) noexcept = default;
PhysicalDeviceIterator& PhysicalDeviceIterator::operator=(PhysicalDeviceIterator&&) noexcept = default;
PhysicalDeviceIterator::~PhysicalDeviceIterator() = default;

const PhysicalDeviceIterator::Listing& PhysicalDeviceIterator::listing() const
{
    return m_own ? *m_own : *m_reported;
}

void PhysicalDeviceIterator::BuildCombinedDeviceList()
{
    if (!m_combined.empty())
        return;
    for (const auto& type : listing().byType)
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
    const auto found = listing().byType.find(type);
    return found == listing().byType.end() ? noDevices().begin() : found->second.begin();
}

PhysicalDeviceIterator::const_iterator PhysicalDeviceIterator::end(unsigned char type)
{
    const auto found = listing().byType.find(type);
    return found == listing().byType.end() ? noDevices().end() : found->second.end();
}

std::size_t PhysicalDeviceIterator::size(unsigned char type) const
{
    const auto found = listing().byType.find(type);
    return found == listing().byType.end() ? 0 : found->second.size();
}

const std::string& PhysicalDeviceIterator::find(unsigned short number)
{
    const std::string* found = listing().find(number);
    return found == nullptr ? noDevice() : *found;
}

const std::string& PhysicalDeviceIterator::GetDeviceInfo(ConcreteSCSIDevice& adapter, unsigned short number,
                                                         unsigned char type)
{
    if (!m_own)
        m_own = std::make_unique<Listing>(*m_reported);
    m_own->addMasked(adapter.handle(), number, type);
    m_combined.clear();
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
