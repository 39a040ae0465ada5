#include "simulator/aac/jobs/AacSpareRebuild.h"

#include "simulator/aac/logical/AacMemberState.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace Sim {

namespace {

using Field = AacPartitionField;

// The spare list of every logical drive.
constexpr uint32_t EveryLogicalDrive = 0x80000000u;
constexpr uint32_t ReportsOfALogicalDrive = 101;
constexpr uint32_t Running = 102, Suspended = 101;
// The answer of a spare list that took a spare.
constexpr uint32_t SpareAssign = 41, SpareListChanged = 82;

bool live(const AacPartitionRecord& record) { return (record.field<uint32_t>(Field::Flags) & Field::Live) != 0; }

uint64_t endOf(const AacPartitionRecord& record)
{
    return record.field<uint64_t>(Field::Start) + record.field<uint64_t>(Field::Count);
}

uint32_t rebuildJob(uint32_t type)
{
    if (type == AacMemberState::Raid6Type)
        return AacSpareRebuild::Raid6Rebuild;
    if (AacMemberState::parity(type))
        return AacSpareRebuild::Raid5Rebuild;
    return AacSpareRebuild::MirrorRebuild;
}

// Whether a drive of firmware type `type` keeps its data with `failed`
// members gone.
bool survives(uint32_t type, unsigned failed)
{
    if (type == AacMemberState::Raid6Type)
        return failed <= 2;
    return (AacMemberState::parity(type) || AacMemberState::mirrored(type)) && failed <= 1;
}

} // namespace

struct AacSpareRebuild::State {
    std::mutex mutex;
    AacAdapter* adapter = nullptr;
    AacPartitionTableModel* table = nullptr;
    std::shared_ptr<AacLogicalDriveModel> drives;
    std::shared_ptr<AacSpareSlices> spares;
    std::shared_ptr<AacJobService> jobs;
    AacDriveSlices slices;
    // A partition-table entry a running rebuild moved onto its spare, and
    // where it lay before: on the failed drive.
    struct Moved {
        size_t entry;
        uint32_t slice;
        uint32_t cookie;
    };
    // The entries each running rebuild moved, by the logical drive it
    // rebuilds.
    std::map<uint32_t, std::vector<Moved>> running;

    explicit State(const AacDriveSlices& shared) : slices(shared) {}

    bool failedDrive(uint32_t handle) const
    {
        AacDriveSlice drive;
        return slices.driveOfHandle(handle, drive) && drive.capacityBlocks == 0;
    }

    // The members of the drive `record` belongs to (the same logical drive
    // or leg) that hold none of its data: those on failed drives, and those
    // still being rebuilt on a spare.
    unsigned failedMembers(const AacPartitionRecord& record) const
    {
        unsigned failed = 0;
        for (const AacPartitionRecord& other : table->table)
            if (live(other) && !standsForLeg(other) &&
                other.field<uint16_t>(Field::Container) == record.field<uint16_t>(Field::Container) &&
                (failedDrive(other.field<uint32_t>(Field::DeviceCookie)) ||
                 (other.field<uint32_t>(Field::StateFlags) & Rebuilding) != 0))
                ++failed;
        return failed;
    }

    // The first member record of drive `number`; none when it has none.
    const AacPartitionRecord* firstMemberOf(uint32_t number) const
    {
        const auto drive = table->drives.find(number);
        if (drive == table->drives.end())
            return nullptr;
        for (uint32_t entry : drive->second.members)
            if (entry != 0 && entry < table->table.size())
                return &table->table[entry];
        return nullptr;
    }

    // Whether `record` lies on no drive but stands for a leg of its
    // logical drive: its start is 0 and it names the leg by its number in
    // place of a slice, a drive whose members name this one above them.
    // Its device handle is 0, which may be a drive's handle as well.
    bool standsForLeg(const AacPartitionRecord& record) const
    {
        if (record.field<uint64_t>(Field::Start) != 0)
            return false;
        const AacPartitionRecord* member = firstMemberOf(record.field<uint32_t>(Field::Slice));
        return member != nullptr && member->field<uint32_t>(Field::Type2) != 0 &&
               member->field<uint16_t>(Field::Container2) == record.field<uint16_t>(Field::Container);
    }

    // Whether `record` is a member partition on the drive of `handle`.
    bool liesOn(const AacPartitionRecord& record, uint32_t handle) const
    {
        return live(record) && record.field<uint32_t>(Field::DeviceCookie) == handle && !standsForLeg(record);
    }

    // The logical drives a member belongs to, from its own up to the one
    // the host sees: a leg's member is a member of the leg, and of each
    // drive above it.
    std::vector<uint32_t> drivesOf(const AacPartitionRecord& record) const
    {
        std::vector<uint32_t> numbers{record.field<uint16_t>(Field::Container)};
        const AacPartitionRecord* at = &record;
        while (at != nullptr && at->field<uint32_t>(Field::Type2) != 0 && numbers.size() <= table->drives.size()) {
            numbers.push_back(at->field<uint16_t>(Field::Container2));
            at = firstMemberOf(numbers.back());
        }
        return numbers;
    }

