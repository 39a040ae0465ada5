#include "frontend/CommandLineSecrets.h"

#include "frontend/ArgumentHelpers.h"

#include <cstring>

namespace Frontend {

namespace {

// The commands that take a secret word, and where it stands:
//   ATAPASSWORD <Controller#> SET|CLEAR <password> <Channel# ID#>
//   TASK START <Controller#> DEVICE <Channel# ID#> secureerase [<password>] [PATTERN <n>]
// A secure erase given PATTERN and a number right after the task word has
// no password.
constexpr SecretWordRule Rules[] = {
    {"ATAPASSWORD", SecretPlace::AtPosition, 4, nullptr, nullptr},
    {"TASK", SecretPlace::AfterWord, 0, "secureerase", "Pattern"},
};

constexpr int FirstAnchorIndex = 2;

bool optionInsteadAt(const SecretWordRule& rule, int count, char* const* words, int index)
{
    return rule.optionInstead != nullptr && sameWord(words[index], rule.optionInstead) &&
           index + 1 < count && ascii2int(words[index + 1]) != INVALID;
}

} // namespace

const SecretWordRule* secretWordRule(const char* word)
{
    for (const SecretWordRule& rule : Rules)
        if (sameWord(word, rule.command))
            return &rule;
    return nullptr;
}

int secretWordIndex(int count, char* const* words)
{
    if (words == nullptr || count < 2)
        return -1;
    const SecretWordRule* rule = secretWordRule(words[1]);
    if (rule == nullptr)
        return -1;
    if (rule->place == SecretPlace::AtPosition)
        return rule->position < count ? rule->position : -1;
    for (int i = FirstAnchorIndex; i + 1 < count; ++i) {
        if (!sameWord(words[i], rule->anchor))
            continue;
        return optionInsteadAt(*rule, count, words, i + 1) ? -1 : i + 1;
    }
    return -1;
}

CommandLineSecrets::CommandLineSecrets(int argc, char** argv, int count) : argv_(argv)
{
    if (argv == nullptr || argc < 0)
        argc = 0;
    words_.assign(argv, argv + argc);
    words_.push_back(nullptr);
    secretIndex_ = secretWordIndex(count < argc ? count : argc, argv);
    if (secretIndex_ < 0 || argv[secretIndex_] == nullptr) {
        secretIndex_ = -1;
        return;
    }
    char* word = argv[secretIndex_];
    copy_.assign(word, word + std::strlen(word) + 1);
    scrubArgument(word);
    words_[secretIndex_] = copy_.data();
    holds_ = true;
}

CommandLineSecrets::~CommandLineSecrets()
{
    wipe();
}

void CommandLineSecrets::wipe()
{
    wipeBytes(copy_.data(), copy_.size());
    if (secretIndex_ >= 0)
        words_[secretIndex_] = argv_[secretIndex_];
    holds_ = false;
}

} // namespace Frontend
