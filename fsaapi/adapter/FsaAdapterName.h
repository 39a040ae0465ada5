// Adapter names as callers give them: an adapter name alone, or with a
// server (and a domain) in front, split into their three parts.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstddef>
#include <cwchar>

// The longest name the parser takes (one less than this).
constexpr size_t FSA_MAX_ADAPTER_NAME_TEXT = 1035;

// Splits `name` into its upper-cased adapter, server and domain parts, each
// copied with at most its size in characters and a zero (the buffers hold
// size + 1 characters). 1; 233 for a name of 1035 or more characters; 8
// for a name that is not of one of the accepted forms.
FSA_STATUS FsaParseAdapterName(const wchar_t* name, wchar_t* adapter, size_t adapterSize, wchar_t* server,
                               size_t serverSize, wchar_t* domain, size_t domainSize);
