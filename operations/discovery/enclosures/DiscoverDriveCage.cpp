#include "operations/discovery/enclosures/DiscoverDriveCage.h"

#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/ControllerAnswerFields.h"
#include "operations/discovery/senses/KeptControllerSense.h"
#include "operations/discovery/senses/LogicalDriveScan.h"
#include "operations/discovery/module/PeripheryVocabulary.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/enclosures/DriveCage.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

using AttributeWriting::textAt;

using namespace Interface::StorageMod::PeripheryDiscovery;
namespace Enclosure = Interface::StorageMod::EnclosureDiscovery;
using Common::WireBytes;

Core::OperationReturn DiscoverDriveCage::visit(Schema::StorageEnclosure& enclosure)
{
    // The enclosure discovery of this run sensed the same buses.
    const EnumerationSenses senses(*this, arrayControllerFinder(enclosure.getDevicePtr()).get());
    for (const Schema::StorageEnclosure::CageLocation& location : enclosure.driveCageLocationList()) {
        const unsigned char bus = location.first;
        const unsigned char target = location.second;
        const uint16_t unit = static_cast<uint16_t>(bus + 256u * target);
        SenseControllerCommand<SenseBusParametersTrait> sense(unit);
        if (!senseOncePerRun<SenseBusParametersTrait>(senses, sense, enclosure, unit))
            continue;
        // The map is read through the bounds-checked reader: an extended
        // map whose offset word points near or past the answer's end reads
        // zero for the bytes the answer does not hold.
        const Common::WireBytes answer = answerOf(sense);
        const PhysicalDriveMap installed = AnswerMap::BusDrives.read(answer, enclosure.maxPhysicalUnits());
        auto* cage = new Schema::DriveCage(bus, target, textAt(answer, BusField::PhysicalPort, 2), installed);
        const Common::shared_ptr<Core::Device> device(cage);
        publishAttribute(*cage, Enclosure::ATTR_NAME_PRODUCT_ID, textAt(answer, BusField::ProductId, 16));
        publishAttribute(*cage, Enclosure::ATTR_NAME_VENDOR_ID, textAt(answer, BusField::VendorId, 8));
        publishAttribute(*cage, Enclosure::ATTR_NAME_FIRMWARE_REVISION, textAt(answer, BusField::ProductRevision, 4));
        publishAttribute(*cage, ATTR_NAME_DRIVE_BAYS, std::to_string(answer.u8(BusField::BayCount)));
        publishAttribute(*cage, ATTR_NAME_STATUS, ATTR_VALUE_STATUS_OK);
        enclosure.receive(device);
    }
    return Core::OperationReturn();
}

} // namespace Operations
