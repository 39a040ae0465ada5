// A named list of devices held by one device: what belongs to what across
// the tree (an array's data drives, the drives behind a port, the logical
// drive behind an operating-system volume). The association shares
// ownership of its members; it has no lock of its own and is changed only
// through the device that holds it, under that device's lock.
#pragma once

#include <string>

#include "common/containers/SharedPtr.h"
#include "core/memo/DeviceSubscriber.h"

namespace Core {

class DeviceAssociation : public DeviceSubscriber {
public:
    explicit DeviceAssociation(const std::string& name);
    ~DeviceAssociation() override = default;

    const std::string& name() const { return m_name; }
    DeviceList::size_type size() const { return m_devices.size(); }
    DeviceList::const_iterator beginDevice() const { return m_devices.begin(); }
    DeviceList::const_iterator endDevice() const { return m_devices.end(); }
    // The very object is listed (pointer identity).
    bool lists(const Device* device) const;

    // Appends the device; duplicates are the caller's business.
    bool receive(Common::shared_ptr<Device> device) override;
    // Removes the first entry that is the very object; the position after
    // it, or the end when the device is not listed.
    DeviceList::const_iterator clear(Common::shared_ptr<Device> device) override;

private:
    std::string m_name;
    DeviceList m_devices;
};

} // namespace Core
