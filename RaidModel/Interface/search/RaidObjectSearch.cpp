// The searches of a node that look into the concrete classes below it:
// logical drives by address (through the open index where there is one)
// and the SAS phys of a subtree.
#include "RaidModel/Interface/tree/RaidObject.h"

#include "RaidModel/Interface/objects/Adapter.h"
#include "RaidModel/Interface/objects/LogicalDrive.h"
#include "RaidModel/Interface/search/LogicalDriveIndex.h"
#include "RaidModel/Interface/physical/SASPhy.h"

RaidObject* RaidObject::firstLogicalDriveBelow(const Addr& addr) const
{
    for (RaidObject* child : children) {
        // The ID is compared first: it costs less than the class test.
        if (child->address.getLogicalDriveID() == addr.getLogicalDriveID() &&
            child->isInstanceOf("LogicalDrive")) {
            const Adapter* controller = static_cast<LogicalDrive*>(child)->getAdapter();
            if (controller != nullptr &&
                controller->getAddr().getAdapterID() == addr.getAdapterID())
                return child;
        }
        if (RaidObject* found = child->firstLogicalDriveBelow(addr))
            return found;
    }
    return nullptr;
}

RaidObject* RaidObject::findLogicalDrive(const Addr& addr)
{
    RaidObject* root = getRoot();
    if (LogicalDriveIndex* index = LogicalDriveIndex::openFor(root))
        return index->find(addr);
    return root->firstLogicalDriveBelow(addr);
}

std::vector<SASPhy*> RaidObject::getSASPhys() const
{
    RaidObjectList nodes;
    getChildren(nodes, "SASPhy", true, true);
    std::vector<SASPhy*> phys;
    phys.reserve(nodes.size());
    for (RaidObject* node : nodes)
        phys.push_back(static_cast<SASPhy*>(node));
    return phys;
}
