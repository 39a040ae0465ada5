// The identify step's stretch of the host PCIe link and the SSD caching
// capability, with the cache RAM information the controller reports for it.
#include "transport/records/bmic/cache/CacheRamInfoLayout.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicSenseRecords.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <string_view>

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::at;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

constexpr const char* PcieGenerations[] = {ATTR_VALUE_PCIE_GEN_GEN1, ATTR_VALUE_PCIE_GEN_GEN2,
                                           ATTR_VALUE_PCIE_GEN_GEN3};

// SSD caching for the RAID levels of the cached volume, by bit of feature
// byte 6; they count from caching version 2 on.
struct CachingLevelRow {
    const char* name;
    uint8_t mask;
};

constexpr CachingLevelRow CachingLevels[] = {
    {ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED, 0x02},
    {ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED, 0x04},
    {ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED, 0x08},
    {ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED, 0x10},
};

// The cache RAM information, from its layout: the header after the valid
// length, then one entry per caching algorithm, each laid out as the first.
namespace CacheRamInfo {
constexpr std::size_t at(std::string_view name) { return StructureLayouts::CacheRamInfoLayout::field(name).offset; }
constexpr std::size_t ValidDataLength = at("wValidDataLength");
constexpr std::size_t MemoryUsed = at("dwMemoryUsedForLUCacheBytes");
constexpr std::size_t MemoryAvailable = at("dwMemoryAvailableForLUCacheBytes");
constexpr std::size_t FirstAlgorithm = at("bAlgo0Type");
constexpr std::size_t HeaderLength = FirstAlgorithm - at("bVersion");
constexpr std::size_t AlgorithmLength = at("bAlgo1Type") - FirstAlgorithm;
constexpr std::size_t MaxAlgorithms = (at("reserved1") - FirstAlgorithm) / AlgorithmLength;
} // namespace CacheRamInfo

// One attribute of an algorithm entry: its name after "ALGO<k>_", its
// offset in the entry and its width, from the first algorithm's member.
struct AlgorithmFieldRow {
    const char* suffix;
    std::size_t offset;
    std::size_t width;
};

constexpr AlgorithmFieldRow algorithmField(const char* suffix, std::string_view member)
{
    return {suffix, CacheRamInfo::at(member) - CacheRamInfo::FirstAlgorithm, StructureLayouts::CacheRamInfoLayout::field(member).size};
}

constexpr AlgorithmFieldRow AlgorithmFields[] = {
    algorithmField("TYPE", "bAlgo0Type"),
    algorithmField("BYTES_PER_CACHE_LINE", "bAlgo0BytesPerCacheLine"),
    algorithmField("FIXED_HEADER_SIZE", "wAlgo0FixedHeaderSizeBytes"),
    algorithmField("DATAVOLS_PER_CACHEVOL", "bAlgo0DataVolumesPerCacheVolume"),
    algorithmField("TEMBRAVOL_BITS", "bAlgo0TembraVolumeSizeBits"),
    algorithmField("MAXDATAVOL_BITS", "bAlgo0MaxDataVolumeSizeBits"),
};

void publishCacheRamInfo(Schema::ArrayController& controller, const Common::WireBytes& info)
{
    using namespace CacheRamInfo;
    publishU32(controller, ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE, info.le32(MemoryAvailable));
    publishU32(controller, ATTR_NAME_SSD_CACHING_MEMORY_USED, info.le32(MemoryUsed));
    const std::size_t valid = info.le16(ValidDataLength);
    const std::size_t algorithms = valid < HeaderLength ? 0 : (valid - HeaderLength) / AlgorithmLength;
    for (std::size_t k = 0; k < algorithms && k < MaxAlgorithms; ++k) {
        const std::size_t entry = FirstAlgorithm + AlgorithmLength * k;
        for (const AlgorithmFieldRow& field : AlgorithmFields) {
            const std::string name = "ATTR_NAME_SSD_CACHING_ALGO" + std::to_string(k) + "_" + field.suffix;
            if (field.width == 2)
                publishU16(controller, name, info.le16(entry + field.offset));
            else
                publishU8(controller, name, info.u8(entry + field.offset));
        }
    }
}

} // namespace

static constexpr const auto& PCIEGeneration = field("bPCIEGeneration");
static constexpr const auto& PCIEWidth = field("bPCIEWidth");

void ReadArrayControllerInfo::publishIdentifyPcieAndSsdCaching(Schema::ArrayController& controller,
                                                               const Identify& identify, const std::string& family)
{
    const IdentifyFields fields(identify);
    if (family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL ||
        family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN) {
        const uint32_t generation = fields.value(PCIEGeneration);
        if (generation >= 1 && generation <= 3) {
            publish(controller, ATTR_NAME_PCIE_GEN, PcieGenerations[generation - 1]);
            const uint32_t width = fields.value(PCIEWidth);
            if (width != 0)
                publishU8(controller, ATTR_NAME_PCIE_WIDTH, width);
        }
    }
    if (!isBrisnelMode(identify))
        return;

    const uint8_t caching = fields.feature(6);
    const bool supported =
        (caching & 0x01) != 0 && Interface::StorageMod::GlobalCapabilityMaskClass::m_OrvaneSupport;
    publishFlag(controller, ATTR_NAME_SSD_CACHING_SUPPORTED, supported);
    if (!supported)
        return;
    const uint8_t version = fields.feature(7);
    for (const CachingLevelRow& row : CachingLevels)
        publishFlag(controller, row.name, (caching & row.mask) != 0 && version >= 2);
    publishU8(controller, ATTR_NAME_SSD_CACHING_VERSION, version);

    SenseControllerCacheRamInfo sense;
    Core::OperationReturn senseResult;
    DeviceCommandReturn::executeCommand(sense, controller, senseResult);
    if (!senseResult)
        return;
    publishCacheRamInfo(controller, Common::WireBytes(sense.payload.bytes(), sense.payload.size()));
}

} // namespace Operations
