#include "simulator/aac/services/AacBattery.h"

#include <algorithm>

namespace Sim {

namespace {
constexpr uint32_t StatusNotSupported = 10004;
}

AacBattery::AacBattery(AacAdapter& adapter)
{
    std::weak_ptr<AacBatteryModel> weak = model_;
    for (uint32_t command : {Specification, Basic, Serial, NextRecondition, NewBattery, StatusReport, Extended}) {
        adapter.setDeviceControlHandler(command, [weak, command](const AacAdapter::DeviceControl& request,
                                                                 Aac::Bytes data) -> uint32_t {
            const std::shared_ptr<AacBatteryModel> model = weak.lock();
            if (!model)
                return StatusNotSupported;
            model->methods.push_back(request.scsiMethod);
            const auto failure = model->failures.find(command);
            if (failure != model->failures.end())
                return failure->second;
            if (command == NewBattery) {
                model->newBatteryNotices.push_back(request.data);
                return 0;
            }
            const auto answer = model->answers.find(command);
            if (answer == model->answers.end())
                return StatusNotSupported;
            const size_t n = std::min(answer->second.size(), data.size());
            std::copy(answer->second.begin(), answer->second.begin() + static_cast<long>(n), data.data());
            return 0;
        });
    }
}

std::vector<unsigned char>& AacBattery::answer(uint32_t command, size_t size)
{
    std::vector<unsigned char>& bytes = model_->answers[command];
    bytes.resize(size, 0);
    return bytes;
}

} // namespace Sim
