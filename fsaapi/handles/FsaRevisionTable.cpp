#include "fsaapi/handles/FsaRevisionTable.h"

namespace {

constexpr FSA_REVISION_COMPARE RevisionCompareTable[] = {
    {1, 4, 2120, 0, 2120, 0}, {2, 4, 2120, 0, 2120, 0}, {2, 5, 257, 0, 257, 0},   {2, 6, 257, 0, 257, 0},
    {2, 7, 257, 0, 257, 0},   {4, 5, 2120, 0, 2120, 0}, {4, 6, 2120, 0, 2120, 0}, {4, 7, 2120, 0, 2120, 0},
    {4, 3, 2120, 0, 2120, 0}, {5, 6, 100, 0, 100, 0},   {5, 7, 257, 0, 257, 0},   {6, 7, 257, 0, 257, 0},
    {6, 8, 100, 0, 100, 0},   {4, 3, 2120, 0, 2120, 0}, {4, 9, 2120, 0, 2120, 0}, {3, 9, 2120, 0, 2120, 0},
};

} // namespace

uint32_t FsaMinimumBuildAgainstApi(uint32_t component)
{
    for (const FSA_REVISION_COMPARE& row : RevisionCompareTable) {
        if (row.componentA == FSA_COMPONENT_API && row.componentB == component)
            return row.minimumWhenAIsApi;
        if (row.componentB == FSA_COMPONENT_API && row.componentA == component)
            return row.minimumWhenBIsApi;
    }
    return 0xFFFFFFFFu;
}