    // The logical drive the host sees of a member.
    uint32_t topContainer(const AacPartitionRecord& record) const { return drivesOf(record).back(); }

    // The spares that serve the member `record`: those of its logical drive
    // and of each drive above it, then those of every logical drive.
    std::vector<uint32_t> sparesOf(const AacPartitionRecord& record) const
    {
        std::vector<uint32_t> serving;
        for (uint32_t container : drivesOf(record)) {
            const auto uid = table->serialUids.find(container);
            if (uid == table->serialUids.end())
                continue;
            const auto own = spares->spares.find(uid->second);
            if (own != spares->spares.end())
                serving.insert(serving.end(), own->second.begin(), own->second.end());
        }
        const auto every = spares->spares.find(EveryLogicalDrive);
        if (every != spares->spares.end())
            serving.insert(serving.end(), every->second.begin(), every->second.end());
        return serving;
    }

    // The spare the member `record` is rebuilt on: one already taken for
    // another member of the failed drive when it serves this one too, else
    // the first that works and has room for it.
    bool spareFor(const AacPartitionRecord& record, const std::vector<uint32_t>& taken, uint32_t& slice,
                  AacDriveSlice& drive) const
    {
        const std::vector<uint32_t> serving = sparesOf(record);
        std::vector<uint32_t> order;
        for (uint32_t spare : taken)
            if (std::count(serving.begin(), serving.end(), spare) != 0)
                order.push_back(spare);
        order.insert(order.end(), serving.begin(), serving.end());
        for (uint32_t spare : order)
            if (slices.driveOfSlice(static_cast<int32_t>(spare), drive) && drive.capacityBlocks != 0 &&
                endOf(record) <= drive.capacityBlocks) {
                slice = spare;
                return true;
            }
        return false;
    }

    // `slice` is a spare no more, of any logical drive.
    void takeSpare(uint32_t slice)
    {
        for (auto& list : spares->spares)
            list.second.erase(std::remove(list.second.begin(), list.second.end(), slice), list.second.end());
        for (auto& drive : drives->drives)
            drive.second.spares.erase(slice);
        drives->globalSpares.erase(slice);
    }

    void start(uint32_t container, uint32_t type, const Moved& moved)
    {
        std::vector<Moved>& entries = running[container];
        entries.push_back(moved);
        if (entries.size() > 1)
            return;
        AacJob job;
        job.id = JobIdBase + container;
        job.type = rebuildJob(type);
        job.target = container;
        job.state = Running;
        job.total = Steps;
        // The firmware does not stop a rebuild of a redundant drive.
        job.stoppable = false;
        jobs->add(job);
    }

    // The rebuild of `container` ends (done, or its drive gone): its job
    // leaves the list, and its partitions are no longer marked as being
    // rebuilt.
    void abandon(uint32_t container)
    {
        const auto rebuild = running.find(container);
        if (rebuild == running.end())
            return;
        jobs->remove(JobIdBase + container);
        for (const Moved& moved : rebuild->second) {
            AacPartitionRecord& record = table->table[moved.entry];
            record.u32(Field::StateFlags, record.field<uint32_t>(Field::StateFlags) & ~Rebuilding);
        }
        running.erase(rebuild);
    }

    // The spare the member of entry `entry` was being rebuilt on failed:
    // the member lies on its failed drive again, no longer being rebuilt,
    // and the rebuild of its logical drive `container` goes on for the
    // other members it rebuilds, if any.
    void spareFailed(uint32_t container, size_t entry)
    {
        const auto rebuild = running.find(container);
        if (rebuild == running.end())
            return;
        std::vector<Moved>& entries = rebuild->second;
        const auto moved =
            std::find_if(entries.begin(), entries.end(), [entry](const Moved& each) { return each.entry == entry; });
        if (moved == entries.end())
            return;
        AacPartitionRecord& record = table->table[entry];
        record.u32(Field::Slice, moved->slice).u32(Field::DeviceCookie, moved->cookie);
        record.u32(Field::StateFlags, record.field<uint32_t>(Field::StateFlags) & ~Rebuilding);
        entries.erase(moved);
        if (entries.empty()) {
            jobs->remove(JobIdBase + container);
            running.erase(rebuild);
        }
    }

    // Logical drive `container` lost a member its rebuild read from: the
    // rebuild ends unfinished, and the members it was rebuilding lie on
    // their failed drives again, so that the drive reads failed; their
    // spares are left free.
    void lose(uint32_t container)
    {
        const auto rebuild = running.find(container);
        if (rebuild == running.end())
            return;
        for (const Moved& moved : rebuild->second)
            table->table[moved.entry].u32(Field::Slice, moved.slice).u32(Field::DeviceCookie, moved.cookie);
        abandon(container);
    }

