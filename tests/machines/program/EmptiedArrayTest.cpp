// The framework controller's array whose only logical drive is deleted
// goes with it, as DELETE says: in the runs after, through veldran-sim as a
// user runs it with its kept state, the array is listed no more, its drives
// are ready and a spare cannot be given to it.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SimulatedProgramRun::Folder;
using SimulatedProgramRun::Outcome;
using SimulatedProgramRun::runSimulated;

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(EmptiedArray, AnArrayIsGoneWithItsLastLogicalDrive)
{
    Folder folder;
    const auto run = [&folder](std::vector<std::string> words) {
        words.insert(words.begin(), {"--state=" + folder.path + "/mixed.runs", "mixed"});
        return runSimulated(folder, words);
    };
    const Outcome deleted = run({"DELETE", "1", "LOGICALDRIVE", "0", "noprompt"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.out << deleted.err;
    ASSERT_NE(deleted.out.find("will automatically delete array 0"), std::string::npos) << deleted.out;

    const Outcome arrays = run({"GETCONFIG", "1", "AR"});
    ASSERT_EQ(arrays.exitCode, 0) << arrays.out << arrays.err;
    EXPECT_EQ(occurrences(arrays.out, "Array Number "), 1u) << arrays.out;
    // Its data drives (0 and 1) belong to no array.
    EXPECT_EQ(arrays.out.find("SIM000000Z"), std::string::npos) << arrays.out;
    EXPECT_EQ(arrays.out.find("SIM000001Z"), std::string::npos) << arrays.out;

    const Outcome spare = run({"SETSTATE", "1", "DEVICE", "0", "2", "HSP", "ARRAY", "1", "noprompt"});
    EXPECT_NE(spare.exitCode, 0) << spare.out;
    EXPECT_NE(spare.out.find("Array 1 does not exist."), std::string::npos) << spare.out;
}

} // namespace
