// The two adapter information replies the device framework reads from an
// aacraid controller, each within the command data of a FIB. Each record
// is a table of its members by name, read through field() and at(); all
// little-endian.
#pragma once

#include "common/records/aacraid/AacFibLayout.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {
namespace AacLayout {

// The adapter information reply, within the FIB's command data: the
// options word, whose supplemental-information flag says the supplement
// request is understood.
namespace AdapterInfo {
inline constexpr StructureLayout::Member Members[] = {
    {"reserved1", 0, 80, "RESERVED []"},
    {"Options", 80, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 84;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 84 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr uint32_t SupplementalInfoFlag = 1u << 16;

static_assert(at("Options") == 80, "the adapter information places");
} // namespace AdapterInfo

// The supplemental adapter information reply, within the FIB's command
// data: the SCSI address of the virtual device.
namespace SupplementAdapterInfo {
inline constexpr StructureLayout::Member Members[] = {
    {"reserved1", 0, 200, "RESERVED []"},
    {"VirtualDeviceBus", 200, 2, "WORD"},
    {"VirtualDeviceTarget", 202, 2, "WORD"},
    {"VirtualDeviceLun", 204, 2, "WORD"},
};
inline constexpr std::size_t RecordSize = 206;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 206 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("VirtualDeviceBus") == 200 && at("VirtualDeviceTarget") == 202 && at("VirtualDeviceLun") == 204,
              "the supplemental adapter information places");
} // namespace SupplementAdapterInfo

static_assert(AdapterInfo::RecordSize <= Fib::field("Data").size &&
                  SupplementAdapterInfo::RecordSize <= Fib::field("Data").size,
              "both replies fit the FIB's command data");

} // namespace AacLayout
} // namespace StructureLayouts
