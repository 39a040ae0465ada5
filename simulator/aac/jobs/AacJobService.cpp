/*
 * Keeps a list of jobs and answers job requests by reading or changing it. Each request is
 * recorded, handled by its code, given a forced status if one is set, and then overwritten in
 * place by the answer. Tests or other models change the same list through the public methods,
 * under the same mutex. Copies of the service share one state, and so does the FIB handler, which
 * keeps it alive.
 */
#include "simulator/aac/jobs/AacJobService.h"

#include "simulator/aac/AacAifChannels.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace Sim {

using Aac::Bytes;
using Aac::Fib;

namespace {

constexpr size_t DescSize = 16;
constexpr size_t ReportSize = 48;
constexpr size_t RecordsOffset = 40; // from the start of the FIB
constexpr size_t BroadcastDetailsCarried = 52;
// The answer to a stop of a job the firmware does not stop.
constexpr uint32_t NotStoppable = 8;

// Splits the jobs between the two lists: type 5 appears under request 102, while type 108, like
// type 0, appears under 101.
bool isDeviceJob(uint32_t type) { return type >= 1 && type <= 99; }

// Fills exactly 48 bytes from offset, so the caller must have that room. Job lists and progress
// AIFs both use this layout.
void putReport(const Bytes& out, size_t offset, const AacJob& job)
{
    out.u32(offset, job.id);
    out.u32(offset + 4, job.type);
    out.u32(offset + 8, job.target);
    out.u32(offset + 12, 0);
    out.u32(offset + 16, job.state);
    out.u32(offset + 20, 0);
    out.u64(offset + 24, job.total);
    out.u64(offset + 32, job.done);
    out.u32(offset + 40, job.word40);
    out.u32(offset + 44, job.word44);
}

} // namespace

struct AacJobService::State {
    mutable std::mutex mutex;
    std::vector<AacJob> jobs;
    std::vector<Request> requests;
    std::map<uint32_t, std::pair<uint32_t, bool>> forced;
    // Not owned: the channels must outlive every request and progress report that uses them.
    AacAifChannels* channels = nullptr;

    // The caller must hold the mutex, and the pointer is good only until the list changes. With
    // duplicate ids the first job added is found.
    AacJob* find(uint32_t id)
    {
        for (AacJob& job : jobs)
            if (job.id == id)
                return &job;
        return nullptr;
    }

    // The status of a request on job `id` before it changes anything.
    uint32_t standing(AacJob* job) const
    {
        // Status 1 rules out a null job, so the cases below may use the pointer only after seeing
        // it.
        if (job == nullptr)
            return 4;
        return job->finished ? 5 : 1;
    }

