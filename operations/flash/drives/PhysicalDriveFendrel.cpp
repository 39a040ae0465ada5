// The records a drive's package ends with: after a download that the drive
// activates itself (WRITE BUFFER modes 5 and 7) a drive of SPC-4 or later
// (whose Extended INQUIRY Data page keeps the ACTIVATE MICROCODE field) is
// given time and a bus device reset as that field asks (SATA drives need
// neither), and every drive is then woken and awaited.
#include "operations/flash/drives/PhysicalDriveWriteDeferredUpdate.h"

#include "common/records/ScsiOperationCodes.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/scsi/FixedScsiCommand.h"
#include "transport/records/scsi/InquiryLayout.h"
#include "transport/records/scsi/ScsiResponses.h"

namespace Operations {

namespace {

// Whether the standard INQUIRY's VERSION claims SPC-4 (06h) or a later
// standard. The codes 08h-0Ch, 40h-4Ch and 80h-8Ch are the obsolete ISO and
// ECMA claims of earlier standards, not later ones.
constexpr bool claimsSpc4OrLater(uint8_t version)
{
    constexpr uint8_t Spc4 = 0x06;
    const bool obsolete = (version >= 0x08 && version <= 0x0C) || (version >= 0x40 && version <= 0x4C) ||
                          (version >= 0x80 && version <= 0x8C);
    return version >= Spc4 && !obsolete;
}
// The ACTIVATE MICROCODE field of the Extended INQUIRY Data page, or none.
constexpr int NoKind = -1;

template <class Command>
bool sendTo(Command& command, SCSIDevice& device)
{
    command.PassThrough(true);
    return command(device);
}

constexpr auto ExtendedInquiryPageActivateMicrocode = StructureLayouts::ExtendedInquiryPageLayout::at("ActivateMicrocode");

int activationKind(const Core::Device& device, SCSIDevice& scsi)
{
    if (!device.hasAttribute("ATTR_NAME_INTERFACE"))
        return NoKind;
    const std::string interface = device.getValueFor("ATTR_NAME_INTERFACE");
    if (interface == "ATTR_VALUE_INTERFACE_SATA" || interface == "ATTR_VALUE_INTERFACE_SATA_SSD")
        return 1;
    _VPD_PAGE_86 page{};
    VPDPage86 inquiry(page);
    if (!sendTo(inquiry, scsi))
        return NoKind;
    return (page.bytes[ExtendedInquiryPageActivateMicrocode] >> 6) & 0x03;
}

} // namespace

constexpr auto StandardInquiryVersion = StructureLayouts::StandardInquiryLayout::at("Version");

void PhysicalDriveWriteDeferredUpdate::PhysicalDriveFendrel::buildInstructions(const unsigned char* image,
                                                                               uint64_t imageSize, int mode,
                                                                               bool flashOption, uint64_t chunkSize)
{
    Fendrel::buildInstructions(image, imageSize, mode, flashOption, chunkSize);
    auto* scsi = dynamic_cast<ConcreteSCSIDevice*>(m_device.get());
    namespace WriteBufferMode = StructureLayouts::WriteBufferMode;
    if ((mode == WriteBufferMode::DownloadSaveAndActivate || mode == WriteBufferMode::DownloadWithOffsetsSaveAndActivate) &&
        m_device &&
        m_device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE") && scsi != nullptr) {
        _StandardInquiry standard{};
        ReportStandardInquiry inquiry(standard);
        if (sendTo(inquiry, *scsi) && claimsSpc4OrLater(standard.bytes[StandardInquiryVersion])) {
            const int kind = activationKind(*m_device, *scsi);
            if (kind != 1 && kind != 2)
                addInstruction(new CtrlSleepInstruction(10000));
            if (kind != 1)
                addInstruction(new CtrlBusDeviceResetInstruction());
        }
    }
    addInstruction(new CtrlSleepInstruction(2000));
    addInstruction(new StartStopUnitInstruction());
    addInstruction(new TestUnitReadyInstruction());
}

} // namespace Operations
