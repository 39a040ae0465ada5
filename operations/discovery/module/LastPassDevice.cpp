#include "operations/discovery/module/LastPassDevice.h"

#include "common/text/Conversion.h"
#include "operations/discovery/drives/DriveIdentificationVocabulary.h"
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

} // namespace

bool kernelStillKnowsAs(const Core::Device& kept, const std::string& keptHandle, const std::string& handle)
{
    namespace Identified = Interface::StorageMod::DriveIdentification;
    if (!Interface::SysMod::Discovery::sameKernelFolder(keptHandle, handle))
        return false;
    const Interface::SysMod::Discovery::KernelUnitIdentity reported =
        Interface::SysMod::Discovery::kernelUnitIdentityOf(handle);
    if (reported.serialNumber.empty() && reported.designator.empty())
        return true;
    const std::string keptSerial =
        Common::Trim(Core::SysMod::handleField(keptHandle, Core::SysMod::HandleField::SerialNumber));
    return !differ(reported.serialNumber, keptSerial) &&
           !differ(reported.designator, kept.getValueFor(Identified::ATTR_NAME_WWID));
}

} // namespace Operations
