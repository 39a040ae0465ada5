// A password typed on the command line. The command keeps its own copy,
// and the word in the process's argument vector is overwritten at once, so
// the password can no longer be read from the process's command line
// (/proc/<pid>/cmdline) or reach any later echo or log. The copy is wiped
// when it goes.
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
