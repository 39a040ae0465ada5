#include "operations/flash/drives/WriteFlashPhysicalDrive.h"

#include "common/records/AtaCommandCodes.h"
#include "common/records/ScsiOperationCodes.h"
#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashBufferArguments.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/module/WriteBufferLimits.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "transport/scsi/FirmwareDownloadCommands.h"

#include <cstdint>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::PhysicalDrive;
namespace Status = Interface::KAVUMod::OperationReturn;
namespace Mode = StructureLayouts::WriteBufferMode;
namespace Subcommand = StructureLayouts::DownloadMicrocodeSubcommand;
using Interface::FlashMod::FlashLogMask;

constexpr unsigned char DefaultMode = 7;
constexpr uint32_t DefaultTransferSize = 32768;

enum class Method { Scsi, Ata };

// What a selector sends: the flash type of its download, whether the image
// goes in pieces, and whether an activation follows.
struct Sequence {
    bool known = false;
    unsigned char type = 0;
    bool pieces = false;
    bool activate = false;
};

struct SelectorRow {
    Method method;
    unsigned selector;
    Sequence sequence;
};

constexpr SelectorRow Selectors[] = {
    {Method::Scsi, Mode::DownloadSaveAndActivate, {true, Mode::DownloadSaveAndActivate, false, false}},
    {Method::Scsi, Mode::DownloadWithOffsetsSaveAndActivate,
     {true, Mode::DownloadWithOffsetsSaveAndActivate, true, false}},
    {Method::Scsi, Mode::DownloadWithOffsetsSaveDeferActivate,
     {true, Mode::DownloadWithOffsetsSaveDeferActivate, true, false}},
    {Method::Scsi, Mode::DeferredThenActivate, {true, Mode::DownloadWithOffsetsSaveDeferActivate, true, true}},
    {Method::Ata, Subcommand::DownloadWithOffsetsSave, {true, Subcommand::DownloadWithOffsetsSave, true, false}},
    {Method::Ata, Subcommand::DownloadAndSave, {true, Subcommand::DownloadAndSave, false, false}},
    {Method::Ata, Subcommand::DownloadWithOffsetsSaveForFuture,
     {true, Subcommand::DownloadWithOffsetsSaveForFuture, true, false}},
    {Method::Ata, Subcommand::DeferredThenActivate, {true, Subcommand::DownloadWithOffsetsSaveForFuture, true, true}},
};

Sequence sequenceOf(Method method, unsigned selector)
{
    for (const SelectorRow& row : Selectors)
        if (row.method == method && row.selector == selector)
            return row.sequence;
    return {};
}

// Whether every command of the download can carry its piece and offset:
// the argument at fault, or null when all fit. WRITE BUFFER has 24-bit
// offset and length fields; ATA counts 512-byte blocks in 16 bits.
const char* undescribable(Method method, const Sequence& sequence, uint32_t length, uint32_t pieceSize)
{
    if (method == Method::Scsi)
        return WriteBufferLimits::refusal(sequence.pieces, length, pieceSize);
    constexpr uint32_t Block = SCSIATADownloadMicrocode::BlockSize;
    if (sequence.pieces && (pieceSize == 0 || pieceSize % Block != 0 || pieceSize > SCSIATADownloadMicrocode::MaxBytes))
        return Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE;
    return length % Block != 0 || length > SCSIATADownloadMicrocode::MaxBytes ? Names::ATTR_NAME_BUFFER_SIZE : nullptr;
}

class WriteFlashPhysicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        return FilterControllerStatus().applyImpl(device);
    }
};

} // namespace

std::string WriteFlashPhysicalDrive::nameImpl() const { return Names::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE; }

Common::shared_ptr<Core::Filter> WriteFlashPhysicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteFlashPhysicalDriveFilter>());
}

