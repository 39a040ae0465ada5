// Every current mode page of a SCSI device in its diagnostic data: the mode
// parameter header with its block descriptors, then one instance per page
// in ascending page code.
#include "operations/diagnostics/module/DiagnosticNodes.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/TypeProxy.h"
#include "transport/scsi/ModeSense10.h"

namespace Operations {

namespace {

using namespace DiagnosticNodes;

std::string bytesText(const std::string& bytes)
{
    return toNumberTypeProxyWithSize<unsigned char>(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                    bytes.size());
}

} // namespace

void ReadDeviceDiagnosticInfo::GetModeSense(SCSIDevice& device, CompositePtr parent)
{
    if (!parent)
        return;
    ModeSense10 record;
    if (!record(device)) {
        CommandError<ModeSense10>(record, "MODE_SENSE_10", parent, nullptr);
        return;
    }
    const CompositePtr structure = addStructure(parent, "MODE_SENSE_10");
    const Core::AttributeValue unsized(static_cast<unsigned char>(0));
    addMember(structure, "BYTE []", unsized, Core::AttributeValue("bHeader"), bytesText(record.header()));
    const CompositePtr pages = addMemberStructure(structure, "MODE_SENSE_PAGE []", "ModePage");
    for (auto page = record.begin(); page != record.end(); ++page) {
        const CompositePtr instance = addInstance(pages);
        addMember(instance, "BYTE", Core::AttributeValue(static_cast<unsigned char>(1)),
                  Core::AttributeValue("bPageNumber"), toNumberTypeProxy<unsigned char>(page->first));
        addMember(instance, "BYTE []", unsized, Core::AttributeValue("bPageData"), bytesText(page->second));
    }
}

} // namespace Operations
