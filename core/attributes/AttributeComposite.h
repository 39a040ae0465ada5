// A tree of attributes that travels inside one attribute value: a named
// value with an ordered list of shared child nodes. Operations that produce
// structured data (diagnostic data, report sections) build such trees and
// store the root as one attribute value holding a shared pointer to it.
#pragma once

#include <string>

#include "common/containers/List.h"
#include "common/containers/Pair.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeValue.h"

namespace Core {

class AttributeComposite;

class AttributeCompositeSubscriber {
public:
    using ChildList = Common::list<Common::shared_ptr<AttributeComposite>>;

    virtual ~AttributeCompositeSubscriber() = default;
    virtual void Receive(Common::shared_ptr<AttributeComposite> child) = 0;
    virtual ChildList::iterator clear(Common::shared_ptr<AttributeComposite> child) = 0;
};

// The node's name is `first`, its value `second`; whoever holds a node may
// read and replace both. Children are shared, not copied: one child may hang
// under several parents and lives while any of them holds it.
class AttributeComposite : public Common::pair<std::string, AttributeValue>, public AttributeCompositeSubscriber {
public:
    using const_iterator = ChildList::const_iterator;

    // Empty name, the empty text as value, no children.
    AttributeComposite();
    AttributeComposite(const std::string& name, const AttributeValue& value);
    explicit AttributeComposite(const Common::pair<std::string, AttributeValue>& attribute);
    // The copy shares the same child objects, in the same order.
    AttributeComposite(const AttributeComposite& other) = default;
    AttributeComposite& operator=(const AttributeComposite& other);
    ~AttributeComposite() override = default;

    // Appends the child; the same child given twice is listed twice.
    void Receive(Common::shared_ptr<AttributeComposite> child) override;
    // Detaches the first child that is this very object and returns the
    // position after it; the end position when it is not a child.
    ChildList::iterator clear(Common::shared_ptr<AttributeComposite> child) override;

    const_iterator beginChild() const;
    const_iterator endChild() const;

private:
    ChildList m_children;
};

// Base of the operations that hand attribute trees to a subscriber.
class AttributeCompositePublisher {
public:
    virtual ~AttributeCompositePublisher() = default;
    static void PublishAttributeComposite(AttributeCompositeSubscriber& subscriber,
                                          Common::shared_ptr<AttributeComposite> composite);
};

} // namespace Core
