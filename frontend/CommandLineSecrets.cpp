/*
 * Finds which words of a line must be hidden and swaps them for private copies. A line that fits
 * its command's grammar gives at most one index, the password's own place. On a line that does not
 * fit, the words from index 2 on are hidden unless they are numbers or keywords of the command.
 * The constructor copies such a word before overwriting it in argv and points its own word list at
 * the copy. wipe() clears the copies and points the list back at argv, so the argv array has to
 * outlive the object.
 */
#include "frontend/CommandLineSecrets.h"

#include "frontend/ArgumentHelpers.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Frontend {

namespace {

constexpr int FirstAnchorIndex = 2;

bool isNumber(const char* word)
{
    return ascii2int(word) != INVALID;
}

// A number, or a channel and device written as one word ("0,6").
bool isNumberWord(const char* word)
{
    if (isNumber(word))
        return true;
    const char* comma = word == nullptr ? nullptr : std::strchr(word, ',');
    // The text after the first comma must be one plain number, so "0,6,1" is refused because "6,1"
    // is none.
    if (comma == nullptr || !isNumber(comma + 1))
        return false;
    const std::string first(word, static_cast<std::size_t>(comma - word));
    return isNumber(first.c_str());
}

//   ATAPASSWORD <Controller#> SET|CLEAR <password> <Channel# ID#>
bool ataPasswordInForm(int count, char* const* words)
{
    // Seven words counting the program's name: program, ATAPASSWORD, 1, SET, password, 0, 6. The
    // password is then at index 4, the position given in Rules.
    return count == 7 && isNumber(words[2]) && (sameWord(words[3], "SET") || sameWord(words[3], "CLEAR")) &&
           isNumber(words[5]) && isNumber(words[6]);
}

//   TASK START <Controller#> DEVICE <Channel# ID#> secureerase [<password>] [PATTERN] [<n>]
// A secure erase given PATTERN and a number right after the task word has
// no password.
bool secureEraseInForm(int count, char* const* words)
{
    if (count < 8 || !sameWord(words[2], "START") || !isNumber(words[3]) || !sameWord(words[4], "DEVICE"))
        return false;
    int32_t channel = 0, device = 0;
    const int used = getnextdevice(count - 5, const_cast<char**>(words + 5), channel, device);
    if (used < 0)
        return false;
    // getnextdevice uses one word for "0,6" and two for "0 6", so secureerase is expected at index
    // 6 or 7.
    int next = 5 + used;
    if (next >= count || !sameWord(words[next], "secureerase"))
        return false;
    if (++next == count)
        return true;
    // When PATTERN is the last word, no number follows it, so this test fails and the word is
    // counted as the password.
    if (sameWord(words[next], "Pattern") && next + 1 < count && isNumber(words[next + 1]))
        return next + 2 == count;
    ++next; // the password
    if (next < count && sameWord(words[next], "Pattern"))
        ++next;
    if (next < count && isNumber(words[next]))
        ++next;
    return next == count;
}

// These words stay readable on a line that is not in form. The closing null ends the loop in
// isKeyword, so a list must keep it.
constexpr const char* AtaPasswordWords[] = {"SET", "CLEAR", nullptr};
constexpr const char* TaskWords[] = {"START",      "STOP",         "LOGICALDRIVE",   "TEMBRA", "DEVICE", "all",
                                     "secureerase", "Pattern",      "force",          "verify", "verify_fix",
                                     "clear",       "initialize",   "uninitialize",   "COHERENCYCHECK",
                                     "Always",      "Once",         nullptr};

constexpr SecretWordRule Rules[] = {
    {"ATAPASSWORD", SecretPlace::AtPosition, 4, nullptr, nullptr, &ataPasswordInForm, AtaPasswordWords},
    {"TASK", SecretPlace::AfterWord, 0, "secureerase", "Pattern", &secureEraseInForm, TaskWords},
};

bool optionInsteadAt(const SecretWordRule& rule, int count, char* const* words, int index)
{
    return rule.optionInstead != nullptr && sameWord(words[index], rule.optionInstead) &&
           index + 1 < count && isNumber(words[index + 1]);
}

bool isKeyword(const SecretWordRule& rule, const char* word)
{
    for (const char* const* keyword = rule.keywords; *keyword != nullptr; ++keyword)
        if (sameWord(word, *keyword))
            return true;
    return false;
}

// The secret's index on a line in the command's form, or -1.
int placedSecret(const SecretWordRule& rule, int count, char* const* words)
{
    if (rule.place == SecretPlace::AtPosition)
        return rule.position < count ? rule.position : -1;
    for (int i = FirstAnchorIndex; i + 1 < count; ++i) {
        if (!sameWord(words[i], rule.anchor))
            continue;
        return optionInsteadAt(rule, count, words, i + 1) ? -1 : i + 1;
    }
    return -1;
}

} // namespace

const SecretWordRule* secretWordRule(const char* word)
{
    for (const SecretWordRule& rule : Rules)
        if (sameWord(word, rule.command))
            return &rule;
    return nullptr;
}

std::vector<int> secretWordIndices(int count, char* const* words)
{
    std::vector<int> indices;
    if (words == nullptr || count < 2)
        return indices;
    const SecretWordRule* rule = secretWordRule(words[1]);
    if (rule == nullptr)
        return indices;
    if (rule->inForm(count, words)) {
        const int placed = placedSecret(*rule, count, words);
        if (placed >= 0)
            indices.push_back(placed);
        return indices;
    }
    // For program, ATAPASSWORD, 1, SET, abc, 0 the form fails with six words. The numbers and SET
    // are passed over, and index 4 is returned.
    for (int i = FirstAnchorIndex; i < count; ++i)
        if (words[i] != nullptr && !isNumberWord(words[i]) && !isKeyword(*rule, words[i]))
            indices.push_back(i);
    return indices;
}

CommandLineSecrets::CommandLineSecrets(int argc, char** argv, int count) : argv_(argv)
{
    // With argc at 0 the word list is just the closing null and no index is found, so a null argv
    // is not read.
    if (argv == nullptr || argc < 0)
        argc = 0;
    words_.assign(argv, argv + argc);
    words_.push_back(nullptr);
    for (int index : secretWordIndices(count < argc ? count : argc, argv))
        if (argv[index] != nullptr)
            secretIndices_.push_back(index);
    // Each copy is made once, in its own buffer: a growing vector of them
    // would move (and free) none of the words' bytes.
    copies_.reserve(secretIndices_.size());
    for (int index : secretIndices_) {
        char* word = argv[index];
        // The copy includes the closing NUL and must be made before the scrub, which destroys the
        // typed text.
        copies_.emplace_back(word, word + std::strlen(word) + 1);
        scrubArgument(word);
        words_[static_cast<std::size_t>(index)] = copies_.back().data();
    }
    holds_ = !secretIndices_.empty();
}

CommandLineSecrets::~CommandLineSecrets()
{
    wipe();
}

bool CommandLineSecrets::isSecret(int index) const
{
    return std::find(secretIndices_.begin(), secretIndices_.end(), index) != secretIndices_.end();
}

void CommandLineSecrets::wipe()
{
    for (std::vector<char>& copy : copies_)
        wipeBytes(copy.data(), copy.size());
    // secretIndices_ is kept, so isSecret() gives the same answers after a wipe, and a second wipe
    // changes nothing.
    for (int index : secretIndices_)
        words_[static_cast<std::size_t>(index)] = argv_[index];
    holds_ = false;
}

} // namespace Frontend
