// The NVMe admin commands the program sends and the namespace identifier
// that stands for every namespace of a controller.
#pragma once

#include <cstdint>

namespace StructureLayouts {
namespace NvmeLayout {

inline constexpr uint8_t GetLogPageOpcode = 0x02;
inline constexpr uint8_t IdentifyOpcode = 0x06;

// A log page asked of the controller as a whole.
inline constexpr uint32_t AllNamespaces = 0xFFFFFFFFu;

} // namespace NvmeLayout
} // namespace StructureLayouts
