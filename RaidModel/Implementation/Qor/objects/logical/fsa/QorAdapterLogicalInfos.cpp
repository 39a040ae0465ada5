// The controller's cached container descriptions.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"

// Looks up and fills the controller's list of drive descriptions; the pointer handed out is
// non-owning, null when no entry with container info carries the number.
QorLogicalDriveInfo* QorAdapter::getLogicalInfoByContainerNum(unsigned long containerNum) const
{
    for (const auto& info : m_logicalDriveInfos)
        if (info != nullptr && info->getContainerInfo() != nullptr && info->getContainerNum() == containerNum)
            return info.get();
    return nullptr;
}

// A null description is dropped, so no empty entry is added here.
void QorAdapter::addLogicalDriveInfo(std::shared_ptr<QorLogicalDriveInfo> info)
{
    if (info != nullptr)
        m_logicalDriveInfos.push_back(std::move(info));
}
