// The configuration snapshot of an adapter that describes itself as
// physical devices, logical devices and segments: every physical device and
// logical device with its record, second-level logical devices nested
// under first-level ones, and the segments that tie a logical device to
// the physical devices holding its data.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstdint>
#include <memory>
#include <vector>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GET_LOGDEV_INFO = 234,
    CT_GET_PHYDEV_LIST = 247,
    CT_GET_PHYDEV_INFO = 248,
    CT_GET_LOGDEV_SEGMENT64_LIST = 249,
};

constexpr uint32_t QORIO_PHYDEV_INFO_SIZE = 440;
constexpr uint32_t QORIO_LOGDEV_INFO_SIZE = 432;
constexpr uint32_t QORIO_SEGMENT64_INFO_SIZE = 32;
// Fields of a segment record.
enum : uint32_t {
    SEGMENT_H_PHY_DEV = 0,
    SEGMENT_H_LOG_DEV = 4,
    SEGMENT_FLAGS = 8, // 16 bits: bit 1 being rebuilt, bit 2 dead
    SEGMENT_CHILD_OFFSET = 10,
    SEGMENT_START_BLOCK = 16,
    SEGMENT_NUM_BLOCKS = 24,
};
constexpr uint32_t QORIO_MAX_PHYSICAL_DEVICES = 1024;
constexpr uint32_t QORIO_DEVICE_LIST_SIZE = 4 * (QORIO_MAX_PHYSICAL_DEVICES + 1);
constexpr uint32_t QORIO_IO_BUFFER_SIZE = 4096;
// The most segments one logical device's list is read with.
constexpr uint32_t QORIO_MAX_SEGMENTS = 4096;
constexpr uint32_t QORIO_NO_PARENT = 0xFFFFFFFFu;

// Offsets of the records.
enum : uint32_t {
    PHYDEV_ID = 8,
    PHYDEV_SLICE_SIZE = 48,
    PHYDEV_MAX_SLICE_SIZE = 56,
    LOGDEV_ID = 16,
    LOGDEV_PARENT = 52,
    LOGDEV_SEGMENT_COUNT = 56,
};

class FsaQorIoPhyDevInfo;
class FsaQorIoLogDevInfo;

class FsaQorIoSegmentInfo {
public:
    FsaQorIoSegmentInfo(const unsigned char* record, FsaQorIoLogDevInfo* owner);

    uint32_t deviceId() const { return static_cast<uint32_t>(reader().u64(0)); }
    FsaByteReader reader() const { return FsaByteReader(m_record, sizeof m_record); }
    // Ties the segment to the first physical device with its identifier.
    int FindPhyDevInfo(class FsaQorIoAdapterConfig& config);

    unsigned char m_record[QORIO_SEGMENT64_INFO_SIZE];
    FsaQorIoLogDevInfo* m_logDev;
    FsaQorIoPhyDevInfo* m_phyDev = nullptr;
};

class FsaQorIoPhyDevInfo {
public:
    explicit FsaQorIoPhyDevInfo(const unsigned char* record);

    uint32_t id() const { return reader().u32(PHYDEV_ID); }
    FsaByteReader reader() const { return FsaByteReader(m_record, sizeof m_record); }
    void AppendSegment(FsaQorIoSegmentInfo* segment) { m_segments.push_back(segment); }
    void RemoveSegment(const FsaQorIoSegmentInfo* segment);

    unsigned char m_record[QORIO_PHYDEV_INFO_SIZE];
    std::vector<FsaQorIoSegmentInfo*> m_segments; // not owned
};

class FsaQorIoLogDevInfo {
public:
    explicit FsaQorIoLogDevInfo(const unsigned char* record);

    uint32_t id() const { return reader().u32(LOGDEV_ID); }
    uint32_t parentId() const { return reader().u32(LOGDEV_PARENT); }
    uint32_t segmentCount() const { return reader().u32(LOGDEV_SEGMENT_COUNT); }
    FsaByteReader reader() const { return FsaByteReader(m_record, sizeof m_record); }
    void AddSecondLevel(FsaQorIoLogDevInfo* child);
    void AppendSegment(std::unique_ptr<FsaQorIoSegmentInfo> segment) { m_segments.push_back(std::move(segment)); }
    // Takes this device's segments out of their physical devices' lists.
    void DetachSegments();

    unsigned char m_record[QORIO_LOGDEV_INFO_SIZE];
    FsaQorIoLogDevInfo* m_parent = nullptr;
    std::vector<std::unique_ptr<FsaQorIoSegmentInfo>> m_segments;
    std::vector<FsaQorIoLogDevInfo*> m_children; // not owned
};

class FsaQorIoAdapterConfig {
public:
    explicit FsaQorIoAdapterConfig(FSAAPI_CONTEXT* context);
    ~FsaQorIoAdapterConfig();
    FsaQorIoAdapterConfig(const FsaQorIoAdapterConfig&) = delete;
    FsaQorIoAdapterConfig& operator=(const FsaQorIoAdapterConfig&) = delete;

    FSA_STATUS GetConfig();
    FSA_STATUS GetPhyDevInfo();
    FSA_STATUS GetLogDevInfo();
    FSA_STATUS GetSegmentInfo(FsaQorIoLogDevInfo& logDev);
    FSA_STATUS GetSinglePhyDevInfo(uint32_t deviceId, uint32_t position);
    FSA_STATUS GetSingleLogDevInfo(uint32_t logDevId, uint32_t position);
    void DeleteAll();

    FSAAPI_CONTEXT* m_context;
    std::vector<unsigned char> m_deviceList; // empty until the first full read
    std::vector<unsigned char> m_ioBuffer;   // empty until first needed
    std::vector<std::unique_ptr<FsaQorIoPhyDevInfo>> m_phyDevs;
    std::vector<std::unique_ptr<FsaQorIoLogDevInfo>> m_firstLevel;
    std::vector<std::unique_ptr<FsaQorIoLogDevInfo>> m_secondLevel;

private:
    // One record request: 1, or the record status mapped (12, 6, 37), or
    // the exchange's failure. `delivered`, when given, takes the number of
    // bytes of `answer` the exchange filled.
    FSA_STATUS request(uint32_t subcommand, uint32_t id, bool statusInThirdWord, void* answer, uint32_t size,
                       bool acceptAlso282 = false, uint32_t* delivered = nullptr);
    void place(std::unique_ptr<FsaQorIoLogDevInfo> logDev, bool nest);
    FsaQorIoLogDevInfo* firstLevelWithId(uint32_t id) const;
};

// The configuration snapshot of `context` (made on first use): a full read,
// or a re-read of the device at 1-based `position`. 31 when the adapter
// does not describe itself this way, 91 when the snapshot cannot be made.
FSA_STATUS FsaGetQorIoConfig(FSAAPI_CONTEXT* context);
FSA_STATUS FsaGetSinglePhyDevConfig(FSAAPI_CONTEXT* context, uint32_t deviceId, uint32_t position);
FSA_STATUS FsaGetSingleLogDevConfig(FSAAPI_CONTEXT* context, uint32_t logDevId, uint32_t position);
