#include "RaidModel/Interface/search/SASPhySearch.h"

#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/tree/RaidObject.h"

std::vector<SASPhy*> sasPhysBelow(const RaidObject& node)
{
    RaidObjectList nodes;
    node.getChildren(nodes, "SASPhy", true, true);
    std::vector<SASPhy*> phys;
    phys.reserve(nodes.size());
    for (RaidObject* found : nodes)
        phys.push_back(static_cast<SASPhy*>(found));
    return phys;
}
