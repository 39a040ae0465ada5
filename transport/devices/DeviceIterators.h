// Snapshots of what lies behind one adapter or volume: its logical devices,
// its physical devices by device type, its storage volumes, and a volume's
// extents. Each is filled at construction through the command cache's
// discovery fronts and then answers from memory.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/devices/StorageVolumeDiscovery.h"

#include <map>
#include <memory>
#include <string>

class LogicalDeviceIterator {
public:
    explicit LogicalDeviceIterator(ConcreteSCSIDevice& controller);
    // The local logical device of that number, asking for a masked one when
    // the report does not hold it; the map's end when there is none.
    Common::map<unsigned short, std::string>::iterator findInternal(unsigned short number);

    Common::list<std::string> externalLogicalDevices;
    Common::map<unsigned short, std::string> localLogicalDevices;

private:
    std::string m_handle;
};

class PhysicalDeviceIterator {
public:
    using const_iterator = Common::list<std::string>::const_iterator;

    // What one physical-device report of an adapter listed, by device type,
    // with the device each number finds (worked out on the first lookup).
    // It never changes once made, so iterators over the same report can
    // share it instead of each copying every handle.
    class Listing;

    // Asks the adapter for its report.
    explicit PhysicalDeviceIterator(ConcreteSCSIDevice& adapter);
    // Answers from a report another iterator took (see reported()).
    explicit PhysicalDeviceIterator(std::shared_ptr<const Listing> reported);
    PhysicalDeviceIterator(PhysicalDeviceIterator&&) noexcept;
    PhysicalDeviceIterator& operator=(PhysicalDeviceIterator&&) noexcept;
    PhysicalDeviceIterator(const PhysicalDeviceIterator&) = delete;
    PhysicalDeviceIterator& operator=(const PhysicalDeviceIterator&) = delete;
    ~PhysicalDeviceIterator();

    // The report as the adapter gave it, without the masked devices added
    // since.
    const std::shared_ptr<const Listing>& reported() const { return m_reported; }

    // All devices, types in ascending order.
    const_iterator begin();
    const_iterator end();
    void BuildCombinedDeviceList();
    // One type's devices; none for a type without an entry.
    const_iterator begin(unsigned char type);
    const_iterator end(unsigned char type);
    // 0 for a type without an entry, which is not created.
    std::size_t size(unsigned char type) const;
    // The device of that number (DeviceIndex field), or the empty text; it stays
    // valid while this iterator lives and adds no masked device.
    const std::string& find(unsigned short number);
    // Adds the masked device of that number and type; what find then gives
    // for the number.
    const std::string& GetDeviceInfo(ConcreteSCSIDevice& adapter, unsigned short number, unsigned char type);

    static std::string getSasAddress(const std::string& device);
    static void getSasAddress(const std::string& device, unsigned char* address);
    static std::string getParentSasAddress(const std::string& device);
    static unsigned char getPhyIdentifier(const std::string& device);
    static unsigned char getParentPhyIdentifier(const std::string& device);
    static unsigned short getDeviceType(const std::string& device);

private:
    // The listing answered from: the reported one, or this iterator's own
    // copy once a masked device was added.
    const Listing& listing() const;

    std::shared_ptr<const Listing> m_reported;
    std::unique_ptr<Listing> m_own;
    Common::list<std::string> m_combined;
};

class StorageVolumeIterator {
public:
    explicit StorageVolumeIterator(const std::string& handle);
    Common::list<std::string> volumes;
};

class StorageExtentIterator {
public:
    using const_iterator = Common::list<Interface::SysMod::Discovery::StorageExtentInfo>::const_iterator;
    explicit StorageExtentIterator(std::string volume);
    const_iterator beginExtent() const { return m_extents.begin(); }
    const_iterator endExtent() const { return m_extents.end(); }
    std::size_t size() const { return m_extents.size(); }

private:
    Common::list<Interface::SysMod::Discovery::StorageExtentInfo> m_extents;
};
