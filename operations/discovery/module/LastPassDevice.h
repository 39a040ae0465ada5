// A device of the last pass kept as it was in place of one built from this
// pass's answers. A disk that did not answer in this pass told nothing new:
// its drive and its volume keep the identity, object and values of the pass
// that read it, and the next pass asks it again.
#pragma once

#include "core/devicemodel/Device.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/handles/DeviceHandle.h"

#include <string>

namespace Operations {

// The child of `parent` of type `Kept` (a device reached through its SCSI
// transport) that is reached through the node and address `handle` names
// (its fields 4 and 21), found again as it was (Device::receiveAgain).
// False when the last pass had no such child.
template <class Kept>
bool keepLastPassDevice(Core::Device& parent, const std::string& handle)
{
    using Core::SysMod::handleField;
    namespace Field = Core::SysMod::HandleField;
    const std::string node = handleField(handle, Field::NodePath);
    const std::string address = handleField(handle, Field::Address);
    for (auto child = parent.beginChild(); child != parent.endChild(); ++child) {
        const auto* kept = dynamic_cast<const Kept*>(child->get());
        if (kept == nullptr)
            continue;
        const std::string own = static_cast<const ConcreteSCSIDevice&>(*kept).handle();
        if (handleField(own, Field::NodePath) == node && handleField(own, Field::Address) == address)
            return parent.receiveAgain(*child);
    }
    return false;
}

} // namespace Operations
