#include "operations/config/arrays/creation/WriteCreateArray.h"

#include "common/text/Conversion.h"
#include "core/attributes/Attribute.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/creation/ArrayConfigurationVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/arrays/creation/FilterCreateArray.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "core/operations/OperationFailure.h"

#include <cctype>
#include <vector>

namespace Operations {

namespace {

using Core::failure;

namespace Text = Interface::ConfigMod::ArrayConfiguration;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr uint64_t SmallPhysicalMapBytes = 16;  // 128 drives
constexpr uint64_t SmallLogicalMapBytes = 4;    // 32 logical drives

uint64_t mapBytesFor(unsigned short units, uint64_t smallBytes)
{
    return units <= smallBytes * 8 ? smallBytes : (uint64_t(units) + 7) / 8;
}


// A drive number as the controller gives it: decimal digits only. Any
// other text names no bit of the map.
bool driveNumberOf(const std::string& text, uint64_t& number)
{
    if (text.empty() || text.size() > 19)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    number = Common::toQWord(text);
    return true;
}

bool isSas(const std::string& interface)
{
    return interface == Text::ATTR_VALUE_INTERFACE_SAS || interface == Text::ATTR_VALUE_INTERFACE_SAS_SSD;
}

bool isSsd(const std::string& interface)
{
    return interface == Text::ATTR_VALUE_INTERFACE_SAS_SSD || interface == Text::ATTR_VALUE_INTERFACE_SATA_SSD;
}

} // namespace

std::string WriteCreateArray::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteCreateArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<FilterCreateArray>());
}

PhysicalDriveMap WriteCreateArray::physicalDriveMapFor(const BMICDevice& transport)
{
    return PhysicalDriveMap(mapBytesFor(transport.maxPhysicalUnits(), SmallPhysicalMapBytes));
}

Core::OperationReturn WriteCreateArray::visit(Schema::ArrayController& controller)
{
    return visit(controller, controller);
}

Core::OperationReturn WriteCreateArray::visit(Core::Device& device, const BMICDevice& transport)
{
    Core::OperationReturn result;
    const DevicePtr storage = storageSystemFinder(device.getDevicePtr());
    if (!storage)
        return failure(Text::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
    const bool sasRefused = storage->hasAttributeAndIs(Text::ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES,
                                                       Text::ATTR_VALUE_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES_TRUE);
    PhysicalDriveMap drives = physicalDriveMapFor(transport);
    std::string arrayInterface;
    std::string arrayRecording;
    uint32_t accepted = 0;
    bool wrongType = false;
    // Drives are marked as data drives only once the array is built: a
    // refused creation leaves the tree as it found it.
    std::vector<DevicePtr> members;

    ArrayDriveArguments::forEachDriveId(*this, [&](const std::string& id) {
        Core::DeviceFinder finder(storage);
        finder.AddAttribute(Core::Attribute(ATTR_NAME_UNIQUE_ID, id));
        const DevicePtr drive = finder.find(Core::DeviceFinder::DOWN);
        if (!drive) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            return false;
        }
        // Only what the capability offers: an unassigned physical drive in
        // a usable state. A data drive of another array taken in here would
        // destroy that array once the new one is written.
        if (!offersDrive(*storage, *drive, m_bCachingArray)) {
            wrongType = true;
            return false;
        }
        const std::string interface = drive->getValueFor(Text::ATTR_NAME_INTERFACE);
        const std::string recording = drive->getValueFor(Text::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT);
        if ((sasRefused && isSas(interface)) || (m_bCachingArray && !isSsd(interface))) {
            wrongType = true;
            return false;
        }
        if (!drive->hasAttribute(Text::ATTR_NAME_DEVICE_NUMBER))
            return true;
        // A drive without a recording mode is not compared; the first mode
        // given is the array's.
        if ((!arrayRecording.empty() && recording != arrayRecording) ||
            (!arrayInterface.empty() && interface != arrayInterface)) {
            wrongType = true;
            return false;
        }
        // A number the map cannot hold would leave the drive out of the
        // array the controller is sent: refuse the drive instead.
        uint64_t number = 0;
        if (!driveNumberOf(drive->getValueFor(Text::ATTR_NAME_DEVICE_NUMBER), number) || number >= drives.size()) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            return false;
        }
        if (arrayInterface.empty())
            arrayInterface = interface;
        if (arrayRecording.empty())
            arrayRecording = recording;
        ++accepted;
        drives.set(number);
        members.push_back(drive);
        return true;
    });
    if (wrongType || accepted == 0)
        return failure(Text::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
    if (!result)
        return result;

    DevicePtr array;
    result = CreateArray(m_bCachingArray, drives, arrayInterface, storage, transport, array);
    if (result && array) {
        for (const DevicePtr& drive : members)
            drive->Receive(Core::Attribute(Text::ATTR_NAME_DRIVE_TYPE, Text::ATTR_VALUE_DRIVE_TYPE_DATA));
        device.receive(array);
        if (m_bCachingArray)
            array->Receive(Core::Attribute(Text::ATTR_NAME_ARRAY_TYPE, Text::ATTR_VALUE_ARRAY_TYPE_CACHE));
    }
    return result;
}

Core::OperationReturn WriteCreateArray::CreateArray(bool caching, const PhysicalDriveMap& drives,
                                                    const std::string& interface, Common::shared_ptr<Core::Device> storage,
                                                    const BMICDevice& transport, Common::shared_ptr<Core::Device>& newArray)
{
    Core::OperationReturn result;
    if (!storage)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    const DevicePtr controller = arrayControllerFinder(storage);
    const unsigned short most =
        controller ? Common::toWord(controller->getValueFor(Text::ATTR_NAME_MAX_DRIVES_PER_ARRAY)) : 0;
    const uint64_t count = drives.count();
    if (count > most)
        return failure(Text::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY);
    if (count == 0)
        return result;

    Core::DeviceList arrays;
    Core::DeviceFinder finder(storage);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, Text::ATTR_VALUE_TYPE_ARRAY));
    finder.find(arrays, Core::DeviceFinder::DOWN);
    // The filter keeps the array count below the controller's 16-bit
    // logical-unit limit, so the number always fits.
    const auto number = static_cast<unsigned short>(arrays.size());

    const bool accelerated = !caching && isSsd(interface) &&
                             storage->hasAttributeAndIs(Text::ATTR_NAME_IO_BYPASS_SUPPORTED,
                                                        Text::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE);
    const LogicalDriveMap logicalDrives(mapBytesFor(transport.maxLogicalUnits(), SmallLogicalMapBytes));
    const PhysicalDriveMap none = physicalDriveMapFor(transport);
    newArray = DevicePtr(new Schema::Array(number, logicalDrives, drives, none, none, none, none,
                                           Common::list<Schema::Array::LogicalDriveDetails>(),
                                           Schema::Array::DEDICATED_SPARES, accelerated));
    const std::string published = newArray->getValueFor(Text::ATTR_NAME_ARRAY_NUMBER);
    if (!published.empty())
        result.Receive(Core::Attribute(Text::ATTR_NAME_ARRAY_NUMBER, published));
    return result;
}

} // namespace Operations
