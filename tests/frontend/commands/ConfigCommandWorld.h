// A world for the smaller configuration commands (names, boot settings,
// blinking, rescans, split mirrors, spare types, ATA passwords, the reset
// to defaults and the configuration image): a controller of either family
// built in code, and a library that writes down every call these commands
// make, with its arguments, and answers from the script.
#pragma once

#include "tests/frontend/commands/StateCommandWorld.h"

#include <map>
#include <string>
#include <vector>

namespace FrontendTest {

class ConfigRecordingLibrary : public StateRecordingLibrary {
public:
    using StateRecordingLibrary::StateRecordingLibrary;

    Ret deleteLogicalDrive(const Addr& addrIN) override;
    Ret setSpareType(const Addr& addrIN, EnumSpareType type) override;
    Ret consolidateSpace(const Addr& addrIN) override;
    Ret splitMirrorBackup(const Addr& addrIN, EnumSplitMirrorAction action) override;
    Ret configureATAPassword(const Addr& addrIN, const char* password, bool set) override;
    Ret identifyDevice(const Addr& addrIN, EnumIdentifyOption option, unsigned int value) override;
    Ret syncRescan(const Addr& addrIN) override;
    Ret setConfigurationToDefault(const Addr& addrIN) override;
    Ret setPMControllerSpinupLimits(const Addr& addrIN, unsigned long internal, unsigned long external) override;
    Ret setPMControllerStayAwakePeriod(const Addr& addrIN, unsigned long start, unsigned long end,
                                       unsigned long days, unsigned char flags) override;
    Ret setBootController(const Addr& addrIN) override;
    Ret setLogicalDriveBootable(const Addr& addrIN, bool bootable, EnumBootVolumeType type) override;
    Ret setHardDriveBootable(const Addr& addrIN, EnumBootVolumeType type) override;
    Ret containerSwapDrives(const Addr& addrIN) override;
    // Fills the image with bytes 0, 1, 2, ... when it succeeds.
    Ret getControllerConfiguration(const Addr& addrIN, Buffer& configuration) override;
    // Writes down the image's length and its first and last bytes.
    Ret setControllerConfiguration(const Addr& addrIN, EnumConfigurationSource source,
                                   const Buffer& configuration) override;

private:
    Ret write(const std::string& name, const std::string& arguments);
};

// Runs the real entry over a tree with that library; keeps the argument
// words as the run left them.
class ConfigWorld : public World {
public:
    ConfigWorld()
        : script(std::make_shared<CallScript>()), specs(std::make_shared<std::vector<LogicalDriveSpec>>())
    {
    }
    RunResult run(std::vector<std::string> words, const TreeBuilder& builder);
    // The calls other than task reads and task aborts.
    std::vector<std::string> changes() const;
    std::shared_ptr<CallScript> script;
    std::shared_ptr<std::vector<LogicalDriveSpec>> specs;
    std::vector<std::string> arguments;
};

// The tree of the tests: controller 1 of the chosen family.
struct ConfigTree {
    bool second = false;
    bool hbaFeature = true;        // featHBAMode
    bool hbaMode = false;          // functional mode 2
    int logicalDrive1State = 2;    // optimal
    const char* arrayType = "Data";
    const char* spareMode = "Dedicated";
    bool arraySpare = true;
    bool rawBlink = true;          // featFWRawBlink
    int bootType = 0;              // of logical drive 0 and drive 0,2
    bool bootController = false;
    bool rescanning = false;
    int connectorMode = 1;         // of every drive
    bool tembra = true;            // an SSD-cache logical drive 3 on 0,8
    bool preservedCache = false;
    int controllerStatus = 0;
    bool failedDrive = true;       // 0,6 failed (else ready)
    int functionalMode = -1;       // the mode itself when set
    const char* primaryVolume = nullptr; // the primary boot volume's text when set
    bool twoControllers = false;   // controller 2 (number 1) beside it, of the same family
};

// Controller 1 (number 0), channel 0: 0,0 and 0,1 online in logical drive
// 0 ("Data1", RAID 1) and 0,0 also in logical drive 1 ("Scratch", RAID 0,
// in the chosen state); 0,2 ready; 0,3 raw (pass through); 0,4 raw behind
// an HBA connector; 0,5 a hot spare; 0,6 failed; 0,7 a ready SATA drive
// with ATA security; 0,8 a ready SSD of the SSD-cache logical drive 3. On
// a second-family controller array 0 holds logical drives 0 and 1 and the
// chunks of 0,0 and 0,1, with the spare 0,5 when chosen.
TreeBuilder configTree(ConfigTree t);

// One command line of a table: its exit code, the changes it makes (the
// calls but task reads and aborts, each matched from its start, in
// order) and a text it prints ("" for none). A result is named by the
// call's name, or by its name and arguments for that one call.
struct ConfigCase {
    std::vector<std::string> words;
    ConfigTree tree;
    int exitCode;
    std::vector<std::string> calls;
    const char* printed;
    std::map<std::string, Ret> results = {};
};
void runConfigCases(const std::vector<ConfigCase>& cases);

} // namespace FrontendTest