    void answer(Fib& fib)
    {
        const Bytes block = fib.block;
        const Bytes payload = fib.payload();
        std::lock_guard<std::mutex> lock(mutex);
        Request request;
        request.code = payload.u32(0);
        request.argument = payload.u32(8);
        request.size = fib.size();
        // The cap keeps the copy inside the 480 payload bytes when the header gives the size of a
        // whole 512-byte FIB.
        request.payload.assign(payload.data(), payload.data() + std::min<size_t>(fib.size(), 480));
        requests.push_back(request);

        // Pointers into the job list, valid to the end because the lock is held and no case adds
        // or removes a job.
        std::vector<const AacJob*> listed;
        size_t recordSize = 0;
        uint32_t status = 1;
        AacJob* job = find(request.argument);
        std::vector<unsigned char> broadcast;
        uint32_t word8 = 0;
        switch (request.code) {
        case 100:
            recordSize = DescSize;
            for (const AacJob& each : jobs)
                listed.push_back(&each);
            break;
        case 101:
        case 102:
            recordSize = ReportSize;
            for (const AacJob& each : jobs)
                if (each.target == request.argument && isDeviceJob(each.type) == (request.code == 102))
                    listed.push_back(&each);
            break;
        case 103:
            recordSize = ReportSize;
            status = standing(job);
            if (status == 1)
                listed.push_back(job);
            break;
        case 104:
            // A stopped job stays in the list in state 4 and is not marked finished, so stopping
            // it again is answered with 1.
            status = standing(job);
            if (status == 1 && !job->stoppable)
                status = NotStoppable;
            else if (status == 1)
                job->state = 4;
            break;
        case 105:
            status = standing(job);
            if (status == 1 && job->state == 101)
                status = 6;
            else if (status == 1)
                job->state = 101;
            break;
        case 106:
            status = standing(job);
            if (status == 1 && job->state == 102)
                status = 7;
            else if (status == 1)
                job->state = 102;
            break;
        case 107: {
            // The record is 60 bytes: the word at payload byte 8 goes first, bytes 4 to 7 stay
            // zero, and the 52 bytes from payload byte 16 follow at 8.
            std::vector<unsigned char> record(8 + BroadcastDetailsCarried, 0);
            std::memcpy(record.data(), payload.data() + 8, 4);
            std::memcpy(record.data() + 8, payload.data() + 16, BroadcastDetailsCarried);
            broadcast = AacAifChannels::aif(3, record);
            break;
        }
        case 109:
            status = standing(job);
            if (status == 1) {
                // Stored first, since the comparison needs the new value: with total 1000, an
                // update to 999 answers 0 and one to 1000 answers 1. The job is not marked
                // finished here; request 110 does that.
                job->done = payload.u64(16);
                word8 = job->done >= job->total ? 1 : 0; // the update completes the job
            }
            break;
        case 110:
            status = standing(job);
            if (status == 1) {
                // From now on requests naming this job get 5, yet lists 100 to 102 still carry it.
                job->finished = true;
                job->finishValue = payload.u32(12);
                job->state = 2;
            }
            break;
        default:
            status = 0;
            break;
        }
        bool refused = false;
        // Replaces only the status, after the switch has run, so changes to the job and a prepared
        // broadcast still stand.
        auto force = forced.find(request.code);
        if (force != forced.end()) {
            status = force->second.first;
            refused = force->second.second;
        }

        // Room is 472 / 16 = 29 descriptors or 472 / 48 = 9 reports. The zero test avoids dividing
        // by zero for requests that return no records.
        const size_t room = recordSize == 0 ? 0 : std::min<size_t>((512 - RecordsOffset) / recordSize, 29);
        const size_t count = std::min(listed.size(), room);
        // Must come after the switch, whose cases still read their arguments from this payload.
        payload.clear(0, 480);
        payload.u32(0, refused ? request.code : 0);
        payload.u32(4, status);
        payload.u32(8, word8);
        for (size_t i = 0; i < count; ++i) {
            // Payload offsets, 32 less than in the FIB: descriptors lie at 8, 24, 40 and reports
            // at 8, 56, 104.
            const size_t offset = RecordsOffset - 32 + i * recordSize;
            if (recordSize == DescSize) {
                payload.u32(offset, listed[i]->id);
                payload.u32(offset + 4, listed[i]->type);
                payload.u32(offset + 8, listed[i]->target);
            } else {
                putReport(payload, offset, *listed[i]);
            }
        }
        // The size covers only the records written: two reports give 40 + 96 = 136, none gives 40.
        block.u16(8, static_cast<uint16_t>(RecordsOffset + count * recordSize));
        if (!broadcast.empty() && channels != nullptr)
            channels->queue(broadcast);
    }
};

AacJobService::AacJobService(AacAdapter& adapter, AacAifChannels* channels) : state_(std::make_shared<State>())
{
    // Set before the handler is installed, so the first request already finds the channels.
    state_->channels = channels;
    std::shared_ptr<State> state = state_;
    adapter.setFibHandler(AifRequest, [state](Fib& fib) { state->answer(fib); });
}

void AacJobService::add(const AacJob& job)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->jobs.push_back(job);
}

AacJob AacJobService::job(uint32_t id) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    const AacJob* found = state_->find(id);
    return found != nullptr ? *found : AacJob{};
}

void AacJobService::set(const AacJob& job)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Replaces the whole job, progress and flags included, or adds it when the id is new.
    AacJob* found = state_->find(job.id);
    if (found != nullptr)
        *found = job;
    else
        state_->jobs.push_back(job);
}

void AacJobService::remove(uint32_t id)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto& jobs = state_->jobs;
    // Erases every job with this id, duplicates too; an unknown id changes nothing.
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const AacJob& job) { return job.id == id; }), jobs.end());
}

void AacJobService::answerWith(uint32_t code, uint32_t status, bool refused)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Because 0 lifts the override, status 0 itself cannot be forced.
    if (status == 0)
        state_->forced.erase(code);
    else
        state_->forced[code] = {status, refused};
}

std::vector<AacJobService::Request> AacJobService::requests() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->requests;
}

void AacJobService::reportProgress(const std::vector<uint32_t>& ids)
{
    std::vector<unsigned char> record;
    {
        // The reports are built under the lock, which is released before the AIF is queued.
        std::lock_guard<std::mutex> lock(state_->mutex);
        for (uint32_t id : ids) {
            const AacJob* job = state_->find(id);
            // An unknown id still gets a report, with the default state 102 and zero progress, so
            // the record always holds 48 bytes per id.
            AacJob copy = job != nullptr ? *job : AacJob{};
            copy.id = id;
            std::vector<unsigned char> bytes(ReportSize, 0);
            putReport(Bytes(bytes), 0, copy);
            record.insert(record.end(), bytes.begin(), bytes.end());
        }
    }
    if (state_->channels != nullptr)
        state_->channels->queue(AacAifChannels::aif(2, record));
}

} // namespace Sim
