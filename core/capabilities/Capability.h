// A node of the tree by which a write operation describes what it accepts:
// under a plain root, one class node per argument; under a class of a closed
// range, one instance node per allowed value, flagged when it is the default
// or the current setting; under an instance, further classes for arguments
// that exist only when that value is chosen. An open-range class states its
// bounds as its own attributes instead.
//
// What a node is (plain, class or instance) is decided by its type text
// alone, never by the class it was built as, so a clone of a class still
// behaves as a class.
#pragma once

#include <string>

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributePublisher.h"
#include "core/attributes/AttributeSource.h"

namespace Core {

class Capability;

class CapabilitySubscriber {
public:
    virtual ~CapabilitySubscriber() = default;
    virtual void Subscribe(Common::shared_ptr<Capability> child) = 0;
    virtual void Unsubscribe(Common::shared_ptr<Capability> child) = 0;
};

class Capability : public AttributePublisher, public AttributeSource, public CapabilitySubscriber {
public:
    using ChildList = Common::list<Common::shared_ptr<Capability>>;
    using const_iterator = ChildList::const_iterator;

    // A plain node: type "ATTR_NAME_CAPABILITY", no attributes, no children.
    Capability();
    // Copies attributes and type; the children are the same objects, shared.
    Capability(const Capability& other) = default;
    Capability& operator=(const Capability& other);
    ~Capability() override = default;

    // A deep copy of the whole subtree, sharing nothing with this one.
    Common::shared_ptr<Capability> clone() const;

    const std::string& type() const;

    const_iterator beginChild() const;
    const_iterator endChild() const;

    // Appends the child. An instance subscribed to a class first states its
    // value under the class's argument name (in place of
    // "ATTR_NAME_CAPABILITY_INSTANCE") and replaces any older child of the
    // class holding the same value.
    void Subscribe(Common::shared_ptr<Capability> child) override;
    // Removes the first child that is this very object.
    void Unsubscribe(Common::shared_ptr<Capability> child) override;

protected:
    explicit Capability(const std::string& type);

private:
    std::string m_type;
    ChildList m_children;
};

} // namespace Core

// One argument of an operation: which attribute carries it, the kind of
// value, one value or several, how the value is given and whether the range
// is open (bounds) or closed (a list of instances).
class CapabilityClass : public Core::Capability {
public:
    CapabilityClass(const Core::AttributeValue& attributeName, const Core::AttributeValue& instanceType,
                    const Core::AttributeValue& cardinality, const Core::AttributeValue& action,
                    const Core::AttributeValue& range);
};

// One allowed value of an argument. The default and current markers are
// stored only when set; no false marker is ever stored.
class CapabilityInstance : public Core::Capability {
public:
    CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault, const bool& isCurrent);
};
