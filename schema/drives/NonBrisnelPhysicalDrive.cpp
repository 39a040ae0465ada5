#include "schema/drives/NonBrisnelPhysicalDrive.h"

#include "core/devicemodel/TypedVisit.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/drives/NonBrisnelPhysicalDriveVocabulary.h"
#include "transport/handles/DeviceHandle.h"

namespace Schema {

NonBrisnelPhysicalDrive::NonBrisnelPhysicalDrive(const std::string& driveHandle, const std::string& nvmeHandle)
    : ConcreteSCSIDevice(driveHandle), ConcreteATADevice(driveHandle), ConcreteCSMIDevice(driveHandle),
      ConcreteNVMEDevice(nvmeHandle)
{
    Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                            Interface::StorageMod::NonBrisnelPhysicalDrive::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE));
}

std::string NonBrisnelPhysicalDrive::toStringImpl() const
{
    if (!m_uniqueIdentifier.empty())
        return "NONBRPD:" + m_uniqueIdentifier;
    using namespace Core::SysMod;
    return "NONBRPD:<unidentified " + getDeviceUniqueKey(handle()) + " " + handleField(handle(), HandleField::Address) +
           ">";
}

bool NonBrisnelPhysicalDrive::operator==(const Core::Device& other) const
{
    const NonBrisnelPhysicalDrive* drive = dynamic_cast<const NonBrisnelPhysicalDrive*>(&other);
    if (drive == nullptr || drive->m_uniqueIdentifier != m_uniqueIdentifier)
        return false;
    return !m_uniqueIdentifier.empty() || Core::SysMod::isSameDevice(handle(), drive->handle());
}

Core::OperationReturn NonBrisnelPhysicalDrive::performImpl(Core::VisitorDevice& visitor)
{
    return Core::TypedVisit<VisitorNonBrisnelPhysicalDrive>(visitor, *this);
}

void NonBrisnelPhysicalDrive::UpdateWith(Common::shared_ptr<Core::Device> newer)
{
    Clear();
    // The drive found again may be reached through another node now (the
    // kernel names its disks anew at each boot and hot-plug): the kept
    // drive sends its commands where the newer one was found.
    if (const auto* found = dynamic_cast<const NonBrisnelPhysicalDrive*>(newer.get())) {
        ConcreteSCSIDevice::UpdateHandle(found->ConcreteSCSIDevice::handle());
        ConcreteATADevice::UpdateHandle(found->ConcreteATADevice::Handle());
        ConcreteNVMEDevice::UpdateHandle(found->ConcreteNVMEDevice::Handle());
    }
}

} // namespace Schema
