// A type-erased value with a text form and an equality.
//
// An Any owns at most one ValueInterface; copying clones it. A Value<T> of
// a pointer type holds the pointer and does not own what it points to.
//
// The text of a held value comes from ValueText<T>: text strings as they
// are, C strings as their characters (a null pointer as the empty text),
// numbers in decimal, floating values with "%f", other pointers as their
// numeric value in decimal, shared pointers as "%llx:%lx" of the object
// address and the use count, lists as their elements' texts joined by one
// blank, Convertible objects through toString, anything else as the empty
// text. A type whose text form is not its toString (a Convertible that keeps
// its text elsewhere) specialises ValueText.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "common/Convertible.h"
#include "common/List.h"
#include "common/SharedPtr.h"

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
    };

    template <class T>
    class Value : public ValueInterface {
    public:
        explicit Value(const T& value) : m_value(value) {}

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

        const T& value() const { return m_value; }
        T& value() { return m_value; }

    private:
        T m_value;
    };

    Any() = default;

    // Holds a copy of the value; a character array is held as a pointer to
    // its first character.
    template <class T, class = std::enable_if_t<!std::is_same<std::decay_t<T>, Any>::value>>
    Any(const T& value) : m_content(new Value<std::decay_t<const T>>(value)) {}

    Any(const Any& other) : m_content(other.m_content ? other.m_content->clone() : nullptr) {}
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
    ~Any() { delete m_content; }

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
    template <class T>
    T* ptr()
    {
        if (!holds<T>())
            return nullptr;
        return &static_cast<Value<T>*>(m_content)->value();
    }

    const ValueInterface* content() const { return m_content; }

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
    ValueInterface* m_content = nullptr;
};

} // namespace Common
