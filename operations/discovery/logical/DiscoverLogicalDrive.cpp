/*
 * Creates the logical drive objects of an array and hands them to it, taking numbers and handles
 * from one of two sources. Normally both come from the details stored in the array; when the pass
 * was started on that array, the numbers come from its map and the handles from a new device
 * lookup.
 */
#include "operations/discovery/logical/DiscoverLogicalDrive.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationContext.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDrive.h"
#include "transport/devices/DeviceIterators.h"

namespace Operations {

namespace {

void handOver(Schema::Array& array, unsigned short number, const std::string& handle)
{
    array.receive(Common::shared_ptr<Core::Device>(new Schema::LogicalDrive(number, handle)));
}

// The pass was started on this very array.
bool startedOn(const Schema::Array& array, const Common::shared_ptr<Core::OperationContext>& context)
{
    // Without a context, or without this item in it, the answer is no and the stored details are
    // used.
    const char* source = Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;
    return context && context->hasContextItem(source) &&
           context->getContextItemValue(source) == array.getValueFor(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID);
}

// The logical drives of the array's map, with handles from the controller's
// logical devices; none for an array without a controller that reaches
// them.
void fromLogicalDriveMap(Schema::Array& array)
{
    // The search starts at the parent; a null result from it or from the cast ends the method with
    // nothing handed over.
    Schema::ArrayController* controller =
        dynamic_cast<Schema::ArrayController*>(arrayControllerFinder(array.pParent()).get());
    if (controller == nullptr)
        return;
    LogicalDeviceIterator devices(*controller);
    const LogicalDriveMap& map = array.logicalDriveMap();
    // The position in the map is the logical drive number: positions 0 and 3 set give logical
    // drives 0 and 3.
    for (uint64_t n = 0; n < map.size(); ++n) {
        if (!map.isSet(n))
            continue;
        const unsigned short number = static_cast<unsigned short>(n);
        auto device = devices.findInternal(number);
        handOver(array, number, device == devices.localLogicalDevices.end() ? std::string() : device->second);
    }
}

} // namespace

Core::OperationReturn DiscoverLogicalDrive::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    if (startedOn(array, getOperationContext())) {
        fromLogicalDriveMap(array);
        return result;
    }
    // The loop runs over a list of its own, independent of the array that receives children
    // meanwhile.
    const Common::list<Schema::Array::LogicalDriveDetails> details = array.logicalDriveDetails();
    for (const Schema::Array::LogicalDriveDetails& drive : details)
        handOver(array, drive.number, drive.handle);
    return result;
}

} // namespace Operations
