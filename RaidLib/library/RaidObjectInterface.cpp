/*
 * Defines the tree-wide object counter and the refusing default of compareConfig, -1.
 */
#include "RaidLib/library/RaidObjectInterface.h"

std::atomic<uint64_t> globalRaidObjectCounter{0};

Ret SystemInterface::compareConfig(Nexlor*, SystemInterface&, SystemInterface&, char*,
                                   EnumForceOption, bool)
{
    return Ret(-1);
}
