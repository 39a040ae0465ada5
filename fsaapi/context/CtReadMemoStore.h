// The kept answers of one open adapter as both halves of the memo reach
// them: the answers kept, the lock that guards every adapter's, what drops
// them, and the look-up and keeping of one read under its key. The reads
// that ask the adapter through the container-command exchange
// (ctrequests/exchange/CtReadMemo.h) and those given their own sender
// (CtReadMemoKeeping.h) both keep their answers here.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/clock/FaosTime.h"
#include "fsaapi/context/FsaContext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

struct CtReadMemo {
    struct Answer {
        uint32_t status = 0;
        uint32_t result1 = 0;
        uint32_t result2 = 0;
        uint32_t result3 = 0;
        std::string bytes;
    };
    // What a read is kept under: its subcommand, parameter 0, parameter 1
    // and answer size, and its request data. A request of zeros only (a
    // cleared request block) keeps just its size.
    struct Words {
        uint32_t subcommand = 0;
        uint32_t param0 = 0;
        uint32_t param1 = 0;
        uint32_t answerSize = 0;
        bool operator==(const Words& other) const
        {
            return subcommand == other.subcommand && param0 == other.param0 && param1 == other.param1 &&
                   answerSize == other.answerSize;
        }
    };
    struct Key {
        Words words;
        std::string_view request;
    };
    struct Entry {
        Words words;
        uint32_t requestSize;
        std::string request; // empty for a request of zeros
        Answer answer;
    };
    // The entries by the hash of their key; a hash shared by two keys
    // holds both.
    using Entries = std::unordered_multimap<size_t, Entry>;
    Entries answers;
    // The answers that describe the adapter, kept apart: from the open on
    // they outlive the calls (see openHold).
    Entries adapterAnswers;
    // What was learnt from the kernel, kept only while a holder holds.
    std::unordered_map<std::string, std::string> heldFacts;
    // Counts the drops, so that an answer read across one is not kept.
    uint64_t drops = 0;
    // The API's sleep count when the answers were kept: a sleep since
    // (a caller polling for a change) drops them.
    uint64_t sleeps = 0;
    // The public calls running on the adapter, and the callers holding
    // the answers across calls.
    unsigned calls = 0;
    unsigned holders = 0;
    // Set by the open: the answers that describe the adapter are kept
    // across calls until the first holder ends or anything drops them.
    bool openHold = false;
};

namespace CtReadMemoStore {


// Guards every context's memo: the event thread drops it while a caller
// reads.
inline std::mutex g_memoLock;

inline CtReadMemo& memoOf(FSAAPI_CONTEXT* context)
{
    if (!context->m_readMemo)
        context->m_readMemo = std::make_shared<CtReadMemo>();
    return *context->m_readMemo;
}

inline void drop(CtReadMemo& memo)
{
    memo.answers.clear();
    memo.adapterAnswers.clear();
    memo.heldFacts.clear();
    memo.openHold = false;
    ++memo.drops;
}

// A sleep since the answers were kept drops them.
inline void dropIfSlept(CtReadMemo& memo)
{
    const uint64_t slept = faos_SleepCount();
    if (memo.sleeps != slept) {
        drop(memo);
        memo.sleeps = slept;
    }
}

// With no call running and no holder, the answers stand only beside a
// valid partition cache, which is built from them and trusted as long.
// The answers that describe the adapter stay while the open holds them.
inline void dropWhenIdle(const FSAAPI_CONTEXT& context, CtReadMemo& memo)
{
    if (memo.calls != 0 || memo.holders != 0 || context.m_cacheValid != 0)
        return;
    if (!memo.openHold) {
        drop(memo);
        return;
    }
    memo.answers.clear();
    memo.heldFacts.clear();
    ++memo.drops;
}

// Device control reads are kept beside the container reads under keys of
// their own: their subcommand word carries this mark.
constexpr uint32_t ControlReadMark = 0x80000000u;

enum class Kept { NotKeeping, Missing, Found };

// Looks `key` up while the answers are kept; a hit is given to the
// caller by `give`, under the lock. `dropsBefore` is what a later keep()
// compares with.
// Which answers a read belongs to.
enum class Describes { Configuration, Adapter };

inline bool keeping(const CtReadMemo& memo, Describes what)
{
    return memo.calls != 0 || memo.holders != 0 || (what == Describes::Adapter && memo.openHold);
}

inline CtReadMemo::Entries& answersOf(CtReadMemo& memo, Describes what)
{
    return what == Describes::Adapter ? memo.adapterAnswers : memo.answers;
}

inline bool allZero(std::string_view bytes)
{
    static const char zeros[256] = {};
    for (size_t at = 0; at < bytes.size(); at += sizeof zeros) {
        const size_t width = std::min(sizeof zeros, bytes.size() - at);
        if (std::memcmp(bytes.data() + at, zeros, width) != 0)
            return false;
    }
    return true;
}

// The hash of a key and whether its request is all zeros, worked out once
// for its look-up and its keeping.
struct KeyView {
    explicit KeyView(const CtReadMemo::Key& given) : key(given), zeroRequest(allZero(given.request))
    {
        const uint32_t words[5] = {key.words.subcommand, key.words.param0, key.words.param1, key.words.answerSize,
                                   static_cast<uint32_t>(key.request.size())};
        hash = std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(words), sizeof words));
        if (!zeroRequest)
            hash ^= std::hash<std::string_view>()(key.request) * 31;
    }

    bool matches(const CtReadMemo::Entry& entry) const
    {
        return entry.words == key.words && entry.requestSize == key.request.size() &&
               (zeroRequest ? entry.request.empty() : entry.request == key.request);
    }

    const CtReadMemo::Key& key;
    bool zeroRequest;
    size_t hash = 0;
};

