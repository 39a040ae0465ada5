// The NVMe Identify Controller data structure (CNS 01h), 4096 bytes,
// little-endian: the identification texts (ASCII, space-padded) and the
// controller's capabilities. The members no reader takes are left out.
// The reader takes only the bytes delivered.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/bytes/WireText.h"
#include "common/records/MemberText.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace StructureLayouts {
namespace NvmeLayout {
namespace IdentifyController {

inline constexpr StructureLayout::Member Members[] = {
    {"PciVendorId", 0, 2, "WORD"},
    {"PciSubsystemVendorId", 2, 2, "WORD"},
    {"SerialNumber", 4, 20, "char []"},
    {"ModelNumber", 24, 40, "char []"},
    {"FirmwareRevision", 64, 8, "char []"},
    {"RecommendedArbitrationBurst", 72, 1, "BYTE"},
    {"IeeeOuiIdentifier", 73, 3, "BYTE []"},
    {"MultiPathCapabilities", 76, 1, "BYTE"},
    {"MaximumDataTransferSize", 77, 1, "BYTE"},
    {"ControllerId", 78, 2, "WORD"},
    {"Version", 80, 4, "DWORD"},
    {"OptionalAdminCommandSupport", 256, 2, "WORD"},
    {"AbortCommandLimit", 258, 1, "BYTE"},
    {"AsynchronousEventRequestLimit", 259, 1, "BYTE"},
    {"FirmwareUpdates", 260, 1, "BYTE"},
    {"LogPageAttributes", 261, 1, "BYTE"},
    {"ErrorLogPageEntries", 262, 1, "BYTE"},
    {"NumberOfPowerStatesSupport", 263, 1, "BYTE"},
    {"WarningCompositeTemperatureThreshold", 266, 2, "WORD"},
    {"CriticalCompositeTemperatureThreshold", 268, 2, "WORD"},
    {"TotalNvmCapacity", 280, 16, "BYTE []"},
    {"UnallocatedNvmCapacity", 296, 16, "BYTE []"},
    {"SanitizeCapabilities", 328, 4, "DWORD"},
    {"SubmissionQueueEntrySize", 512, 1, "BYTE"},
    {"CompletionQueueEntrySize", 513, 1, "BYTE"},
    {"NumberOfNamespaces", 516, 4, "DWORD"},
    {"OptionalNvmCommandSupport", 520, 2, "WORD"},
    {"VolatileWriteCache", 525, 1, "BYTE"},
    {"PowerStateDescriptors", 2048, 1024, "BYTE []"},
    {"VendorSpecific", 3072, 1024, "BYTE []"},
};

inline constexpr std::size_t RecordSize = 4096;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 4096 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("SerialNumber") == 4 && field("SerialNumber").size == 20 && at("ModelNumber") == 24 &&
                  field("ModelNumber").size == 40 && at("FirmwareRevision") == 64 &&
                  field("FirmwareRevision").size == 8 && at("NumberOfNamespaces") == 516,
              "the identification texts sit where the standard puts them");

// The controller or namespace structure value (CNS) of this structure.
inline constexpr uint32_t Cns = 0x01;

// The texts with white space taken off both ends; a text cut by the end
// of the answer holds what arrived.
struct Identity {
    std::string serialNumber;
    std::string modelNumber;
    std::string firmwareRevision;
};

inline Identity read(const void* data, std::size_t delivered)
{
    constexpr const StructureLayout::Member& Serial = field("SerialNumber");
    constexpr const StructureLayout::Member& Model = field("ModelNumber");
    constexpr const StructureLayout::Member& Firmware = field("FirmwareRevision");
    const Common::ByteReader bytes(data, delivered);
    Identity identity;
    identity.serialNumber = StructureLayout::textOf(bytes, Serial, Common::TrimmedText);
    identity.modelNumber = StructureLayout::textOf(bytes, Model, Common::TrimmedText);
    identity.firmwareRevision = StructureLayout::textOf(bytes, Firmware, Common::TrimmedText);
    return identity;
}

} // namespace IdentifyController
} // namespace NvmeLayout
} // namespace StructureLayouts
