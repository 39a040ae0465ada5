// The reader's table of the attributes a playback sends or makes something
// of, held against the writer: in every simulated machine's own saved
// file, each controller, logical drive and drive gives every attribute of
// the table its family has, that the writer always writes, and in the
// form the table holds it to; so a file the program wrote is read as it
// says, and none is refused for an attribute the writer left out.
#include "RaidLib/text/XmlAttributeList.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/WrittenAttribute.h"
#include "platform/Kernel.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// The attributes of each start tag `element` of `text`, in order.
std::vector<std::string> startTags(const std::string& text, const std::string& element)
{
    std::vector<std::string> tags;
    const std::regex tag("<" + element + " [^>]*>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it)
        tags.push_back(it->str());
    return tags;
}

// The attributes of start tag `tag`, as the parser hands them out (the
// list holds the texts it is given, which live as long as it does).
class TagAttributes {
public:
    explicit TagAttributes(const std::string& tag)
    {
        const std::regex attribute(" ([A-Za-z0-9_]+)=\"([^\"]*)\"");
        for (auto it = std::sregex_iterator(tag.begin(), tag.end(), attribute); it != std::sregex_iterator(); ++it) {
            texts.push_back((*it)[1].str());
            const char* name = texts.back().c_str();
            texts.push_back((*it)[2].str());
            list.Append(name, texts.back().c_str());
        }
    }
    const XmlAttributeList_C& get() const { return list; }

private:
    std::list<std::string> texts;
    XmlAttributeList_C list{16, 16};
};

// The controller's element of `text` from `tag` on, up to its end tag.
std::string controllerElement(const std::string& text, const std::string& tag)
{
    const std::size_t start = text.find(tag);
    return text.substr(start, text.find("</Controller>", start) - start);
}

class SavedFileAttributes : public testing::TestWithParam<const char*> {
protected:
    void TearDown() override
    {
        UtilFreeHandleResources();
        machine = Sim::Machines::BuiltMachine();
        sim.reset();
    }
    std::unique_ptr<Sim::Environment> sim;
    Sim::Machines::BuiltMachine machine;
};

TEST_P(SavedFileAttributes, EveryRowIsGivenAsTheWriterWritesIt)
{
    sim = std::make_unique<Sim::Environment>();
    machine = MachineRun::buildNamedMachine(GetParam(), sim->kernel());
    const std::string folder = Platform::path("/var/log/");
    const MachineRun::Outcome saved =
        MachineRun::runOnBuiltMachine({"SAVECONFIG", folder + "saved.xml", folder + "save.log", "noprompt"});
    ASSERT_EQ(0, saved.exitCode) << saved.out;
    const std::string text = TestSupport::readWholeFile(folder + "saved.xml");
    const std::vector<std::string> controllers = startTags(text, "Controller");
    ASSERT_FALSE(controllers.empty()) << text;
    unsigned logicalDrives = 0;
    for (const std::string& controller : controllers) {
        const bool framework = controller.find(" featBrisnelController=\"1\"") != std::string::npos;
        const TagAttributes own(controller);
        const std::vector<std::string> drives = startTags(controllerElement(text, controller), "LogicalDrive");
        logicalDrives += static_cast<unsigned>(drives.size());
        const std::vector<std::string> hardDrives = startTags(controllerElement(text, controller), "HardDrive");
        EXPECT_FALSE(hardDrives.empty()) << controller;
        for (const WrittenAttribute& row : Adapter::writtenAttributes()) {
            if (!row.appliesTo(framework))
                continue;
            bool given = false;
            int64_t number = 0;
            if (row.owner == WrittenAttribute::Owner::Controller) {
                EXPECT_TRUE(row.readFrom(own.get(), given, number)) << row.name << " in " << controller;
                continue;
            }
            if (row.owner == WrittenAttribute::Owner::HardDrive) {
                for (const std::string& drive : hardDrives)
                    EXPECT_TRUE(row.readFrom(TagAttributes(drive).get(), given, number)) << row.name << " in " << drive;
                continue;
            }
            for (const std::string& drive : drives)
                EXPECT_TRUE(row.readFrom(TagAttributes(drive).get(), given, number)) << row.name << " in " << drive;
        }
    }
    EXPECT_NE(0u, logicalDrives) << "no logical drive to hold the table against";
}

INSTANTIATE_TEST_SUITE_P(NamedMachines, SavedFileAttributes,
                         testing::Values("mixed", "framework-aac", "firmware-cage", "large-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
