#include "fsaapi/adapter/FsaAdapterName.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"

#include <cwctype>
#include <string>

namespace {

constexpr FSA_STATUS FSA_STS_NAME_TOO_LONG = 233;

enum class State {
    Start,
    OneBackslash,
    TwoBackslashes,
    ThreeBackslashes,
    Adapter,
    AdapterAfterBackslash,
    Server,
    ServerEnd,
    Domain,
    DomainEnd,
    DomainEnd2,
    Invalid,
};

struct Part {
    std::wstring text;
    size_t size;
    // False when the part would grow beyond its size plus one character.
    bool store(wchar_t c)
    {
        if (text.size() >= size + 1)
            return false;
        text.push_back(c);
        return true;
    }
};

bool blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

void copyOut(const Part& part, wchar_t* buffer)
{
    if (buffer == nullptr)
        return;
    const size_t n = part.text.size() < part.size ? part.text.size() : part.size;
    part.text.copy(buffer, n);
    buffer[n] = 0;
}

} // namespace

FSA_STATUS FsaParseAdapterName(const wchar_t* name, wchar_t* adapter, size_t adapterSize, wchar_t* server,
                               size_t serverSize, wchar_t* domain, size_t domainSize)
{
    FsaApiEntryExit trace("FsaParseAdapterName");
    if (name == nullptr)
        return FSA_STS_INVALID_ADAPTER_NAME;
    const size_t length = wcsnlen(name, FSA_MAX_ADAPTER_NAME_TEXT);
    if (length >= FSA_MAX_ADAPTER_NAME_TEXT)
        return FSA_STS_NAME_TOO_LONG;

    Part parts[3] = {{L"", adapterSize}, {L"", serverSize}, {L"", domainSize}};
    Part& adapterPart = parts[0];
    Part& serverPart = parts[1];
    Part& domainPart = parts[2];
    State state = State::Start;
    for (size_t i = 0; i < length && state != State::Invalid; ++i) {
        const wchar_t c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(name[i])));
        const bool backslash = c == L'\\';
        auto store = [&](Part& part, State next) { state = part.store(c) ? next : State::Invalid; };
        switch (state) {
        case State::Start:
            if (blank(c))
                break;
            if (backslash)
                state = State::OneBackslash;
            else if (i == 0)
                store(adapterPart, State::Adapter);
            break;
        case State::OneBackslash:
            if (backslash)
                state = State::TwoBackslashes;
            else
                store(adapterPart, State::Adapter);
            break;
        case State::TwoBackslashes:
            if (backslash)
                state = State::ThreeBackslashes;
            else
                store(serverPart, State::Server);
            break;
        case State::ThreeBackslashes:
            if (backslash)
                state = State::Invalid;
            else
                store(domainPart, State::Domain);
            break;
        case State::Adapter:
            store(adapterPart, backslash ? State::AdapterAfterBackslash : State::Adapter);
            break;
        case State::AdapterAfterBackslash:
            if (backslash)
                state = State::Invalid;
            else
                store(adapterPart, State::Adapter);
            break;
        case State::Server:
            if (backslash)
                state = State::ServerEnd;
            else
                store(serverPart, State::Server);
            break;
        case State::ServerEnd:
            if (backslash)
                state = State::Invalid;
            else
                store(adapterPart, State::Adapter);
            break;
        case State::Domain:
            if (backslash)
                state = State::DomainEnd;
            else
                store(domainPart, State::Domain);
            break;
        case State::DomainEnd:
            state = backslash ? State::DomainEnd2 : State::Invalid;
            break;
        case State::DomainEnd2:
            if (backslash)
                state = State::Invalid;
            else
                store(serverPart, State::Server);
            break;
        case State::Invalid:
            break;
        }
    }
    if (state != State::Adapter && state != State::Server && state != State::Domain)
        return FSA_STS_INVALID_ADAPTER_NAME;
    copyOut(adapterPart, adapter);
    copyOut(serverPart, server);
    copyOut(domainPart, domain);
    return FSA_STS_SUCCESS;
}
