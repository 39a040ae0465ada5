// A world for the expander and enclosure commands: a controller of either
// family with SES-2 enclosure devices on channel 0 carrying expander
// records and drives in their slots. The controller records the SMP frames
// it is sent and answers them as a test scripts; the enclosures record the
// image reads and downloads they are asked for.
#pragma once

#include "RaidLib/commands/SmpCommand.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "tests/frontend/FrontendWorld.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FrontendTest {

struct ExpanderScript {
    struct SmpCall {
        unsigned function = 0;
        unsigned expander = 0;
        unsigned enclosure = 0;
        unsigned connector = 0;
        std::vector<unsigned char> request;
    };
    std::vector<SmpCall> smpCalls;
    // Fills the response of a frame; the result of the exchange. Without
    // one every frame is answered with success and a zeroed frame of type
    // 41h carrying the function.
    std::function<Ret(const SmpCall&, Buffer& response)> answer;
    Ret expanderCountResult = Ret(0);
    unsigned expanderCountCalls = 0;

    // The enclosure operations: "read <path>", "firmware <path> <chunk>
    // <mode> <buffer>", "cpld <path> <chunk>".
    std::vector<std::string> enclosureCalls;
    Ret readResult = Ret(0);
    Ret upgradeResult = Ret(0);

    static ExpanderScript& current();
    void clear() { *this = ExpanderScript(); }
};

// An SMP response frame: type 41h, the function, the result and the
// bytes that follow the four header bytes.
void fillResponse(Buffer& response, unsigned function, unsigned result, const std::vector<unsigned char>& tail = {});

class ExpanderAdapter : public TestAdapter {
public:
    ExpanderAdapter(unsigned long id, bool secondFamily);
    Ret smpPassThrough(unsigned char function, unsigned int expander, SmpCommand& command, unsigned int enclosure,
                       unsigned int connector) override;
    Ret getExpanderCount() override;
};

class ExpanderEnclosure : public SES2EnclosureDevice {
public:
    ExpanderEnclosure(Adapter* controller, Channel* channel, unsigned long id, const char* model);
    bool isInstanceOf(const char* name) const override;
    Ret readSESFirmwareFile(const char* path, Buffer& buffer) override;
    Ret upgradeSASExpanderFirmware(const char* path, unsigned long chunkSize, unsigned char mode,
                                   unsigned char bufferID) override;
    Ret upgradeSASExpanderCPLDImage(const char* path, unsigned long chunkSize) override;
    // A record numbered `number`, reported at channel and device, with
    // the address of the family's form.
    _Expander_Info& addRecord(unsigned number, unsigned connector, uint64_t sasAddress, bool secondFamily);

private:
    std::vector<std::unique_ptr<_Expander_Info>> records;
};

struct EnclosurePlan {
    unsigned long deviceId = 9;       // on channel 0
    unsigned enclosureId = 1;
    unsigned connectorId = 0;
    std::vector<unsigned> expanders;  // expander numbers of its records
    const char* model = "Cage 12";
};

// A controller with `drives` SAS drives on channel 0 (ids 0 up), the SMP
// pass-through feature, two connectors (0 and 1), and the planned
// enclosures.
ExpanderAdapter* addExpanderController(System& system, bool secondFamily, unsigned drives,
                                       const std::vector<EnclosurePlan>& enclosures);
ExpanderEnclosure* enclosureOf(Adapter* controller, unsigned long index);

// A command line that is refused: the words after the command word, the
// exit code and a text standard output holds.
struct RefusalCase {
    bool second;
    std::vector<std::string> words;
    int exitCode;
    std::string text;
};
// Runs `word` with each case over the tree `tree(second)` and checks that
// no SMP frame was sent and no enclosure operation asked.
void expectRefusals(World& world, const char* word, const std::vector<RefusalCase>& cases,
                    const std::function<TreeBuilder(bool)>& tree);

} // namespace FrontendTest
