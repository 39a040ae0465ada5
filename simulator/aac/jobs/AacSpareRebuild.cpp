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
constexpr uint32_t Running = 102;

bool live(const AacPartitionRecord& record) { return (record.field<uint32_t>(Field::Flags) & Field::Live) != 0; }

// The logical drive the host sees of a member: its own, or for a leg's
// member the drive above the leg.
uint32_t topContainer(const AacPartitionRecord& record)
{
    return record.field<uint32_t>(Field::Type2) != 0 ? record.field<uint16_t>(Field::Container2)
                                                     : record.field<uint16_t>(Field::Container);
}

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
    // The partition-table entries each running rebuild moved, by the
    // logical drive it rebuilds.
    std::map<uint32_t, std::vector<size_t>> running;

    explicit State(const AacDriveSlices& shared) : slices(shared) {}

    bool failedDrive(uint32_t handle) const
    {
        AacDriveSlice drive;
        return slices.driveOfHandle(handle, drive) && drive.capacityBlocks == 0;
    }

    // The members of the drive `record` belongs to (the same logical drive
    // or leg) that lie on failed drives.
    unsigned failedMembers(const AacPartitionRecord& record) const
    {
        unsigned failed = 0;
        for (const AacPartitionRecord& other : table->table)
            if (live(other) && other.field<uint16_t>(Field::Container) == record.field<uint16_t>(Field::Container) &&
                failedDrive(other.field<uint32_t>(Field::DeviceCookie)))
                ++failed;
        return failed;
    }

    // The spares that serve logical drive `container`: its own first, then
    // those of every logical drive.
    std::vector<uint32_t> sparesOf(uint32_t container) const
    {
        std::vector<uint32_t> serving;
        const auto uid = table->serialUids.find(container);
        if (uid != table->serialUids.end()) {
            const auto own = spares->spares.find(uid->second);
            if (own != spares->spares.end())
                serving = own->second;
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
        const std::vector<uint32_t> serving = sparesOf(topContainer(record));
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

    void start(uint32_t container, uint32_t type, size_t entry)
    {
        std::vector<size_t>& entries = running[container];
        entries.push_back(entry);
        if (entries.size() > 1)
            return;
        AacJob job;
        job.id = JobIdBase + container;
        job.type = rebuildJob(type);
        job.target = container;
        job.state = Running;
        job.total = Steps;
        jobs->add(job);
    }

    // The rebuild of `container` ends (done, or its spare failed): its job
    // leaves the list, and its partitions are no longer marked as being
    // rebuilt.
    void abandon(uint32_t container)
    {
        const auto rebuild = running.find(container);
        if (rebuild == running.end())
            return;
        jobs->remove(JobIdBase + container);
        for (size_t entry : rebuild->second) {
            AacPartitionRecord& record = table->table[entry];
            record.u32(Field::StateFlags, record.field<uint32_t>(Field::StateFlags) & ~Rebuilding);
        }
        running.erase(rebuild);
    }

    // A report of logical drive `container`'s jobs: its rebuild moves on,
    // and ends once it is done.
    void step(uint32_t container)
    {
        const auto rebuild = running.find(container);
        if (rebuild == running.end())
            return;
        AacJob job = jobs->job(JobIdBase + container);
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
    return rebuild;
}

void AacSpareRebuild::memberFailed(uint32_t handle)
{
    State& state = *state_;
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<uint32_t> taken;
    for (size_t entry = 1; entry < state.table->table.size(); ++entry) {
        AacPartitionRecord& record = state.table->table[entry];
        if (!live(record) || record.field<uint32_t>(Field::DeviceCookie) != handle)
            continue;
        // A spare that fails while it is being rebuilt ends its rebuild;
        // another spare may take its place.
        if ((record.field<uint32_t>(Field::StateFlags) & Rebuilding) != 0)
            state.abandon(topContainer(record));
        const uint32_t type = record.field<uint32_t>(Field::Type);
        if (!survives(type, state.failedMembers(record)))
            continue;
        uint32_t slice = 0;
        AacDriveSlice spare;
        if (!state.spareFor(record, taken, slice, spare))
            continue;
        if (std::count(taken.begin(), taken.end(), slice) == 0)
            taken.push_back(slice);
        record.u32(Field::Slice, slice);
        record.u32(Field::DeviceCookie, spare.handle);
        record.u32(Field::StateFlags, record.field<uint32_t>(Field::StateFlags) | Rebuilding);
        state.start(topContainer(record), type, entry);
    }
    for (uint32_t slice : taken)
        state.takeSpare(slice);
}

} // namespace Sim
