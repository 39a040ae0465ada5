/*
 * Opens a pseudo-terminal pair and lends its slave side to the prompts through the shared prompt
 * streams, which the destructor puts back. Tests type into and read from the master side. A failed
 * open leaves the streams null, so ready() has to be checked first.
 */
#include "tests/frontend/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace FrontendTest {

PseudoTerminal::PseudoTerminal()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return;
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0)
        return;
    termios settings{};
    tcgetattr(slave, &settings);
    // With echo on, typed keys would turn up in shown() among the prompt's text.
    settings.c_lflag &= static_cast<tcflag_t>(~ECHO);
    tcsetattr(slave, TCSANOW, &settings);
    in_ = fdopen(slave, "r");
    // Each FILE owns its own descriptor, so both can be closed.
    out_ = fdopen(dup(slave), "w");
    saved_ = Frontend::promptStreams();
    Frontend::promptStreams() = {in_, out_};
}

PseudoTerminal::~PseudoTerminal()
{
    // Done before the closes, so the shared streams never name a closed file.
    Frontend::promptStreams() = saved_;
    if (in_ != nullptr)
        std::fclose(in_);
    if (out_ != nullptr)
        std::fclose(out_);
    if (master_ >= 0)
        close(master_);
}

bool PseudoTerminal::type(const std::string& keys)
{
    return master_ >= 0 && write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

std::string PseudoTerminal::shown()
{
    if (out_ != nullptr)
        std::fflush(out_);
    std::string text;
    char buffer[512];
    pollfd wait{master_, POLLIN, 0};
    // Stops after 50 ms without output; what is read here is gone for the next call.
    while (master_ >= 0 && poll(&wait, 1, 50) > 0) {
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

} // namespace FrontendTest
