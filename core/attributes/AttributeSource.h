// The attribute bag that every device, operation result, filter result and
// capability node is built on: one value per name, kept in ascending byte
// order of the names.
//
// Lookups remember the last attribute found, so testing hasAttribute and then
// reading getValueFor of the same name costs one search. That memory makes
// even the const members writers: a bag shared between threads is guarded by
// its owner's lock.
#pragma once

#include <string>
#include <string_view>

#include "common/containers/Map.h"
#include "core/attributes/Attribute.h"
#include "core/attributes/AttributeEntries.h"
#include "core/attributes/AttributeSubscriber.h"

namespace Core {

class AttributeSource : public AttributeSubscriber {
public:
    using const_iterator = AttributeEntries::const_iterator;

    AttributeSource() = default;
    AttributeSource(const AttributeSource& other);
    AttributeSource& operator=(const AttributeSource& other);
    // Takes the other bag's attributes and leaves it empty; a device's own
    // bag is copied instead, never emptied.
    AttributeSource(AttributeSource&& other) noexcept;
    AttributeSource& operator=(AttributeSource&& other);
    ~AttributeSource() override = default;

    // Sets the attribute: adds it in name order, or replaces the value of the
    // entry of the same name in place.
    void Receive(const Attribute& attribute) override;
    // The same for an attribute handed over: it goes through the virtual
    // Receive above, so an override sees it, and this bag's own Receive
    // then takes its name and value instead of copying them (an override
    // reads the attribute before it hands it on).
    void Receive(Attribute&& attribute);
    // Merges another bag: every attribute of it, in its order, through this
    // bag's virtual Receive (so a class that overrides Receive sees each).
    void Receive(const AttributeSource& other);

    // Removes the named attribute; an absent name changes nothing.
    void Clear(const std::string& name) override;
    // Removes every attribute.
    void Clear();

    // The lookups take a name as a string or as a C string alike; a C
    // string is searched for as it stands, with no string made of it.
    bool hasAttribute(const std::string& name) const;
    bool hasAttribute(const char* name) const;
    // The value's text; empty text when the name is absent.
    std::string getValueFor(const std::string& name) const;
    std::string getValueFor(const char* name) const;
    // The value held under the name, where it lies, or null when absent;
    // valid until the bag next changes.
    const AttributeValue* heldValue(std::string_view name) const;
    // A copy of the typed value; a value holding the empty text when absent.
    AttributeValue getPublicValueFor(const std::string& name) const;
    AttributeValue getPublicValueFor(const char* name) const;
    // Present and its text equals `text` byte for byte.
    bool hasAttributeAndIs(const std::string& name, const std::string& text) const;
    bool hasAttributeAndIs(const std::string& name, const char* text) const;
    bool hasAttributeAndIs(const char* name, const std::string& text) const;
    bool hasAttributeAndIs(const char* name, const char* text) const;

    // Two-state attributes: ATTR_NAME_<stem> has the values
    // ATTR_VALUE_<stem>_TRUE and ATTR_VALUE_<stem>_FALSE. Only the tail after
    // the first (length of the name + 1) characters is compared.
    bool hasAttributeAndIsTrue(const std::string& name) const;
    bool hasAttributeAndIsFalse(const std::string& name) const;

    // The attributes in ascending name order; valid until the bag next
    // changes.
    const_iterator beginAttribute() const;
    const_iterator endAttribute() const;

protected:
    // True for the bag of a device in the tree (Device answers true).
    virtual bool isDeviceBag() const;
    // Told before every change of the bag: the name of the attribute about
    // to be set to `value` or removed (`value` null), or an empty name when
    // any of them may change (the bag emptied or assigned). The base does
    // nothing.
    virtual void attributeChanging(std::string_view name, const AttributeValue* value);

private:
    bool hasAttributeAndEndsWith(const std::string& name, const char* tail) const;
    const Attribute* lookUp(std::string_view name) const;
    bool isText(std::string_view name, std::string_view text) const;

    AttributeEntries m_attributes;
    // The attribute handed over to Receive while it passes through the
    // virtual Receive; null otherwise.
    const Attribute* m_handedOver = nullptr;
};

} // namespace Core
