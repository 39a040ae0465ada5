// The capacity a drive is sold as, in blocks: the number of blocks that,
// read in 1024-based units, shows the drive's 1000-based size. Known drive
// sizes come from a table; any other size is computed from the total
// blocks and the block size.
#pragma once

#include "core/devicemodel/Device.h"

#include <cstddef>
#include <string>

namespace StoragePres {

struct MarketingBlockRow {
    const char* totalBlocks;
    const char* marketingBlocks;
};

// The known drives' raw block counts and marketing block counts, as decimal
// texts; `count` receives the number of rows.
const MarketingBlockRow* marketingBlockRows(std::size_t& count);

// From the drive's "ATTR_NAME_TOTAL_BLOCKS" and "ATTR_NAME_BLOCK_SIZE" (512
// when absent or 0); empty without total blocks.
std::string marketingBlocksFor(Core::Device& drive);

} // namespace StoragePres
