// The library's plug-in operations on a tree of the object model's own
// classes: each reaches the model object's operation (the model's answer,
// not the frame's wrong-class failure), the SES control and alarm pages
// reach the enclosure device, and the task list comes back as text.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/SESPageBuilder.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "RaidModel/Interface/system/System.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Chunk IDs have an unset marker of their own, so an address needs both constants: UC in the sixth
// field and U in the others that do not apply.
constexpr uint64_t U = Addr::Unset;
constexpr uint64_t UC = Addr::UnsetChunk;

// An enclosure device that keeps the pages it is asked to send.
class SendingEnclosure : public SES2EnclosureDevice {
public:
    using SES2EnclosureDevice::SES2EnclosureDevice;
    Ret sendDiagnosticPage(EnumSESPageCodes, unsigned char* page, unsigned long length) override
    {
        // The bytes are copied because the page belongs to the caller and may be gone when a test
        // looks at it. Each call adds one entry, so the index in sent is the order of sending.
        sent.emplace_back(page, page + length);
        return Ret(0);
    }
    std::vector<std::vector<uint8_t>> sent;
};

// A drive with one running verify.
class BusyDrive : public HardDrive {
public:
    BusyDrive(Adapter* controller, Channel* channel)
        : HardDrive(controller, channel, 3, 1000, PD_STATE_READY, nullptr, nullptr, nullptr,
                    nullptr, false, static_cast<EnumHardDriveCacheMode>(0), true, false, false,
                    nullptr, false)
    {
    }
    Ret getProgress(Progress& progress) override
    {
        // The record takes the drive's own address, so the task is tied to this drive. This
        // override hides HardDrive's collection form for calls made on a BusyDrive itself; calls
        // through the base class still find it.
        progress = Progress(static_cast<EnumTaskType>(5), getAddr(),
                            static_cast<EnumTaskState>(1), 40);
        return Ret(0);
    }
};

// The IDs given in this tree must match the fixture's addresses: controller 1, channel 0 with
// devices 3, 4 and 5, array 0 and logical drive 1. Changing an ID here without its address there
// makes the operations miss their objects.
class ModelSystem : public System {
public:
    ModelSystem() : System(NEXLOR_TYPE_QOR) {}
    void buildChildren(Nexlor*, Ret& result) override
    {
        char text[] = "SES";
        auto* controller = new Adapter(1280, 1, {}, text, text, text, text, 3, false, 64, 64, 8,
                                       16, 128, 128, 8);
        addChild(controller);
        auto* channel = new SASChannel(controller, 0, SPEED_UNSET);
        controller->addChild(channel);
        channel->addChild(new BusyDrive(controller, channel));
        enclosure = new SendingEnclosure(controller, channel, 4, text, text, text, text,
                                         PD_STATE_READY, text);
        channel->addChild(enclosure);
        SesPages pages;
        // The order of the types fixes the offsets in the control page. After the 8-byte header,
        // type 14 has its overall element at 8 and its single element at 12; type 6 follows with
        // 16 and 20.
        pages.types = {{14, {{}}}, {6, {{}}}};
        pages.deliverTo(*enclosure);
        channel->addChild(new Enclosure(controller, channel, 5, text, text, text, text,
                                        PD_STATE_READY, text));
        // The array is made before the logical drive because the drive's constructor takes a
        // pointer to it.
        auto* array = new Array(controller, 0, 1000, 0, 0);
        controller->addChild(array);
        controller->addArray(array);
        controller->addChild(new BasicLogicalDrive(controller, array, 1, LD_STATE_OPTIMAL, RAID_0,
                                                   500, 0, false, LD_CACHE_ON, false, false));
        result = Ret(0);
    }
    using System::buildChildren;
    unsigned long getControllerCount(Nexlor* library, Ret& result) override
    {
        return System::getControllerCount(library, result);
    }

    // Points to the node in the tree so that a test can read the pages sent. It is null until
    // buildChildren has run.
    SendingEnclosure* enclosure = nullptr;
};

class ModelLibrary : public NexlorPlugin {
public:
    ModelLibrary() : NexlorPlugin(NEXLOR_TYPE_QOR) {}
    // The library asks for its system through this factory. The pointer kept beside the returned
    // one gives the tests access to the model, and stays null until the call is made.
    SystemInterface* newSystem() override
    {
        system = new ModelSystem();
        return system;
    }
    ModelSystem* system = nullptr;
};

class PluginOnModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log directory is put in the simulated file system before the library does any work.
        // Reading the configuration then builds the tree, which the tests rely on when they follow
        // library.system.
        sim->addDirectory("/var/log");
        ASSERT_EQ(library.getSystemConfig().ReturnCode, 0);
    }
    void TearDown() override { StorDebugDeleteAll(); }

    // Declared before the library, so the simulated environment is constructed first and destroyed
    // last, and the library lives wholly inside it.
    Sim::Environment sim;
    ModelLibrary library;
    // The fields run controller, array, logical drive, channel, device and chunk, and the seventh
    // picks an element inside an enclosure. The drive is therefore controller 1, channel 0, device
    // 3.
    const Addr controller{1};
    const Addr drive{1, U, U, 0, 3, UC, U, U};
    const Addr sesDevice{1, U, U, 0, 4, UC, U, U};
    const Addr alarmElement{1, U, U, 0, 4, UC, 1, U};
    const Addr safte{1, U, U, 0, 5, UC, U, U};
    const Addr channel{1, U, U, 0, U, UC, U, U};
    const Addr array{1, 0, U, U, U, UC, U, U};
    const Addr logicalDrive{1, U, 1, U, U, UC, U, U};
};

