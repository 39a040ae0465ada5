// Selects nodes of a capability tree by attribute criteria, below one start
// node. A node matches when it holds every criterion's attribute with the
// criterion's text, byte for byte; with no criteria every node matches.
#pragma once

#include <string>

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/Attribute.h"

namespace Core {

class Capability;

class CapabilityFinder {
public:
    using CapabilityList = Common::list<Common::shared_ptr<Capability>>;
    using PathList = Common::list<std::string>;

    explicit CapabilityFinder(Common::shared_ptr<Capability> start);

    // Sets the criterion of that name, replacing an earlier one.
    void Add(const Attribute& criterion);

    bool isMatchFound(Common::shared_ptr<Capability> node) const;

    // Appends every matching direct child of the start node, in child order;
    // `out` is not emptied first. Grandchildren are not looked at.
    void find(CapabilityList& out) const;
    // The first matching direct child, or an empty pointer.
    Common::shared_ptr<Capability> find() const;

    // Depth first below the start node: a matching node is reported (and not
    // descended into), any other node is searched below. Each hit's path is
    // the labels from the start node down to it, joined by "|": "ROOT" for a
    // plain node, a class's argument name, an instance's value.
    void findRecursive(CapabilityList& out, PathList& paths) const;
    void findRecursive(CapabilityList& out, PathList& paths, const std::string& path) const;

    // The label of a node in a search path.
    static std::string label(const Capability& node);

private:
    Common::shared_ptr<Capability> m_pStart;
    Common::map<std::string, AttributeValue> m_criteria;
};

} // namespace Core
