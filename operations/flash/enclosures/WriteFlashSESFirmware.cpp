#include "operations/flash/enclosures/WriteFlashSESFirmware.h"

#include "common/text/Conversion.h"
#include "common/records/ScsiOperationCodes.h"
#include "common/streams/DebugLogger.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/enclosures/SepFlashAvailability.h"
#include "operations/flash/module/WriteBufferLimits.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "transport/scsi/FirmwareDownloadCommands.h"

#include <algorithm>
#include <cstdint>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::SEP;
namespace Status = Interface::KAVUMod::OperationReturn;
namespace Cap = Interface::KAVUMod::Capability;
using Interface::FlashMod::FlashLogMask;
using Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;

constexpr uint32_t DefaultTransferSize = 4096;
namespace WriteBufferMode = StructureLayouts::WriteBufferMode;

// What a download mode sends: its flash type, whether the image goes in
// pieces, and whether an activation follows a good download.
struct ModeRow {
    unsigned char mode;
    FlashSESFirmware::EnFlashType type;
    bool image;
    bool pieces;
    bool activate;
};

constexpr ModeRow Modes[] = {
    {WriteBufferMode::VendorSpecific, FlashSESFirmware::VendorSpecific, true, true, false},
    {WriteBufferMode::DownloadSaveAndActivate, FlashSESFirmware::DownloadSaveAndActivate, true, false, false},
    {WriteBufferMode::DownloadWithOffsetsSaveAndActivate, FlashSESFirmware::DownloadWithOffsetsSaveAndActivate, true, true,
     false},
    {WriteBufferMode::DownloadWithOffsetsSaveDeferActivate, FlashSESFirmware::DownloadWithOffsetsSaveDeferActivate, true,
     true, false},
    {WriteBufferMode::ActivateDeferred, FlashSESFirmware::ActivateDeferred, false, false, false},
    {WriteBufferMode::DeferredThenActivate, FlashSESFirmware::DownloadWithOffsetsSaveDeferActivate, true, true, true},
};

const ModeRow* modeRow(unsigned char mode)
{
    for (const ModeRow& row : Modes)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

class WriteFlashSESFirmwareFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        const Common::shared_ptr<Core::Device> storageSystem = device ? storageSystemFinder(device) : device;
        Core::FilterReturn result = SepFlashAvailability::storageSystemAllows(device, storageSystem);
        if (result && !SepFlashAvailability::isHba(storageSystem) && device &&
            device->hasAttributeAndIs(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                      Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP) &&
            !SepFlashAvailability::controllerFirmwareAllows(storageSystem))
            result = Interface::FlashMod::UnavailableOperationReason::
                ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE;
        return result;
    }
};

Common::shared_ptr<Core::Capability> numericClass(const char* name, const char* maximum,
                                                  const Core::AttributeValue& value, bool isDefault, bool isCurrent)
{
    Common::shared_ptr<Core::Capability> node(new CapabilityClass(name, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                                                  Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                                                  Cap::ATTR_VALUE_ACTION_ABSOLUTE,
                                                                  Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    if (maximum != nullptr)
        node->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", maximum));
    node->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent)));
    return node;
}

void argumentInvalid(const char* argument, Core::OperationReturn& result)
{
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument, result);
}

} // namespace

std::string WriteFlashSESFirmware::nameImpl() const { return Names::OPERATION_WRITE_FLASH_SES_FIRMWARE; }

Common::shared_ptr<Core::Filter> WriteFlashSESFirmware::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteFlashSESFirmwareFilter>());
}

Common::shared_ptr<Core::Capability> WriteFlashSESFirmware::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(numericClass(Names::ATTR_NAME_BUFFER_ADDRESS, nullptr, "", false, false));
    root->Subscribe(numericClass(Names::ATTR_NAME_BUFFER_SIZE, nullptr, "", false, false));
    root->Subscribe(
        numericClass(Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "255", static_cast<unsigned char>(0), false, false));
    root->Subscribe(
        numericClass(Names::ATTR_NAME_SCSI_WRITE_BUFFER_ID, "255", static_cast<unsigned char>(0), true, true));
    root->Subscribe(numericClass(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, "4294967295",
                                 static_cast<unsigned int>(DefaultTransferSize), true, false));
    return root;
}

Core::OperationReturn WriteFlashSESFirmware::visit(Schema::SEP& sep)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, result);
    const unsigned char mode = Conversion::toNumber<unsigned char>(getArgValue(Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE));
    if (mode != WriteBufferMode::ActivateDeferred) {
        for (const char* argument : {Names::ATTR_NAME_BUFFER_ADDRESS, Names::ATTR_NAME_BUFFER_SIZE})
            if (!hasArgument(argument))
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, argument, result);
    }
    if (!result)
        return result;

    uint32_t size = Conversion::toNumber<unsigned int>(getArgValue(Names::ATTR_NAME_BUFFER_SIZE));
    const uint32_t transferSize =
        hasArgument(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE)
            ? Conversion::toNumber<unsigned int>(getArgValue(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE))
            : DefaultTransferSize;
    const unsigned char bufferId = Conversion::toNumber<unsigned char>(getArgValue(Names::ATTR_NAME_SCSI_WRITE_BUFFER_ID));
    Common::DebugLogger::Log(FlashLogMask, "Flash started SCSI WRITE BUFFER - mode:0x%02X,ts:%d", mode,
                             static_cast<int>(transferSize));

    const ModeRow* row = modeRow(mode);
    if (row == nullptr) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    } else if (!row->image) {
        FlashSESFirmware activate(row->type, nullptr, 0, 0, 0);
        DeviceCommandReturn::executeCommand(activate, static_cast<SCSIDevice&>(sep), result);
    } else {
        unsigned char* image = FlashImage::heldImage(*this, size, result);
        // A piece larger than the image is the image in one piece.
        const uint32_t pieceSize = row->pieces ? std::min(transferSize, size) : size;
        const char* refusal = WriteBufferLimits::refusal(row->pieces, size, pieceSize);
        if (result && refusal != nullptr)
            argumentInvalid(refusal, result);
        if (result) {
            FlashSESFirmware download(row->type, image, size, pieceSize, bufferId);
            DeviceCommandReturn::executeCommand(download, static_cast<SCSIDevice&>(sep), result);
            if (row->activate &&
                result.hasAttributeAndIs(Status::ATTR_NAME_STATUS, ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR)) {
                result.Receive(
                    Core::Attribute(Names::ATTR_NAME_ADDITIONAL_STATUS, std::to_string(download.addtionalStatus())));
                Common::DebugLogger::Log(FlashLogMask, "%s", ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR);
            }
            if (row->activate && result) {
                FlashSESFirmware activate(FlashSESFirmware::ActivateDeferred, nullptr, 0, 0, 0);
                DeviceCommandReturn::executeCommand(activate, static_cast<SCSIDevice&>(sep), result);
            }
        }
    }
    Common::DebugLogger::Log(FlashLogMask, result ? "Flash succeeded" : "Flash failed");
    const std::string uniqueId = sep.getValueFor(Status::ATTR_NAME_UNIQUE_ID);
    if (!uniqueId.empty())
        result.Receive(Core::Attribute(Status::ATTR_NAME_UNIQUE_ID, uniqueId));
    return result;
}

} // namespace Operations
