#include "diaglib/report/CReportGenerator.h"

#include "common/streams/OutputStreamToBuffer.h"
#include "core/module/KAVUModule.h"
#include "diaglib/DiscoverySettings.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/present/PresenterVocabulary.h"
#include "diaglib/report/ControllerIdList.h"
#include "diaglib/report/ReportTopLevelControllerPredicate.h"
#include "diaglib/report/ReportVocabulary.h"

#include <cstdio>
#include <vector>

namespace KVXSDL_PRIVATE {

namespace {

constexpr const char* kReportedTypes[] = {
    "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER",
    "ATTR_VALUE_TYPE_HBA",              "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE",
    "ATTR_VALUE_TYPE_ARRAY",            "ATTR_VALUE_TYPE_LOGICAL_DRIVE",
    "ATTR_VALUE_TYPE_PHYSICAL_DRIVE",   "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE",
    "ATTR_VALUE_TYPE_TAPE_DRIVE",       "ATTR_VALUE_TYPE_SEP",
    "ATTR_VALUE_TYPE_EXPANDER"};

// The wear report reads these in full; a storage enclosure also gets a
// bare node.
constexpr const char* kSsdReadTypes[] = {
    "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_HBA",
    "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE"};
constexpr const char* kSsdShellOnlyType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";

std::string publicValue(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    return device.isNull() ? std::string() : device->getPublicValueFor(name).toString();
}

std::string moduleVersion()
{
    char text[64];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", static_cast<unsigned>(Interface::KAVUMod::VersionMajor()) & 0xFFu,
                  static_cast<unsigned>(Interface::KAVUMod::VersionMinor()) & 0xFFu,
                  static_cast<unsigned>(Interface::KAVUMod::VersionBuild()) & 0xFFu,
                  static_cast<unsigned>(Interface::KAVUMod::VersionInternal()) & 0xFFu);
    return text;
}

std::vector<Common::shared_ptr<Core::Device>> childrenOf(const Common::shared_ptr<Core::Device>& device)
{
    std::vector<Common::shared_ptr<Core::Device>> children;
    for (auto it = device->beginChild(); it != device->endChild(); ++it)
        children.push_back(*it);
    return children;
}

CReportGenerator& generatorOf(void* userData) { return *static_cast<CReportGenerator*>(userData); }

} // namespace

CReportGenerator::CReportGenerator()
{
    for (const char* type : kReportedTypes)
        reportedTypes.insert(type);
    for (const char* type : kSsdReadTypes) {
        ssdReadTypes.insert(type);
        ssdShellTypes.insert(type);
    }
    ssdShellTypes.insert(kSsdShellOnlyType);
    processDevice = [](CReportGenerator& generator, Common::shared_ptr<Core::Device> device, PropertyPtr parent,
                       bool skip, bool ssd) {
        generator.ProcessDevice(device, parent, skip, ssd);
        return generator.lastAnswer;
    };
}

CReportGenerator::~CReportGenerator() = default;

bool CReportGenerator::reportProgress()
{
    if (reporter != nullptr)
        lastAnswer = reporter->ProgressReportingCallback(controllerCount, controllerDevicesDone, controllerDeviceTotal,
                                                         controllerName, reportDevicesDone, reportDeviceTotal,
                                                         progressText);
    return lastAnswer;
}

void CReportGenerator::addHeaderEntry(const PropertyPtr& root, const std::string& caption,
                                      const std::string& text) const
{
    PropertyPtr entry = makeProperty(CKWTPresenter::displayName("ATTR_NAME_MEMBER"));
    entry->AddAttribute(ReportKey::Id, caption);
    entry->AddAttribute(ReportKey::Value, text);
    root->AddChild(entry);
}

