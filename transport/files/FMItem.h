// A path of the file system and what the OS layer asks about it: its own
// status (links not followed), its names and its canonical names.
#pragma once

#include <cstdint>
#include <string>
#include <sys/stat.h>

class FMItem {
public:
    explicit FMItem(const std::string& path = std::string());

    // The status is current afterwards (queried now unless current and not
    // forced); false with errno in error when the path cannot be queried.
    bool UpdateStatInfo(bool force);
    bool Refresh() { return UpdateStatInfo(true); }

    bool isDirectory() const { return statValid && S_ISDIR(statInfo.st_mode); }
    bool isRegularFile() const { return statValid && S_ISREG(statInfo.st_mode); }
    bool isSymbolicLink() const { return statValid && S_ISLNK(statInfo.st_mode); }

    static std::string dirName(const std::string& path);
    static std::string baseName(const std::string& path);
    std::string dirName() const { return dirName(path); }
    std::string baseName() const { return baseName(path); }

    // The absolute path with links, "." and ".." resolved; "" when that fails.
    std::string canonicalName() const;
    FMItem& Canonicalize();
    std::string canonicalBaseName() const;
    unsigned long canonicalDirDepth() const;
    std::string canonicalDirName(unsigned long up) const;

    std::string path;
    uint32_t error = 0;
    bool statValid = false;
    struct stat statInfo;
};