    // The members that lie on the failed drive of `handle` are rebuilt on
    // the spares that serve their logical drives; a logical drive that can
    // no longer keep its data loses its running rebuild.
    void takeOver(uint32_t handle)
    {
        std::vector<uint32_t> taken;
        for (size_t entry = 1; entry < table->table.size(); ++entry) {
            AacPartitionRecord& record = table->table[entry];
            if (!liesOn(record, handle))
                continue;
            // A spare that fails while it is being rebuilt ends the rebuild
            // of its member; another spare may take its place.
            if ((record.field<uint32_t>(Field::StateFlags) & Rebuilding) != 0)
                spareFailed(topContainer(record), entry);
            const uint32_t type = record.field<uint32_t>(Field::Type);
            if (!survives(type, failedMembers(record))) {
                lose(topContainer(record));
                continue;
            }
            uint32_t slice = 0;
            AacDriveSlice spare;
            if (!spareFor(record, taken, slice, spare))
                continue;
            if (std::count(taken.begin(), taken.end(), slice) == 0)
                taken.push_back(slice);
            const Moved moved{entry, record.field<uint32_t>(Field::Slice), record.field<uint32_t>(Field::DeviceCookie)};
            record.u32(Field::Slice, slice);
            record.u32(Field::DeviceCookie, spare.handle);
            record.u32(Field::StateFlags, record.field<uint32_t>(Field::StateFlags) | Rebuilding);
            start(topContainer(record), type, moved);
        }
        for (uint32_t slice : taken)
            takeSpare(slice);
    }

    // Spares were given: every member on a failed drive that one of them
    // now serves is rebuilt on it.
    void sparesGiven()
    {
        std::vector<uint32_t> failed;
        for (size_t entry = 1; entry < table->table.size(); ++entry) {
            const AacPartitionRecord& record = table->table[entry];
            const uint32_t handle = record.field<uint32_t>(Field::DeviceCookie);
            if (liesOn(record, handle) && failedDrive(handle) && std::count(failed.begin(), failed.end(), handle) == 0)
                failed.push_back(handle);
        }
        for (uint32_t handle : failed)
            takeOver(handle);
    }

    // Logical drive `number` is destroyed: its rebuild goes with it. Its
    // partitions are given back already.
    void destroyed(uint32_t number)
    {
        if (running.erase(number) != 0)
            jobs->remove(JobIdBase + number);
    }

    // A report of logical drive `container`'s jobs: its rebuild moves on,
    // and ends once it is done.
    void step(uint32_t container)
    {
        const auto rebuild = running.find(container);
        if (rebuild == running.end())
            return;
        AacJob job = jobs->job(JobIdBase + container);
        if (job.state == Suspended)
            return;
        job.done = std::min(job.total, job.done + StepPerReport);
        if (job.done < job.total) {
            jobs->set(job);
        } else {
            abandon(container);
        }
        adapter->countOwnChange();
    }
};

std::shared_ptr<AacSpareRebuild> AacSpareRebuild::install(AacAdapter& adapter, AacPartitionTableModel& table,
                                                          std::shared_ptr<AacLogicalDriveModel> drives,
                                                          std::shared_ptr<AacSpareSlices> spares, AacJobService jobs,
                                                          const AacDriveSlices& slices)
{
    auto rebuild = std::make_shared<AacSpareRebuild>();
    auto state = std::make_shared<State>(slices);
    state->adapter = &adapter;
    state->table = &table;
    state->drives = std::move(drives);
    state->spares = std::move(spares);
    state->jobs = std::make_shared<AacJobService>(jobs);
    rebuild->state_ = state;
    const AacAdapter::FibHandler answer = adapter.fibHandler(AacJobService::AifRequest);
    adapter.setFibHandler(AacJobService::AifRequest, [state, answer](Aac::Fib& fib) {
        const Aac::Bytes payload = fib.payload();
        if (payload.size() >= 12 && payload.u32(0) == ReportsOfALogicalDrive) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->step(payload.u32(8));
        }
        if (answer)
            answer(fib);
    });
    // A spare given to a logical drive, or to every one, takes over the
    // failed members it serves.
    const AacAdapter::ContainerHandler assign = adapter.containerHandler(AacVmContainerConfig, SpareAssign);
    adapter.setContainerHandler(AacVmContainerConfig, SpareAssign, [state, assign](const AacContainerRequest& request) {
        AacContainerAnswer answer;
        if (assign)
            answer = assign(request);
        if (answer.ctStatus == SpareListChanged) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->sparesGiven();
        }
        return answer;
    });
    return rebuild;
}

void AacSpareRebuild::memberFailed(uint32_t handle)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->takeOver(handle);
}

void AacSpareRebuild::driveDestroyed(uint32_t number)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->destroyed(number);
}

} // namespace Sim
