// The "Errors" node of a device: the status messages of the device and of
// everything below it, as "Message" nodes.
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/CReportGenerator.h"
#include "diaglib/report/ReportVocabulary.h"

namespace KVXSDL_PRIVATE {

// ProcessDevice starts this afresh for each device node it builds, so a drive's message appears
// under the drive and again under each reported device above it.
void CReportGenerator::ProcessDeviceStatus(Common::shared_ptr<Core::Device> device, PropertyPtr target)
{
    if (device.isNull() || target.isNull())
        return;
    Common::map<std::string, std::string> status;
    CKWTPresenter::displayStatus(device, status);
    // The map is ordered by message text, its key; the value is the severity.
    for (const auto& entry : status)
        AddStatusMessage(device, target, entry.first, entry.second);
    // The same target goes down the recursion, so messages from all levels lie side by side and
    // the id tells their devices apart.
    for (auto it = device->beginChild(); it != device->endChild(); ++it)
        ProcessDeviceStatus(*it, target);
}

PropertyPtr CReportGenerator::AddStatusMessage(Common::shared_ptr<Core::Device> device, PropertyPtr target,
                                               const std::string& message, const std::string& severity)
{
    PropertyPtr node = makeProperty(ReportNode::Message);
    node->AddAttribute(ReportKey::Id, device->getValueFor("ATTR_NAME_UNIQUE_ID"));
    node->AddAttribute(ReportKey::MarketingName, CKWTPresenter::marketingName(device));
    node->AddAttribute(ReportKey::Severity, severity);
    node->AddAttribute(ReportKey::Message, message);
    // The node is already attached when it is returned, so a caller must not add it again.
    target->AddChild(node);
    return node;
}

} // namespace KVXSDL_PRIVATE
