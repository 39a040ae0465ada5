// The standard INQUIRY data is spelled three times: as the answer of
// INQUIRY itself, inside the bus parameters sense (an enclosure's data) and
// inside the pass-through special inquiry (a drive's). Each copy must put
// the identification where the others do.
#include "transport/records/BusParametersLayout.h"
#include "transport/records/InquiryLayout.h"
#include "transport/records/ProfileAndNvramLayouts.h"

#include <gtest/gtest.h>

namespace {

struct SameMember {
    const char* name;                       // in the answer's table
    const StructureLayout::Member& elsewhere; // the same field in another copy
};

namespace Box = BusParametersLayout;
namespace Drive = StructureLayouts::ScsiStandardInquiryDataLayout;

const SameMember SameMembers[] = {
    {"PeripheralDevice", StructureLayout::member(Box::BoxInquiryData, "bPeripheralType")},
    {"RemovableMedium", StructureLayout::member(Box::BoxInquiryData, "bRMB")},
    {"Version", StructureLayout::member(Box::BoxInquiryData, "bVersions")},
    {"AdditionalLength", StructureLayout::member(Box::BoxInquiryData, "bAdditionalLength")},
    {"Flags7", StructureLayout::member(Box::BoxInquiryData, "bSupportBits")},
    {"VendorIdentification", StructureLayout::member(Box::BoxInquiryData, "sVendorID")},
    {"ProductIdentification", StructureLayout::member(Box::BoxInquiryData, "sProductID")},
    {"ProductRevisionLevel", StructureLayout::member(Box::BoxInquiryData, "sProductRevision")},
    {"VendorIdentification", Drive::field("sVendorID")},
    {"ProductIdentification", Drive::field("sProductID")},
    {"ProductRevisionLevel", Drive::field("sProductRevisionLevel")},
};

TEST(InquiryLayout, EveryCopyOfTheStandardDataPutsItsFieldsInOnePlace)
{
    for (const SameMember& same : SameMembers) {
        SCOPED_TRACE(std::string(same.name) + " and " + std::string(same.elsewhere.name));
        const StructureLayout::Member& own = StandardInquiryLayout::field(same.name);
        EXPECT_EQ(own.offset, same.elsewhere.offset);
        EXPECT_EQ(own.size, same.elsewhere.size);
        EXPECT_EQ(own.type, same.elsewhere.type);
    }
    // The vendor-specific bytes the pass-through copy splits in two.
    const StructureLayout::Member& vendor = StandardInquiryLayout::field("VendorSpecific");
    EXPECT_EQ(vendor.offset, Drive::at("bVendorSpecific1"));
    EXPECT_EQ(vendor.end(), Drive::field("bVendorSpecific2").end());
}

} // namespace
