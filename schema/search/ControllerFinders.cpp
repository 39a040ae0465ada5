#include "schema/search/ControllerFinders.h"

#include "core/search/DeviceFinder.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/memo/DeviceTreeRevision.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/controllers/FailedArrayControllerVocabulary.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/search/LogicalDrivesBelow.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <unordered_map>

namespace {

// The place in `types`, below `limit`, of the device's type; `limit` when
// its type is none of those. The type is looked up once for all of them.
std::size_t rankOfType(const Core::Device& device, std::initializer_list<const char*> types, std::size_t limit)
{
    const Core::AttributeValue* type = device.heldValue(Interface::KAVUMod::Device::ATTR_NAME_TYPE);
    if (type == nullptr)
        return limit;
    std::size_t rank = 0;
    // A type held as text (every device's) is compared where it lies,
    // without asking the value its kind again for each type of the list.
    if (const std::string* text = type->any().ptr<std::string>()) {
        const std::string_view held(*text);
        while (rank < limit && held != std::string_view(types.begin()[rank]))
            ++rank;
        return rank;
    }
    while (rank < limit && !(*type == types.begin()[rank]))
        ++rank;
    return rank;
}

// The nearest device of the first type of `types` that lies at or above
// `device`, else of the next type, and so on: what an upward search for
// each type in turn answers (a device marked deleted ends the path), in one
// walk up the path that ends at the first device of the first type. An
// empty pointer holds a count block of its own, so none is made on the way.
Common::shared_ptr<Core::Device> firstUpwardOfType(const Common::shared_ptr<Core::Device>& device,
                                                   std::initializer_list<const char*> types)
{
    std::optional<Common::shared_ptr<Core::Device>> best;
    std::size_t bestRank = types.size();
    std::optional<Common::shared_ptr<Core::Device>> at;
    if (device)
        at = device;
    while (at && (*at)->isValid()) {
        const Core::Device& here = **at;
        const std::size_t rank = rankOfType(here, types, bestRank);
        if (rank < bestRank) {
            best = *at;
            bestRank = rank;
        }
        if (bestRank == 0)
            break;
        // The root's missing parent makes no empty handle (which would
        // hold a count block of its own).
        if (!here.hasParent())
            break;
        at = here.pParent();
        if (!*at)
            break;
    }
    return best ? *best : Common::shared_ptr<Core::Device>();
}

// The answers of the upward finders, kept while a device search memo is
// open on this thread and no device changed since it was found: the rule of
// the memo's own downward answers (the answer rests on the types and
// validity of the devices on the path and on the path itself, and every
// change of those moves the tree's revision while the memo watches). The
// filters of every write operation of a device ask for its controller
// again and again in one registration pass.
enum UpwardFinder { ArrayControllerFinder, StorageSystemFinder, ArrayAboveFinder, UpwardFinders };

struct KeptUpwardAnswer {
    // Weak, so that an address taken by a new device names no old answer.
    Common::weak_ptr<Core::Device> device;
    Common::weak_ptr<Core::Device> found;
    // The place of the found device's type in the finder's list; the
    // list's length when none was found.
    std::size_t rank = 0;
};

struct KeptUpwardAnswers {
    const Core::DeviceSearchMemo* memo = nullptr;
    unsigned long long revision = 0;
    std::unordered_map<const Core::Device*, KeptUpwardAnswer> answers[UpwardFinders];
};

// Enough for a pass over a large controller; a pass that asks more starts
// again from empty.
constexpr std::size_t MaximumKeptUpward = 8192;

// The deepest path an answer is kept for every device of; a longer one
// keeps the answer of its start alone.
constexpr std::size_t MostKeptPath = 16;

thread_local KeptUpwardAnswers t_keptUpward;
// The answers go as the memo they were kept under closes.
[[maybe_unused]] const bool keptUpwardDropHandedIn = Core::dropAtMemoEnd([] {
    if (t_keptUpward.memo != nullptr)
        t_keptUpward = KeptUpwardAnswers();
});

Common::shared_ptr<Core::Device> walkUpward(std::unordered_map<const Core::Device*, KeptUpwardAnswer>& answers,
                                            const Common::shared_ptr<Core::Device>& device,
                                            std::initializer_list<const char*> types);

// The answer of firstUpwardOfType, kept for the device asked and for every
// device on its path up to where the answer was settled: the answer for a
// device is the best of its own type and the answer for its parent, so a
// walk ends at the first device whose answer is kept. The best is the
// first type of the list, then the nearest.
Common::shared_ptr<Core::Device> keptUpward(UpwardFinder finder, const Common::shared_ptr<Core::Device>& device,
                                            std::initializer_list<const char*> types)
{
    const Core::DeviceSearchMemo* memo = Core::DeviceSearchMemo::current();
    if (memo == nullptr || !device) {
        if (t_keptUpward.memo != nullptr)
            t_keptUpward = KeptUpwardAnswers();
        return firstUpwardOfType(device, types);
    }
    const unsigned long long revision = Core::deviceTreeRevision();
    if (t_keptUpward.memo != memo || t_keptUpward.revision != revision) {
        for (auto& answers : t_keptUpward.answers)
            answers.clear();
        t_keptUpward.memo = memo;
        t_keptUpward.revision = revision;
    }
    auto& answers = t_keptUpward.answers[finder];
    const std::size_t none = types.size();
    // A live device at a kept address is the device the answer was kept
    // for, and was valid then: a change of its validity would have dropped
    // the answer.
    const auto kept = answers.find(device.get());
    if (kept != answers.end() && !kept->second.device.expired()) {
        if (kept->second.rank == none)
            return Common::shared_ptr<Core::Device>();
        Common::shared_ptr<Core::Device> found = kept->second.found.lock();
        if (found)
            return found;
    }
    return walkUpward(answers, device, types);
}

// The walk of keptUpward for a device whose answer is not kept.
Common::shared_ptr<Core::Device> walkUpward(std::unordered_map<const Core::Device*, KeptUpwardAnswer>& answers,
                                            const Common::shared_ptr<Core::Device>& device,
                                            std::initializer_list<const char*> types)
{
    const std::size_t none = types.size();
    // The devices walked, each with the rank of its own type (an empty
    // pointer would hold a count block of its own).
    std::optional<Common::shared_ptr<Core::Device>> path[MostKeptPath];
    std::size_t ranks[MostKeptPath];
    std::size_t walked = 0;
    // The answer above the walked devices: a kept answer met, or none.
    std::optional<Common::shared_ptr<Core::Device>> above;
    std::size_t aboveRank = none;
    bool deep = false;
    const Common::shared_ptr<Core::Device>* at = &device;
    for (;;) {
        const Core::Device& here = **at;
        const auto kept = walked == 0 ? answers.end() : answers.find(&here);
        if (kept != answers.end() && !kept->second.device.expired()) {
            if (kept->second.rank == none)
                break;
            Common::shared_ptr<Core::Device> found = kept->second.found.lock();
            if (found) {
                above = std::move(found);
                aboveRank = kept->second.rank;
                break;
            }
        }
        // A device not valid ends the path: nothing at or above it counts.
        if (!here.isValid())
            break;
        const std::size_t rank = rankOfType(here, types, none);
        // The start is the caller's; each parent is held in its place.
        if (walked == 0)
            path[0] = device;
        ranks[walked++] = rank;
        if (rank == 0)
            break;
        if (!here.hasParent())
            break;
        Common::shared_ptr<Core::Device> parent = here.pParent();
        if (!parent)
            break;
        if (walked == MostKeptPath) {
            deep = true;
            break;
        }
        path[walked] = std::move(parent);
        at = &*path[walked];
    }
    // A start whose answer is kept, or one not valid (which finds none).
    if (walked == 0)
        return above ? *above : Common::shared_ptr<Core::Device>();
    if (deep) {
        // A path too deep to keep whole.
        Common::shared_ptr<Core::Device> found = firstUpwardOfType(device, types);
        if (answers.size() >= MaximumKeptUpward)
            answers.clear();
        KeptUpwardAnswer& answer = answers[device.get()];
        answer.device = Common::weak_ptr<Core::Device>(device);
        answer.found = Common::weak_ptr<Core::Device>(found);
        answer.rank = found ? rankOfType(*found, types, none) : none;
        return found;
    }
    // From the top of the walk down: each device's answer is its own type
    // when that ranks before the answer above it, else the answer above.
    if (answers.size() + walked > MaximumKeptUpward)
        answers.clear();
    for (std::size_t i = walked; i-- > 0;) {
        // The nearer of two devices of one type wins.
        if (ranks[i] < none && ranks[i] <= aboveRank) {
            above = *path[i];
            aboveRank = ranks[i];
        }
        KeptUpwardAnswer& answer = answers[path[i]->get()];
        answer.device = Common::weak_ptr<Core::Device>(*path[i]);
        answer.found = above ? Common::weak_ptr<Core::Device>(*above) : Common::weak_ptr<Core::Device>();
        answer.rank = aboveRank;
    }
    return above ? *above : Common::shared_ptr<Core::Device>();
}

// Every device of `type` at or below `start`, depth first in tree order:
// shared, or as a list of the caller's own.
Common::shared_ptr<const Core::DeviceList> allDownwardOfType(const Common::shared_ptr<Core::Device>& start,
                                                             const char* type)
{
    return Core::DeviceFinder::allDown(start, {{Interface::KAVUMod::Device::ATTR_NAME_TYPE, type}});
}

Core::DeviceList allOfType(const Common::shared_ptr<Core::Device>& start, const char* type)
{
    Core::DeviceList found;
    if (start)
        Core::DeviceFinder::appendAllDown(start, {{Interface::KAVUMod::Device::ATTR_NAME_TYPE, type}}, found);
    return found;
}

} // namespace

