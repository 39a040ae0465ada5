// The extended type of a logical drive, from its firmware type code and its
// description record.
#pragma once

#include <cstdint>

class FSAAPI_CONTEXT;
struct cttype;

// How many snapshot links are followed before the type is taken as unknown.
constexpr unsigned FSA_EXTENDED_TYPE_MAX_LINKS = 16;
constexpr uint32_t FSA_EXTENDED_TYPE_UNKNOWN = 22;

uint32_t GetExtendedType(FSAAPI_CONTEXT* context, uint32_t container, uint32_t typeCode, const cttype* record);
