// veldran-sim's own command line while it runs: the password of the line
// is masked in the process's argument vector, as the program masks it, so
// that /proc/<pid>/cmdline shows it to nobody. The run is held at the
// command's question while its command line is read.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

// veldran-sim started with `words` on a terminal of the test's own (its
// standard input and output), so that it asks its questions.
class HeldRun {
public:
    HeldRun(const Folder& folder, const std::vector<std::string>& words)
    {
        terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal_ < 0 || ::grantpt(terminal_) != 0 || ::unlockpt(terminal_) != 0)
            return;
        const std::string side = ::ptsname(terminal_);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int own = ::open(side.c_str(), O_RDWR);
            const int nowhere = ::open("/dev/null", O_WRONLY);
            if (own < 0 || ::dup2(own, 0) < 0 || ::dup2(own, 1) < 0 || ::dup2(nowhere, 2) < 0 ||
                ::chdir(folder.path.c_str()) != 0)
                ::_exit(127);
            std::vector<std::string> line(1, VELDRAN_SIM_PATH);
            line.insert(line.end(), words.begin(), words.end());
            std::vector<char*> argv;
            for (std::string& word : line)
                argv.push_back(&word[0]);
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        input_ = terminal_;
        output_ = terminal_;
    }
    ~HeldRun()
    {
        if (terminal_ >= 0)
            ::close(terminal_);
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Reads the output until it holds `text` (at most 60 s); false when the
    // program ended or went quiet first.
    bool waitFor(const std::string& text)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (output.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[4096];
            const ssize_t got = ::read(output_, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            output.append(buffer, static_cast<size_t>(got));
        }
        return true;
    }
    // The process's command line as every local user reads it.
    std::string commandLine() const { return slurp("/proc/" + std::to_string(pid_) + "/cmdline"); }
    void answer(const std::string& text) { (void)!::write(input_, text.data(), text.size()); }
    int exitCode()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool started() const { return pid_ > 0; }

    std::string output;

private:
    pid_t pid_ = -1;
    int terminal_ = -1;
    int input_ = -1, output_ = -1;
    bool waited_ = false;
};

TEST(SimulatedCommandLine, ThePasswordIsMaskedInTheProcesssArgumentVector)
{
    Folder folder;
    const std::string password = "Sim-pw-" + std::to_string(::getpid());
    HeldRun run(folder, {"mixed", "ATAPASSWORD", "1", "SET", password, "0", "6"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor("Press y, then ENTER")) << run.output;
    const std::string line = run.commandLine();
    EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_NE(line.find(std::string(1, '\0') + std::string(password.size(), '*') + '\0'), std::string::npos)
        << "the word overwritten in place";
    EXPECT_NE(line.find("ATAPASSWORD"), std::string::npos) << "the other words as typed";
    run.answer("\n");
    EXPECT_EQ(run.exitCode(), 2) << run.output;
    EXPECT_EQ(run.output.find(password), std::string::npos);
}

} // namespace
