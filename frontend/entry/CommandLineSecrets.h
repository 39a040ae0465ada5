// The secret words of a command line (passwords), found by each command's
// grammar and taken out of the process's argument vector before the program
// does anything else: reading the configuration takes seconds on a real
// controller, and until a word is overwritten it can be read from
// /proc/<pid>/cmdline. The program keeps a private copy of each such word
// and hands the command a word list in which the copies stand in their
// places, so the command reads the line as typed.
//
// A line in the form its command takes has its secret at the place the
// grammar gives. A mistyped line of a command that takes a secret (a word
// left out, two words swapped, the task word of an erase misspelt) has no
// such place: there the secret may start after the word that leads to it
// (SET or CLEAR, secureerase), at the first word that is neither a number
// nor one of the command's own words, or (a TASK START line naming no task,
// an ATAPASSWORD line without either) after the command word, and from
// there on every word
// but the command's own counts as secret, numbers too (a password may be
// made of digits), so that the echo, the event log and the process's
// argument vector show none of them. A TASK line of another task holds
// only the command's words and numbers, so it has no secret. A line whose
// command word names no command (mistyped, or left out) cannot be read by
// any grammar: every word after the command word counts as secret.
#pragma once

#include "frontend/arguments/SecretArgument.h"

#include <vector>

namespace Frontend {

// Where a command's secret word stands on a line in the command's form.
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
    // True when the first `count` words are a line in the command's form.
    bool (*inForm)(int count, char* const* words);
    // The command's own words, null-terminated: never a secret.
    const char* const* keywords;
    // On a line not in the form: the index from which every word but the
    // command's own counts as secret, or -1 when the line holds none.
    int (*secretStart)(int count, char* const* words);
};

// The rule of command word `word` (any case), or null for a command that
// takes no secret.
const SecretWordRule* secretWordRule(const char* word);

// The indices of the secret words among the first `count` words of `words`
// (the program's name first), in ascending order; empty when the line has
// none.
std::vector<int> secretWordIndices(int count, char* const* words);

class CommandLineSecrets {
public:
    // Finds the secret words among the first `count` words of `argv` (the
    // trailing option words left out), copies them and overwrites each in
    // `argv` with '*', one for each character.
    CommandLineSecrets(int argc, char** argv, int count);
    // Wipes the private copies.
    ~CommandLineSecrets();
    CommandLineSecrets(const CommandLineSecrets&) = delete;
    CommandLineSecrets& operator=(const CommandLineSecrets&) = delete;

    // The words of the line, null-terminated: argv's own, with the private
    // copies in the secret words' places until wipe().
    char** words() { return words_.data(); }
    // True when word `index` of the line is a secret word.
    bool isSecret(int index) const;
    // True while the private copies hold the words.
    bool holdsSecret() const { return holds_; }
    // Wipes the private copies in place (their memory stays this object's
    // until it goes); words() then gives argv's overwritten words.
    void wipe();

private:
    char** argv_;
    std::vector<char*> words_;
    std::vector<int> secretIndices_;
    std::vector<std::vector<char>> copies_;
    bool holds_ = false;
};

} // namespace Frontend
