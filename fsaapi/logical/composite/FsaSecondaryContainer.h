// Secondary logical drives: a stripe set or a volume set made of existing
// logical drives, which leave the host's range of numbers.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>
#include <vector>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_CREATE_VOLUME_SET = 171,
    CT_CREATE_STRIPE_SET = 172,
};
constexpr uint32_t CT_SECONDARY_MAX_MEMBERS = 128;

struct FSA_CREATE_SECONDARY_OPTIONS {
    uint32_t stripeSize; // bytes
    int noBuild;
    int exposeToOs;
};

// A member of a secondary drive that a failed creation could not give back
// whole: its own number and the number it is at now. Its disk is hidden
// from the host: at `now` when the move back failed, else (`now` equal to
// `number`) back at its own number but not shown to the host again.
struct FSA_SECONDARY_MEMBER_LEFT {
    uint32_t number;
    uint32_t now;
};

// The members' information must be readable and of one type (421); members
// of type 1 may hold 48 partitions together (24). 1 otherwise.
FSA_STATUS CheckMContainerValidity(FSA_HANDLE handle, const tag_FSA_CONTAINER* containers, uint32_t count,
                                   uint32_t type);
// Makes logical drive `newNumber` of type 2 (stripe set) or 3 (volume set)
// from the `count` logical drives `members`; raises 528, 7 or 210.
void CT_GenerateSecondary(FSAAPI_CONTEXT* context, uint32_t newNumber, uint32_t type, const uint32_t* members,
                          uint32_t count, uint32_t stripeBytes);
// Moves the members out of the host's range and makes the drive; raises
// every failure. `newAddress` receives the new drive. A failure before the
// drive is made gives the members back; each one that cannot be given back
// whole is added to `left` (when given).
FSA_STATUS FinishCreateSecondaryContainer(FSAAPI_CONTEXT* context, tag_FSA_CONTAINER* newAddress, uint32_t type,
                                          const char* name, uint32_t count, const tag_FSA_CONTAINER* members,
                                          uint32_t stripeBytes, int noBuild, int exposeToOs,
                                          std::vector<FSA_SECONDARY_MEMBER_LEFT>* left = nullptr);
// As FinishCreateSecondaryContainer, after the members' checks; `left`
// (when given) is emptied first.
FSA_STATUS FsaCreateSecondaryContainer(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t type,
                                       const char* name, uint32_t count, const tag_FSA_CONTAINER* members,
                                       FSA_CREATE_SECONDARY_OPTIONS options,
                                       std::vector<FSA_SECONDARY_MEMBER_LEFT>* left = nullptr);
