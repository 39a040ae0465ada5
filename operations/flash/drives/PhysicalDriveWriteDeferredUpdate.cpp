#include "operations/flash/drives/PhysicalDriveWriteDeferredUpdate.h"

#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/drives/DeferredUpdateAvailability.h"
#include "operations/flash/drives/DriveController.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/controller/WriteFlashArrayControllerFirmware.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/text/OneOf.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Operations {

namespace {

using Common::isOneOf;

namespace Names = Interface::FlashMod::PhysicalDrive;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::FlashMod::FlashLogMask;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr int DetailLogMask = 0x1FFF;
constexpr const char* FileName = Interface::FlashMod::ArrayController::ATTR_NAME_FIRMWARE_FILE_NAME;
constexpr uint32_t DefaultChunkSize = 0x8000;
constexpr uint32_t MaxChunkSize = 131072;
constexpr unsigned char DefaultMode = 7;
constexpr std::size_t LogPiece = 2046;
constexpr uint32_t QueueOnReboot = 2;

std::string valueOr(const DevicePtr& device, const char* name, const char* otherwise)
{
    return device && device->hasAttribute(name) ? device->getValueFor(name) : std::string(otherwise);
}

DevicePtr portOf(const Core::Device& drive)
{
    if (!drive.hasAssociation("ASSOCIATION_PORT_DEVICE"))
        return DevicePtr();
    const Common::shared_ptr<Core::DeviceAssociation> ports = drive.getAssociation("ASSOCIATION_PORT_DEVICE");
    return ports && ports->beginDevice() != ports->endDevice() ? *ports->beginDevice() : DevicePtr();
}

class SenseDeferredUpdateFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

Core::FilterReturn SenseDeferredUpdateFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result = deferredUpdateAvailability(device);
    if (!result)
        return result;
    const DevicePtr controller = driveArrayController(device);
    if (!device->hasAttribute("ATTR_NAME_DRIVE_TYPE")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_UNAVAILABLE";
        return result;
    }

    const std::string type = device->getValueFor("ATTR_NAME_DRIVE_TYPE");
    const std::string mode = valueOr(controller, "ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_UNKNOWN");
    const std::string pendingMode =
        valueOr(controller, "ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_UNKNOWN");
    const DevicePtr port = portOf(*device);
    const std::string portMode = valueOr(port, "ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_UNKNOWN");
    const std::string pendingPortMode =
        valueOr(port, "ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN");
    const bool hba =
        isOneOf(type, {"ATTR_VALUE_DRIVE_TYPE_4KN", "ATTR_VALUE_DRIVE_TYPE_HBA_MODE",
                       "ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING"}) ||
        mode == "ATTR_VALUE_CONTROLLER_MODE_HBA" || pendingMode == "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA" ||
        portMode == "ATTR_VALUE_PORT_MODE_HBA" || pendingPortMode == "ATTR_VALUE_PENDING_PORT_MODE_HBA" ||
        (type == "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED" &&
         (portMode == "ATTR_VALUE_PORT_MODE_MIXED" || pendingPortMode == "ATTR_VALUE_PENDING_PORT_MODE_MIXED"));
    if (hba)
        result = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_HBA";
    return result;
}

Common::shared_ptr<Core::Capability> numericClass(const char* name, const char* boundName, const char* bound,
                                                  const char* value, bool isDefault)
{
    namespace Kinds = Interface::KAVUMod::Capability;
    Common::shared_ptr<Core::Capability> node(
        new CapabilityClass(name, Kinds::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, Kinds::ATTR_VALUE_CARDINALITY_SINGLE,
                            Kinds::ATTR_VALUE_ACTION_ABSOLUTE, Kinds::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    if (boundName != nullptr)
        node->Receive(Core::Attribute(boundName, bound));
    node->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isDefault)));
    return node;
}

// Debug-log lines of at most 2046 characters, each "\n" and a piece.
void logInPieces(const std::string& text)
{
    for (std::size_t at = 0; at < text.size(); at += LogPiece)
        Common::DebugLogger::Log(DetailLogMask, "\n%s", text.substr(at, LogPiece).c_str());
}

uint16_t driveNumberOf(const Schema::PhysicalDrive& drive)
{
    return Conversion::toNumber<unsigned short>(drive.getValueFor("ATTR_NAME_DEVICE_NUMBER"));
}