Common::shared_ptr<Core::Capability> WriteFlashPhysicalDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    namespace Pd = Interface::StorageMod::PhysicalDrive;
    Common::shared_ptr<Core::Capability> root = FlashBuffer::writeBufferCapability();
    if (device && (device->hasAttributeAndIs(Pd::ATTR_NAME_INTERFACE, Pd::ATTR_VALUE_INTERFACE_SATA) ||
                   device->hasAttributeAndIs(Pd::ATTR_NAME_INTERFACE, Pd::ATTR_VALUE_INTERFACE_SATA_SSD)))
        root->Subscribe(FlashBuffer::numericClass(Names::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND,
                                                  "ATTR_NAME_MAXIMUM_VALUE", "255", "3", true, false));
    return root;
}

Core::OperationReturn WriteFlashPhysicalDrive::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    const bool ata = hasArgument(Names::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND);
    const Method method = ata ? Method::Ata : Method::Scsi;
    unsigned selector = DefaultMode;
    if (ata)
        selector = Conversion::toNumber<unsigned char>(getArgValue(Names::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND));
    else if (hasArgument(Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE))
        selector = Conversion::toNumber<unsigned char>(getArgValue(Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE));

    if (!hasArgument(Names::ATTR_NAME_BUFFER_ADDRESS))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_BUFFER_ADDRESS,
                                             result);
    if (!hasArgument(Names::ATTR_NAME_BUFFER_SIZE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_BUFFER_SIZE,
                                             result);
    if (!result)
        return result;

    uint32_t length = 0;
    unsigned char* image = FlashImage::heldImage(*this, length, result);
    if (!result)
        return result;

    Common::DebugLogger::Log(FlashLogMask,
                             ata ? "Flash started ATA DOWNLOAD UCODE - mode:0x%02X"
                                 : "Flash started SCSI WRITE BUFFER - mode:0x%02X",
                             selector);
    const Sequence sequence = sequenceOf(method, selector);
    uint32_t pieceSize = length;
    if (sequence.pieces)
        pieceSize = hasArgument(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE)
                        ? Conversion::toNumber<unsigned int>(getArgValue(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE))
                        : DefaultTransferSize;
    const char* badArgument = sequence.known ? undescribable(method, sequence, length, pieceSize) : nullptr;
    SCSIDevice& transport = drive;
    if (!sequence.known) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    } else if (badArgument != nullptr) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, badArgument, result);
    } else if (method == Method::Scsi) {
        FlashPhysicalDriveFirmware download(static_cast<FlashPhysicalDriveFirmware::EnFlashType>(sequence.type), image,
                                            length, pieceSize, 0);
        DeviceCommandReturn::executeCommand(download, transport, result);
        if (sequence.activate && result) {
            Common::DebugLogger::Log(FlashLogMask, "Activating firmware SCSI WRITE BUFFER");
            FlashPhysicalDriveFirmware activate(FlashPhysicalDriveFirmware::ActivateDeferred, nullptr, 0, 0, 0);
            DeviceCommandReturn::executeCommand(activate, transport, result);
        }
    } else {
        FlashATAPhysicalDriveFirmware download(static_cast<FlashATAPhysicalDriveFirmware::EnFlashType>(sequence.type),
                                               image, length, pieceSize);
        DeviceCommandReturn::executeCommand(download, transport, result);
        if (sequence.activate && result) {
            Common::DebugLogger::Log(FlashLogMask, "Activating firmware ATA DOWNLOAD UCODE");
            FlashATAPhysicalDriveFirmware activate(FlashATAPhysicalDriveFirmware::Activate, nullptr, 0, 0);
            DeviceCommandReturn::executeCommand(activate, transport, result);
        }
    }
    Common::DebugLogger::Log(FlashLogMask, result ? "Flash succeeded" : "Flash failed");
    const std::string uniqueId = drive.getValueFor(Status::ATTR_NAME_UNIQUE_ID);
    if (!uniqueId.empty())
        result.Receive(Core::Attribute(Status::ATTR_NAME_UNIQUE_ID, uniqueId));
    return result;
}

} // namespace Operations
