// One report tree for a list of controllers (or for all): a new root with
// the header entries, the selected controllers re-enumerated and counted,
// and each selected top-level device handed to the device step, with the
// progress told to a reporter all the way.
#pragma once

#include "common/Set.h"
#include "core/Device.h"
#include "diaglib/report/KWTStateReporter.h"
#include "diaglib/report/Property.h"

#include <functional>
#include <string>

namespace KVXSDL_PRIVATE {

class CReportGenerator {
public:
    // What the walk hands each selected top-level device to (or the root,
    // for a report of every controller): the device, the node to add the
    // device's node to, and the two flags. Answers whether to go on.
    using DeviceStep = std::function<bool(CReportGenerator& generator, Common::shared_ptr<Core::Device> device,
                                          PropertyPtr parent, bool skipChildren, bool ssdOnly)>;

    CReportGenerator();
    virtual ~CReportGenerator();

    // Builds the tree; answers the reporter's last answer (true without
    // a reporter).
    bool GenerateReport(KWTStateReporter* reporter, const std::string& ids, bool skipChildren, bool ssdOnly);
    // The reportable devices at and below the device; a top-level
    // controller outside a non-empty list counts 0 with its subtree.
    int DeviceCount(Common::shared_ptr<Core::Device> device, const std::string& ids) const;

    // Progress bookkeeping during the re-enumeration; `userData` is the
    // generator.
    static void DiscoverTopLevelController(Common::shared_ptr<Core::Device> device, void* userData,
                                           const std::string& ids);
    static void ReportTopLevelController(Common::shared_ptr<Core::Device> device, void* userData,
                                         const std::string& ids);
    static void ReportDevice(Common::shared_ptr<Core::Device> device, void* userData, const std::string& ids);

    // Calls the reporter, when there is one, with the progress members and
    // keeps its answer.
    bool reportProgress();

    DeviceStep processDevice;

    KWTStateReporter* reporter = nullptr;
    int controllerCount = 0;
    int controllerDevicesDone = 0;
    int controllerDeviceTotal = 0;
    int reportDeviceTotal = 0;
    int reportDevicesDone = 0;
    std::string controllerName;
    std::string progressText;
    std::string headerCaption;
    std::string headerText;
    bool skipChildren = false;
    bool ssdOnly = false;
    bool lastAnswer = true;
    Common::set<std::string> reportedTypes;

private:
    void addHeaderEntry(const PropertyPtr& root, const std::string& caption, const std::string& text) const;
    // The counting and progress of the three callbacks.
    void recount(const std::string& ids);
};

} // namespace KVXSDL_PRIVATE
