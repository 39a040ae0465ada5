// First-family controllers built in code for MODIFY FROM … TO: ready SAS
// drives on channel 0 and logical drives over them, each member an extent
// at a chosen start, with the features a test turns on.
#pragma once

#include "tests/frontend/commands/StateCommandWorld.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class HardDrive;

namespace FrontendTest {

constexpr unsigned long long Gib = 2097152; // 512-byte blocks

struct MigrateLogical {
    unsigned long number = 0;
    int level = 5;
    int state = 2;
    // Drive numbers and the start block of the member on each.
    std::vector<std::pair<unsigned, unsigned long long>> members = {{0, 2048}, {1, 2048}, {2, 2048}};
    unsigned long long memberBlocks = Gib;
    unsigned long long dataBlocks = 2 * Gib;
    std::vector<unsigned long> groups; // per member; 0 when not given
    bool busy = false;                 // reports a running task
};

struct MigrateTree {
    bool second = false;
    unsigned drives = 6;
    unsigned long long driveBlocks = 16 * Gib;
    // Flags set on top of the RAID levels, 64-bit addressing and the
    // default task priority off.
    std::vector<std::pair<int, int>> flags;
    std::vector<MigrateLogical> logical = {MigrateLogical()};
    // Any other change to the built controller, its drives or its logical
    // drives.
    std::function<void(TestAdapter&, std::vector<HardDrive*>&, std::vector<LogicalDrive*>&)> change;
};

TreeBuilder migrateTree(MigrateTree tree);

// The flag that allows the migration from `source` to `target`, set to
// `value`.
std::pair<int, int> morphFlag(int source, int target, int value = 1);

// The MODIFY FROM … TO line of controller 1 and logical drive `number`.
std::vector<std::string> migrateLine(unsigned number, std::initializer_list<const char*> rest);

} // namespace FrontendTest
