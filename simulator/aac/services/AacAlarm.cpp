#include "simulator/aac/services/AacAlarm.h"

#include "simulator/kernel/SimBytes.h"

namespace Sim {

AacAlarm::AacAlarm(AacAdapter& adapter)
{
    for (uint32_t subcommand : {GetState, SetState, OnOff})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [this](const AacContainerRequest& request) { return answer(request); });
}

void AacAlarm::setRecord(uint8_t flags, uint32_t soundingTime)
{
    std::lock_guard<std::mutex> lock(mutex_);
    flags_ = flags;
    soundingTime_ = soundingTime;
}

void AacAlarm::answerWith(uint32_t status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
}

std::vector<AacAlarm::Sent> AacAlarm::sent() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

AacContainerAnswer AacAlarm::answer(const AacContainerRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    AacContainerAnswer answer;
    answer.ctStatus = status_;
    if (request.subcommand == GetState) {
        answer.data.assign(8, 0);
        answer.data[0] = flags_;
        putLe32(answer.data.data(), 4, soundingTime_);
        return answer;
    }
    Sent seen;
    seen.subcommand = request.subcommand;
    if (request.data.size() >= 8) {
        seen.flags = request.data[0];
        seen.soundingTime = le32At(request.data.data(), 4);
    }
    sent_.push_back(seen);
    return answer;
}

} // namespace Sim
