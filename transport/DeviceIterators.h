// Snapshots of what lies behind one adapter or volume: its logical devices,
// its physical devices by device type, its storage volumes, and a volume's
// extents. Each is filled at construction through the command cache's
// discovery fronts and then answers from memory.
#pragma once

#include "common/List.h"
#include "common/Map.h"
#include "transport/ConcreteTransports.h"
#include "transport/StorageVolumeDiscovery.h"

#include <map>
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

    explicit PhysicalDeviceIterator(ConcreteSCSIDevice& adapter);

    // All devices, types in ascending order.
    const_iterator begin();
    const_iterator end();
    void BuildCombinedDeviceList();
    // One type's devices; a type without an entry gets an empty one.
    const_iterator begin(unsigned char type);
    const_iterator end(unsigned char type);
    // 0 for a type without an entry, which is not created.
    std::size_t size(unsigned char type) const;
    // The device of that number (field 19), or the empty text.
    std::string find(unsigned short number);
    // Adds the masked device of that number and type; its text.
    std::string GetDeviceInfo(ConcreteSCSIDevice& adapter, unsigned short number, unsigned char type);

    static std::string getSasAddress(const std::string& device);
    static void getSasAddress(const std::string& device, unsigned char* address);
    static std::string getParentSasAddress(const std::string& device);
    static unsigned char getPhyIdentifier(const std::string& device);
    static unsigned char getParentPhyIdentifier(const std::string& device);
    static unsigned short getDeviceType(const std::string& device);

private:
    // The device a number finds: the last of that number in the combined
    // order, with the type it is listed under. Kept up to date as masked
    // devices are added, so a controller's thousand drives are not each
    // followed by a new pass over all the others.
    struct Numbered {
        unsigned short type;
        std::string device;
    };
    void number(unsigned short type, const std::string& device);

    Common::map<unsigned short, Common::list<std::string>> m_byType;
    Common::list<std::string> m_combined;
    std::map<unsigned short, Numbered> m_byNumber;
    bool m_numbered = false;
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
