// One report tree for a list of controllers (or for all): a new root with
// the header entries, the selected controllers re-enumerated and counted,
// and each selected top-level device handed to the device step, with the
// progress told to a reporter all the way. The device step reads each
// device's diagnostic data and turns its decoded structures into report
// nodes: sections, members, tables, drive error logs and byte dumps.
#pragma once

#include "common/containers/Map.h"
#include "common/containers/Pair.h"
#include "common/containers/Set.h"
#include "core/attributes/AttributeComposite.h"
#include "core/attributes/AttributeValue.h"
#include "core/devicemodel/Device.h"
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
    // The current tree rendered in the type, as the report kind of the last
    // generation renders it; the empty text for a type without rendering
    // (the XML declaration line alone for XML).
    std::string FormatReport(KVXSDL::EDiagOutputType type) const;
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

    // The device step; ProcessDevice unless a test puts its own.
    DeviceStep processDevice;

    using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;
    using Descriptor = Common::map<std::string, Core::AttributeValue>;
    using DescriptorEntry = Common::pair<std::string, Core::AttributeValue>;

    // One device and, unless `skipChildren`, everything below it, as
    // report nodes under `parent`; `ssdOnly` makes the wear report's
    // selection.
    void ProcessDevice(Common::shared_ptr<Core::Device> device, PropertyPtr parent, bool skipChildren, bool ssdOnly);
    // The status messages of the device and of every device below it, depth
    // first, each device's in the order of their texts, as "Message" nodes
    // under `target`.
    void ProcessDeviceStatus(Common::shared_ptr<Core::Device> device, PropertyPtr target);
    // One "Message" node with the device's id and marketing name, added as
    // the last child of `target`.
    PropertyPtr AddStatusMessage(Common::shared_ptr<Core::Device> device, PropertyPtr target,
                                 const std::string& message, const std::string& severity);
    // The drive's workload figures as one structure node under `target`,
    // after its extra-information read; nothing when the read fails or
    // the drive reports no power-on hours.
    void AddWorkloadInformation(Common::shared_ptr<Core::Device> device, PropertyPtr target);

    // Reading a decoded node: its descriptor entry of `key` (the empty key
    // and text when it has none), and the classifying tests.
    static DescriptorEntry extractDescriptor(CompositePtr node, const std::string& key);
    static std::string descriptorName(CompositePtr node);
    static bool hasMetaStructure(CompositePtr node);
    static bool hasMetaFlatStructure(CompositePtr node);
    static bool isEmptyStructure(CompositePtr node);
    static bool isDriveErrorLog(CompositePtr node);
    static bool isSurfaceStatusSection(CompositePtr node);
    static bool isCollapsable(CompositePtr node);
    // The device below the library's root that the node's association
    // names; empty when none does or only the root matches.
    static Common::shared_ptr<Core::Device> associatedDevice(CompositePtr node);

    // Converting a decoded node into report nodes under `parent`.
    void ProcessAttribute(CompositePtr node, PropertyPtr parent);
    PropertyPtr AddProperties(CompositePtr node, PropertyPtr parent);
    // The node's own report node, attached to nothing; `device` makes the
    // top node of a device's data, which shows its type as "deviceType".
    PropertyPtr createProperty(CompositePtr node, bool device);
    void AddCollapsedStructure(CompositePtr node, PropertyPtr parent);

    // Tables: bit fields, indexed members and arrays of structures.
    PropertyPtr createMetaPropertyStructure(CompositePtr member);
    void AddMetaStructure(CompositePtr member, PropertyPtr parent);
    void AddMetaFlatStructure(CompositePtr member, PropertyPtr parent);
    void AddMetaProperties(const Descriptor& descriptor, PropertyPtr row);
    void AddMemberStructureArray(CompositePtr member, PropertyPtr parent);

    // A drive error log with the entries in use, in logging order, and a
    // raw byte buffer as one node.
    void AddDriveErrorLog(CompositePtr section, PropertyPtr parent);
    void AddRISDump(CompositePtr member, PropertyPtr parent);

    // The device being reported; meanings that depend on the device are
    // looked up for it.
    Common::shared_ptr<Core::Device> currentDevice;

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
    // The wear report's selection: the types read in full, and those that
    // get at least a bare node.
    Common::set<std::string> ssdReadTypes;
    Common::set<std::string> ssdShellTypes;

private:
    void addHeaderEntry(const PropertyPtr& root, const std::string& caption, const std::string& text) const;
    // The counting and progress of the three callbacks.
    void recount(const std::string& ids);
    // A device node without a diagnostic read: its type shown as
    // `typeValue`, its id and marketing name.
    PropertyPtr bareDeviceNode(const Common::shared_ptr<Core::Device>& device, const std::string& typeValue) const;
    // A table cell with its caption and value; `size` empty takes the
    // value's length.
    static void addCell(const PropertyPtr& row, const std::string& caption, const std::string& value,
                        const std::string& size = std::string());
    // The device's "Errors" node, filled from the device and its subtree.
    PropertyPtr statusNode(const Common::shared_ptr<Core::Device>& device);
    void processChildren(const Common::shared_ptr<Core::Device>& device, const PropertyPtr& node, bool ssdOnly);
};

// True when drive a is reported before drive b: by port, then box, then
// bay; a drive without a port stays where it is.
bool PhysicalDriveSortPredicate(Common::shared_ptr<Core::Device> a, const Common::shared_ptr<Core::Device>& b);

} // namespace KVXSDL_PRIVATE
