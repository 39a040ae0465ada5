// A simulated platform health library: the three entry points of the
// closed library over an in-memory store of ROM variables, registered with
// the simulated kernel under the library's path and its versioned link.
// One library answers at a time (its entry points are plain functions);
// the last one made is the one they reach.
#pragma once

#include "simulator/kernel/SimKernel.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Sim {

class PlatformHealthLibrary {
public:
    static constexpr const char* Path = "/usr/lib64/libqorvellintrfc64.so";

    // Library version `major`.`minor`: versions 2 and below export the old
    // ioctl form (the record twice), later ones the new form (the record
    // and its length).
    explicit PlatformHealthLibrary(int major = 3, int minor = 1);
    ~PlatformHealthLibrary();
    PlatformHealthLibrary(const PlatformHealthLibrary&) = delete;
    PlatformHealthLibrary& operator=(const PlatformHealthLibrary&) = delete;

    // Registers the library with `kernel`, its link naming
    // "libqorvellintrfc64.so.<major>.<minor>" unless `linkTarget` is given.
    void install(Kernel& kernel, const std::string& linkTarget = "");

    std::map<std::string, std::vector<uint8_t>> variables;
    // Whether a read puts the value's length into the record (a library
    // that leaves it as asked makes the caller probe for it).
    bool reportsLength = true;
    // Whether the ROM device opens.
    bool romOpens = true;

    std::vector<std::string> openedDevices;
    std::vector<int> requests;
    std::vector<int> requestLengths; // new form only
    unsigned openHandles = 0;

private:
    static int openRequest(const char* device, int mode);
    static int ioctlOld(int handle, int request, void* in, void* out);
    static int ioctlNew(int handle, int request, void* record, int length);
    static int closeRequest(int handle);
    int serve(int handle, int request, unsigned char* record);

    int major_;
    int minor_;
};

} // namespace Sim
