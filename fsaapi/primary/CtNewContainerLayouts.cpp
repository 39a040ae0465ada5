#include "fsaapi/primary/CtNewContainerLayouts.h"

namespace {

using S = CtNewSizeRule;
using M = CtNewMembers;
using L = CtNewLimit;

constexpr CtNewContainerLayout LAYOUTS[] = {
    // base kind sizeLo sizeHi stripe build stamp count noBuild members entry short per
    {1, 2, 8, 48, -1, 12, 16, -1, -1, 32, 8, 48, 0, S::First, M::Entries, L::Two},
    {2, 3, 8, 1064, 12, -1, 16, 32, 36, 40, 8, 40, 8, S::CountTimesFirst, M::Entries, L::Count},
    {3, 1, 8, 420, -1, -1, 12, 28, 32, 36, 12, 36, 12, S::Sum, M::EntriesWithLength, L::Count},
    {4, 4, 8, 168, 12, 16, 20, 36, -1, 40, 8, 40, 8, S::LessOne, M::Entries, L::Count},
    {34, 15, 8, 168, 12, 16, 20, 36, -1, 40, 8, 40, 8, S::LessTwo, M::Entries, L::Count},
    {13, 10, 8, 1064, 12, 36, 16, 32, -1, 40, 8, 0, 8, S::Pairs, M::PairSlots, L::CountPlusOne},
    {15, 12, -1, -1, -1, 28, 8, 24, -1, 32, 16, 32, 16, S::None, M::PairRecords, L::CountPlusOne},
    {26, 14, 24, 1064, 28, 36, 8, -1, -1, 40, 8, 40, 8, S::Legs, M::Entries, L::CountLegsPlusOne},
    {40, 17, 12, 172, 16, 40, 20, 36, -1, 44, 8, 44, 8, S::HalfBytes, M::Entries, L::Count},
    {45, 18, 8, 296, 12, 16, 20, 36, -1, 40, 8, 40, 8, S::Raid6, M::Entries, L::Count},
};

} // namespace

const CtNewContainerLayout* CtNewContainerLayoutOf(uint32_t baseType)
{
    for (const CtNewContainerLayout& layout : LAYOUTS)
        if (layout.baseType == baseType)
            return &layout;
    return nullptr;
}
