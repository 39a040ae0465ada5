/*
 * Keeps one process-wide library pointer behind a mutex, so it can be installed on one thread and
 * looked up on another. Each caller gets its own shared reference, which keeps a replaced library
 * alive until that caller lets go.
 */
#include "RaidModel/Implementation/Qor/objects/controller/logs/framework/QorDiagnosticsLibrary.h"

#include <mutex>

namespace {

std::mutex& libraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<QorDiagnosticsLibrary>& libraryHeld()
{
    static std::shared_ptr<QorDiagnosticsLibrary> library;
    return library;
}

} // namespace

void QorDiagnosticsLibrary::install(std::shared_ptr<QorDiagnosticsLibrary> library)
{
    std::lock_guard<std::mutex> lock(libraryMutex());
    libraryHeld() = std::move(library);
}

std::shared_ptr<QorDiagnosticsLibrary> QorDiagnosticsLibrary::installed()
{
    std::lock_guard<std::mutex> lock(libraryMutex());
    return libraryHeld();
}
