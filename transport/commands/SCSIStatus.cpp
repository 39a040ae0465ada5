#include "transport/commands/SCSIStatus.h"

#include <cstring>

#include "core/module/KAVUModVocabulary.h"
#include "transport/commands/CommandModVocabulary.h"

using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;
using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS;

const char* const SCSIStatus::DEFAULT_SUCCESS = ATTR_VALUE_STATUS_SUCCESS;
const char* const SCSIStatus::DEFAULT_FAILURE = ATTR_VALUE_STATUS_FAILURE;
const char* const SCSIStatus::DEFAULT_COMMUNICATION_ERROR =
    Interface::CommandMod::ATTR_VALUE_STATUS_COMMUNICATION_ERROR;

namespace {

bool sameKey(const SCSIStatus::StatusDescription& entry, unsigned short commandStatus, unsigned char scsiStatus,
             unsigned char senseKey, unsigned char asc, unsigned char ascq)
{
    return entry.commandStatus == commandStatus && entry.scsiStatus == scsiStatus && entry.senseKey == senseKey &&
           entry.asc == asc && entry.ascq == ascq;
}

bool fits(unsigned char pattern, unsigned char value) { return pattern == SCSIStatus::Any || pattern == value; }

} // namespace

Common::list<SCSIStatus::StatusDescription>& getStatusDescriptionList()
{
    static Common::list<SCSIStatus::StatusDescription> s_statusDescriptionList;
    static bool initialised = false;
    if (!initialised) {
        initialised = true;
        const unsigned char any = SCSIStatus::Any;
        s_statusDescriptionList.push_back({0, 0, 0, 0, 0, ATTR_VALUE_STATUS_SUCCESS});
        s_statusDescriptionList.push_back({2, any, any, any, any, ATTR_VALUE_STATUS_SUCCESS});
        s_statusDescriptionList.push_back({3, any, any, any, any, ATTR_VALUE_STATUS_SUCCESS});
        s_statusDescriptionList.push_back({4, any, any, any, any, ATTR_VALUE_STATUS_FAILURE});
    }
    return s_statusDescriptionList;
}

Common::list<SCSIStatus::LowLevelStatusDescription>& getLowLevelStatusDescriptionList()
{
    static Common::list<SCSIStatus::LowLevelStatusDescription> s_lowLevelStatusDescriptionList;
    static bool initialised = false;
    if (!initialised) {
        initialised = true;
        s_lowLevelStatusDescriptionList.push_back({0, ATTR_VALUE_STATUS_SUCCESS});
    }
    return s_lowLevelStatusDescriptionList;
}

void SCSIStatus::AddStatusDescription(const unsigned short& commandStatus, const unsigned char& scsiStatus,
                                      const unsigned char& senseKey, const unsigned char& asc,
                                      const unsigned char& ascq, const char* text)
{
    RemoveStatusDescription(commandStatus, scsiStatus, senseKey, asc, ascq);
    getStatusDescriptionList().push_back({commandStatus, scsiStatus, senseKey, asc, ascq, text});
}

void SCSIStatus::RemoveStatusDescription(const unsigned short& commandStatus, const unsigned char& scsiStatus,
                                         const unsigned char& senseKey, const unsigned char& asc,
                                         const unsigned char& ascq)
{
    auto& list = getStatusDescriptionList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (sameKey(*it, commandStatus, scsiStatus, senseKey, asc, ascq)) {
            list.erase(it);
            return;
        }
    }
}

void SCSIStatus::AddStatusDescription(const int& lowLevelStatus, const char* text)
{
    RemoveStatusDescription(lowLevelStatus);
    getLowLevelStatusDescriptionList().push_back({lowLevelStatus, text});
}

void SCSIStatus::RemoveStatusDescription(const int& lowLevelStatus)
{
    auto& list = getLowLevelStatusDescriptionList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->lowLevelStatus == lowLevelStatus) {
            list.erase(it);
            return;
        }
    }
}

const SCSIStatus::StatusDescription* SCSIStatus::matchingDescription() const
{
    for (const StatusDescription& entry : getStatusDescriptionList()) {
        if ((entry.commandStatus == AnyCommandStatus || entry.commandStatus == m_commandStatus) &&
            fits(entry.scsiStatus, m_scsiStatus) && fits(entry.senseKey, m_senseKey) && fits(entry.asc, m_asc) &&
            fits(entry.ascq, m_ascq))
            return &entry;
    }
    return nullptr;
}

void SCSIStatus::resetOutcome()
{
    m_reached = true;
    m_lowLevelStatus = 0;
    m_commandStatus = 0;
    m_scsiStatus = 0;
    m_senseKey = 0;
    m_asc = 0;
    m_ascq = 0;
    std::memset(m_senseKeySpecific, 0, sizeof m_senseKeySpecific);
    m_incompleteAnswer = false;
}

void SCSIStatus::markNotDelivered(int lowLevelStatus)
{
    m_lowLevelStatus = lowLevelStatus;
    m_reached = false;
}

const char* SCSIStatus::statusDescription() const
{
    if (m_reached && m_incompleteAnswer)
        return DEFAULT_FAILURE;
    if (m_reached) {
        const StatusDescription* entry = matchingDescription();
        return entry != nullptr ? entry->text : DEFAULT_FAILURE;
    }
    for (const LowLevelStatusDescription& entry : getLowLevelStatusDescriptionList()) {
        if (entry.lowLevelStatus == m_lowLevelStatus)
            return entry.text;
    }
    return DEFAULT_COMMUNICATION_ERROR;
}

bool SCSIStatus::hasStatusDescription() const { return !m_reached || matchingDescription() != nullptr; }
