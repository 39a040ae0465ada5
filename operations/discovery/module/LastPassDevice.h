// A device of the last pass kept as it was in place of one built from this
// pass's answers. A disk that did not answer in this pass, or whose
// identity read failed, told nothing new: its drive and its volume keep the
// identity, object and values of the pass that read it, and the next pass
// asks it again. Only while the kernel still knows the unit at that place
// as the one kept: a unit found in its place is never shown as the old one.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/cache/UnansweredDevices.h"
#include "transport/handles/DeviceHandle.h"

#include <string>

namespace Operations {

// How the unit of a storage volume is identified: through NVMe commands
// on an NVMe adapter (`nvme`) or a volume whose transport is NVMe, else as
// its volume's transport (the handle's `InterfaceType` field) allows.
enum class Identification { None, Scsi, Ata, Nvme };

inline Identification identificationFor(bool nvme, const std::string& transport)
{
    if (nvme || transport == "NVME")
        return Identification::Nvme;
    if (transport == "SCSI")
        return Identification::Scsi;
    if (transport == "SCSIPT" || transport == "ATA")
        return Identification::Ata;
    return Identification::None;
}

// True when the device a drive or volume is reached by (its own handle,
// and for an NVMe identification the controller's, `nvmeHandle`) did not
// answer earlier in this pass.
inline bool unanswered(const std::string& handle, const std::string& nvmeHandle = std::string())
{
    return Core::SysMod::timedOutInThisPass(handle) ||
           (!nvmeHandle.empty() && Core::SysMod::timedOutInThisPass(nvmeHandle));
}

// True unless the kernel shows another unit behind `handle` than the one
// `kept`, a child of `parent` reached through `keptHandle`, was: the unit's
// sysfs folder is another, or the identity the kernel reports of it (its
// page 80h serial number or page 83h designator, an NVMe namespace's world
// wide name and its controller's serial number) differs from the one kept:
// the serial number the unit told, the designator its drive read, and what
// the kernel held of the unit when its volume (the child of `parent` on
// that node and address) was last read. Nothing reported, or nothing kept
// to compare with, is no difference.
bool kernelStillKnowsAs(const Core::Device& parent, const Core::Device& kept, const std::string& keptHandle,
                        const std::string& handle);

// The child of `parent` of type `Kept` (a device reached through its SCSI
// transport) that is reached through the node and address `handle` names
// (its NodePath and Address fields); null when there is none.
template <class Kept>
Common::shared_ptr<Core::Device> childOn(const Core::Device& parent, const std::string& handle)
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
            return *child;
    }
    return Common::shared_ptr<Core::Device>();
}

// That child, when the kernel still knows its unit as it; null when the
// last pass had none.
template <class Kept>
Common::shared_ptr<Core::Device> lastPassDevice(Core::Device& parent, const std::string& handle)
{
    const Common::shared_ptr<Core::Device> kept = childOn<Kept>(parent, handle);
    if (!kept)
        return kept;
    const std::string own = static_cast<const ConcreteSCSIDevice&>(dynamic_cast<const Kept&>(*kept)).handle();
    return kernelStillKnowsAs(parent, *kept, own, handle) ? kept : Common::shared_ptr<Core::Device>();
}

// That device found again as it was (Device::receiveAgain); false when the
// last pass had none.
template <class Kept>
bool keepLastPassDevice(Core::Device& parent, const std::string& handle)
{
    const Common::shared_ptr<Core::Device> kept = lastPassDevice<Kept>(parent, handle);
    return kept && parent.receiveAgain(kept);
}

} // namespace Operations
