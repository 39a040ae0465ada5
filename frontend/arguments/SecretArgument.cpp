#include "frontend/arguments/SecretArgument.h"

#include <cstring>

SecretArgument::~SecretArgument()
{
    clear();
}

void SecretArgument::take(char* word)
{
    clear();
    if (word == nullptr)
        return;
    const std::size_t length = std::strlen(word);
    // One allocation with the terminator: growing the buffer afterwards
    // would leave an unwiped copy behind in the freed one.
    text_.assign(word, word + length + 1);
    scrubArgument(word);
}

void SecretArgument::clear()
{
    if (!text_.empty())
        wipeBytes(text_.data(), text_.size());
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

void wipeBytes(char* bytes, std::size_t length)
{
    volatile char* p = bytes;
    for (std::size_t i = 0; i < length; ++i)
        p[i] = 0;
}
