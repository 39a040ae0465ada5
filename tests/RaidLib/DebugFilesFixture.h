// A fresh debug directory in a simulated root with family 9's debug
// context created, and everything the debug module keeps process-wide put
// back afterwards.
#pragma once

#include "RaidLib/debug/StorDebug.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RaidLibTest {

class DebugFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim->addDirectory("/var/log");
        disableDebugLog = false;
        doStorDebugInitialization(NEXLOR_TYPE_QOR);
    }
    void TearDown() override
    {
        StorDebugDeleteAll();
        for (uint64_t& count : storDebugInstanceCounter)
            count = 0;
        storDebugInstanceCounter[NEXLOR_TYPE_QOR] = 1;
        disableDebugLog = false;
    }

    std::string file(const std::string& name) { return sim->readFile("/var/log/" + name); }
    bool exists(const std::string& name) { return sim->exists("/var/log/" + name); }
    std::vector<std::string> lines(const std::string& name)
    {
        std::vector<std::string> result;
        std::string text = file(name);
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            result.push_back(text.substr(start, end - start));
        if (start < text.size())
            result.push_back(text.substr(start));
        return result;
    }
    // Makes a file of `size` bytes (sparse) in the debug directory.
    void makeFile(const std::string& name, uint64_t size);

    Sim::Environment sim;
};

} // namespace RaidLibTest
