#include "RaidModel/Implementation/Qor/objects/physical/QorDriveIndex.h"

#include "RaidModel/Interface/tree/RaidObject.h"

namespace {

// The one index open on this thread.
thread_local QorDriveIndex* openIndex = nullptr;

// Whether the tree `root` belongs to passes its notices on to the index:
// only the system object does.
bool withinSystem(const RaidObject* root)
{
    const RaidObject* top = root;
    while (top->getParent() != nullptr)
        top = top->getParent();
    return top != root && top->isInstanceOf("QorSystem");
}

} // namespace

QorDriveIndex::Scope::Scope(RaidObject* root)
{
    if (root == nullptr || openIndex != nullptr || !withinSystem(root))
        return;
    m_opened = new QorDriveIndex(root);
    openIndex = m_opened;
}

QorDriveIndex::Scope::~Scope()
{
    if (m_opened == nullptr)
        return;
    openIndex = nullptr;
    delete m_opened;
}

RaidObject* QorDriveIndex::childAt(RaidObject* root, const Addr& address)
{
    if (root == nullptr)
        return nullptr;
    if (openIndex != nullptr && openIndex->m_root == root && !openIndex->m_detached && indexed(address))
        return openIndex->find(address);
    return root->getChild(address, true);
}

void QorDriveIndex::noteAdded(RaidObject* object)
{
    if (openIndex != nullptr && object != nullptr)
        openIndex->added(object);
}

void QorDriveIndex::noteRemoved(RaidObject* object)
{
    if (openIndex != nullptr && object != nullptr)
        openIndex->removed(object);
}

size_t QorDriveIndex::KeyHash::operator()(const Addr& a) const
{
    uint64_t h = a.getAdapterID();
    for (uint64_t part : {a.getArrayID(), a.getLogicalDriveID(), a.getChannelID(), a.getDeviceID(), a.getChunkID(),
                          a.getItemID(), a.getSASPhyID()})
        h = (h ^ part) * 0x100000001b3ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

RaidObject* QorDriveIndex::find(const Addr& address)
{
    if (m_stale)
        rebuild();
    auto hit = m_entries.find(address);
    if (hit != m_entries.end() && !hit->second.object->getAddr().IsEqual(address)) {
        // An object kept here was given another address in place.
        rebuild();
        hit = m_entries.find(address);
    }
    return hit != m_entries.end() ? hit->second.object : nullptr;
}

void QorDriveIndex::rebuild()
{
    m_entries.clear();
    walk(*m_root, true);
    m_stale = false;
}

// The child search looks at all of a node's children before it goes below
// any of them, and below each in turn: the first object met at an address
// is the one kept for it.
void QorDriveIndex::walk(const RaidObject& node, bool firstLevel)
{
    const int count = static_cast<int>(node.getChildCount());
    for (int i = 0; i < count; ++i) {
        RaidObject* child = node.getChild(i);
        if (child != nullptr && indexed(child->getAddr()))
            m_entries.emplace(child->getAddr(), Entry{child, firstLevel});
    }
    for (int i = 0; i < count; ++i)
        if (const RaidObject* child = node.getChild(i))
            walk(*child, false);
}

const RaidObject* QorDriveIndex::branchOf(const RaidObject* object) const
{
    for (const RaidObject* at = object; at != nullptr; at = at->getParent())
        if (at->getParent() == m_root)
            return at;
    return nullptr;
}

void QorDriveIndex::added(RaidObject* object)
{
    if (m_stale || m_detached || !indexed(object->getAddr()))
        return;
    const RaidObject* branch = branchOf(object);
    if (branch == nullptr)
        return;
    const unsigned long count = m_root->getChildCount();
    if (count == 0 || m_root->getChild(static_cast<int>(count - 1)) != branch) {
        m_stale = true;
        return;
    }
    // Below the last child of the root, which itself comes after the
    // root's other children and before everything deeper; what lies below
    // it comes after everything below the children before it.
    const bool firstLevel = object == branch;
    auto kept = m_entries.find(object->getAddr());
    if (kept == m_entries.end()) {
        m_entries.emplace(object->getAddr(), Entry{object, firstLevel});
        return;
    }
    const Entry& earlier = kept->second;
    if (earlier.object == object)
        m_stale = true;
    else if (firstLevel && !earlier.firstLevel)
        kept->second = Entry{object, true};
    else if (!firstLevel && !earlier.firstLevel && branchOf(earlier.object) == branch)
        m_stale = true; // the order within the branch decides
}

void QorDriveIndex::removed(RaidObject* object)
{
    if (object == m_root)
        m_detached = true; // no more notices come: every look-up searches
    else if (indexed(object->getAddr()))
        m_stale = true;
}
