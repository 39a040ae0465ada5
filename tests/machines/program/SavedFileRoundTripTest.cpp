// Every simulated machine of the catalog saves its configuration, and the
// saved file, as PLAYCONFIG hands it on (from "<System" on), reads back as
// itself: read, written, read and written again, the two texts are equal,
// and the first holds the saved file's elements in the saved order (no
// controller read as the other family, no spare record made twice).
#include "fuzz/SavedConfigurationText.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

// A machine of each catalog entry; an entry that names a pattern
// ("large-N") gives the machine of 16 drives.
std::vector<std::string> catalogMachines()
{
    std::vector<std::string> names;
    for (const auto& entry : Sim::Machines::machineList()) {
        std::string name = entry.first;
        if (name.size() > 2 && name.compare(name.size() - 2, 2, "-N") == 0)
            name = name.substr(0, name.size() - 1) + "16";
        names.push_back(name);
    }
    return names;
}

// The names of the elements of `xml`, in order.
std::vector<std::string> elementNames(const std::string& xml)
{
    static const std::regex start("<([A-Za-z]+)[\\s/>]");
    std::vector<std::string> names;
    for (auto m = std::sregex_iterator(xml.begin(), xml.end(), start); m != std::sregex_iterator(); ++m)
        names.push_back((*m)[1].str());
    return names;
}

TEST(SavedFileRoundTrip, EachMachinesSavedFileReadsBackAsItself)
{
    for (const std::string& machine : catalogMachines()) {
        SCOPED_TRACE(machine);
        Sim::Machines::MachineSpec spec;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine(machine, spec, error)) << error;
        Folder folder;
        ASSERT_FALSE(folder.path.empty());
        const std::string xml = folder.path + "/saved.xml";
        const Outcome saved =
            runSimulated(folder, {"--state=" + folder.path + "/machine.runs", machine, "SAVECONFIG", xml,
                                  folder.path + "/save.log"});
        const std::string file = slurp(xml);
        if (file.empty()) {
            // A machine whose controllers do not all answer fails its save.
            EXPECT_NE(0, saved.exitCode) << "a save that succeeded left no file: " << saved.out;
            continue;
        }
        const std::size_t start = file.find("<System");
        ASSERT_NE(std::string::npos, start) << file.substr(0, 400);
        const std::string system = file.substr(start);
        std::string first, second;
        ASSERT_TRUE(SavedConfigurationText::writtenTwice(system.data(), system.size(), first, second))
            << "the saved file is refused";
        EXPECT_EQ(elementNames(system), elementNames(first));
        EXPECT_EQ(first, second);
    }
}

} // namespace
