// The diagnostic data of a storage enclosure: the controller's bus
// parameters of each drive-cage location where discovery found it, in the
// order found, then the subcomponent versions its first enclosure
// processor reports, for the enclosure families that keep them: in the
// manufacturing buffer, or in the element descriptors of the one family
// that keeps them there. The families are those SEP discovery reads the
// versions of.
#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/discovery/enclosures/EnclosureProductNames.h"
#include "operations/discovery/enclosures/SepUtils.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"

namespace Operations {

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::StorageEnclosure& enclosure)
{
    CompositePtr node;
    Core::OperationReturn result =
        frame(enclosure, Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, node);
    // A location holds the bus number first, the target number second.
    for (const Schema::StorageEnclosure::CageLocation& location : enclosure.driveCageLocationList())
        GetSenseBusParameters(enclosure, node, location.second, location.first);

    Core::DeviceFinder finder(enclosure.getDevicePtr());
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP));
    const Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DOWN);
    auto* sep = dynamic_cast<Schema::SEP*>(found.get());
    if (sep == nullptr || !sep->hasAttribute(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID))
        return result;
    const std::string family = Common::Trim(SepUtils::getProductId(found));
    if (keepsVersionsInBuffer(family))
        GetEnclosureSubcomponentVersions(*sep, node);
    else if (family == ElementDescriptorFamilyId)
        GetEnclosureSubcomponentVersions2(*sep, node);
    return result;
}

} // namespace Operations