inline CtReadMemo::Answer* findIn(CtReadMemo::Entries& entries, const KeyView& view)
{
    const auto range = entries.equal_range(view.hash);
    for (auto at = range.first; at != range.second; ++at)
        if (view.matches(at->second))
            return &at->second.answer;
    return nullptr;
}

template <class Give>
Kept lookUp(FSAAPI_CONTEXT* context, Describes what, const KeyView& key, Give& give, uint64_t& dropsBefore)
{
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    if (!keeping(memo, what))
        return Kept::NotKeeping;
    dropIfSlept(memo);
    if (!keeping(memo, what))
        return Kept::NotKeeping;
    dropsBefore = memo.drops;
    const CtReadMemo::Answer* found = findIn(answersOf(memo, what), key);
    if (found == nullptr)
        return Kept::Missing;
    give(*found);
    return Kept::Found;
}

// Keeps `answer` under `key` in place of what it held.
inline void keepIn(CtReadMemo::Entries& entries, const KeyView& view, CtReadMemo::Answer answer)
{
    if (CtReadMemo::Answer* kept = findIn(entries, view)) {
        *kept = std::move(answer);
        return;
    }
    const CtReadMemo::Key& key = view.key;
    entries.emplace(view.hash,
                    CtReadMemo::Entry{key.words, static_cast<uint32_t>(key.request.size()),
                                      view.zeroRequest ? std::string() : std::string(key.request), std::move(answer)});
}

// Keeps an answer read since lookUp(), unless the answers were dropped or
// stopped being kept meanwhile.
inline void keep(FSAAPI_CONTEXT* context, Describes what, const KeyView& key, CtReadMemo::Answer answer,
          uint64_t dropsBefore)
{
    std::lock_guard<std::mutex> hold(g_memoLock);
    CtReadMemo& memo = memoOf(context);
    if (memo.drops == dropsBefore && memo.sleeps == faos_SleepCount() && keeping(memo, what))
        keepIn(answersOf(memo, what), key, std::move(answer));
}

inline std::string bytesOf(const void* data, uint32_t size)
{
    return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
}

inline std::string_view viewOf(const void* data, uint32_t size)
{
    return data != nullptr ? std::string_view(static_cast<const char*>(data), size) : std::string_view();
}

// The read under `key`: answered by `give` from its kept answer, or sent by
// `send` and, when that succeeds, kept as `take` fills the answer in.
template <class Send, class Give, class Take>
FSA_STATUS remembered(FSAAPI_CONTEXT* context, Describes what, const CtReadMemo::Key& given, Send send, Give give,
                      Take take)
{
    uint64_t dropsBefore = 0;
    const KeyView key(given);
    const Kept found = lookUp(context, what, key, give, dropsBefore);
    if (found == Kept::NotKeeping)
        return send();
    if (found == Kept::Found)
        return FSA_STS_SUCCESS;
    const FSA_STATUS sent = send();
    CtReadMemo::Answer kept;
    if (sent != FSA_STS_SUCCESS)
        return sent;
    take(kept);
    keep(context, what, key, std::move(kept), dropsBefore);
    return sent;
}

// Information FIBs are kept under keys of their own: their subcommand word
// carries this mark and the FIB command.
constexpr uint32_t InformationMark = 0x40000000u;

} // namespace CtReadMemoStore
