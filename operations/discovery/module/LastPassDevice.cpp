/*
 * Decides whether the unit the kernel shows now is the one a kept device stood for. The sysfs
 * folder is compared first, then up to three identity texts, each of which counts only when both
 * sides have it. What was known comes from the kept handle and device, with the volume on the same
 * node filling the gaps.
 */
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
    // The size test must come first, because std::equal reads as many characters of the second
    // text as the first one has. Case is ignored, so "5000c5ab" matches "5000C5AB".
    return one.size() == other.size() && std::equal(one.begin(), one.end(), other.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

// Both known and different.
bool differ(const std::string& reported, const std::string& kept)
{
    return !reported.empty() && !kept.empty() && !sameText(reported, kept);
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
    // With no identity reported, the matching folder alone decides.
    if (reported.serialNumber.empty() && reported.designator.empty() && reported.namespaceName.empty())
        return true;
    KernelUnitIdentity known;
    known.serialNumber = Common::Trim(Core::SysMod::handleField(keptHandle, Core::SysMod::HandleField::SerialNumber));
    known.designator = kept.getValueFor(Identified::ATTR_NAME_WWID);
    // The volume's values only fill what is still empty, except the namespace name, which has no
    // other source.
    if (const Common::shared_ptr<Core::Device> volume = childOn<Schema::StorageVolume>(parent, keptHandle)) {
        const KernelUnitIdentity& held = dynamic_cast<const Schema::StorageVolume&>(*volume).kernelIdentity();
        if (known.serialNumber.empty())
            known.serialNumber = held.serialNumber;
        if (known.designator.empty())
            known.designator = held.designator;
        known.namespaceName = held.namespaceName;
    }
    // One conflict is enough for false: equal serial numbers do not outweigh different
    // designators, while a designator missing on either side is passed over.
    return !differ(reported.serialNumber, known.serialNumber) && !differ(reported.designator, known.designator) &&
           !differ(reported.namespaceName, known.namespaceName);
}

} // namespace Operations
