/*
 * Plays a closed C library whose plain functions carry no object: each loads the answering library
 * from one atomic pointer and works on that object's public fields. install() puts the functions'
 * addresses into the simulated kernel's table of shared libraries. Both ioctl forms check their
 * own arguments and then meet in serve(), which reads or writes a variable inside the caller's
 * record. Apart from that pointer nothing is locked, so calls have to come one at a time.
 */
#include "simulator/kernel/PlatformHealthLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Sim {

namespace {

std::atomic<PlatformHealthLibrary*> answering{nullptr};
constexpr int RomHandle = 7;
constexpr std::size_t RecordSize = 520;
// The record as serve() uses it: the name in the first 256 bytes, a 4-byte length at 260, and the
// value from 264 to the end at 520.
constexpr std::size_t LengthAt = 260;
constexpr std::size_t ValueAt = 264;
constexpr std::size_t ValueRoom = 256;

} // namespace

PlatformHealthLibrary::PlatformHealthLibrary(int major, int minor) : major_(major), minor_(minor)
{
    answering.store(this);
}

PlatformHealthLibrary::~PlatformHealthLibrary()
{
    PlatformHealthLibrary* self = this;
    // Clears the pointer only if it still names this library; a newer one keeps answering when an
    // older one goes.
    answering.compare_exchange_strong(self, nullptr);
}

void PlatformHealthLibrary::install(Kernel& kernel, const std::string& linkTarget)
{
    const std::string link = !linkTarget.empty() ? linkTarget
                                                 : "libqorvellintrfc64.so." + std::to_string(major_) + "." +
                                                       std::to_string(minor_);
    std::map<std::string, void*> symbols;
    // Both forms go by the same symbol name, so the caller has to pick the signature by the
    // version, which the link's name shows by default.
    symbols["zkIoctlRequest"] =
        major_ <= 2 ? reinterpret_cast<void*>(&ioctlOld) : reinterpret_cast<void*>(&ioctlNew);
    symbols["zkOpenRequest"] = reinterpret_cast<void*>(&openRequest);
    symbols["zkCloseRequest"] = reinterpret_cast<void*>(&closeRequest);
    kernel.addSharedLibrary(Path, link, symbols);
}

int PlatformHealthLibrary::openRequest(const char* device, int mode)
{
    PlatformHealthLibrary* library = answering.load();
    if (library == nullptr || device == nullptr || mode != 2 || !library->romOpens)
        return -1;
    library->openedDevices.push_back(device);
    ++library->openHandles;
    return RomHandle;
}

int PlatformHealthLibrary::closeRequest(int handle)
{
    PlatformHealthLibrary* library = answering.load();
    // Every open returns the same handle number, so the count alone tells whether one is still
    // open.
    if (library == nullptr || handle != RomHandle || library->openHandles == 0)
        return -1;
    --library->openHandles;
    return 0;
}

int PlatformHealthLibrary::ioctlOld(int handle, int request, void* in, void* out)
{
    PlatformHealthLibrary* library = answering.load();
    // The old form passes the record as both input and output; two different pointers are refused.
    if (library == nullptr || in == nullptr || in != out)
        return -1;
    return library->serve(handle, request, static_cast<unsigned char*>(in));
}

int PlatformHealthLibrary::ioctlNew(int handle, int request, void* record, int length)
{
    PlatformHealthLibrary* library = answering.load();
    if (library == nullptr)
        return -1;
    // Noted before the check, so that refused lengths are listed too.
    library->requestLengths.push_back(length);
    if (record == nullptr || length != static_cast<int>(RecordSize))
        return -1;
    return library->serve(handle, request, static_cast<unsigned char*>(record));
}

int PlatformHealthLibrary::serve(int handle, int request, unsigned char* record)
{
    requests.push_back(request);
    if (handle != RomHandle || openHandles == 0)
        return -1;
    const char* name = reinterpret_cast<const char*>(record);
    // A name that fills all 256 bytes needs no terminator.
    const std::string key(name, std::find(name, name + 256, '\0'));
    uint32_t length = 0;
    std::memcpy(&length, record + LengthAt, 4);
    if (request == 1) {
        auto it = variables.find(key);
        if (it == variables.end())
            return 2;
        const std::size_t stored = std::min(it->second.size(), ValueRoom);
        // With 10 bytes stored and 4 asked for, a reporting library copies all 10 and sets the
        // length to 10; the other kind copies 4 and leaves the length at 4, so the caller cannot
        // tell that more exists.
        const std::size_t filled = reportsLength ? stored : std::min<std::size_t>(stored, length);
        std::copy(it->second.begin(), it->second.begin() + filled, record + ValueAt);
        if (reportsLength) {
            const uint32_t reported = static_cast<uint32_t>(stored);
            std::memcpy(record + LengthAt, &reported, 4);
        }
        return 0;
    }
    if (request == 2) {
        // A longer length is cut to the record's room: 300 keeps 256 bytes. Length 0 keeps the
        // variable with an empty value, and a later read of it succeeds.
        const std::size_t written = std::min<std::size_t>(length, ValueRoom);
        variables[key].assign(record + ValueAt, record + ValueAt + written);
        return 0;
    }
    return 1;
}

} // namespace Sim
