// The devices of one tracked kind (Core::Device::isShapeTracked) below a
// start device, in the order a downward device search meets them: each
// device before its children, nothing at or below a device that is no
// longer valid, only the nodes that still carry the kind's type. The walk
// itself is kept per start device until a subtree holding a tracked device
// is attached or detached (Core::trackedShapeRevision), so asking it for
// every drive of a controller of a thousand drives walks the controller
// once; each answer asks the kept nodes again for their validity and type.
//
// One index per kind and thread (a thread_local object): its kept walks
// name devices only weakly and belong to the thread that made them, and go
// as a re-enumeration on that thread ends.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

namespace Schema {

class TrackedKindBelow {
public:
    // Whether a device is a node of the kind, by its class.
    using IsKind = bool (*)(const Core::Device& device);

    // A thread's indexes forget their kept shapes as a re-enumeration ends.
    TrackedKindBelow(IsKind isKind, const char* typeValue);
    ~TrackedKindBelow();
    TrackedKindBelow(const TrackedKindBelow&) = delete;
    TrackedKindBelow& operator=(const TrackedKindBelow&) = delete;

    // Every node of the kind below `start` (at it included), in walk order.
    Core::DeviceList all(const Common::shared_ptr<Core::Device>& start);

    // The first node of the kind below `start`, in walk order, for which
    // `matches(node)` holds; empty when none does.
    template <typename Match>
    Common::shared_ptr<Core::Device> first(const Common::shared_ptr<Core::Device>& start, Match matches)
    {
        // None until a match: an empty handle held from the start would
        // make a count block of its own even where a node matches.
        std::optional<Common::shared_ptr<Core::Device>> found;
        auto take = [&](const Common::shared_ptr<Core::Device>& node) {
            if (!matches(node))
                return true;
            found = node;
            return false;
        };
        // A match ends the walk, so a walk that met a gone node found none.
        if (!tryWalk(start, Visit(take))) {
            forget();
            tryWalk(start, Visit(take));
        }
        return found ? *found : Common::shared_ptr<Core::Device>();
    }

    // Drops every kept shape, with its hold on the devices' control blocks:
    // the next question walks again.
    void forget();
    // Forgets the kept shapes of every index of this thread.
    static void forgetOnThisThread();

private:
    using WeakDevice = Common::weak_ptr<Core::Device>;
    // A node of the kind below the start, with the devices from the start
    // down to it: the walk reaches the node only while every one is valid.
    struct NodePath {
        std::vector<WeakDevice> path;
    };
    // The nodes of the kind below one start device, in walk order, whatever
    // their attributes and validity: the shape of the tree that holds them.
    struct KeptShape {
        WeakDevice start;
        unsigned long long revision = 0;
        std::vector<NodePath> nodes;
    };
    // A callback for each reachable node of the type; false stops the walk.
    class Visit {
    public:
        template <typename F>
        Visit(F& f) : m_object(&f), m_call([](void* o, const Common::shared_ptr<Core::Device>& n) {
                          return (*static_cast<F*>(o))(n);
                      })
        {
        }
        bool operator()(const Common::shared_ptr<Core::Device>& node) const { return m_call(m_object, node); }

    private:
        void* m_object;
        bool (*m_call)(void*, const Common::shared_ptr<Core::Device>&);
    };

    // Hands every reachable node of the type to `each` until it answers
    // false. False when a device of the kept shape went without the shape
    // changing (its tree was freed whole): the walk must start again.
    bool tryWalk(const Common::shared_ptr<Core::Device>& start, const Visit& each);
    const KeptShape& shapeBelow(const Common::shared_ptr<Core::Device>& start);
    void collect(const Common::shared_ptr<Core::Device>& device, std::vector<WeakDevice>& path,
                 std::vector<NodePath>& nodes) const;

    // The shapes of the last few starts asked (a controller and its storage
    // system); a new start takes the place of the oldest.
    static constexpr std::size_t KeptStarts = 4;

    IsKind m_isKind;
    const char* m_typeValue;
    KeptShape m_kept[KeptStarts];
    std::size_t m_nextKept = 0;
    // The thread's indexes, linked through their own storage.
    TrackedKindBelow* m_nextOnThread = nullptr;
};

} // namespace Schema
