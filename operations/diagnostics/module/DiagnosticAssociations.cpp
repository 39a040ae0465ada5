#include "operations/diagnostics/module/DiagnosticAssociations.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

namespace Kavu = Interface::KAVUMod::Device;
namespace Ctl = Interface::StorageMod::ArrayController;
namespace Ld = Interface::StorageMod::LogicalDrive;
namespace Pd = Interface::StorageMod::PhysicalDrive;

AssociationMap uniqueIDAssociation(Core::Device const& device)
{
    AssociationMap map;
    map[Kavu::ATTR_NAME_UNIQUE_ID] = Core::AttributeValue(device.getValueFor(Kavu::ATTR_NAME_UNIQUE_ID));
    return map;
}

AssociationMap logicalDriveAssociation(unsigned short const& number)
{
    AssociationMap map;
    map[Kavu::ATTR_NAME_TYPE] = Core::AttributeValue(Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    map[Ld::ATTR_NAME_DRIVE_NUMBER] = Core::AttributeValue(number);
    return map;
}

AssociationMap deviceNumberAssociationBig(unsigned short const& number)
{
    AssociationMap map;
    map[Pd::ATTR_NAME_DEVICE_NUMBER] = Core::AttributeValue(number);
    return map;
}

AssociationMap deviceNumberAssociationSmall(unsigned short const& number, Common::shared_ptr<Core::Device> device)
{
    return deviceNumberAssociationBig(shiftedDeviceNumber(number, device));
}

unsigned short shiftedDeviceNumber(unsigned short const& number, Common::shared_ptr<Core::Device> device)
{
    const Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
    if (!system)
        return number;
    Core::DeviceFinder finder(system);
    finder.AddAttribute(Core::Attribute(Kavu::ATTR_NAME_TYPE, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    const Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DOWN);
    if (!controller || !controller->hasAttribute(Ctl::ATTR_NAME_DRIVES_PER_PORT))
        return number;
    const unsigned short perPort = Conversion::toNumber<unsigned short>(controller->getValueFor(Ctl::ATTR_NAME_DRIVES_PER_PORT));
    return static_cast<unsigned short>(number % 7 + (number / 7) * perPort);
}
