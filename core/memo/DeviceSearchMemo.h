// The answers of downward device searches, remembered for one stretch of
// work on one thread (the write-operation pass of a re-enumeration, where
// every filter of every device searches the same subtrees again).
//
// While a memo is open on a thread, a DeviceFinder whose criteria are
// attribute texts alone answers a downward all-matches search from the memo
// when the same start device and criteria were searched before and no
// device changed since (Core::deviceTreeRevision). A change anywhere drops
// every remembered answer. Opening a memo where one is open already adds
// nothing: the outer one serves until it closes.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/containers/List.h"
#include "common/synchronization/RecursiveProcessMutex.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/KeptStateDrops.h"
#include "core/memo/DeviceSubscriber.h"
#include "core/filters/FilterReturn.h"

namespace Core {

class Capability;

class DeviceSearchMemo {
public:
    DeviceSearchMemo();
    ~DeviceSearchMemo();
    DeviceSearchMemo(const DeviceSearchMemo&) = delete;
    DeviceSearchMemo& operator=(const DeviceSearchMemo&) = delete;

    // The memo open on this thread, or null.
    static DeviceSearchMemo* current();

    // A remembered list of matches is shared with whoever holds it, so that
    // it outlives its being forgotten; it never changes.
    using Matches = Common::shared_ptr<const DeviceList>;

    // The remembered matches of the criteria below `start`, or an empty
    // pointer. No key is made for the lookup.
    Matches lookup(const Common::shared_ptr<Device>& start, std::string_view criteria);
    // Keeps the matches (taking them over) and answers the kept list.
    Matches store(const Common::shared_ptr<Device>& start, std::string_view criteria, DeviceList&& found);

    // A capability worked out from `start` and the devices around it alone
    // (no command sent, nothing but the tree read), kept under the same rule
    // as the searches: answered again while no device changed, never after
    // the memo closes. The kept capability is shared: its users only read it.
    Common::shared_ptr<Capability> lookupCapability(const Common::shared_ptr<Device>& start, const std::string& name);
    void storeCapability(const Common::shared_ptr<Device>& start, const std::string& name,
                         const Common::shared_ptr<Capability>& capability);

    // The answer of a filter worked out from `device` and the devices around
    // it alone (their attributes and the tree's shape: no command sent, no
    // association read), kept under the same rule as the searches. `kind`
    // tells the filters apart: the address of a constant of the filter's
    // own. The kept answer stays valid until the memo is next asked.
    const FilterReturn* lookupAnswer(const Common::shared_ptr<Device>& device, const void* kind);
    void storeAnswer(const Common::shared_ptr<Device>& device, const void* kind, const FilterReturn& answer);

    // The reason record of a withheld operation (the filter's answer with
    // the operation's name) that an earlier device guarded by `lock` was
    // given, when its attributes are the answer's and the name: the
    // devices of a tree withhold the same few operations for the same few
    // reasons, and a record never changes once made, so they share it.
    // The attributes are compared (a value is the same when it is the very
    // value the answer holds), so a kept record cannot go stale; it is kept
    // until the memo closes. An answer with a name of its own is never
    // shared. `operation` only sorts the records (the registered operation
    // object); `name` is its name. Null when none fits.
    using Lock = Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex>;
    Common::shared_ptr<AttributeSource> sharedReason(const Lock& lock, const void* operation, const std::string& name,
                                                     const FilterReturn& answer) const;
    // Keeps a record made for a device guarded by `lock`, for the devices
    // after it.
    void keepReason(const Lock& lock, const void* operation, const std::string& name,
                    const Common::shared_ptr<AttributeSource>& record);

private:
    struct KeptReason {
        Common::shared_ptr<AttributeSource> record;
        // The value the record holds as the operation's name.
        const void* name;
    };
    struct KeptReasons {
        // Held so that the lock's address names no other lock meanwhile.
        Lock lock;
        std::string name;
        Common::list<KeptReason> records;
    };
    struct KeptAnswer {
        Common::shared_ptr<Device> device;
        FilterReturn answer;
    };
    struct Answer {
        // Held so that the start's address names no other device while the
        // answer is kept.
        Common::shared_ptr<Device> start;
        Matches found;
    };
    struct KeptCapability {
        Common::shared_ptr<Device> start;
        Common::shared_ptr<Capability> capability;
    };
    using Key = std::pair<const Device*, std::string>;
    // Orders keys by device, then text; a key's text may be given as a view.
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const
        {
            if (a.first != b.first)
                return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    using KeyView = std::pair<const Device*, std::string_view>;

    // Drops every answer when a device changed since they were found.
    void forgetIfChanged();

    DeviceSearchMemo* m_outer;
    bool m_serving;
    unsigned long long m_revision;
    std::map<Key, Answer, KeyLess> m_answers;
    std::map<Key, KeptCapability> m_capabilities;
    std::map<std::pair<const Device*, const void*>, KeptAnswer> m_filterAnswers;
    using ReasonKey = std::pair<const void*, const void*>;
    struct ReasonKeyHash {
        std::size_t operator()(const ReasonKey& key) const
        {
            return std::hash<const void*>()(key.first) * 31 + std::hash<const void*>()(key.second);
        }
    };
    std::unordered_map<ReasonKey, KeptReasons, ReasonKeyHash> m_reasons;
    std::size_t m_reasonCount = 0;
};

// Opens a memo on this thread unless one is open already, where the open
// one serves on, as it would for a memo opened inside it, without a memo
// of its own being made: the passes open one at every device they visit.
class DeviceSearchMemoScope {
public:
    DeviceSearchMemoScope()
    {
        if (DeviceSearchMemo::current() == nullptr)
            m_memo.emplace();
    }

private:
    std::optional<DeviceSearchMemo> m_memo;
};

// `work()`, the answer of a filter for `device` as DeviceSearchMemo's
// lookupAnswer describes it: answered again from the open memo under
// `kind` while the memo keeps it, worked out every time without one.
template <typename Work>
FilterReturn rememberedAnswer(const Common::shared_ptr<Device>& device, const void* kind, Work work)
{
    DeviceSearchMemo* memo = device ? DeviceSearchMemo::current() : nullptr;
    if (memo == nullptr)
        return work();
    if (const FilterReturn* kept = memo->lookupAnswer(device, kind))
        return *kept;
    FilterReturn answer = work();
    memo->storeAnswer(device, kind, answer);
    return answer;
}

} // namespace Core
