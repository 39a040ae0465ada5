#include "operations/info/StoragePresPhysicalDrive.h"

#include "common/Conversion.h"
#include "schema/PhysicalDrive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace StoragePres {

namespace {

struct MarketingRow {
    const char* totalBlocks;
    const char* marketingBlocks;
};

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
constexpr const char* HintNone = "ATTR_VALUE_LOCATION_HINT_NONE";

std::string computedMarketingBlocks(const std::string& total, unsigned short blockSize)
{
    const double divisor = blockSize;
    double size = std::strtod(total.c_str(), nullptr) * divisor;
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
    const uint64_t blocks = static_cast<uint64_t>(scaled / divisor);
    return std::to_string(blocks / 10 * 10 + 10);
}

} // namespace

Common::map<std::string, std::string> PhysicalDrive::s_MarketingBlockList;

std::string PhysicalDrive::locationHintFor(Common::shared_ptr<Core::Device> controller, Schema::PhysicalDrive& drive)
{
    if (!controller ||
        !controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_NACREL"))
        return HintNone;
    if (!drive.hasAttribute("ATTR_NAME_BOX") || !drive.hasAttribute("ATTR_NAME_BAY"))
        return HintNone;
    if (drive.getValueFor("ATTR_NAME_BOX") != "0")
        return HintNone;
    const std::string bay = drive.getValueFor("ATTR_NAME_BAY");
    if (bay == "6")
        return "ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY";
    if (bay == "7")
        return "ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY";
    return HintNone;
}

std::string PhysicalDrive::marketingBlocksFor(Core::Device& drive)
{
    if (s_MarketingBlockList.empty()) {
        for (const MarketingRow& row : MarketingRows)
            s_MarketingBlockList[row.totalBlocks] = row.marketingBlocks;
    }
    if (!drive.hasAttribute(TotalBlocks))
        return std::string();
    const std::string total = drive.getValueFor(TotalBlocks);
    const auto known = s_MarketingBlockList.find(total);
    if (known != s_MarketingBlockList.end())
        return known->second;
    unsigned short blockSize = 512;
    if (drive.hasAttribute(BlockSize))
        Conversion::toNumber(blockSize, drive.getValueFor(BlockSize));
    // A block size of 0 would divide by zero: it counts as absent.
    if (blockSize == 0)
        blockSize = 512;
    return computedMarketingBlocks(total, blockSize);
}

} // namespace StoragePres
