#include "transport/scsi/FixedScsiCommand.h"

#include "common/records/ScsiOperationCodes.h"
#include "common/records/SesDiagnosticPageLayouts.h"
#include "transport/records/scsi/WorkloadLogLayout.h"

#include <cstddef>
#include <iterator>

using namespace Interface::SysMod::Command;
using Id = FixedScsiCommandId;

namespace {

namespace Workload = StructureLayouts::WorkloadLogLayout;
namespace SesPage = StructureLayouts::SesPageHeaderLayout;
namespace Op = StructureLayouts::ScsiOperation;

// A member of a record table turned to host order in place.
constexpr FieldConversion converted(const StructureLayout::Member& member)
{
    return FieldConversion{static_cast<uint16_t>(member.offset), static_cast<uint8_t>(member.size)};
}

constexpr FixedScsiCommandRow Rows[] = {
    {Id::StandardInquiry, {Op::Inquiry, 0x00, 0x00, 0x00, 0x5F, 0x00}, 6, TransferIn, 95, {}, 0},
    {Id::VPDPage80, {Op::Inquiry, 0x01, 0x80, 0x00, 0xFF, 0x00}, 6, TransferIn, 255, {}, 0},
    {Id::VPDPage86, {Op::Inquiry, 0x01, 0x86, 0x00, 0x40, 0x00}, 6, TransferIn, 64, {}, 0},
    {Id::VPDPageD0, {Op::Inquiry, 0x01, 0xD0, 0x00, 0x3C, 0x00}, 6, TransferIn, 60, {}, 0},
    {Id::TestUnitReady, {Op::TestUnitReady, 0x00, 0x00, 0x00, 0x00, 0x00}, 6, TransferNone, 0, {}, 0},
    {Id::WLLPage, {Op::LogSense, 0x00, 0x76, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00}, 10, TransferIn, 260,
     {converted(Workload::field("RatedWorkload")), converted(Workload::field("BlocksRead")),
      converted(Workload::field("BlocksWritten"))},
     3},
    {Id::WLLSmartPageParam0, {Op::LogSense, 0x00, 0x6F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00}, 10, TransferIn, 16, {}, 0},
    {Id::WLLSmartPageParam4, {Op::LogSense, 0x00, 0x6F, 0x00, 0x00, 0x00, 0x04, 0x01, 0x00, 0x00}, 10, TransferIn, 12, {}, 0},
    // The allocation length of page 1 is the 1032 (0408h) bytes of its
    // buffer, so the device is never asked for more than there is room for.
    {Id::EnclosureConfigurationPage, {Op::ReceiveDiagnosticResults, 0x01, 0x01, 0x04, 0x08, 0x00}, 6, TransferIn, 1032,
     {converted(SesPage::field("PageLength")), converted(SesPage::field("GenerationCode"))}, 2},
    {Id::ElementDescriptorPage, {Op::ReceiveDiagnosticResults, 0x01, 0x07, 0x04, 0x08, 0x00}, 6, TransferIn, 1032,
     {converted(SesPage::field("PageLength")), converted(SesPage::field("GenerationCode"))}, 2},
    {Id::ManufacturingInquiryParameters, {Op::ReadBuffer, 0x01, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA4, 0x00}, 10,
     TransferIn, 164, {{2, 2}}, 1},
    {Id::ExpanderAsicRevision, {Op::ReadBuffer, 0x01, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00}, 10, TransferIn, 24,
     {{20, 4}}, 1},
    {Id::SwitchConfiguration, {Op::ReadBuffer, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x60, 0x00}, 10, TransferIn, 352,
     {{2, 2}, {16, 2}}, 2},
    {Id::SEPZoning, {Op::BmicRead, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x00, 0x02, 0x00}, 10, TransferIn, 2, {}, 0},
    {Id::SEPConfigurationMode, {Op::BmicRead, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x00, 0x04, 0x00}, 10, TransferIn, 4, {}, 0},
};

} // namespace

const FixedScsiCommandRow& fixedScsiCommand(FixedScsiCommandId id)
{
    for (const FixedScsiCommandRow& row : Rows)
        if (row.id == id)
            return row;
    return Rows[0];
}
