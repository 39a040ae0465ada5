// The SSD caching parameter table and the limits computed from it: how many
// cache lines the controller's caching memory holds for an algorithm, and
// the largest cache drive and cached data drive those lines cover.
#include "operations/config/logical/WriteCreateLogicalDrive.h"

#include "common/text/Conversion.h"
#include "schema/search/ControllerFinders.h"

#include <algorithm>

namespace Operations {

namespace {

// The controller attributes of one entry of the controller's algorithm list.
struct CachingEntryNames {
    const char* type;
    const char* fixedHeaderSize;
    const char* bytesPerCacheLine;
    const char* dataVolumesPerCacheVolume;
    const char* cacheVolumeSizeBits;
    const char* dataVolumeSizeBits;
};

// A row's position is only the entry number on the controller. Which algorithm the row describes
// is read from its type attribute at run time, so no row may be taken for a fixed algorithm.
constexpr CachingEntryNames CachingEntries[] = {
    {"ATTR_NAME_SSD_CACHING_ALGO0_TYPE", "ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE",
     "ATTR_NAME_SSD_CACHING_ALGO0_BYTES_PER_CACHE_LINE", "ATTR_NAME_SSD_CACHING_ALGO0_DATAVOLS_PER_CACHEVOL",
     "ATTR_NAME_SSD_CACHING_ALGO0_TEMBRAVOL_BITS", "ATTR_NAME_SSD_CACHING_ALGO0_MAXDATAVOL_BITS"},
    {"ATTR_NAME_SSD_CACHING_ALGO1_TYPE", "ATTR_NAME_SSD_CACHING_ALGO1_FIXED_HEADER_SIZE",
     "ATTR_NAME_SSD_CACHING_ALGO1_BYTES_PER_CACHE_LINE", "ATTR_NAME_SSD_CACHING_ALGO1_DATAVOLS_PER_CACHEVOL",
     "ATTR_NAME_SSD_CACHING_ALGO1_TEMBRAVOL_BITS", "ATTR_NAME_SSD_CACHING_ALGO1_MAXDATAVOL_BITS"},
    {"ATTR_NAME_SSD_CACHING_ALGO2_TYPE", "ATTR_NAME_SSD_CACHING_ALGO2_FIXED_HEADER_SIZE",
     "ATTR_NAME_SSD_CACHING_ALGO2_BYTES_PER_CACHE_LINE", "ATTR_NAME_SSD_CACHING_ALGO2_DATAVOLS_PER_CACHEVOL",
     "ATTR_NAME_SSD_CACHING_ALGO2_TEMBRAVOL_BITS", "ATTR_NAME_SSD_CACHING_ALGO2_MAXDATAVOL_BITS"},
    {"ATTR_NAME_SSD_CACHING_ALGO3_TYPE", "ATTR_NAME_SSD_CACHING_ALGO3_FIXED_HEADER_SIZE",
     "ATTR_NAME_SSD_CACHING_ALGO3_BYTES_PER_CACHE_LINE", "ATTR_NAME_SSD_CACHING_ALGO3_DATAVOLS_PER_CACHEVOL",
     "ATTR_NAME_SSD_CACHING_ALGO3_TEMBRAVOL_BITS", "ATTR_NAME_SSD_CACHING_ALGO3_MAXDATAVOL_BITS"},
};

// 2^56 - 1 takes the place of 2^64, which does not fit in 64 bits. It also leaves headroom for the
// later multiplication by a line count: 256 lines times this value is 2^64 - 256, which still
// fits.
constexpr unsigned long long WidestPerCacheLine = 0x00FFFFFFFFFFFFFFull;
constexpr uint8_t WidestBits = 64;

// Blocks one cache line covers for a size-bits value.
unsigned long long perCacheLine(uint8_t bits)
{
    // Zero bits give 0 blocks rather than 2^0 = 1, so a limit multiplied from it is 0 as well.
    if (bits == 0)
        return 0;
    if (bits == WidestBits)
        return WidestPerCacheLine;
    // 16 bits give 65536 blocks. The remainder keeps the shift count below 64, because shifting by
    // the full width is undefined.
    return 1ull << (bits % 64);
}

} // namespace

// Both the filling of m_cachingInfo and the lookups in it go through this mapping, so they agree
// on the slot. HASHING2 has no case of its own and lands in slot 1, together with any number not
// named here.
std::size_t WriteCreateLogicalDrive::cachingSlot(unsigned int algorithm)
{
    switch (algorithm) {
    case SetSSDCacheConfigCreate::HASHING:
        return 0;
    case SetSSDCacheConfigCreate::REGIONAL:
        return 2;
    case SetSSDCacheConfigCreate::SIMPLE:
        return 3;
    default:
        return 1;
    }
}

// Refills the table from the controller above the device. Without a controller it returns early
// and the earlier contents stay, so the limits below describe whichever controller was found last.
void WriteCreateLogicalDrive::UpdateCachingInfo(Common::shared_ptr<Core::Device> device)
{
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller)
        return;
    m_cachingDataInit = true;
    // Cleared first, so that an algorithm the new controller does not list keeps nothing from the
    // previous one.
    for (CachingRecord& record : m_cachingInfo)
        record = CachingRecord();
    for (const CachingEntryNames& entry : CachingEntries) {
        if (!controller->hasAttribute(entry.type))
            continue;
        const uint8_t type = Conversion::toNumber<uint8_t>(controller->getValueFor(entry.type));
        // Skipped before cachingSlot is asked, since that function returns a slot for every number
        // and the entry would overwrite it.
        if (type == 0)
            continue;
        // If two entries map to the same slot, the later one in the list wins.
        CachingRecord& record = m_cachingInfo[cachingSlot(type)];
        record.fixedHeaderSize = Conversion::toNumber<uint16_t>(controller->getValueFor(entry.fixedHeaderSize));
        record.bytesPerCacheLine = Conversion::toNumber<uint8_t>(controller->getValueFor(entry.bytesPerCacheLine));
        record.dataVolumesPerCacheVolume =
            Conversion::toNumber<uint8_t>(controller->getValueFor(entry.dataVolumesPerCacheVolume));
        record.cacheVolumeSizeBits = Conversion::toNumber<uint8_t>(controller->getValueFor(entry.cacheVolumeSizeBits));
        record.dataVolumeSizeBits = Conversion::toNumber<uint8_t>(controller->getValueFor(entry.dataVolumeSizeBits));
    }
    m_cachingMemoryAvailable =
        Conversion::toNumber<uint32_t>(controller->getValueFor("ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE"));
    m_cachingMemoryUsed = Conversion::toNumber<uint32_t>(controller->getValueFor("ATTR_NAME_SSD_CACHING_MEMORY_USED"));
}

