// The logical-device lists an adapter that describes itself as physical
// devices, logical devices and segments answers, as the context keeps them
// for its configuration snapshot.
#pragma once

#include <cstdint>
#include <vector>

// Fields of the 432-byte logical-device record the lists use.
enum : uint32_t {
    QORIO_LOGDEV_CONTAINER_NUM = 20, // -1: none
    QORIO_LOGDEV_FLAGS1 = 88,        // bit 22: an SSD-cache device
};

// One logical-device list as the adapter answers it: its age word and its
// entries (container numbers online, logical-device handles offline).
struct FsaQorIoLogDevList {
    bool present = false; // read at least once
    uint32_t age = 0;
    std::vector<uint32_t> entries;
};

// The logical-device lists the snapshot reads: the identifiers of the
// online logical devices and the records of the offline ones, as the
// container-list refresh leaves them in the context.
struct FsaQorIoContainerLists {
    bool available = false;
    std::vector<uint32_t> online;                    // identifier of each online list entry
    std::vector<std::vector<unsigned char>> offline; // 432-byte record of each offline list entry
    // The adapter's largest number of logical drives, read once.
    uint32_t maxContainers = 0;
    FsaQorIoLogDevList onlineList;
    FsaQorIoLogDevList offlineList;
};
