// The SAS phys of a subtree, found by their class through the tree's walk.
#pragma once

#include <vector>

class RaidObject;
class SASPhy;

// Every SAS phy below `node`.
std::vector<SASPhy*> sasPhysBelow(const RaidObject& node);
