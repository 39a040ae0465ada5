#include "frontend/prompts/Prompts.h"

#include "frontend/settings/Globals.h"
#include "platform/Kernel.h"

#include <cctype>
#include <termios.h>
#include <unistd.h>

namespace Frontend {

PromptStreams& promptStreams()
{
    static PromptStreams streams{stdin, stdout};
    return streams;
}

} // namespace Frontend

namespace {

bool answersByItself()
{
    const Frontend::PromptStreams& s = Frontend::promptStreams();
    Platform::Kernel& kernel = Platform::current();
    return prompt == 0 || !kernel.isTerminal(fileno(s.in)) || !kernel.isTerminal(fileno(s.out));
}

bool warn(const std::string& warning, const char* question, bool (*read)())
{
    if (answersByItself())
        return true;
    FILE* out = Frontend::promptStreams().out;
    std::fwrite(warning.data(), 1, warning.size(), out);
    std::fputs(question, out);
    return read();
}

// Reads up to `limit` characters of one answer line and drops the rest of
// the line, so that it never answers a later prompt.
std::string readAnswer(size_t limit)
{
    const Frontend::PromptStreams& s = Frontend::promptStreams();
    std::fflush(s.out);
    std::string answer;
    int c = 0;
    while (answer.size() < limit && (c = std::fgetc(s.in)) != EOF) {
        answer += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (!answer.empty() && answer.back() != '\n')
        while ((c = std::fgetc(s.in)) != EOF && c != '\n') {
        }
    std::fputc('\n', s.out);
    return answer;
}

} // namespace

bool userwarning(const std::string& warning)
{
    return warn(warning, "Press y, then ENTER to continue or press ENTER to abort: ", askYesNo);
}

bool userwarningYesNo(const std::string& warning)
{
    return warn(warning, "Type 'yes', then ENTER to continue or press ENTER to abort: ", ConfirmYesNo);
}

bool userwarningTembraWriteCache(const std::string& warning)
{
    return warn(warning,
                "Press y, then ENTER to continue or Press ENTER to DISABLE TembraWriteCache: ",
                askYesNo);
}

bool askYesNo()
{
    std::string answer = readAnswer(2);
    return answer.size() == 2 && (answer[0] == 'y' || answer[0] == 'Y') && answer[1] == '\n';
}

bool ConfirmYesNo()
{
    std::string answer = readAnswer(4);
    if (answer.size() != 4 || answer[3] != '\n')
        return false;
    return std::tolower(static_cast<unsigned char>(answer[0])) == 'y' &&
           std::tolower(static_cast<unsigned char>(answer[1])) == 'e' &&
           std::tolower(static_cast<unsigned char>(answer[2])) == 's';
}

int getKey()
{
    FILE* in = Frontend::promptStreams().in;
    const int fd = fileno(in);
    Platform::Kernel& kernel = Platform::current();
    termios saved{};
    const bool haveSettings = kernel.terminalSettings(fd, saved);
    if (haveSettings) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        kernel.setTerminalSettings(fd, raw);
    }
    unsigned char key = 0;
    int result = kernel.read(fd, &key, 1) == 1 ? key : EOF;
    if (haveSettings)
        kernel.setTerminalSettings(fd, saved);
    return result;
}

int pauseScreen()
{
    Frontend::flushAll();
    return getKey();
}
