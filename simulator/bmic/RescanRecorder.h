// A cciss control node that also notes when the host asks for a rescan of
// the controller's bus (CCISS_REGNEWD): as the number of requests a
// watched BMIC controller had been sent by then, so that a test can place
// each rescan among the controller's commands.
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/CissDevice.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Sim {

class RescanRecorder : public CissDevice {
public:
    RescanRecorder(std::shared_ptr<StorageModel> model, std::shared_ptr<BmicController> watched)
        : CissDevice(std::move(model)), watched_(std::move(watched))
    {
    }
    int ioctl(unsigned long request, void* argument, int& error) override;

    // For each rescan, the count of requests the watched controller had
    // been sent before it.
    std::vector<size_t> rescans() const;
    // The watched controller's requests that `kept` keeps, each as its
    // opcode in hexadecimal ("50", "1E"), with "rescan" where each rescan
    // came.
    std::vector<std::string> events(const std::function<bool(const BmicController::Request&)>& kept) const;

private:
    std::shared_ptr<BmicController> watched_;
    mutable std::mutex mutex_;
    std::vector<size_t> rescans_;
};

} // namespace Sim
