#include "operations/config/logical/LogicalDriveLabel.h"

#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

namespace Operations {
namespace LogicalDriveLabel {

namespace {

constexpr std::size_t VolumeIdentifierOffset = 26; // Identify Logical Drive
constexpr std::size_t IdentifierOffset = 0;        // Label Logical Drive
constexpr std::size_t TextOffset = 4;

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
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(number);
    if (!DeviceCommandReturn::executeCommand(identify, transport, result))
        return;
    const Common::WireBytes identity(identify.payload.bytes(), identify.payload.size());
    std::vector<unsigned char> label = buffer(identity.le32(VolumeIdentifierOffset), name);
    SetLogicalDriveCommand<LabelLogicalDriveTrait> set(number, label.data(), label.size());
    DeviceCommandReturn::executeCommand(set, transport, result);
}

} // namespace LogicalDriveLabel
} // namespace Operations
