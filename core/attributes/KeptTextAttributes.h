// Attributes of one name whose values are texts that recur (reasons,
// comments, statuses, operation names): each is made once per text and
// thread, and copied into a bag from then on, instead of being made anew
// with its name and value for every bag that receives it.
//
// What is kept is a function of the text alone and never changes, so it
// cannot go stale. A thread keeps at most a few thousand texts per name;
// beyond that it starts again from none. Every object of a thread lets its
// texts go as a re-enumeration ends on that thread, so that what a pass
// made does not outlive it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/attributes/Attribute.h"

namespace Core {

class KeptTextAttributes {
public:
    // `name` must outlive the object (a constant of the vocabulary).
    explicit KeptTextAttributes(const char* name);
    KeptTextAttributes(const KeptTextAttributes&) = delete;
    KeptTextAttributes& operator=(const KeptTextAttributes&) = delete;
    ~KeptTextAttributes();

    // The attribute (name, text), the text held as std::string. Valid until
    // the next call on this object or the end of a re-enumeration.
    const Attribute& of(std::string_view text);

private:
    // Lets the texts of every object of this thread go.
    static void dropAllOnThread();

    struct Entry {
        std::string text;
        Attribute attribute;
    };

    const char* m_name;
    // Keyed by views of the entries' own texts.
    std::unordered_map<std::string_view, std::unique_ptr<Entry>> m_entries;
    // The thread's objects are linked through here (no allocation).
    KeptTextAttributes* m_nextOnThread;
};

} // namespace Core
