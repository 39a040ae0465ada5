#include "schema/search/TrackedKindBelow.h"

#include "core/memo/DeviceSearchMemo.h"
#include "core/memo/DeviceTreeRevision.h"
#include "core/module/KAVUModVocabulary.h"

#include <optional>

namespace Schema {
namespace {

// The last device of the path when every device of it still exists and is
// valid; none when one is gone (`gone`, which a change of shape would have
// told) or not valid. No handle is made for a device that is gone, nor an
// empty one to fill: either would make a count block of its own for every
// kept node of every walk.
std::optional<Common::shared_ptr<Core::Device>> walkable(const std::vector<Common::weak_ptr<Core::Device>>& path,
                                                         bool& gone)
{
    std::optional<Common::shared_ptr<Core::Device>> node;
    for (const Common::weak_ptr<Core::Device>& step : path) {
        if (step.expired()) {
            gone = true;
            return std::nullopt;
        }
        node = step.lock();
        if (!*node) {
            gone = true;
            return std::nullopt;
        }
        if (!(*node)->isValid())
            return std::nullopt;
    }
    return node;
}

// The indexes of this thread, newest first.
thread_local TrackedKindBelow* t_indexes = nullptr;

[[maybe_unused]] const bool indexesDropHandedIn = Core::dropAtPassEnd(TrackedKindBelow::forgetOnThisThread);

} // namespace

TrackedKindBelow::TrackedKindBelow(IsKind isKind, const char* typeValue)
    : m_isKind(isKind), m_typeValue(typeValue), m_nextOnThread(t_indexes)
{
    t_indexes = this;
}

TrackedKindBelow::~TrackedKindBelow()
{
    for (TrackedKindBelow** link = &t_indexes; *link != nullptr; link = &(*link)->m_nextOnThread)
        if (*link == this) {
            *link = m_nextOnThread;
            break;
        }
}

void TrackedKindBelow::forgetOnThisThread()
{
    for (TrackedKindBelow* index = t_indexes; index != nullptr; index = index->m_nextOnThread)
        index->forget();
}

void TrackedKindBelow::collect(const Common::shared_ptr<Core::Device>& device, std::vector<WeakDevice>& path,
                               std::vector<NodePath>& nodes) const
{
    if (!device)
        return;
    path.push_back(WeakDevice(device));
    if (m_isKind(*device))
        nodes.push_back(NodePath{path});
    for (Core::Device::ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
        collect(*it, path, nodes);
    path.pop_back();
}

const TrackedKindBelow::KeptShape& TrackedKindBelow::shapeBelow(const Common::shared_ptr<Core::Device>& start)
{
    const unsigned long long revision = Core::trackedShapeRevision();
    // A kept start that is gone is passed over without a lock: the empty
    // handle a lock gives for it would make a count block of its own.
    for (KeptShape& kept : m_kept)
        if (kept.revision == revision && !kept.start.expired() && kept.start.lock() == start)
            return kept;
    KeptShape& fresh = m_kept[m_nextKept];
    m_nextKept = (m_nextKept + 1) % KeptStarts;
    fresh.start = WeakDevice(start);
    fresh.revision = revision;
    fresh.nodes.clear();
    std::vector<WeakDevice> path;
    collect(start, path, fresh.nodes);
    return fresh;
}

bool TrackedKindBelow::tryWalk(const Common::shared_ptr<Core::Device>& start, const Visit& each)
{
    if (!start)
        return true;
    for (const NodePath& kept : shapeBelow(start).nodes) {
        bool gone = false;
        if (const std::optional<Common::shared_ptr<Core::Device>> node = walkable(kept.path, gone)) {
            if ((*node)->hasAttributeAndIs(Interface::KAVUMod::Device::ATTR_NAME_TYPE, m_typeValue) && !each(*node))
                return true;
        } else if (gone) {
            return false;
        }
    }
    return true;
}

void TrackedKindBelow::forget()
{
    for (KeptShape& kept : m_kept)
        kept = KeptShape();
}

Core::DeviceList TrackedKindBelow::all(const Common::shared_ptr<Core::Device>& start)
{
    Core::DeviceList found;
    auto take = [&](const Common::shared_ptr<Core::Device>& node) {
        found.push_back(node);
        return true;
    };
    if (!tryWalk(start, Visit(take))) {
        forget();
        found.clear();
        tryWalk(start, Visit(take));
    }
    return found;
}

} // namespace Schema
