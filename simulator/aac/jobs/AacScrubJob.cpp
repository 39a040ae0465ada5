#include "simulator/aac/jobs/AacScrubJob.h"

#include "simulator/aac/logical/AacMemberState.h"

namespace Sim {

namespace {

// CT_SCRUB, CT_SCRUB2 and the two checks, and the status of one started.
constexpr uint32_t Requests[] = {61, 67, 141, 142};
constexpr uint32_t Started = 163;
constexpr uint32_t Running = 102, Suspended = 101;
constexpr uint64_t JobSteps = 1000;

uint32_t scrubKind(const AacPartitionTableModel& table, uint32_t container)
{
    const auto drive = table.drives.find(container);
    const uint32_t type = drive != table.drives.end() ? drive->second.type : 0;
    if (type == AacMemberState::Raid6Type)
        return AacScrubJob::Raid6Scrub;
    if (type == AacMemberState::Raid5Type || type == AacMemberState::Raid5EEType)
        return AacScrubJob::Raid5Scrub;
    return AacScrubJob::MirrorScrub;
}

} // namespace

void AacScrubJob::install(AacAdapter& adapter, std::shared_ptr<AacLogicalDriveModel> drives,
                          const AacPartitionTableModel& table, AacJobService jobs)
{
    auto service = std::make_shared<AacJobService>(jobs);
    const AacPartitionTableModel* layouts = &table; // the adapter keeps the table's handlers too
    for (uint32_t subcommand : Requests)
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [drives, layouts, service](const AacContainerRequest& request) {
            const uint32_t container = request.parameters[0];
            const uint32_t id = JobIdBase + container;
            // A check whose job was stopped or has finished no longer runs.
            const AacJob earlier = service->job(id);
            const auto drive = drives->drives.find(container);
            if (earlier.id == id && earlier.state != Running && earlier.state != Suspended) {
                service->remove(id);
                if (drive != drives->drives.end())
                    drive->second.checking = false;
            }
            // The build of a drive just made: the firmware has built it at
            // once, so the scrub that starts the build has nothing left to do.
            if (drive != drives->drives.end() && drive->second.awaitsBuild) {
                drive->second.awaitsBuild = false;
                AacContainerAnswer built = drives->answer(request);
                drive->second.checking = false;
                return built;
            }
            AacContainerAnswer answer = drives->answer(request);
            if (answer.ctStatus == Started && answer.vmStatus == 0) {
                AacJob job;
                job.id = id;
                job.type = scrubKind(*layouts, container);
                job.target = container;
                job.state = Running;
                job.total = JobSteps;
                service->add(job);
            }
            return answer;
        });
}

} // namespace Sim
