/*
 * Builds a SAS PHY mode page for each configured drive and serves it through SCSI targets attached
 * to a shared storage model. A request reaches a drive by its bus, target and LUN; the drive
 * checks the CDB, builds the page afresh and trims it before adding the configured status. The
 * targets are also kept in a list, from which the received CDBs are collected.
 */
#include "simulator/aac/physical/AacSasPhyModePage.h"

#include "simulator/scsi/SimScsiOperations.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Sim {

namespace {

constexpr size_t HeaderSize = 4, BlockDescriptorLengthAt = 3;
constexpr size_t PageHead = 8, PhyCountAt = 7, PhySize = 48;
using ScsiOperation::ModeSense6;
constexpr uint8_t PhyControlAndDiscover = 0x19, PhySubpage = 1;

class PhyPageDrive : public ScsiTarget {
public:
    explicit PhyPageDrive(AacSasPhyDrive drive) : drive_(std::move(drive)) {}

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override
    {
        const std::vector<uint8_t>& cdb = exchange.cdb;
        // The mask drops the two page control bits, so 0x59 asks for the same page as 0x19.
        if (cdb.size() < 6 || cdb[0] != ModeSense6 || (cdb[2] & 0x3F) != PhyControlAndDiscover || cdb[3] != PhySubpage) {
            return checkConditionAnswer(SenseKey::IllegalRequest, 0x24, 0x00); // invalid field in CDB
        }
        std::vector<uint8_t> data = drive_.modeData();
        // The allocation length is cut first and the configured limit second, so the shorter one
        // wins; a limit of 0 sends no data.
        data.resize(std::min<size_t>(data.size(), cdb[4]));
        if (drive_.answered >= 0)
            data.resize(std::min<size_t>(data.size(), static_cast<size_t>(drive_.answered)));
        ScsiAnswer answer = drive_.answer;
        answer.dataIn = std::move(data);
        return answer;
    }

private:
    AacSasPhyDrive drive_;
};

} // namespace

std::vector<uint8_t> AacSasPhyDrive::modeData() const
{
    const size_t pageAt = HeaderSize + blockDescriptorLength;
    std::vector<uint8_t> data(pageAt + PageHead + PhySize * phys.size());
    // The length byte does not count itself: two PHYs make 4 + 8 + 8 + 96 = 116 bytes and give
    // 115. Five make 260, and the byte stays at 255.
    data[0] = static_cast<uint8_t>(std::min<size_t>(data.size() - 1, 0xFF));
    data[BlockDescriptorLengthAt] = blockDescriptorLength;
    data[pageAt] = pageCode;
    data[pageAt + 1] = subpage;
    data[pageAt + PhyCountAt] = static_cast<uint8_t>(phys.size());
    for (size_t i = 0; i < phys.size(); ++i)
        std::memcpy(data.data() + pageAt + PageHead + PhySize * i, phys[i].data(), PhySize);
    return data;
}

AacSasPhyModePage::AacSasPhyModePage(AacAdapter& adapter) : srb_(std::make_unique<AacRawSrb>(adapter, model_)) {}

void AacSasPhyModePage::set(uint32_t bus, uint32_t target, uint32_t lun, const AacSasPhyDrive& drive)
{
    // The target holds its own copy, so later changes to the caller's drive do not reach it.
    auto answering = std::make_shared<PhyPageDrive>(drive);
    drives_.push_back(answering);
    model_->attachBtl(static_cast<uint8_t>(bus), static_cast<uint8_t>(target), static_cast<uint8_t>(lun), answering);
}

std::vector<std::vector<unsigned char>> AacSasPhyModePage::cdbs() const
{
    std::vector<std::vector<unsigned char>> cdbs;
    for (const std::shared_ptr<ScsiTarget>& drive : drives_)
        for (const ScsiExchange& exchange : drive->exchanges())
            cdbs.push_back(exchange.cdb);
    return cdbs;
}

} // namespace Sim
