// The unit counts up to which a controller answers its unit maps and lists
// at their fixed size: one with more logical or physical units than these
// answers them in the extended form, at an offset and length it reports.
#pragma once

namespace StructureLayouts {

inline constexpr unsigned short SmallLogicalUnits = 32;
inline constexpr unsigned short SmallPhysicalUnits = 128;

} // namespace StructureLayouts
