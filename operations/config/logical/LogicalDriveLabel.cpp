#include "operations/config/logical/LogicalDriveLabel.h"

#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/logical/IdentifyLogicalDriveLayout.h"
#include "transport/records/bmic/logical/LabelLogicalDriveLayout.h"
#include "common/bytes/WireBytes.h"

namespace Operations {
namespace LogicalDriveLabel {

namespace {

// The identifier in Identify Logical Drive's reply, and the identifier and
// the label in Label Logical Drive's buffer.
constexpr std::size_t VolumeIdentifierOffset = StructureLayouts::IdentifyLogicalDriveLayout::at("dwVolumeIdentifier");
constexpr std::size_t IdentifierOffset = StructureLayouts::LabelLogicalDriveLayout::at("dwLogicalDriveIdentifier");
constexpr std::size_t TextOffset = StructureLayouts::LabelLogicalDriveLayout::at("pbLogicalDriveLabel");

} // namespace

std::vector<unsigned char> buffer(uint32_t identifier, const std::string& name)
{
    std::vector<unsigned char> label(BufferSize, 0);
    Common::WireBytes fields(label.data(), label.size());
    fields.setLe32(IdentifierOffset, identifier);
    for (std::size_t i = 0; i < name.size() && i < Length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        fields.set8(TextOffset + i, c >= 0x20 && c <= 0x7E ? c : 0x20);
    }
    return label;
}

void write(BMICDevice& transport, unsigned short number, const std::string& name, Core::OperationReturn& result)
{
    if (!result)
        return;
    // The label carries the identifier read back: a reply cut short would
    // send an identifier of zeros the drive never held.
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(number);
    if (!WholeRecord::sense(identify, transport, result))
        return;
    const Common::WireBytes identity(identify.payload.bytes(), identify.payload.size());
    std::vector<unsigned char> label = buffer(identity.le32(VolumeIdentifierOffset), name);
    SetLogicalDriveCommand<LabelLogicalDriveTrait> set(number, label.data(), label.size());
    DeviceCommandReturn::executeCommand(set, transport, result);
}

} // namespace LogicalDriveLabel
} // namespace Operations
