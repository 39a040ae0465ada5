#include "schema/drives/MarketingBlocks.h"

#include "common/text/Conversion.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace StoragePres {

namespace {

using MarketingRow = MarketingBlockRow;

// Raw block counts of common drives and their sizes in 1024-based blocks.
constexpr MarketingRow MarketingRows[] = {
    {"644700", "675840"},         {"636508", "675840"},         {"1091000", "1126400"},
    {"1082808", "1126400"},       {"2051000", "2202010"},       {"2042808", "2202010"},
    {"4110000", "4404020"},       {"8386000", "9017758"},       {"8380080", "9017758"},
    {"8377808", "9017758"},       {"8371888", "9017758"},       {"17765332", "19084088"},
    {"17765308", "19084088"},     {"71132960", "75497478"},     {"117210240", "125829120"},
    {"117231408", "125829120"},   {"143374738", "150994948"},   {"234441648", "251658240"},
    {"286749488", "306184198"},   {"292968750", "314572800"},   {"312581808", "335544320"},
    {"488397168", "524288000"},   {"585937500", "629145600"},   {"585929308", "629145600"},
    {"781250000", "838860800"},   {"879097968", "943718400"},   {"976773168", "1048576000"},
    {"1172123568", "1258291200"}, {"1465149168", "1572864000"}, {"1953525168", "2147483648"},
    {"3907029168", "4294967296"}, {"5860533168", "6442450944"}, {"7814037168", "8589934592"},
};

constexpr const char* TotalBlocks = "ATTR_NAME_TOTAL_BLOCKS";
constexpr const char* BlockSize = "ATTR_NAME_BLOCK_SIZE";

// The largest count the result can be: the largest multiple of ten that
// 64 bits hold.
constexpr uint64_t LargestMarketingBlocks = UINT64_MAX / 10 * 10;
// 2^64, the first double no 64-bit count reaches.
constexpr double BeyondSixtyFourBits = 18446744073709551616.0;

// A count of blocks of the 1024-based size `scaled` (bytes): rounded down
// to a multiple of ten, plus ten, within 64 bits. A size of more blocks than
// 64 bits count gives the largest count; one that is no size (negative, not
// a number) gives ten, the count of no blocks.
std::string marketingCountOf(double scaled, double divisor)
{
    const double blocks = scaled / divisor;
    if (!(blocks >= 0.0))
        return "10";
    if (blocks >= BeyondSixtyFourBits)
        return std::to_string(LargestMarketingBlocks);
    const uint64_t whole = static_cast<uint64_t>(blocks);
    if (whole >= LargestMarketingBlocks)
        return std::to_string(LargestMarketingBlocks);
    return std::to_string(whole / 10 * 10 + 10);
}

std::string computedMarketingBlocks(const std::string& total, unsigned short blockSize)
{
    const double divisor = blockSize;
    double size = std::strtod(total.c_str(), nullptr) * divisor;
    // A text beyond any double ("1e999") would never scale down.
    if (std::isinf(size))
        return marketingCountOf(size, divisor);
    unsigned thousands = 0;
    while (size >= 1000.0) {
        size /= 1000.0;
        ++thousands;
    }
    // One decimal of the "%f" text, cut without rounding.
    char text[400];
    std::snprintf(text, sizeof text, "%f", size);
    if (char* point = std::strchr(text, '.')) {
        if (point[1] != '\0')
            point[2] = '\0';
    }
    double scaled = std::strtod(text, nullptr);
    for (unsigned i = 0; i < thousands; ++i)
        scaled *= 1024.0;
    return marketingCountOf(scaled, divisor);
}

} // namespace

const MarketingBlockRow* marketingBlockRows(std::size_t& count)
{
    count = sizeof MarketingRows / sizeof MarketingRows[0];
    return MarketingRows;
}

std::string marketingBlocksFor(Core::Device& drive)
{
    if (!drive.hasAttribute(TotalBlocks))
        return std::string();
    const std::string total = drive.getValueFor(TotalBlocks);
    for (const MarketingRow& row : MarketingRows)
        if (total == row.totalBlocks)
            return row.marketingBlocks;
    unsigned short blockSize = 512;
    if (drive.hasAttribute(BlockSize))
        Conversion::toNumber(blockSize, drive.getValueFor(BlockSize));
    // A block size of 0 would divide by zero: it counts as absent.
    if (blockSize == 0)
        blockSize = 512;
    return computedMarketingBlocks(total, blockSize);
}

} // namespace StoragePres
