/*
 * Looks up the RAID 6 cycle for a member count and derives each member's size unit from it. A
 * missing row and a row without stripes both end in a unit of 1.
 */
#include "RaidModel/Interface/records/controller/Raid6Cycles.h"

namespace Raid6Cycles {

namespace {

// Counts 4 to 16 have their own cycles; 17 to 32 have none the
// controller accepts (no data stripes).
constexpr Cycle Rows[] = {
    {4, 4, 4},    {5, 5, 5},    {6, 6, 12},   {7, 7, 14},   {8, 8, 24},   {9, 9, 27},
    {10, 10, 40}, {11, 11, 44}, {12, 12, 60}, {13, 13, 65}, {14, 14, 70}, {15, 15, 90},
    {16, 16, 112}, {17, 0, 0},  {18, 0, 0},   {19, 0, 0},   {20, 0, 0},   {21, 0, 0},
    {22, 0, 0},   {23, 0, 0},   {24, 0, 0},   {25, 0, 0},   {26, 0, 0},   {27, 0, 0},
    {28, 0, 0},   {29, 0, 0},   {30, 0, 0},   {31, 0, 0},   {32, 0, 0},
};

} // namespace

const Cycle* table(size_t& count)
{
    count = sizeof Rows / sizeof Rows[0];
    return Rows;
}

Cycle of(unsigned members)
{
    for (const Cycle& row : Rows)
        if (row.count == members)
            return row;
    return Cycle{0, 0, 0};
}

unsigned memberUnitMegabytes(const Cycle& cycle)
{
    // For 16 members, (16 + 112) / 16 gives 8; for 17, 0 / 17 gives 0, raised to 1 below. The zero
    // test prevents division by zero.
    const unsigned stripes = cycle.count == 0 ? 0 : (cycle.parity + cycle.data) / cycle.count;
    return stripes == 0 ? 1 : stripes;
}

} // namespace Raid6Cycles
