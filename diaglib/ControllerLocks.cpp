#include "diaglib/ControllerLocks.h"

#include "platform/Kernel.h"

#include <cstddef>

namespace KVXCOMMON {

// The prefix is defined before the table so that it outlives it at exit.
const std::string ControllerLockPrefix = "/zkkvx.lock.";
namespace {
// So is the kernel seam the locks are given back through when the table
// goes at exit.
[[maybe_unused]] const bool kernelBeforeTable = (static_cast<void>(Platform::current()), true);
} // namespace
Common::map<std::string, KVXCOMMON::shared_ptr<KVXCOMMON::GlobalLock> > gControllerLockInstances;

namespace {

struct Substitute {
    char character;
    const char* replacement;
};

std::string escapedIdOf(const Common::shared_ptr<Core::Device>& device)
{
    return EscapeReservedCharacters(device->getValueFor("ATTR_NAME_UNIQUE_ID"));
}

} // namespace

std::string EscapeReservedCharacters(std::string text)
{
    static const Substitute substituteList[] = {
        {' ', "H20"}, {'"', "H22"}, {'%', "H25"}, {'*', "H2A"}, {'/', "H2F"},  {':', "H3A"},
        {';', "H3B"}, {'<', "H3C"}, {'>', "H3E"}, {'?', "H3F"}, {'\\', "H5C"}, {'|', "H7C"},
    };
    for (const Substitute& substitute : substituteList) {
        for (std::size_t at = text.find(substitute.character); at != std::string::npos;
             at = text.find(substitute.character, at))
            text.replace(at, 1, substitute.replacement);
    }
    return text;
}

std::string ControllerLockName(const Common::shared_ptr<Core::Device>& device)
{
    return ControllerLockPrefix + (device ? escapedIdOf(device) : std::string());
}

bool TryLockController(Common::shared_ptr<Core::Device> device)
{
    if (!device)
        return false;
    const std::string id = escapedIdOf(device);
    KVXCOMMON::shared_ptr<GlobalLock>& entry = gControllerLockInstances[id];
    if (entry)
        return true;
    entry = KVXCOMMON::shared_ptr<GlobalLock>(new GlobalLock(ControllerLockPrefix + id));
    if (entry->OpenNew(true))
        return true;
    entry = KVXCOMMON::shared_ptr<GlobalLock>();
    return false;
}

void UnlockController(Common::shared_ptr<Core::Device> device)
{
    if (!device)
        return;
    auto entry = gControllerLockInstances.find(escapedIdOf(device));
    if (entry != gControllerLockInstances.end() && entry->second)
        entry->second = KVXCOMMON::shared_ptr<GlobalLock>();
}

void UnlockAllControllers()
{
    for (auto& entry : gControllerLockInstances)
        entry.second = KVXCOMMON::shared_ptr<GlobalLock>();
}

bool IsControllerLockedByMe(Common::shared_ptr<Core::Device> device)
{
    if (!device)
        return false;
    auto entry = gControllerLockInstances.find(escapedIdOf(device));
    return entry != gControllerLockInstances.end() && entry->second;
}

bool IsControllerLockedByOther(Common::shared_ptr<Core::Device> device)
{
    if (!device || IsControllerLockedByMe(device))
        return false;
    GlobalLock probe(ControllerLockName(device));
    return probe.OpenExisting();
}

} // namespace KVXCOMMON
