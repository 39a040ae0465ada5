// What a run printed, kept for a look by eye when it differs from its golden
// listing. The file goes to a fresh folder under the test temporary
// directory (never a fixed name, so runs at the same time never meet) and
// stays there; the text returned names it for the failure message.
//
//     EXPECT_EQ(actual, expected) << TestSupport::keptWhenDifferent(name, actual, expected);
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace TestSupport {

inline std::string keptWhenDifferent(const std::string& name, const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return "";
    std::string folder = testing::TempDir();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    folder += "veldran-actual-XXXXXX";
    if (::mkdtemp(&folder[0]) == nullptr)
        return name + " differs (no folder to keep the output in)";
    const std::string file = folder + "/" + name + ".actual.txt";
    std::ofstream(file, std::ios::binary) << actual;
    return name + " differs; the output as it came is in " + file;
}

} // namespace TestSupport
