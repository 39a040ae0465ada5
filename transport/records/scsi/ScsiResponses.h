// The byte images that SCSI records read into or send from. A field that a
// record converts is turned from the wire's big-endian order into host
// order in place; `reader` reads such a field, the plain bytes hold the rest.
#pragma once

#include "common/bytes/ByteReader.h"
#include "transport/records/scsi/InquiryLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

template <std::size_t N>
struct ScsiByteImage {
    static constexpr std::size_t Size = N;
    unsigned char bytes[N] = {};

    // The image's bytes; a converted field reads in host (little-endian)
    // order, 0 outside the image.
    Common::ByteReader reader() const { return Common::ByteReader(bytes, N); }
};

struct _StandardInquiry : ScsiByteImage<96> {};
struct _VPD_PAGE_80 : ScsiByteImage<255> {};
struct _VPD_PAGE_86 : ScsiByteImage<64> {};
struct _VPD_PAGE_D0 : ScsiByteImage<60> {};
static_assert(_StandardInquiry::Size == StructureLayouts::StandardInquiryLayout::RecordSize &&
                  _VPD_PAGE_80::Size == StructureLayouts::UnitSerialNumberPageLayout::RecordSize &&
                  _VPD_PAGE_86::Size == StructureLayouts::ExtendedInquiryPageLayout::RecordSize &&
                  _VPD_PAGE_D0::Size == StructureLayouts::SanitizeCapabilityPageLayout::RecordSize,
              "each INQUIRY image holds its table's bytes");
struct _WLL_PAGE_36 : ScsiByteImage<260> {};
struct _WLL_PAGE_2F_PARAM_0 : ScsiByteImage<16> {};
struct _WLL_PAGE_2F_PARAM_4 : ScsiByteImage<12> {};
struct ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA : ScsiByteImage<1032> {};
struct ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE : ScsiByteImage<1032> {};
struct MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA : ScsiByteImage<164> {};
struct MANUFACTURING_DIAGNOSTIC_INQUIRY_ID : ScsiByteImage<24> {};
struct SWITCH_CONFIGURATION_PAGE : ScsiByteImage<352> {};
struct _SEP_ZONING_BUFFER : ScsiByteImage<2> {};
struct _SEP_CONFIGURATION_MODE_BUFFER : ScsiByteImage<4> {};

// READ CAPACITY (10): both fields converted.
struct READ_CAPACITY_10 {
    uint32_t lastLba = 0;
    uint32_t blockLength = 0;
};

// READ CAPACITY (16): the last LBA and the block length converted, the
// rest of the 32 bytes as received.
struct READ_CAPACITY_16 {
    uint64_t lastLba = 0;
    uint32_t blockLength = 0;
    unsigned char rest[20] = {};
};
static_assert(sizeof(READ_CAPACITY_10) == 8, "READ CAPACITY (10) data is 8 bytes");
static_assert(sizeof(READ_CAPACITY_16) == 32, "READ CAPACITY (16) data is 32 bytes");

// A volume's identifiers from its device identification page. The NAA
// identifier is 16 bytes (IEEE Registered Extended) or, for a device that
// carries only an 8-byte IEEE Registered name, those 8 bytes followed by
// zeros; naaLength tells which.
struct _VolumeIdentifier {
    unsigned char naa[16] = {};
    unsigned char vendorSpecific[4] = {};
    unsigned char naaLength = 16;
};
