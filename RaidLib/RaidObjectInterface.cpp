#include "RaidLib/RaidObjectInterface.h"

std::atomic<uint64_t> globalRaidObjectCounter{0};
