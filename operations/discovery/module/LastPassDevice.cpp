#include "operations/discovery/module/LastPassDevice.h"

#include "common/text/Conversion.h"
#include "operations/discovery/drives/DriveIdentificationVocabulary.h"
#include "schema/volumes/StorageVolume.h"
#include "transport/devices/KernelUnitIdentity.h"
#include "transport/handles/DeviceHandleFields.h"

#include <algorithm>
#include <cctype>

namespace Operations {

namespace {

bool sameText(const std::string& one, const std::string& other)
{
    return one.size() == other.size() && std::equal(one.begin(), one.end(), other.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

// Both known and different.
bool differ(const std::string& reported, const std::string& kept)
{
    return !reported.empty() && !kept.empty() && !sameText(reported, kept);
}

// The volume among the children of `parent` reached through the node and
// address `handle` names.
const Schema::StorageVolume* volumeOn(const Core::Device& parent, const std::string& handle)
{
    using Core::SysMod::handleField;
    namespace Field = Core::SysMod::HandleField;
    const std::string node = handleField(handle, Field::NodePath);
    const std::string address = handleField(handle, Field::Address);
    for (auto child = parent.beginChild(); child != parent.endChild(); ++child) {
        const auto* volume = dynamic_cast<const Schema::StorageVolume*>(child->get());
        if (volume == nullptr)
            continue;
        const std::string own = static_cast<const ConcreteSCSIDevice&>(*volume).handle();
        if (handleField(own, Field::NodePath) == node && handleField(own, Field::Address) == address)
            return volume;
    }
    return nullptr;
}

} // namespace

bool kernelStillKnowsAs(const Core::Device& parent, const Core::Device& kept, const std::string& keptHandle,
                        const std::string& handle)
{
    namespace Identified = Interface::StorageMod::DriveIdentification;
    using Interface::SysMod::Discovery::KernelUnitIdentity;
    if (!Interface::SysMod::Discovery::sameKernelFolder(keptHandle, handle))
        return false;
    const KernelUnitIdentity reported = Interface::SysMod::Discovery::kernelUnitIdentityOf(handle);
    if (reported.serialNumber.empty() && reported.designator.empty() && reported.namespaceName.empty())
        return true;
    KernelUnitIdentity known;
    known.serialNumber = Common::Trim(Core::SysMod::handleField(keptHandle, Core::SysMod::HandleField::SerialNumber));
    known.designator = kept.getValueFor(Identified::ATTR_NAME_WWID);
    if (const Schema::StorageVolume* volume = volumeOn(parent, keptHandle)) {
        const KernelUnitIdentity& held = volume->kernelIdentity();
        if (known.serialNumber.empty())
            known.serialNumber = held.serialNumber;
        if (known.designator.empty())
            known.designator = held.designator;
        known.namespaceName = held.namespaceName;
    }
    return !differ(reported.serialNumber, known.serialNumber) && !differ(reported.designator, known.designator) &&
           !differ(reported.namespaceName, known.namespaceName);
}

} // namespace Operations
