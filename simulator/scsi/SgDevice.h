// An sg or bsg node: answers SG_IO by decoding an sg_io_hdr ('S') or an
// sg_io_v4 ('Q') and handing the CDB to its SCSI target.
#pragma once

#include "simulator/scsi/ScsiTarget.h"
#include "simulator/kernel/SimDevice.h"

#include <linux/bsg.h>
#include <memory>
#include <mutex>
#include <scsi/sg.h>
#include <vector>

namespace Sim {

class SgDevice : public Device {
public:
    explicit SgDevice(std::shared_ptr<ScsiTarget> target) : target_(std::move(target)) {}
    int ioctl(unsigned long request, void* argument, int& error) override;

    // The headers as they arrived.
    std::vector<sg_io_hdr_t> sgHeaders() const;
    std::vector<sg_io_v4> bsgHeaders() const;

private:
    int answerSg(sg_io_hdr_t& header, int& error);
    int answerBsg(sg_io_v4& header, int& error);

    std::shared_ptr<ScsiTarget> target_;
    mutable std::mutex mutex_;
    std::vector<sg_io_hdr_t> sg_;
    std::vector<sg_io_v4> bsg_;
};

} // namespace Sim
