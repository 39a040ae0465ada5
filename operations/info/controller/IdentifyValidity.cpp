// The tests of the identify-controller reply that several publishing steps
// share.
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

using StructureLayouts::IdentifyControllerLayout::at;
using StructureLayouts::IdentifyControllerLayout::field;

// The firmware reports dwFixedStructureLength, and it reaches past the
// first byte of the member at `threshold`.
bool memberIsFilled(const ReadArrayControllerInfo::Identify& identify, std::size_t threshold)
{
    const IdentifyFields fields(identify);
    return fields.bit(field("dwYetMoreControllerFlags"), 20) &&
           fields.value(field("dwFixedStructureLength")) > threshold;
}

} // namespace

bool ReadArrayControllerInfo::isControllerModeFieldValid(const Identify& identify)
{
    return memberIsFilled(identify, at("bCurrentControllerMode"));
}

bool ReadArrayControllerInfo::isExtraControllerFlagsValid(const Identify& identify)
{
    return memberIsFilled(identify, at("dwExtraControllerFlags"));
}

bool ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(const Identify& identify)
{
    return memberIsFilled(identify, at("dwEvenMoreControllerFlags"));
}

bool ReadArrayControllerInfo::isBrisnelMode(const Identify& identify)
{
    if (!isControllerModeFieldValid(identify))
        return true;
    const uint32_t mode = IdentifyFields(identify).value(field("bCurrentControllerMode"));
    return mode == 0 || mode == 2;
}

bool ReadArrayControllerInfo::isATransformer(Schema::ArrayController& controller)
{
    if (controller.getTransformationMemorySize() != 0)
        return true;
    return controller.getPowerlessTransformSupport();
}

} // namespace Operations