Common::shared_ptr<Core::Device> arrayControllerFinder(Common::shared_ptr<Core::Device> device)
{
    return keptUpward(ArrayControllerFinder, device,
                      {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                       Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER});
}

Common::shared_ptr<Core::Device> storageSystemFinder(Common::shared_ptr<Core::Device> device)
{
    return keptUpward(StorageSystemFinder, device,
                      {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                       Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
                       Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER});
}

Common::shared_ptr<Core::Device> arrayAboveFinder(const Common::shared_ptr<Core::Device>& device)
{
    return keptUpward(ArrayAboveFinder, device, {Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY});
}

Common::shared_ptr<Core::Device> storageArrayControllerFinder(Common::shared_ptr<Core::Device> device)
{
    const Common::shared_ptr<Core::Device> storage = storageSystemFinder(device);
    if (!storage)
        return storage;
    // The downward search meets its start first, and a storage system
    // found is a valid device: a controller answers itself.
    if (storage->hasAttributeAndIs(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                   Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return storage;
    Core::DeviceFinder finder(storage);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return finder.find(Core::DeviceFinder::DOWN);
}

Common::list<Common::shared_ptr<Core::Device>> logicalDriveFinder(Common::shared_ptr<Core::Device> start)
{
    return allOfType(start, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
}

Common::shared_ptr<const Core::DeviceList> logicalDrivesDown(const Common::shared_ptr<Core::Device>& start)
{
    return allDownwardOfType(start, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
}

Common::shared_ptr<Core::Device> mirrorPeerLogicalDriveFinder(Common::shared_ptr<Core::Device> logicalDrive)
{
    if (!logicalDrive || !logicalDrive->hasAttribute("ATTR_NAME_SIGNATURE") ||
        !logicalDrive->hasAttribute("ATTR_NAME_SIGNATURE_OTHER"))
        return Common::shared_ptr<Core::Device>();
    const Common::shared_ptr<Core::Device> system = storageSystemFinder(logicalDrive->pParent());
    if (!system)
        return system;
    return Schema::logicalDriveWithSignatureBelow(system, logicalDrive->getValueFor("ATTR_NAME_SIGNATURE_OTHER"));
}

Common::list<Common::shared_ptr<Core::Device>> arrayFinderUp(Common::shared_ptr<Core::Device> device)
{
    Common::list<Common::shared_ptr<Core::Device>> found;
    if (!device)
        return found;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY));
    finder.find(found, Core::DeviceFinder::UP);
    return found;
}

Common::list<Common::shared_ptr<Core::Device>> arrayFinder(Common::shared_ptr<Core::Device> device)
{
    return allOfType(device, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
}
