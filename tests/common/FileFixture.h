// A test with a fresh simulated root whose /tmp holds the files it makes.
#pragma once

#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

class FileFixture : public ::testing::Test {
protected:
    // The real path of a file in the simulated /tmp.
    std::string file(const std::string& name) { return sim->root() + "/tmp/" + name; }

    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    static void write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    Sim::Environment sim;
};
