// The minimum builds of the components that meet the API, and their lookup.
#pragma once

#include <cstdint>

// Components of the revision table.
enum : uint32_t {
    FSA_COMPONENT_APPLICATION = 1,
    FSA_COMPONENT_API = 4,
    FSA_COMPONENT_ADAPTER_SOFTWARE = 7,
};

struct FSA_REVISION_COMPARE {
    uint32_t componentA;
    uint32_t componentB;
    uint32_t minimumWhenAIsApi;
    uint32_t reservedA;
    uint32_t minimumWhenBIsApi;
    uint32_t reservedB;
};

// The minimum build of `component` against the API: from the first row
// that pairs the two, in either order; 0xFFFFFFFF (too old whatever its
// build) when no row does.
uint32_t FsaMinimumBuildAgainstApi(uint32_t component);
