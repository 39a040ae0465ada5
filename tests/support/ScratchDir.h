// A folder of a test's own for the files it writes: made fresh (mkdtemp)
// under the test temporary directory, named after the running test, and
// removed with everything in it when the object goes. Two tests running at
// once, in one process or in two, never see each other's files.
//
//     TestSupport::ScratchDir scratch;
//     const std::string image = scratch.write("image.bin", bytes);
//     const std::string missing = scratch.path("no-such.bin");
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace TestSupport {

class ScratchDir {
public:
    ScratchDir() : path_(make()) {}
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The folder itself (no trailing slash).
    const std::string& path() const { return path_; }
    // A name inside the folder; nothing is created.
    std::string path(const std::string& name) const { return path_ + "/" + name; }

    // Writes `bytes` to `name` inside the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = path(name);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write the scratch file " + file);
        return file;
    }

private:
    // The running test's name, reduced to characters safe in a file name
    // and kept short; the folder's uniqueness comes from mkdtemp.
    static std::string testName()
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info == nullptr ? "test" : std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
                c = '_';
        return name.substr(0, 96);
    }

    static std::string make()
    {
        std::string base = testing::TempDir();
        if (base.empty())
            base = "/tmp/";
        if (base.back() != '/')
            base += '/';
        std::string pattern = base + "veldran-" + testName() + "-XXXXXX";
        if (::mkdtemp(&pattern[0]) == nullptr)
            throw std::runtime_error("cannot make a scratch folder under " + base);
        return pattern;
    }

    std::string path_;
};

} // namespace TestSupport
