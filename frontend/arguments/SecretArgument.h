// A password a command reads from its words. The command keeps its own
// copy and overwrites the word it was given, so that no later reader of the
// words finds it. (The program entry has taken the password out of the
// process's argument vector before anything else, see CommandLineSecrets.h;
// the command is handed the entry's private copy and overwrites that.) The
// copy is wiped when it goes.
#pragma once

#include <cstddef>
#include <vector>

class SecretArgument {
public:
    SecretArgument() = default;
    ~SecretArgument();
    SecretArgument(const SecretArgument&) = delete;
    SecretArgument& operator=(const SecretArgument&) = delete;

    // Copies `word` (when not null) and overwrites its characters in place
    // with '*'. A later take replaces (and wipes) the earlier copy.
    void take(char* word);
    // Wipes and forgets the copy.
    void clear();

    bool given() const { return !text_.empty(); }
    // The password as typed, NUL-terminated; null when none was taken.
    char* data() { return text_.empty() ? nullptr : text_.data(); }
    std::size_t length() const { return text_.empty() ? 0 : text_.size() - 1; }

private:
    std::vector<char> text_;
};

// Overwrites the characters of an argument word in place with '*'.
void scrubArgument(char* word);
// Sets `length` bytes to zero, a store the compiler may not drop as dead.
void wipeBytes(char* bytes, std::size_t length);
