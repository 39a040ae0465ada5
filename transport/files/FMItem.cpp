#include "transport/files/FMItem.h"

#include "platform/Kernel.h"
#include "transport/files/SysfsScanMemo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <libgen.h>
#include <vector>

FMItem::FMItem(const std::string& itemPath) : path(itemPath) { std::memset(&statInfo, 0, sizeof statInfo); }

bool FMItem::UpdateStatInfo(bool force)
{
    if (statValid && !force)
        return true;
    // A scan asks a path of the device folders once: a forced query asks
    // the kernel again and keeps its answer for the rest of the scan.
    using Core::SysMod::SysfsScanMemo;
    const SysfsScanMemo::Status* kept = force ? nullptr : SysfsScanMemo::statusOf(path);
    if (kept != nullptr) {
        statValid = kept->valid;
        error = kept->error;
        statInfo = kept->info;
        return statValid;
    }
    if (Platform::current().lstat(path, statInfo) != 0) {
        statValid = false;
        error = static_cast<uint32_t>(errno);
    } else {
        error = 0;
        statValid = true;
    }
    SysfsScanMemo::Status status;
    status.valid = statValid;
    status.error = error;
    status.info = statInfo;
    SysfsScanMemo::keepStatus(path, status);
    return statValid;
}

std::string FMItem::dirName(const std::string& text)
{
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return ::dirname(copy.data());
}

std::string FMItem::baseName(const std::string& text)
{
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return ::basename(copy.data());
}

std::string FMItem::canonicalName() const
{
    using Core::SysMod::SysfsScanMemo;
    if (SysfsScanMemo::knownCanonical(path))
        return path;
    // The path with every link on the way resolved, as the kernel
    // resolves it a part at a time: nothing is opened, and no /proc is
    // needed.
    const std::string resolved = Platform::current().realPath(path);
    if (resolved.empty())
        return std::string();
    SysfsScanMemo::keepCanonical(resolved);
    return resolved;
}

FMItem& FMItem::Canonicalize()
{
    if (UpdateStatInfo(false)) {
        path = canonicalName();
        UpdateStatInfo(true);
    }
    return *this;
}

std::string FMItem::canonicalBaseName() const { return baseName(canonicalName()); }

unsigned long FMItem::canonicalDirDepth() const
{
    std::string text = canonicalName();
    unsigned long depth = 0;
    while (text != "/" && text != ".") {
        text = dirName(text);
        ++depth;
    }
    return depth;
}

std::string FMItem::canonicalDirName(unsigned long up) const
{
    if (up == 0)
        return canonicalBaseName();
    if (up > canonicalDirDepth())
        return "/";
    std::string text = canonicalName();
    for (unsigned long i = 0; i < up; ++i)
        text = dirName(text);
    return text;
}
