// The controller's label of a logical drive: Identify Logical Drive gives
// the drive's volume identifier, and Label Logical Drive writes that
// identifier with the new name. Creating a drive and renaming one label it
// the same way.
#pragma once

#include "core/operations/OperationReturn.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/records/bmic/logical/LabelLogicalDriveLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Operations {
namespace LogicalDriveLabel {

// The characters of a label, and the label request's buffer.
constexpr std::size_t Length = StructureLayouts::LabelLogicalDriveLayout::field("pbLogicalDriveLabel").size;
constexpr std::size_t BufferSize = StructureLayouts::LabelLogicalDriveLayout::RecordSize;

// The 512 bytes Label Logical Drive sends: the identifier, then the
// first 64 bytes of `name` (a byte outside 20h to 7Eh as a space), zeros
// after a shorter name and no terminator.
std::vector<unsigned char> buffer(uint32_t identifier, const std::string& name);

// Identifies logical drive `number` and, when that succeeded, labels it
// `name`; nothing is sent once `result` holds a failure, so a name is
// never written without the drive's identifier.
void write(BMICDevice& transport, unsigned short number, const std::string& name, Core::OperationReturn& result);

} // namespace LogicalDriveLabel
} // namespace Operations
