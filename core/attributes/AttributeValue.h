// The value of an attribute: a text, or a typed value with a text form (a
// number, a map or pair of attribute values, a list of results, a shared
// attribute tree, a pointer to a command record), held in a Common::Any.
// Every lookup, comparison and publication of attributes works on the text
// form. Copies of a text or a number share the held value (see Common::Any).
#pragma once

#include <string>
#include <type_traits>

#include "common/containers/Any.h"
#include "common/containers/Convertible.h"

namespace Core {

class AttributeValue : public Common::Convertible {
    template <class T>
    using IsTyped = std::integral_constant<bool, !std::is_same<std::decay_t<T>, AttributeValue>::value &&
                                                     !std::is_same<std::decay_t<T>, std::string>::value &&
                                                     !std::is_same<std::decay_t<T>, const char*>::value &&
                                                     !std::is_same<std::decay_t<T>, char*>::value &&
                                                     !std::is_same<std::decay_t<T>, Common::Any>::value>;

public:
    // The empty text.
    AttributeValue();
    // A copy of the text, held as std::string (a null pointer gives the empty
    // text). C strings are always copied, never kept as pointers.
    AttributeValue(const char* text);
    AttributeValue(char* text);
    AttributeValue(const std::string& text);
    AttributeValue(std::string&& text);
    // A copy of a typed value.
    template <class T, class = std::enable_if_t<IsTyped<T>::value>>
    AttributeValue(const T& value) : m_value(value)
    {
    }
    // The held value of an Any as it stands; an empty Any holds nothing.
    explicit AttributeValue(const Common::Any& value) : m_value(value) {}
    AttributeValue(const AttributeValue& other) = default;
    AttributeValue& operator=(const AttributeValue& other) = default;
    // The moved-from value holds nothing (its text is empty).
    AttributeValue(AttributeValue&& other) noexcept = default;
    AttributeValue& operator=(AttributeValue&& other) noexcept = default;
    ~AttributeValue() override = default;

    // The held value's text form; empty text when nothing is held.
    std::string text() const;
    // The text form is empty (a held text is looked at where it lies).
    bool isEmptyText() const;
    // The same text, through the Convertible slot.
    std::string toString() const override;

    // The held value.
    const Common::Any& any() const { return m_value; }
    // Something is held (a default-made value holds the empty text).
    bool hasValue() const { return !m_value.empty(); }
    template <class T>
    bool holds() const { return m_value.holds<T>(); }
    // A copy of the held value when it is exactly a T, else a default T.
    template <class T>
    T get() const { return m_value.get<T>(); }
    // Lets go of a value that carried a secret and leaves the empty text: a
    // held text is overwritten in place, at once when no other value shares
    // it, else by the last value that shares it as that one lets it go.
    void wipe();

    // The text forms are equal, byte for byte.
    bool operator==(const char* text) const;
    bool operator==(const std::string& text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator!=(const std::string& text) const { return !(*this == text); }
    // Typed equality: values of the same type that compare equal.
    bool operator==(const AttributeValue& other) const;
    bool operator!=(const AttributeValue& other) const { return !(*this == other); }

private:
    Common::Any m_value;
};

} // namespace Core
