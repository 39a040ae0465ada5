#include "RaidModel/Interface/tree/LogicalDriveIndex.h"

#include "RaidModel/Interface/tree/RaidObject.h"

#include <algorithm>

namespace {

thread_local LogicalDriveIndex* t_open = nullptr;

using Entry = std::pair<std::pair<uint64_t, uint64_t>, RaidObject*>;

// Appends the logical drives below `node` that have a controller, in
// pre-order, by their controller's ID and their own.
void collect(const RaidObject* node, std::vector<Entry>& found)
{
    for (unsigned long i = 0; i < node->getChildCount(); ++i) {
        RaidObject* child = node->getChild(static_cast<int>(i));
        if (child == nullptr)
            continue;
        if (child->isInstanceOf("LogicalDrive")) {
            const RaidObject* controller = child->controllerOfLogicalDrive();
            if (controller != nullptr)
                found.push_back({{controller->getAddr().getAdapterID(), child->getAddr().getLogicalDriveID()}, child});
        }
        collect(child, found);
    }
}

} // namespace

LogicalDriveIndex::LogicalDriveIndex(const RaidObject* root) : m_root(root), m_outer(t_open) { t_open = this; }

LogicalDriveIndex::~LogicalDriveIndex() { t_open = m_outer; }

LogicalDriveIndex* LogicalDriveIndex::openFor(const RaidObject* root)
{
    for (LogicalDriveIndex* index = t_open; index != nullptr; index = index->m_outer)
        if (index->m_root == root)
            return index;
    return nullptr;
}

RaidObject* LogicalDriveIndex::find(const Addr& addr)
{
    if (!m_built) {
        if (m_root != nullptr)
            collect(m_root, m_drives);
        // Stable, so that of equal keys the first in pre-order is kept.
        std::stable_sort(m_drives.begin(), m_drives.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
        m_drives.erase(std::unique(m_drives.begin(), m_drives.end(),
                                   [](const Entry& a, const Entry& b) { return a.first == b.first; }),
                       m_drives.end());
        m_built = true;
    }
    const Key key{addr.getAdapterID(), addr.getLogicalDriveID()};
    auto found = std::lower_bound(m_drives.begin(), m_drives.end(), key,
                                  [](const Entry& entry, const Key& k) { return entry.first < k; });
    return found != m_drives.end() && found->first == key ? found->second : nullptr;
}
