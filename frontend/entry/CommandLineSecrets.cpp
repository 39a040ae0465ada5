#include "frontend/entry/CommandLineSecrets.h"

#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/entry/CommandTable.h"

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
    if (comma == nullptr || !isNumber(comma + 1))
        return false;
    const std::string first(word, static_cast<std::size_t>(comma - word));
    return isNumber(first.c_str());
}

// True when a command of the table bears `word`.
bool namesCommand(const char* word)
{
    size_t count = 0;
    const CommandRow* rows = commandRows(count);
    for (size_t i = 0; i < count; ++i)
        if (rows[i].create != nullptr && sameWord(word, rows[i].word))
            return true;
    return false;
}

//   ATAPASSWORD <Controller#> SET|CLEAR <password> <Channel# ID#>
bool ataPasswordInForm(int count, char* const* words)
{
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
    int next = 5 + used;
    if (next >= count || !sameWord(words[next], "secureerase"))
        return false;
    if (++next == count)
        return true;
    if (sameWord(words[next], "Pattern") && next + 1 < count && isNumber(words[next + 1]))
        return next + 2 == count;
    ++next; // the password
    if (next < count && sameWord(words[next], "Pattern"))
        ++next;
    if (next < count && isNumber(words[next]))
        ++next;
    return next == count;
}

constexpr const char* AtaPasswordWords[] = {"SET", "CLEAR", nullptr};
constexpr const char* TaskWords[] = {"START",      "STOP",         "LOGICALDRIVE",   "TEMBRA", "DEVICE", "all",
                                     "secureerase", "Pattern",      "force",          "verify", "verify_fix",
                                     "clear",       "initialize",   "uninitialize",   "COHERENCYCHECK",
                                     "Always",      "Once",         nullptr};
// The words that name the task of a TASK START line.
constexpr const char* TaskNames[] = {"secureerase",  "verify",         "verify_fix", "clear",
                                     "initialize",   "uninitialize",   "COHERENCYCHECK", nullptr};

bool inList(const char* const* list, const char* word)
{
    for (const char* const* entry = list; *entry != nullptr; ++entry)
        if (sameWord(word, *entry))
            return true;
    return false;
}

// On a line not in the command's form: the index right after the first
// word of `leading`, or of the first word that is neither a number (a
// channel and device pair among them) nor one of `keywords`, whichever
// comes first; -1 when the line has neither.
int firstPossibleSecret(int count, char* const* words, const char* const* leading, const char* const* keywords)
{
    for (int i = FirstAnchorIndex; i < count; ++i) {
        if (words[i] == nullptr)
            continue;
        if (inList(leading, words[i]))
            return i + 1;
        if (!inList(keywords, words[i]) && !isNumberWord(words[i]))
            return i;
    }
    return -1;
}

// Every ATAPASSWORD line holds a password: after SET or CLEAR, at the
// first word of no use to the command, or else anywhere after the command
// word.
int ataPasswordSecretStart(int count, char* const* words)
{
    const int start = firstPossibleSecret(count, words, AtaPasswordWords, AtaPasswordWords);
    return start < 0 ? FirstAnchorIndex : start;
}

// A TASK line holds one after secureerase or at the first word of no use
// to the command; a START line that names no task may be an erase with
// its task word left out: anything after START may be its password.
int taskSecretStart(int count, char* const* words)
{
    constexpr const char* SecureErase[] = {"secureerase", nullptr};
    const int start = firstPossibleSecret(count, words, SecureErase, TaskWords);
    if (start >= 0 || count <= FirstAnchorIndex || !sameWord(words[FirstAnchorIndex], "START"))
        return start;
    for (int i = FirstAnchorIndex + 1; i < count; ++i)
        if (words[i] != nullptr && inList(TaskNames, words[i]))
            return -1;
    return FirstAnchorIndex + 1;
}

constexpr SecretWordRule Rules[] = {
    {"ATAPASSWORD", SecretPlace::AtPosition, 4, nullptr, nullptr, &ataPasswordInForm, AtaPasswordWords,
     &ataPasswordSecretStart},
    {"TASK", SecretPlace::AfterWord, 0, "secureerase", "Pattern", &secureEraseInForm, TaskWords, &taskSecretStart},
};

bool optionInsteadAt(const SecretWordRule& rule, int count, char* const* words, int index)
{
    return rule.optionInstead != nullptr && sameWord(words[index], rule.optionInstead) &&
           index + 1 < count && isNumber(words[index + 1]);
}

bool isKeyword(const SecretWordRule& rule, const char* word)
{
    return inList(rule.keywords, word);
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
    // A command word that names no command (mistyped, or left out): what
    // its words are cannot be told, so each of them may be a secret.
    if (!namesCommand(words[1])) {
        for (int i = FirstAnchorIndex; i < count; ++i)
            if (words[i] != nullptr)
                indices.push_back(i);
        return indices;
    }
    const SecretWordRule* rule = secretWordRule(words[1]);
    if (rule == nullptr)
        return indices;
    if (rule->inForm(count, words)) {
        const int placed = placedSecret(*rule, count, words);
        if (placed >= 0)
            indices.push_back(placed);
        return indices;
    }
    // A password may be made of digits: from where it may start, every
    // word but the command's own is taken for one.
    const int start = rule->secretStart(count, words);
    for (int i = start < 0 ? count : start; i < count; ++i)
        if (words[i] != nullptr && !isKeyword(*rule, words[i]))
            indices.push_back(i);
    return indices;
}

CommandLineSecrets::CommandLineSecrets(int argc, char** argv, int count) : argv_(argv)
{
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
    for (int index : secretIndices_)
        words_[static_cast<std::size_t>(index)] = argv_[index];
    holds_ = false;
}

} // namespace Frontend
