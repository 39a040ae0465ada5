// dynamic_cast for a hot path, remembered per dynamic type.
//
// Where a cast from a subobject lands depends only on the complete object's
// type and on which subobject of that type the pointer names (its distance
// from the start of the complete object). Each thread keeps the answers for
// the last few such pairs as a distance to add (or "not castable"); any
// other pair is cast with dynamic_cast and remembered. Nothing kept can go
// stale: a type's layout never changes while the program runs.
//
// For class hierarchies without virtual bases only: a virtual base lies
// elsewhere while its object is still being built than it does once the
// object is complete, under the same type.
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace Common {

template <class To, class From>
To* rememberedCast(From* from)
{
    static_assert(std::is_polymorphic<From>::value, "a remembered cast starts from a polymorphic object");
    if (from == nullptr)
        return nullptr;
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t fromTop = 0; // distance of the subobject from the complete object
        std::ptrdiff_t shift = 0;   // distance from the subobject to the cast's answer
        bool castable = false;
    };
    constexpr unsigned slots = 8;
    thread_local Known known[slots];
    thread_local unsigned next = 0;

    const char* const start = reinterpret_cast<const char*>(from);
    const std::type_info* const type = &typeid(*from);
    const std::ptrdiff_t fromTop = start - static_cast<const char*>(dynamic_cast<const void*>(from));
    for (const Known& entry : known) {
        if (entry.type == type && entry.fromTop == fromTop) {
            if (!entry.castable)
                return nullptr;
            return reinterpret_cast<To*>(const_cast<char*>(start) + entry.shift);
        }
    }
    To* const answer = dynamic_cast<To*>(from);
    Known& entry = known[next++ % slots];
    entry.type = type;
    entry.fromTop = fromTop;
    entry.castable = answer != nullptr;
    entry.shift = answer != nullptr ? reinterpret_cast<const char*>(answer) - start : 0;
    return answer;
}

} // namespace Common