unsigned short WriteCreateLogicalDrive::TembraLinesByAlgorithm(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm)
{
    const CachingRecord& record = m_cachingInfo[cachingSlot(algorithm)];
    // Memory below the fixed header holds no cache line at all.
    if (record.bytesPerCacheLine == 0 || m_cachingMemoryAvailable < record.fixedHeaderSize)
        return 0;
    // The test above keeps this unsigned subtraction from wrapping. With 4096 available, a header
    // of 96 and 8 per line, the result is 500 lines.
    const uint32_t lines = (m_cachingMemoryAvailable - record.fixedHeaderSize) / record.bytesPerCacheLine;
    // The cap is applied while the count is still 32 bits wide; narrowing first could turn a huge
    // count into a small one.
    return static_cast<unsigned short>(std::min<uint32_t>(lines, MAX_CACHE_LINES));
}

unsigned long long WriteCreateLogicalDrive::TembraVolumeSizePerCacheLine(
    SetSSDCacheConfigCreate::eCachingAlgorithm algorithm)
{
    return perCacheLine(m_cachingInfo[cachingSlot(algorithm)].cacheVolumeSizeBits);
}

unsigned long long WriteCreateLogicalDrive::MaxDataVolumeSizePerCacheLine(
    SetSSDCacheConfigCreate::eCachingAlgorithm algorithm)
{
    return perCacheLine(m_cachingInfo[cachingSlot(algorithm)].dataVolumeSizeBits);
}

// The smaller of two bounds wins: what the lines cover, and twice the available memory figure. No
// lines or no size bits give 0, which callers see as no room for a cache drive.
unsigned long long WriteCreateLogicalDrive::TembraVolumeSizeBlocks(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm)
{
    const unsigned long long covered = TembraVolumeSizePerCacheLine(algorithm) * TembraLinesByAlgorithm(algorithm);
    const uint32_t memoryBound = static_cast<uint32_t>(2u * m_cachingMemoryAvailable);
    return std::min<unsigned long long>(covered, memoryBound);
}

// Unlike the cache drive size, this is bounded by the cache lines alone.
unsigned long long WriteCreateLogicalDrive::MaxDataVolumeSizeBlocks(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm)
{
    return MaxDataVolumeSizePerCacheLine(algorithm) * TembraLinesByAlgorithm(algorithm);
}

} // namespace Operations