// The image the caller names: held bytes with their size, or a whole file.
struct Image {
    const unsigned char* bytes = nullptr;
    uint32_t size = 0;
    const char* argument = Names::ATTR_NAME_BUFFER_SIZE; // the argument a too large image is blamed on
    std::unique_ptr<unsigned char[]> owned;
};

} // namespace

std::string PhysicalDriveWriteDeferredUpdate::nameImpl() const
{
    return Names::OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE;
}

Common::shared_ptr<Core::Filter> PhysicalDriveWriteDeferredUpdate::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<SenseDeferredUpdateFilter>());
}

Common::shared_ptr<Core::Capability> PhysicalDriveWriteDeferredUpdate::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(numericClass(Names::ATTR_NAME_BUFFER_ADDRESS, nullptr, nullptr, "", false));
    root->Subscribe(numericClass(Names::ATTR_NAME_BUFFER_SIZE, "ATTR_NAME_MINIMUM_VALUE", "1", "", false));
    root->Subscribe(
        numericClass(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "ATTR_NAME_MAXIMUM_VALUE", "131072", "32768", true));
    root->Subscribe(numericClass(Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "ATTR_NAME_MAXIMUM_VALUE", "255", "7", true));
    return root;
}

uint32_t PhysicalDriveWriteDeferredUpdate::segmentCount(uint32_t size)
{
    const uint64_t padded = (static_cast<uint64_t>(size) + 511) / 512 * 512;
    return static_cast<uint32_t>((padded + SegmentSize - 1) / SegmentSize);
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    const DevicePtr device = drive.getDevicePtr();
    Image image;
    const bool fromFile = hasArgument(FileName) &&
                          !(hasArgument(Names::ATTR_NAME_BUFFER_ADDRESS) && hasArgument(Names::ATTR_NAME_BUFFER_SIZE));
    if (fromFile) {
        unsigned char* data = nullptr;
        WriteFlashArrayControllerFirmware::ReadFileData(getArgValue(FileName), LargestImage, image.size, data, result);
        image.owned.reset(data);
        image.bytes = data;
        image.argument = FileName;
    } else {
        if (!hasArgument(Names::ATTR_NAME_BUFFER_ADDRESS))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                                 Names::ATTR_NAME_BUFFER_ADDRESS, result);
        if (!hasArgument(Names::ATTR_NAME_BUFFER_SIZE))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                                 Names::ATTR_NAME_BUFFER_SIZE, result);
        if (result) {
            // The address is held bytes, never a number to follow: a size
            // past the bytes held is refused.
            image.size = Conversion::toNumber<unsigned int>(getArgValue(Names::ATTR_NAME_BUFFER_SIZE));
            image.bytes = FlashImage::heldBytes(*this, Names::ATTR_NAME_BUFFER_ADDRESS, image.size);
            if (image.size == 0)
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                                     Names::ATTR_NAME_BUFFER_SIZE, result);
            else if (image.bytes == nullptr)
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                                     Names::ATTR_NAME_BUFFER_ADDRESS, result);
        }
    }

    PhysicalDriveFendrel package;
    if (result) {
        const uint32_t chunk = hasArgument(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE)
                                   ? Conversion::toNumber<unsigned int>(getArgValue(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE))
                                   : DefaultChunkSize;
        const unsigned char mode =
            hasArgument(Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE)
                ? Conversion::toNumber<unsigned char>(getArgValue(Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE))
                : DefaultMode;
        // What the package's records or the segments cannot describe is
        // refused before anything is sent.
        const Fendrel::Limit limit = Fendrel::undescribable(image.size, mode, chunk);
        if (limit == Fendrel::Limit::ChunkSize || chunk > MaxChunkSize)
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                                 Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, result);
        else if (limit == Fendrel::Limit::ImageSize)
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, image.argument, result);
        else if (!package.build(device, image.bytes, image.size, mode, false, chunk))
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        else if (segmentCount(package.size()) > MaxSegments)
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, image.argument, result);
    }
    if (result) {
        Common::DebugLogger::Log(FlashLogMask, "Flash Started Fendrel Deferred");
        result = transfer(drive, package);
        if (!result)
            logInPieces(package.dump());
        else
            result = activate(drive);
    }
    Common::DebugLogger::Log(FlashLogMask, result ? "Flash succeeded" : "Flash failed");
    return result;
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::transfer(Schema::PhysicalDrive& drive,
                                                                 const PhysicalDriveFendrel& package)
{
    Core::OperationReturn result;
    const uint16_t number = driveNumberOf(drive);
    const uint32_t size = package.size();
    const uint32_t padded = static_cast<uint32_t>((static_cast<uint64_t>(size) + 511) / 512 * 512);
    const uint32_t count = segmentCount(size);
    Common::DebugLogger::Log(DetailLogMask, "size:%d padded:%d chunksize:%d chunks:%d\n", static_cast<int>(size),
                             static_cast<int>(padded), static_cast<int>(SegmentSize), static_cast<int>(count));
    std::vector<unsigned char> segment(SegmentSize);
    BMICDevice& transport = drive;
    uint32_t offset = 0;
    for (uint32_t index = 1; result && index <= count; ++index) {
        const uint32_t length = std::min(size - offset, SegmentSize);
        std::fill(segment.begin(), segment.end(), 0);
        std::copy_n(package.get() + offset, length, segment.begin());
        const uint32_t parameter = static_cast<uint32_t>(number & 0xFF) << 24 | (count & 0xFF) << 16 |
                                   (index & 0xFF) << 8;
        SetControllerCommand<WriteDeferredUpdateTrait> write(segment.data(), segment.size(), parameter);
        write.driveIndexHigh = static_cast<uint8_t>(number >> 8);
        DeviceCommandReturn::executeCommand(write, transport, result);
        Common::DebugLogger::Log(DetailLogMask,
                                 result ? "Fendrel segment %d/%d transferred" : "Fendrel segment %d/%d transfer FAILED",
                                 static_cast<int>(index), static_cast<int>(count));
        offset += length;
    }
    return result;
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::activate(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    const uint16_t number = driveNumberOf(drive);
    Common::DebugLogger::Log(FlashLogMask, "Queuing update on next reboot");
    SetPhysicalDriveCommand<SetDeferredUpdateStatusTrait, false> status(number);
    const unsigned char value[4] = {static_cast<unsigned char>(QueueOnReboot), 0, 0, 0};
    status.payload = Common::copy_ptr<SetDeferredUpdateStatusTrait::Payload>(value, sizeof value);
    BMICDevice& transport = drive;
    DeviceCommandReturn::executeCommand(status, transport, result);
    return result;
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::verify(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    const uint16_t number = driveNumberOf(drive);
    SenseControllerCommand<SenseDeferredUpdateStatusTrait> sense(static_cast<uint32_t>(number & 0xFF) << 24);
    sense.driveIndexHigh = static_cast<uint8_t>(number >> 8);
    BMICDevice& transport = drive;
    if (DeviceCommandReturn::executeCommand(sense, transport, result) && result) {
        Common::DebugLogger::Log(DetailLogMask, "Sense Deferred Update Status DUMP:");
        logInPieces(Fendrel::dump(sense.payload.bytes(), sense.payload.size()));
    } else {
        Common::DebugLogger::Log(FlashLogMask, "Sense Deferred Update Status FAILED");
    }
    return result;
}

// --- the drive's package

std::string PhysicalDriveWriteDeferredUpdate::PhysicalDriveFendrel::getDeviceSerialNumber() const
{
    return getNonEmptyAttr("ATTR_NAME_SERIAL_NUMBER");
}

std::string PhysicalDriveWriteDeferredUpdate::PhysicalDriveFendrel::getDeviceModel() const
{
    return getNonEmptyAttr("ATTR_NAME_DRIVE_MODEL");
}

std::string PhysicalDriveWriteDeferredUpdate::PhysicalDriveFendrel::getDeviceFirmwareVersion() const
{
    return Common::Trim(getNonEmptyAttr("ATTR_NAME_FIRMWARE_REVISION")).substr(0, 4);
}

std::string PhysicalDriveWriteDeferredUpdate::PhysicalDriveFendrel::getUpdateEngine() const
{
    const std::string interface = getNonEmptyAttr("ATTR_NAME_INTERFACE");
    if (isOneOf(interface, {"ATTR_VALUE_INTERFACE_SATA", "ATTR_VALUE_INTERFACE_SATA_SSD"}))
        return "0102";
    if (isOneOf(interface, {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_INTERFACE_SAS_SSD"}))
        return "0101";
    return "";
}

} // namespace Operations
