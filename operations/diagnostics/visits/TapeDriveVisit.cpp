// The diagnostic data of a tape drive behind an array controller: the
// controller's identify reply for the drive's number, the controller's
// pass-through special inquiry of the drive (three inquiry results with
// their statuses), and outside the VORN TALONIX firmware family the
// drive's own unit serial number and identification pages.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/drives/TapeDriveVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;

// A tape drive without a controller above it reads as outside the family.
bool belowVornTalonix(const Schema::TapeDrive& drive)
{
    const Common::shared_ptr<Core::Device> parent = drive.pParent();
    const Common::shared_ptr<Core::Device> controller =
        parent ? arrayControllerFinder(parent) : Common::shared_ptr<Core::Device>();
    return controller && controller->hasAttributeAndIs(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                       Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX);
}

constexpr auto& SpecialInquiry =
    RegisteredStructures::registered("PASS_THROUGH_SPECIAL_INQUIRY");

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::TapeDrive& drive)
{
    CompositePtr node;
    Core::OperationReturn result = frame(drive, Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, node);
    const bool vornTalonix = belowVornTalonix(drive);
    const unsigned short number = drive.tapeDriveNumber();

    GetIdentifyPhysicalDrive(drive, node, number);
    SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> inquiry(number);
    SenseDecoding::decodeCommand(inquiry, drive, SpecialInquiry, node);
    if (!vornTalonix) {
        GetVPDPage80(drive, node);
        GetVPDPage83(drive, node);
    }
    return result;
}

} // namespace Operations
