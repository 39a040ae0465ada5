/*
 * Copies the call's name into the guard, so the caller's text need not outlive the constructor.
 */
#include "fsaapi/core/FsaApiEntryExit.h"

#include <cstring>
#include <pthread.h>

FsaApiEntryExit::FsaApiEntryExit(const char* name) : m_threadId(static_cast<uint64_t>(pthread_self()))
{
    const char* text = name != nullptr ? name : "";
    // Cuts the name at 255 characters, leaving the last of the 256 bytes for the terminator.
    const size_t length = strnlen(text, MaxNameLength);
    std::memcpy(m_name, text, length);
    m_name[length] = '\0';
}
