#include "RaidModel/Implementation/Qor/objects/physical/framework/QorDrivesByUniqueId.h"

#include "RaidLib/library/FilterCollection.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "common/containers/RememberedCast.h"

namespace {

thread_local QorDrivesByUniqueId* t_open = nullptr;

// Every hard drive of the controller, sorted as the drive collection sorts
// them, handed to `take`.
template <class Take> void eachDrive(QorAdapter* controller, Take take)
{
    FilterCollection drives(controller);
    drives.apply("HardDrive", true);
    for (int i = 0; i < drives.size(); ++i)
        if (auto* drive = Common::rememberedCast<QorHardDrive>(drives.elementAt(i)))
            take(drive);
}

} // namespace

QorDrivesByUniqueId::QorDrivesByUniqueId(QorAdapter* controller) : m_controller(controller), m_outer(t_open)
{
    if (controller != nullptr)
        eachDrive(controller, [this](QorHardDrive* drive) { m_drives[drive->getUniqueId()].push_back(drive); });
    t_open = this;
}

QorDrivesByUniqueId::~QorDrivesByUniqueId() { t_open = m_outer; }

bool QorDrivesByUniqueId::isOpenFor(const QorAdapter* controller)
{
    for (const QorDrivesByUniqueId* index = t_open; index != nullptr; index = index->m_outer)
        if (index->m_controller == controller)
            return true;
    return false;
}

void QorDrivesByUniqueId::drivesOf(QorAdapter* controller, const std::string& id, std::vector<QorHardDrive*>& drives)
{
    drives.clear();
    for (const QorDrivesByUniqueId* index = t_open; index != nullptr; index = index->m_outer) {
        if (index->m_controller != controller)
            continue;
        const auto found = index->m_drives.find(id);
        if (found != index->m_drives.end())
            drives.assign(found->second.begin(), found->second.end());
        return;
    }
    eachDrive(controller, [&](QorHardDrive* drive) {
        if (drive->getUniqueId() == id)
            drives.push_back(drive);
    });
}
