// A simulated machine for configuration playback through the library, as
// PLAYCONFIG calls it: the firmware-API adapter of the "mixed" machine
// (its creations applied by the adapter's creation model), with or without
// its logical drives, discovered by the back end's library object; the
// framework side is the scripted module with the controllers a test adds.
#pragma once

#include "RaidLib/library/Nexlor.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "tests/RaidModel/Implementation/Qor/PlaybackTestSupport.h"
#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"
#include "tests/fsaapi/TestTimeZone.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace QorTest {

class PlaybackMachineWorld : public QorSystemTest {
protected:
    void SetUp() override
    {
        QorSystemTest::SetUp();
        logPath = Platform::path("/var/log/play.log");
    }
    void TearDown() override
    {
        // The library's last tree keeps its adapter open until the
        // handles are freed.
        library.reset();
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        environment.reset();
        QorSystemTest::TearDown();
    }

    // The firmware-API adapter of "mixed", alone; `blank` takes its arrays
    // and spare away.
    static Sim::Machines::MachineSpec adapterMachine(bool blank)
    {
        Sim::Machines::MachineSpec spec;
        std::string error;
        EXPECT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
        Sim::Machines::MachineSpec machine;
        machine.name = "playback";
        for (const Sim::Machines::ControllerSpec& controller : spec.controllers)
            if (controller.family == Sim::Machines::ControllerFamily::FirmwareApi && !controller.hbaMode)
                machine.controllers.push_back(controller);
        if (blank)
            for (Sim::Machines::ControllerSpec& controller : machine.controllers)
                controller.arrays.clear();
        return machine;
    }

    // A fresh simulated machine of `spec` in place of the one before.
    void build(const Sim::Machines::MachineSpec& spec)
    {
        library.reset();
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        environment.reset();
        environment = std::make_unique<Sim::Environment>();
        (*environment)->addDirectory("/var/log");
        machine = Sim::Machines::buildMachine(spec, environment->kernel());
        library = std::make_unique<QorLib>();
        logPath = Platform::path("/var/log/play.log");
    }

    // The user configuration as SAVECONFIG writes it (the library's text).
    std::string saved()
    {
        char* text = nullptr;
        const Ret ret = library->getUserConfig(&text);
        EXPECT_EQ(ret.ReturnCode, 0);
        std::string copy = text == nullptr ? "" : text;
        delete[] text;
        return copy;
    }

    Ret play(std::string xml, int force = 0, bool slotId = false)
    {
        char* text = &xml[0];
        return library->playConfig(&text, static_cast<long>(xml.size()), static_cast<EnumForceOption>(force),
                                   &logPath[0], slotId);
    }

    std::string log() const { return fileText(logPath); }

    TestTimeZone utc{"UTC0"};
    std::unique_ptr<Sim::Environment> environment;
    Sim::Machines::BuiltMachine machine;
    std::unique_ptr<QorLib> library;
    std::string logPath;
};

} // namespace QorTest
