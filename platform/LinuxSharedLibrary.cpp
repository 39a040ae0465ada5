// The dynamic loader and link reads of the Linux kernel seam.
#include "platform/LinuxKernel.h"

#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// Owns one dlopen() handle and closes it on destruction. Copying is deleted because a second owner
// would close the handle again.
class LoadedLibrary : public SharedLibrary {
public:
    explicit LoadedLibrary(void* handle) : m_handle(handle) {}
    ~LoadedLibrary() override { ::dlclose(m_handle); }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // Null when the name is not found. The address must not be used after this object is
    // destroyed, since the library may then be unloaded.
    void* symbol(const std::string& name) override { return ::dlsym(m_handle, name.c_str()); }

private:
    void* m_handle;
};

} // namespace

std::unique_ptr<SharedLibrary> LinuxKernel::loadSharedLibrary(const std::string& path)
{
    // RTLD_NOW resolves every symbol here, so an unresolved one fails the load rather than a later
    // call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    return std::unique_ptr<SharedLibrary>(new LoadedLibrary(handle));
}

std::string LinuxKernel::readLink(const std::string& path, std::size_t limit)
{
    std::vector<char> target(limit + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), limit);
    // readlink() writes no terminator, so the string is built from the length.
    if (length <= 0)
        return std::string();
    return std::string(target.data(), static_cast<std::size_t>(length));
}

} // namespace Platform
