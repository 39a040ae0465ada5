// The library object of this program: the plug-in whose only own work is
// to create the back end's System for each configuration read.
#pragma once

#include "RaidLib/NexlorPlugin.h"

class QorAdapter;
class QorSystem;

class QorLib : public NexlorPlugin {
public:
    QorLib();
    ~QorLib() override;

    // A new, empty QorSystem, owned by the caller; remembered as the last
    // one created.
    SystemInterface* newSystem() override;

    // Through the System created last (which the library's handles may
    // already have released: only valid while it is the current tree).
    unsigned long getNumQorAdapters() const;
    QorAdapter* getQorAdapter(unsigned long index) const;

private:
    QorSystem* pLastQorSystem = nullptr;
};
