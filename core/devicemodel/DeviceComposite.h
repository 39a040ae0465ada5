// The device that really keeps children: every concrete device class
// derives from it through Common::CloneableInherit, which gives the class
// its cloneImpl. The children are owned through shared pointers, in the
// order they were added; receive and clear of Core::Device decide when a
// child comes and goes and take the lock.
#pragma once

#include "core/devicemodel/Device.h"

namespace Core {

class DeviceComposite : public Device {
public:
    DeviceComposite() = default;
    // The device part is copied; the copy starts without children (cloning
    // adds cloned children itself).
    DeviceComposite(const DeviceComposite& other);
    // Empties the associations of the whole subtree, then lets the children
    // go, front to back.
    ~DeviceComposite() override;

    ChildIterator beginChild() const override;
    ChildIterator endChild() const override;
    // Appends the child; no duplicate test.
    bool addChildImpl(Common::shared_ptr<Device> child) override;
    // Detaches the first entry that is that very object; the position after
    // it, or the end when none is.
    ChildIterator removeChildImpl(Common::shared_ptr<Device> child) override;

protected:
    // Puts the child before `position` (an entry of this device's list, or
    // its end); no duplicate test.
    bool insertChildImpl(ChildIterator position, Common::shared_ptr<Device> child);

private:
    ChildList m_children;
};

} // namespace Core
