// A type-erased value with a text form and an equality.
//
// An Any holds at most one ValueInterface. A value whose copies cannot be
// told apart from it (a text, a number, an enumerator, a plain pointer) is
// shared between the copies of an Any, with a count of its holders, and is
// copied only when one holder asks for it to change (the non-constant ptr):
// copying such an Any allocates nothing. Any other value (a shared pointer,
// whose text shows its use count, a list, an object) is cloned for each
// copy, as its holders may tell copies apart. A Value<T> of a pointer type
// holds the pointer and does not own what it points to.
//
// The text of a held value comes from ValueText<T>: text strings as they
// are, C strings as their characters (a null pointer as the empty text),
// numbers in decimal, floating values with "%f", other pointers as their
// numeric value in decimal, shared pointers as "%llx:%lx" of the object
// address and the use count, lists as their elements' texts joined by one
// blank, Convertible objects through toString, anything else as the empty
// text. A type whose text form is not its toString (a Convertible that keeps
// its text elsewhere) specialises ValueText.
//
// A held text that carried a secret is wiped through `wipe`: at once when no
// other Any holds it, else marked, so that the last holder overwrites it as
// it lets it go (and a copy one of them detaches is marked too).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "common/containers/Convertible.h"
#include "common/containers/List.h"
#include "common/text/SecretWipe.h"
#include "common/containers/SharedPtr.h"

namespace Common {

template <class T, class Enable = void>
struct ValueText;

namespace AnyDetail {

template <class T, class = void>
struct HasEquality : std::false_type {};
template <class T>
struct HasEquality<T, std::void_t<decltype(bool(std::declval<const T&>() == std::declval<const T&>()))>>
    : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<shared_ptr<T>> : std::true_type {};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<list<T>> : std::true_type {};

// Copies of such a value are interchangeable, so the copies of an Any may
// hold one.
template <class T>
struct IsShareable
    : std::integral_constant<bool, std::is_same<T, std::string>::value || std::is_arithmetic<T>::value ||
                                       std::is_enum<T>::value || std::is_pointer<T>::value> {};

template <class T>
std::string decimal(T value)
{
    if constexpr (std::is_signed<T>::value)
        return std::to_string(static_cast<long long>(value));
    else
        return std::to_string(static_cast<unsigned long long>(value));
}

template <class T>
std::string textOf(const T& value)
{
    if constexpr (std::is_base_of<std::string, T>::value) {
        return value;
    } else if constexpr (std::is_same<T, const char*>::value || std::is_same<T, char*>::value) {
        return value == nullptr ? std::string() : std::string(value);
    } else if constexpr (std::is_same<T, bool>::value) {
        return value ? "1" : "0";
    } else if constexpr (std::is_integral<T>::value) {
        return decimal(value);
    } else if constexpr (std::is_enum<T>::value) {
        return decimal(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_floating_point<T>::value) {
        char text[512];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
        return text;
    } else if constexpr (std::is_pointer<T>::value) {
        char text[32];
        std::snprintf(text, sizeof text, "%llu",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value)));
        return text;
    } else if constexpr (IsSharedPtr<T>::value) {
        char text[64];
        std::snprintf(text, sizeof text, "%llx:%lx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value.get())),
                      static_cast<unsigned long>(value.use_count()));
        return text;
    } else if constexpr (IsList<T>::value) {
        std::string text;
        bool first = true;
        for (const auto& element : value) {
            if (!first)
                text += ' ';
            text += ValueText<std::decay_t<decltype(element)>>::of(element);
            first = false;
        }
        return text;
    } else if constexpr (std::is_base_of<Convertible, T>::value) {
        return value.toString();
    } else {
        return std::string();
    }
}

} // namespace AnyDetail

// The text form of a value held in an Any (see above).
template <class T, class Enable>
struct ValueText {
    static std::string of(const T& value) { return AnyDetail::textOf(value); }
};

class Any {
public:
    class ValueInterface {
    public:
        virtual ~ValueInterface() = default;
        virtual const std::type_info& type() const = 0;
        virtual ValueInterface* clone() const = 0;
        virtual std::string toString() const = 0;
        virtual bool operator==(const ValueInterface& other) const = 0;
        // Overwrites a held text in place (nothing for other values).
        virtual void overwrite() noexcept {}

    protected:
        explicit ValueInterface(bool shareable) : m_shareable(shareable) {}

    private:
        friend class Any;
        // The Anys that hold this value; more than one only when shareable.
        mutable std::atomic<unsigned long> m_holders{1};
        // Overwritten by the last holder before it is deleted.
        mutable std::atomic<bool> m_secret{false};
        const bool m_shareable;
    };

    template <class T>
    class Value : public ValueInterface {
    public:
        explicit Value(const T& value) : ValueInterface(AnyDetail::IsShareable<T>::value), m_value(value) {}
        explicit Value(T&& value) : ValueInterface(AnyDetail::IsShareable<T>::value), m_value(std::move(value)) {}

        const std::type_info& type() const override { return typeid(T); }
        ValueInterface* clone() const override { return new Value(m_value); }
        std::string toString() const override { return ValueText<T>::of(m_value); }

