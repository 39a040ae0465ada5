#include "operations/discovery/associations/AssociationPhysicalDrivePhysicalDrive.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/discovery/module/DiscoveryVocabulary.h"
#include "operations/discovery/senses/LogicalDriveScan.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

namespace Operations {

namespace Drive = Interface::StorageMod::PhysicalDrive;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

class AssociationPhysicalDrivePhysicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
        const char* count = Interface::StorageMod::Discovery::ATTR_NAME_LOGICAL_DRIVE_COUNT;
        if (!system || !system->hasAttribute(count) || Common::toDWord(system->getValueFor(count)) == 0) {
            result = Interface::StorageMod::Discovery::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED;
            return result;
        }
        if (!device->hasAttributeAndIs(ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            result = Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            result.Comment("Device is not a physical drive - ATTR_NAME_TYPE == ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
            return result;
        }
        if (!device->hasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE)) {
            result = Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            result.Comment("Device is not a spare drive - ATTR_NAME_DRIVE_TYPE != ATTR_VALUE_DRIVE_TYPE_SPARE");
        }
        return result;
    }
};

} // namespace

Common::map<unsigned short, unsigned short> GetActiveSpareForList(Common::shared_ptr<Core::Device> logicalDrive)
{
    Common::map<unsigned short, unsigned short> spares;
    Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(logicalDrive.get());
    if (drive == nullptr)
        return spares;
    StatusSense status(drive->logicalDriveNumber());
    Core::OperationReturn result;
    if (!DeviceCommandReturn::executeCommand(status, *drive, result))
        return spares;
    const Common::WireBytes answer = answerOf(status);
    const unsigned short maxPhysical = drive->maxPhysicalUnits();
    const PhysicalDriveMap active = AnswerMap::ActiveSpares.read(answer, maxPhysical);
    std::vector<bool> inside;
    const std::vector<uint16_t> replaced = AnswerArray::SpareToReplace.read(answer, maxPhysical, &inside);
    for (uint64_t spare = 0; spare < active.size(); ++spare)
        if (active.isSet(spare) && spare < replaced.size() && inside[spare])
            spares[static_cast<unsigned short>(spare)] = replaced[spare];
    return spares;
}

ActiveSparePredicate::ActiveSparePredicate()
    : AssociationPredicate(Interface::StorageMod::Discovery::ASSOCIATION_ACTIVE_SPARE,
                           Core::DeviceAssociationOperation::STORE_ON_BOTH)
{
}

bool ActiveSparePredicate::operator()(Common::shared_ptr<Core::Device> device,
                                      Common::shared_ptr<Core::Device> candidate) const
{
    if (!device || !candidate || device.get() == candidate.get())
        return false;
    if (!device->hasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE) ||
        !candidate->hasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_DATA))
        return false;
    Core::DeviceFinder finder(storageSystemFinder(device));
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    Core::DeviceList logicalDrives;
    finder.find(logicalDrives, Core::DeviceFinder::DOWN);
    if (!device->hasAttribute(Drive::ATTR_NAME_DEVICE_NUMBER) || !candidate->hasAttribute(Drive::ATTR_NAME_DEVICE_NUMBER))
        return false;
    const unsigned short spare = Common::toWord(device->getValueFor(Drive::ATTR_NAME_DEVICE_NUMBER));
    const unsigned short data = Common::toWord(candidate->getValueFor(Drive::ATTR_NAME_DEVICE_NUMBER));
    for (const auto& logicalDrive : logicalDrives) {
        const Common::map<unsigned short, unsigned short> spares = GetActiveSpareForList(logicalDrive);
        const auto found = spares.find(spare);
        if (found != spares.end() && found->second == data)
            return true;
    }
    return false;
}

AssociationPhysicalDrivePhysicalDrive::AssociationPhysicalDrivePhysicalDrive()
    : Core::DeviceAssociationOperation(Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationPhysicalDrivePhysicalDrive::visit(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> self = device.getDevicePtr();
    const ActiveSparePredicate activeSpare;
    PredicateList predicates;
    predicates.push_back(&activeSpare);
    buildAssociations(self, predicates, storageSystemFinder(self));
    return Core::OperationReturn();
}

Common::shared_ptr<Core::Filter> AssociationPhysicalDrivePhysicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new AssociationPhysicalDrivePhysicalDriveFilter());
}

} // namespace Operations
