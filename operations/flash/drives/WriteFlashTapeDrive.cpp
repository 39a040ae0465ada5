#include "operations/flash/drives/WriteFlashTapeDrive.h"

#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashBufferArguments.h"
#include "operations/flash/module/FlashImageArgument.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/module/WriteBufferLimits.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"
#include "transport/scsi/FirmwareDownloadCommands.h"

#include <cstdint>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::TapeDrive;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::FlashMod::FlashLogMask;
using FlashType = FlashPhysicalDriveFirmware::EnFlashType;

constexpr unsigned char DefaultMode = 7;
constexpr unsigned char DefaultBufferId = 0;
constexpr uint32_t DefaultTransferSize = 32768;

// What a mode sends: the WRITE BUFFER mode of its download, whether the
// image goes in pieces, and whether the activation follows.
struct ModeRow {
    unsigned mode;
    FlashType type;
    bool pieces;
    bool activate;
};

constexpr ModeRow Modes[] = {
    {4, FlashPhysicalDriveFirmware::DownloadAndActivate, false, false},
    {5, FlashPhysicalDriveFirmware::DownloadSaveAndActivate, false, false},
    {6, FlashPhysicalDriveFirmware::DownloadWithOffsetsAndActivate, true, false},
    {7, FlashPhysicalDriveFirmware::DownloadWithOffsetsSaveAndActivate, true, false},
    {14, FlashPhysicalDriveFirmware::DownloadWithOffsetsSaveDeferActivate, true, false},
    {239, FlashPhysicalDriveFirmware::DownloadWithOffsetsSaveDeferActivate, true, true},
};

const ModeRow* modeRow(unsigned mode)
{
    for (const ModeRow& row : Modes)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

class WriteFlashTapeDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        return FilterControllerStatus().applyImpl(device);
    }
};

unsigned char byteArgument(const Core::DeviceOperation& operation, const char* name, unsigned char otherwise)
{
    return operation.hasArgument(name) ? Conversion::toNumber<unsigned char>(operation.getArgValue(name)) : otherwise;
}

// Runs one record and logs the status it ended with, good or bad.
void runAndLog(FlashPhysicalDriveFirmware& record, SCSIDevice& transport, Core::OperationReturn& result)
{
    DeviceCommandReturn::executeCommand(record, transport, result);
    Common::DebugLogger::Log(FlashLogMask,
                             "\nLowLevelStatus...%d\nCommandStatus....0x%X\nScsiStatus.......0x%02X\n"
                             "SenseKey.........0x%02X\nASC..............0x%02X\nASCQ.............0x%02X\n",
                             record.i32LowLevelStatus(), record.wCommandStatus(), record.bScsiStatus(),
                             record.bSenseKey(), record.bASC(), record.bASCQ());
}

} // namespace

std::string WriteFlashTapeDrive::nameImpl() const { return Names::OPERATION_WRITE_FLASH_TAPE_DRIVE; }

Common::shared_ptr<Core::Filter> WriteFlashTapeDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteFlashTapeDriveFilter>());
}

Common::shared_ptr<Core::Capability> WriteFlashTapeDrive::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root = FlashBuffer::writeBufferCapability();
    root->Subscribe(FlashBuffer::numericClass(Names::ATTR_NAME_SCSI_WRITE_BUFFER_ID, "ATTR_NAME_MAXIMUM_VALUE", "255",
                                              "0", true, true));
    return root;
}

Core::OperationReturn WriteFlashTapeDrive::visit(Schema::TapeDrive& tape)
{
    Core::OperationReturn result;
    const unsigned mode = byteArgument(*this, Names::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, DefaultMode);
    const unsigned char bufferId = byteArgument(*this, Names::ATTR_NAME_SCSI_WRITE_BUFFER_ID, DefaultBufferId);
    if (!FlashBuffer::present(*this, result))
        return result;
    uint32_t length = 0;
    unsigned char* image = FlashImage::heldImage(*this, length, result);
    if (!result)
        return result;

    Common::DebugLogger::Log(FlashLogMask, "Flash started SCSI WRITE BUFFER - mode:0x%02X id:0x%02X", mode, bufferId);
    const ModeRow* row = modeRow(mode);
    uint32_t pieceSize = length;
    if (row != nullptr && row->pieces)
        pieceSize = hasArgument(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE)
                        ? Conversion::toNumber<unsigned int>(getArgValue(Names::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE))
                        : DefaultTransferSize;
    const char* badArgument = row != nullptr ? WriteBufferLimits::refusal(row->pieces, length, pieceSize) : nullptr;
    SCSIDevice& transport = tape;
    if (row == nullptr) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    } else if (badArgument != nullptr) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, badArgument, result);
    } else {
        FlashPhysicalDriveFirmware download(row->type, image, length, pieceSize, bufferId);
        runAndLog(download, transport, result);
        if (row->activate && result) {
            Common::DebugLogger::Log(FlashLogMask, "Activating firmware SCSI WRITE BUFFER");
            FlashPhysicalDriveFirmware activate(FlashPhysicalDriveFirmware::ActivateDeferred, nullptr, 0, 0, bufferId);
            runAndLog(activate, transport, result);
        }
    }
    Common::DebugLogger::Log(FlashLogMask, result ? "Flash succeeded" : "Flash failed");
    const std::string uniqueId = tape.getValueFor(Status::ATTR_NAME_UNIQUE_ID);
    if (!uniqueId.empty())
        result.Receive(Core::Attribute(Status::ATTR_NAME_UNIQUE_ID, uniqueId));
    return result;
}

} // namespace Operations
