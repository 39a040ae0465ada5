// The secret words of a command line (passwords), found by each command's
// grammar and taken out of the process's argument vector before the program
// does anything else: reading the configuration takes seconds on a real
// controller, and until a word is overwritten it can be read from
// /proc/<pid>/cmdline. The program keeps a private copy of the word and
// hands the command a word list in which the copy stands in its place, so
// the command reads the line as typed.
#pragma once

#include "frontend/SecretArgument.h"

#include <vector>

namespace Frontend {

// Where a command's secret word stands on its line.
enum class SecretPlace {
    AtPosition, // at a fixed index of the line
    AfterWord,  // right after the first word that matches `anchor`
};

struct SecretWordRule {
    const char* command; // the command word (the line's second word)
    SecretPlace place;
    int position;        // AtPosition: the word's index on the line
    const char* anchor;  // AfterWord: the word the secret follows (from index 2 on)
    // AfterWord: the word after the anchor is no secret when it is this
    // word followed by a number (an option in the secret's place), or null.
    const char* optionInstead;
};

// The rule of command word `word` (any case), or null for a command that
// takes no secret.
const SecretWordRule* secretWordRule(const char* word);

// The index of the secret word among the first `count` words of `words`
// (the program's name first), or -1 when the line has none.
int secretWordIndex(int count, char* const* words);

class CommandLineSecrets {
public:
    // Finds the secret word among the first `count` words of `argv` (the
    // trailing option words left out), copies it and overwrites it in
    // `argv` with '*', one for each character.
    CommandLineSecrets(int argc, char** argv, int count);
    // Wipes the private copy.
    ~CommandLineSecrets();
    CommandLineSecrets(const CommandLineSecrets&) = delete;
    CommandLineSecrets& operator=(const CommandLineSecrets&) = delete;

    // The words of the line, null-terminated: argv's own, with the private
    // copy in the secret word's place until wipe().
    char** words() { return words_.data(); }
    // True when word `index` of the line is the secret word.
    bool isSecret(int index) const { return index >= 0 && index == secretIndex_; }
    // True while the private copy holds the word.
    bool holdsSecret() const { return holds_; }
    // Wipes the private copy in place (its memory stays this object's until
    // it goes); words() then gives argv's overwritten word.
    void wipe();

private:
    char** argv_;
    std::vector<char*> words_;
    int secretIndex_ = -1;
    std::vector<char> copy_;
    bool holds_ = false;
};

} // namespace Frontend
