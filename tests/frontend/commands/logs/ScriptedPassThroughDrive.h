// A hard drive whose pass-through answers from a script as a sender fills
// the command: the bytes moved into the data-in buffer (all of an answer,
// or its first `delivered`) and their count, the SCSI status, and for an
// ATA PASS-THROUGH that set the check-condition bit the ATA registers in
// sense data (descriptor or fixed format) with CHECK CONDITION, as the
// pass-through hands that back (-10). A command without an answer ends
// with CHECK CONDITION and no data.
#pragma once

#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/frontend/FrontendWorld.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace FrontendTest {

struct ScriptedAnswer {
    ScriptedAnswer() = default;
    ScriptedAnswer(std::vector<unsigned char> bytes) : data(std::move(bytes)) {}
    ScriptedAnswer(std::initializer_list<unsigned char> bytes) : data(bytes) {}

    std::vector<unsigned char> data;
    // Of the data, the bytes the transfer moved.
    std::size_t delivered = static_cast<std::size_t>(-1);
    // The registers an ATA command returns when asked for them: LBA mid
    // and high and the status register; in fixed-format sense when set.
    bool registers = false;
    uint8_t lbaMid = 0;
    uint8_t lbaHigh = 0;
    uint8_t status = 0x50;
    bool fixedSense = false;
};

// The first `delivered` bytes of `answer`.
ScriptedAnswer cutTo(std::size_t delivered, ScriptedAnswer answer);
// A SMART RETURN STATUS answer with LBA mid and high as given.
ScriptedAnswer smartVerdict(uint8_t lbaMid, uint8_t lbaHigh, bool fixedSense = false);

// A SMART READ DATA sector holding these 12-byte attribute entries.
std::vector<unsigned char> attributeSector(const std::vector<std::vector<unsigned char>>& entries);
// A log page of `code` with the parameters given (code, value bytes).
std::vector<unsigned char> logPage(uint8_t code,
                                   const std::vector<std::pair<uint16_t, std::vector<unsigned char>>>& parameters);

// The protocol-specific port log page (18h): one SAS parameter of 52
// bytes naming one phy.
std::vector<unsigned char> protocolPortPage();

// By operation code and page (LOG SENSE), feature (ATA PASS-THROUGH (12))
// or 0 (any other command).
using ScriptedAnswers = std::map<std::pair<int, int>, ScriptedAnswer>;

class ScriptedPassThroughDrive : public HardDrive {
public:
    ScriptedPassThroughDrive(Adapter* controller, Channel* channel, unsigned long id, int interfaceType,
                             ScriptedAnswers answers);
    Ret scsiPassThruCommand(SCSICommand& command) override;

private:
    ScriptedAnswers answers_;
};

// Controller 1 ("Sim RAID 8i") with the drive at channel 0, device 2.
TreeBuilder oneScriptedDrive(int interfaceType, ScriptedAnswers answers, bool ssd = false, uint64_t powerState = 0);

} // namespace FrontendTest