bool CReportGenerator::GenerateReport(KWTStateReporter* progress, const std::string& ids, bool skip, bool ssd)
{
    reporter = progress;
    skipChildren = skip;
    ssdOnly = ssd;
    controllerDevicesDone = controllerDeviceTotal = reportDeviceTotal = reportDevicesDone = 0;
    controllerName.clear();
    progressText.clear();
    lastAnswer = true;
    controllerCount = 0;
    reportProgress();

    PropertyPtr root = PropertyFactory::pRoot(ssdOnly ? ReportNode::WearGaugeReport : ReportNode::KWTReport);
    addHeaderEntry(root, headerCaption, headerText);
    addHeaderEntry(root, "Diagnostic Module Version", moduleVersion());
    const std::string generated = CKWTPresenter::timeStamp();

    controllerCount = 0;
    reportProgress();

    const Common::shared_ptr<Core::Device> libraryRoot = SDLGlobals.m_pRoot;
    ReportTopLevelControllerPredicate predicate(&DiscoverTopLevelController, &ReportTopLevelController,
                                                &ReportDevice, this, ids);
    if (!libraryRoot.isNull()) {
        if (ids.empty()) {
            KVXCOMMON::ClearCommandCache(libraryRoot);
            libraryRoot->Reenumerate(predicate);
            reportProgress();
        } else {
            // A copy of the children: re-enumeration may change the list.
            for (const auto& child : childrenOf(libraryRoot))
                if (ControllerIdListHolds(ids, publicValue(child, "ATTR_NAME_UNIQUE_ID"))) {
                    KVXCOMMON::ClearCommandCache(child);
                    child->Reenumerate(predicate);
                }
        }
        if (libraryRoot->hasAttribute(PresenterVocabulary::ATTR_NAME_TORNVEX_VERSION))
            addHeaderEntry(root, "TORNVEX Version",
                           libraryRoot->getValueFor(PresenterVocabulary::ATTR_NAME_TORNVEX_VERSION));
    }
    addHeaderEntry(root, "Time Generated", generated);

    reportDeviceTotal = libraryRoot.isNull() ? 0 : DeviceCount(libraryRoot, ids);
    reportDevicesDone = 0;
    reportProgress();

    if (!libraryRoot.isNull() && processDevice) {
        if (ids.empty()) {
            processDevice(*this, libraryRoot, root, skipChildren, ssdOnly);
        } else {
            for (const auto& child : childrenOf(libraryRoot))
                if (ControllerIdListHolds(ids, publicValue(child, "ATTR_NAME_UNIQUE_ID")))
                    processDevice(*this, child, root, skipChildren, ssdOnly);
        }
    }
    return reportProgress();
}

std::string CReportGenerator::FormatReport(KVXSDL::EDiagOutputType type) const
{
    if (type < KVXSDL::DIAG_OUTPUT_HTML || type > KVXSDL::DIAG_OUTPUT_TEXT)
        return std::string();
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const PropertyPtr root = PropertyFactory::pRoot("");
    // Before any report the root has no name, and an element without one
    // is no XML: the document is then an empty diagnostic report.
    if (type == KVXSDL::DIAG_OUTPUT_XML && root->name().empty())
        return declaration + "<KWTReport/>\r\n";
    Common::OutputStreamToBuffer rendering;
    root->getTextContent(rendering, type, ssdOnly, 0);
    // The renderers write no NUL byte, so the C-string reading of the
    // rendering keeps all of it.
    std::string text = rendering.c_str();
    if (type == KVXSDL::DIAG_OUTPUT_XML)
        text = declaration + text;
    return text;
}

int CReportGenerator::DeviceCount(Common::shared_ptr<Core::Device> device, const std::string& ids) const
{
    if (device.isNull())
        return 0;
    int count = 0;
    const std::string type = publicValue(device, "ATTR_NAME_TYPE");
    if (reportedTypes.find(type) != reportedTypes.end()) {
        const bool topLevelController =
            type == "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER" ||
            (type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" && device->hasParent() &&
             publicValue(device->pParent(), "ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_MOD_ROOT");
        if (!ids.empty() && topLevelController &&
            !ControllerIdListHolds(ids, publicValue(device, "ATTR_NAME_UNIQUE_ID")))
            return 0;
        count = 1;
    }
    for (auto it = device->beginChild(); it != device->endChild(); ++it)
        count += DeviceCount(*it, ids);
    return count;
}

void CReportGenerator::recount(const std::string& ids)
{
    reportDeviceTotal = DeviceCount(SDLGlobals.m_pRoot, ids);
    const int done = reportDevicesDone;
    reportDevicesDone = 0;
    reportProgress();
    reportDevicesDone = done;
}

void CReportGenerator::DiscoverTopLevelController(Common::shared_ptr<Core::Device>, void* userData,
                                                  const std::string& ids)
{
    CReportGenerator& generator = generatorOf(userData);
    if (generator.reporter != nullptr)
        generator.recount(ids);
}

// A reported device recounts the progress as a discovered top-level
// controller does.
void CReportGenerator::ReportDevice(Common::shared_ptr<Core::Device> device, void* userData, const std::string& ids)
{
    DiscoverTopLevelController(device, userData, ids);
}

void CReportGenerator::ReportTopLevelController(Common::shared_ptr<Core::Device> device, void* userData,
                                                const std::string& ids)
{
    CReportGenerator& generator = generatorOf(userData);
    ++generator.controllerCount;
    if (generator.reporter == nullptr)
        return;
    generator.controllerName = CKWTPresenter::marketingName(device);
    generator.recount(ids);
}

} // namespace KVXSDL_PRIVATE
