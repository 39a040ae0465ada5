// The tests of the identify-controller reply that several publishing steps
// share.
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

using StructureLayouts::IdentifyControllerLayout::at;
using StructureLayouts::IdentifyControllerLayout::field;

// Decides which members of an identify reply can be believed, and derives the controller's mode
// from that. The three field tests differ only in the offset they pass to memberIsFilled, which
// compares it with the length the firmware reports.
static constexpr const auto& FixedStructureLength = field("dwFixedStructureLength");

// The firmware reports dwFixedStructureLength, and it reaches past the
// first byte of the member at `threshold`.
bool memberIsFilled(const ReadArrayControllerInfo::Identify& identify, std::size_t threshold)
{
    // A reply too short to hold the flag word reads as zero, so bit 20 is clear and the member
    // counts as not filled.
    const IdentifyFields fields(identify);
    // The length is used only when bit 20 vouches for it. The comparison is strict because offsets
    // start at zero: for a member at offset 100, a length of 100 ends just before it and 101 takes
    // in its first byte.
    return fields.bit(StructureLayouts::IdentifyControllerLayout::YetMoreControllerFlags, 20) &&
           fields.value(FixedStructureLength) > threshold;
}

} // namespace

constexpr auto CurrentControllerMode = at("bCurrentControllerMode");

bool ReadArrayControllerInfo::isControllerModeFieldValid(const Identify& identify)
{
    return memberIsFilled(identify, CurrentControllerMode);
}

constexpr auto ExtraControllerFlags = at("dwExtraControllerFlags");

bool ReadArrayControllerInfo::isExtraControllerFlagsValid(const Identify& identify)
{
    return memberIsFilled(identify, ExtraControllerFlags);
}

constexpr auto EvenMoreControllerFlags = at("dwEvenMoreControllerFlags");

bool ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(const Identify& identify)
{
    return memberIsFilled(identify, EvenMoreControllerFlags);
}

bool ReadArrayControllerInfo::isBrisnelMode(const Identify& identify)
{
    // Without a usable mode field the answer is true, so such controllers take the full path in
    // publishIdentifyFeatures.
    if (!isControllerModeFieldValid(identify))
        return true;
    const uint32_t mode = IdentifyFields(identify).value(StructureLayouts::IdentifyControllerLayout::CurrentControllerMode);
    return mode == 0 || mode == 2;
}

bool ReadArrayControllerInfo::isATransformer(Schema::ArrayController& controller)
{
    if (controller.getTransformationMemorySize() != 0)
        return true;
    return controller.getPowerlessTransformSupport();
}

} // namespace Operations