        // False unless the other one holds a T; then T's equality (false
        // for a type that has none).
        bool operator==(const ValueInterface& other) const override
        {
            if (other.type() != typeid(T))
                return false;
            if constexpr (AnyDetail::HasEquality<T>::value)
                return bool(m_value == static_cast<const Value&>(other).m_value);
            else
                return false;
        }

        void overwrite() noexcept override
        {
            if constexpr (std::is_same<T, std::string>::value)
                wipeText(m_value);
        }

        const T& value() const { return m_value; }
        T& value() { return m_value; }

    private:
        T m_value;
    };

    // The type held for a value given as T: a character array is held as a
    // pointer to its first (constant) character.
    template <class T>
    using Held = std::decay_t<const std::remove_reference_t<T>>;

    Any() = default;

    // Holds a copy of the value (a moved one when handed a temporary).
    template <class T, class = std::enable_if_t<!std::is_same<std::decay_t<T>, Any>::value>>
    Any(T&& value) : m_content(new Value<Held<T>>(std::forward<T>(value)))
    {
    }

    Any(const Any& other) : m_content(other.share()) {}
    Any(Any&& other) noexcept : m_content(other.m_content) { other.m_content = nullptr; }
    Any& operator=(const Any& other)
    {
        if (this != &other)
            Any(other).swap(*this);
        return *this;
    }
    Any& operator=(Any&& other) noexcept
    {
        if (this != &other)
            Any(std::move(other)).swap(*this);
        return *this;
    }
    ~Any() { release(); }

    bool empty() const { return m_content == nullptr; }
    // The held type; void when empty.
    const std::type_info& type() const { return m_content ? m_content->type() : typeid(void); }
    template <class T>
    bool holds() const { return m_content != nullptr && m_content->type() == typeid(T); }

    // The held value's text; empty when nothing is held.
    std::string toString() const { return m_content ? m_content->toString() : std::string(); }

    // A copy of the held value when it is exactly a T; otherwise a
    // default-constructed T. Nothing is thrown.
    template <class T>
    T get() const
    {
        if (const T* held = ptr<T>())
            return *held;
        return T();
    }
    // Not for bool: a test of an Any would read a held bool, not whether
    // something is held (use empty or get<bool>).
    template <class T, class = std::enable_if_t<!std::is_same<T, bool>::value>>
    explicit operator T() const { return get<T>(); }

    // The held value when it is exactly a T, else null.
    template <class T>
    const T* ptr() const
    {
        if (!holds<T>())
            return nullptr;
        return &static_cast<const Value<T>*>(m_content)->value();
    }
    // The same, to change: a value shared with other copies is first copied
    // for this one alone, so the others keep theirs. The pointer is this
    // Any's own until the Any is next copied.
    template <class T>
    T* ptr()
    {
        if (!holds<T>())
            return nullptr;
        detach();
        return &static_cast<Value<T>*>(m_content)->value();
    }

    // No other Any holds this one's value (true when nothing is held).
    bool soleHolder() const
    {
        return m_content == nullptr || m_content->m_holders.load(std::memory_order_acquire) == 1;
    }

    const ValueInterface* content() const { return m_content; }

    // Lets go of a value that carried a secret: a text held by no other Any
    // is overwritten now; one that others share stays theirs to read and is
    // overwritten by the last of them as it lets it go. This Any is left
    // empty.
    void wipe() noexcept
    {
        if (m_content == nullptr)
            return;
        m_content->m_secret.store(true, std::memory_order_release);
        release();
    }

    // Both empty, or values of one type that are equal.
    bool operator==(const Any& other) const
    {
        if (m_content == nullptr || other.m_content == nullptr)
            return m_content == other.m_content;
        return *m_content == *other.m_content;
    }
    bool operator!=(const Any& other) const { return !(*this == other); }

    void swap(Any& other) noexcept { std::swap(m_content, other.m_content); }
    friend void swap(Any& a, Any& b) noexcept { a.swap(b); }

private:
    // The value for a new copy: this one, one more holder, when shareable;
    // else a clone.
    ValueInterface* share() const
    {
        if (m_content == nullptr)
            return nullptr;
        if (!m_content->m_shareable)
            return cloneOf(*m_content);
        m_content->m_holders.fetch_add(1, std::memory_order_relaxed);
        return m_content;
    }

    // A copy of its own, marked as a secret when the value is one.
    static ValueInterface* cloneOf(const ValueInterface& value)
    {
        ValueInterface* copy = value.clone();
        if (value.m_secret.load(std::memory_order_acquire))
            copy->m_secret.store(true, std::memory_order_relaxed);
        return copy;
    }

    // The last holder deletes the value, overwriting it first when it was
    // marked as a secret.
    void release() noexcept
    {
        if (m_content != nullptr && m_content->m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            if (m_content->m_secret.load(std::memory_order_acquire))
                m_content->overwrite();
            delete m_content;
        }
        m_content = nullptr;
    }

    void detach()
    {
        if (soleHolder())
            return;
        ValueInterface* own = cloneOf(*m_content);
        release();
        m_content = own;
    }

    ValueInterface* m_content = nullptr;
};

} // namespace Common
