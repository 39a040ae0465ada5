// EXPANDERUPGRADE: a firmware, manufacturing or CPLD image written into the
// SAS expander of an SES-2 enclosure device in chunks, after the chunk
// size, the enclosure and the image are checked.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <string>

class ExpanderUpgrade : public QelmFunction {
public:
    enum class UpgradeType { Firmware = 1, Manufacturing = 2, Cpld = 3 };
    static constexpr int32_t DefaultChunkSize = 65536;
    static constexpr std::size_t MaxPathLength = 511;

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    int32_t chunk() const { return chunkSize; }
    UpgradeType type() const { return upgradeType; }
    const std::string& path() const { return imagePath; }
    int32_t downloadMode() const { return mode; }

private:
    uint32_t connector = 0x7FFFFFFF;
    int32_t channel = -1;
    int32_t device = -1;
    int32_t chunkSize = DefaultChunkSize;
    UpgradeType upgradeType = UpgradeType::Firmware;
    std::string imagePath;
    int32_t mode = 2;
};
