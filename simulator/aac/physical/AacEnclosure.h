// The enclosure processors behind a simulated firmware-API adapter: they
// answer the enclosure-management container commands (VM command 12) from
// one model — processor count and information, configuration and status
// records, alarm and identify lights, SES diagnostic pages — and deliver
// answers longer than one FIB in pages through CT_CONTINUE_DATA and
// CT_STOP_DATA. Every enclosure request and paging request is recorded.
//
// Installing the service makes it answer every container command of the
// adapter; commands other than its own get a failing VM status.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Sim {

struct AacEnclosureProcessor {
    std::array<uint32_t, 5> info{};     // the five parameters of EM_GET_EMP_INFO
    std::array<uint32_t, 5> slotInfo{}; // the five parameters of EM_GET_SLOT_INFO
    std::vector<unsigned char> config = std::vector<unsigned char>(168, 0); // EM_SUB_ENCL_CONFIG_INFO
    std::vector<unsigned char> allStatus;                                   // EM_SUB_ENCL_ALL_STATUS
    std::vector<unsigned char> slotStatus;                                  // EM_SUB_SLOT_ALL_STATUS
    std::map<uint32_t, std::vector<unsigned char>> diagnosticPages;        // by SES page code
    std::vector<unsigned char> inquiry;
    bool alarm = false;
    bool identify = false;
    std::set<uint32_t> identifiedSlots;
    std::vector<unsigned char> sentPage;   // the last send-diagnostic data
    std::vector<unsigned char> sentBuffer; // the last write-buffer data
};

// One request as the adapter received it.
struct AacEnclosureRequest {
    uint32_t vmCommand = 0;
    uint32_t commandWord = 0; // the CT subcommand for paging requests
    std::array<uint32_t, 5> parameters{};
    uint32_t dataLength = 0;
    uint16_t size = 0;      // the FIB's Size
    uint32_t fibBytes = 0;  // 512 or 2048
    std::vector<unsigned char> data; // the send data (Size - 32 bytes)
    uint32_t command() const { return commandWord >> 16; }
    uint32_t subcommand() const { return commandWord & 0xFFFF; }
};

struct AacEnclosureModel {
    std::vector<AacEnclosureProcessor> processors;
    // Scripted answers: the enclosure status of every first answer, and an
    // echoed command word other than the one sent.
    uint32_t enclosureStatus = 0;
    std::optional<uint32_t> echo;
    // Paged answers: the total announced (0: the data's size), the value
    // announced for parameter 1 at the end, and the stop answer's parameter 1.
    uint32_t announcedTotal = 0;
    uint32_t finalParameter1 = 0x51;
    uint32_t stopParameter1 = 198;
    std::vector<AacEnclosureRequest> requests;
};

class AacEnclosureService {
public:
    explicit AacEnclosureService(AacAdapter& adapter);

    AacEnclosureModel& model() { return *model_; }
    AacEnclosureModel* operator->() { return model_.get(); }

private:
    std::shared_ptr<AacEnclosureModel> model_ = std::make_shared<AacEnclosureModel>();
};

} // namespace Sim
