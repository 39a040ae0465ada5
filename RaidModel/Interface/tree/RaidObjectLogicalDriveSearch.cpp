// The search of a tree for a logical drive by address: through the index
// open over the tree where there is one, else by a walk in pre-order.
#include "RaidModel/Interface/tree/RaidObject.h"

#include "RaidModel/Interface/tree/LogicalDriveIndex.h"

RaidObject* RaidObject::firstLogicalDriveBelow(const Addr& addr) const
{
    for (RaidObject* child : children) {
        // The ID is compared first: it costs less than the class test.
        if (child->address.getLogicalDriveID() == addr.getLogicalDriveID() &&
            child->isInstanceOf("LogicalDrive")) {
            const RaidObject* controller = child->controllerOfLogicalDrive();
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
