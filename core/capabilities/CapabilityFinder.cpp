#include "core/capabilities/CapabilityFinder.h"

#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"

namespace Names = Interface::KAVUMod::Capability;

namespace Core {

CapabilityFinder::CapabilityFinder(Common::shared_ptr<Capability> start) : m_pStart(start) {}

void CapabilityFinder::Add(const Attribute& criterion)
{
    m_criteria.insert(criterion);
}

bool CapabilityFinder::isMatchFound(Common::shared_ptr<Capability> node) const
{
    if (!node)
        return false;
    for (auto it = m_criteria.begin(); it != m_criteria.end(); ++it) {
        if (!node->hasAttributeAndIs(it->first, it->second.text()))
            return false;
    }
    return true;
}

void CapabilityFinder::find(CapabilityList& out) const
{
    if (!m_pStart)
        return;
    for (auto it = m_pStart->beginChild(); it != m_pStart->endChild(); ++it) {
        if (isMatchFound(*it))
            out.push_back(*it);
    }
}

Common::shared_ptr<Capability> CapabilityFinder::find() const
{
    CapabilityList found;
    find(found);
    return found.empty() ? Common::shared_ptr<Capability>() : found.front();
}

void CapabilityFinder::findRecursive(CapabilityList& out, PathList& paths) const
{
    if (!m_pStart)
        return;
    findRecursive(out, paths, label(*m_pStart));
}

void CapabilityFinder::findRecursive(CapabilityList& out, PathList& paths, const std::string& prefix) const
{
    if (!m_pStart)
        return;
    for (auto it = m_pStart->beginChild(); it != m_pStart->endChild(); ++it) {
        const std::string path = prefix + "|" + label(**it);
        if (isMatchFound(*it)) {
            out.push_back(*it);
            paths.push_back(path);
        } else {
            CapabilityFinder below(*it);
            below.m_criteria = m_criteria;
            below.findRecursive(out, paths, path);
        }
    }
}

std::string CapabilityFinder::label(const Capability& node)
{
    const std::string& type = node.type();
    if (type == Names::ATTR_NAME_CAPABILITY)
        return "ROOT";
    if (type == Names::ATTR_NAME_CAPABILITY_CLASS)
        return node.getValueFor(Names::ATTR_NAME_ATTRIBUTE_NAME);
    if (type == Names::ATTR_NAME_CAPABILITY_INSTANCE) {
        for (auto it = node.beginAttribute(); it != node.endAttribute(); ++it) {
            if (it->first != Names::ATTR_NAME_CURRENT_VALUE && it->first != Names::ATTR_NAME_DEFAULT_VALUE)
                return it->second.text();
        }
    }
    return std::string();
}

} // namespace Core