TEST_F(PluginOnModel, OperationsReachTheModelsObjects)
{
    // The model's own classes answer "not supported": not the frame's
    // wrong-class failure.
    SCSICommand command;
    AddrCollection none;
    // The list is evaluated from top to bottom, and a failure prints the index from 0: 8 is the
    // alarm call on device 5, and 14 is abortTask.
    const std::vector<Ret> answers = {
        library.createJBOD(drive),
        library.setPhysicalDriveCache(drive, static_cast<EnumHardDriveCacheMode>(0)),
        library.scsiPassThruCommand(drive, command),
        library.setDeviceState(safte, static_cast<EnumPhysicalDeviceState>(2)),
        library.identifyDevice(drive, static_cast<EnumIdentifyOption>(0), 1),
        library.identifyDevice(channel, static_cast<EnumIdentifyOption>(0), 1),
        library.identifyDevice(array, static_cast<EnumIdentifyOption>(1), 1),
        library.identifyDevice(logicalDrive, static_cast<EnumIdentifyOption>(1), 1),
        library.setAlarmState(safte, static_cast<EnumAlarmState>(1)),
        library.setAlarmState(controller, static_cast<EnumAlarmState>(1)),
        library.upgradeSES2EnclosureFirmware(sesDevice, "x",
                                             static_cast<EnumSES2EnclosureUpgradeType>(1), 1, 1),
        library.asyncRescan(controller),
        library.initializeHardDriveSet(controller, none, false),
        library.setTaskPriority(logicalDrive, 1, static_cast<EnumPriorityLevel>(1)),
        library.abortTask(controller, 1),
    };
    // The value matters, not just the failure: -1 is the model's answer, while an object of the
    // wrong class gives -2, as the SES test below shows for a drive.
    for (size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i].ReturnCode, -1) << i;
    // Starts at a value other than the expected answer, so the check passes only if the call
    // writes the state.
    EnumAlarmState state = static_cast<EnumAlarmState>(3);
    EXPECT_EQ(library.getAlarmState(controller, state), Ret(0));
    EXPECT_EQ(state, ALARM_NOT_AVAILABLE);
}

TEST_F(PluginOnModel, SesControlBytesAndAlarmReachTheEnclosureDevice)
{
    SendingEnclosure& device = *library.system->enclosure;
    // The address names the device and no element, so the bytes go to the enclosure element at 12.
    EXPECT_EQ(library.setSesControlBytes(sesDevice, 1, 2, 3, 4), Ret(0));
    ASSERT_EQ(device.sent.size(), 1u);
    // The enclosure element's control element follows its overall one.
    EXPECT_EQ(std::vector<uint8_t>(device.sent[0].begin() + 12, device.sent[0].begin() + 16),
              (std::vector<uint8_t>{1, 2, 3, 4}));
    // This address differs from sesDevice only in its seventh field, and 1 selects the alarm,
    // whose control element is at 20.
    EXPECT_EQ(library.setSesControlBytes(alarmElement, 5, 6, 7, 8), Ret(0));
    EXPECT_EQ(std::vector<uint8_t>(device.sent[1].begin() + 20, device.sent[1].begin() + 24),
              (std::vector<uint8_t>{5, 6, 7, 8}));
    EXPECT_EQ(library.setAlarmState(sesDevice, ALARM_SILENCED), Ret(0));
    // The third page sent. Byte 20 selects the alarm element and byte 23 carries the silence
    // request, at the same offset as the control bytes before.
    EXPECT_EQ(device.sent[2][20], 0x80);
    EXPECT_EQ(device.sent[2][23], 0x40);
    EXPECT_EQ(library.setSesControlBytes(drive, 1, 2, 3, 4).ReturnCode, -2);
}

TEST_F(PluginOnModel, TasksOfADriveComeBackAsText)
{
    char* text = nullptr;
    EXPECT_EQ(library.getTasks(drive, &text), Ret(0));
    ASSERT_NE(text, nullptr);
    const std::string xml = text;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(xml.rfind("<ProgressCollection>\n", 0), 0u) << xml;
    EXPECT_NE(xml.find("<Progress"), std::string::npos) << xml;
    EXPECT_NE(xml.find("\n</ProgressCollection>"), std::string::npos);

    // A controller whose base answers "not supported" lists nothing.
    EXPECT_EQ(library.getTasks(controller, &text).ReturnCode, -1);
    // The text is written even though the call fails: the opening and closing tags with an empty
    // body between their line breaks.
    EXPECT_STREQ(text, "<ProgressCollection>\n\n</ProgressCollection>");
    delete[] text;
}

}  // namespace
