// The library object of this program: the plug-in whose only own work is
// to create the back end's System for each configuration read.
#pragma once

#include "RaidLib/plugin/NexlorPlugin.h"

#include <memory>

class QorAdapter;
class QorSystem;

class QorLib : public NexlorPlugin {
public:
    QorLib();
    ~QorLib() override;

    // A new, empty QorSystem, owned by the caller; remembered as the last
    // one created.
    SystemInterface* newSystem() override;

    // Through the System created last; 0 and null once that System has
    // been deleted (the scratch System of disableDebugLogs, say).
    unsigned long getNumQorAdapters() const;
    QorAdapter* getQorAdapter(unsigned long index) const;

private:
    // Emptied by the System itself when it is deleted.
    std::shared_ptr<QorSystem*> pLastQorSystem = std::make_shared<QorSystem*>(nullptr);
};
