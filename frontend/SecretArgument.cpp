/*
 * Holds one password in a private buffer and overwrites both that buffer and the typed word
 * through volatile pointers, so the writes are not dropped.
 */
#include "frontend/SecretArgument.h"

#include <cstring>

namespace {

// A wipe the compiler may not drop as a dead store.
void wipe(char* bytes, std::size_t length)
{
    volatile char* p = bytes;
    for (std::size_t i = 0; i < length; ++i)
        p[i] = 0;
}

} // namespace

SecretArgument::~SecretArgument()
{
    clear();
}

void SecretArgument::take(char* word)
{
    // Runs before the null test, so taking null also forgets the earlier password.
    clear();
    if (word == nullptr)
        return;
    const std::size_t length = std::strlen(word);
    text_.assign(word, word + length);
    text_.push_back('\0');
    scrubArgument(word);
}

void SecretArgument::clear()
{
    if (!text_.empty())
        wipe(text_.data(), text_.size());
    text_.clear();
    text_.shrink_to_fit();
}

void scrubArgument(char* word)
{
    if (word == nullptr)
        return;
    volatile char* p = word;
    for (; *p != '\0'; ++p)
        *p = '*';
}
