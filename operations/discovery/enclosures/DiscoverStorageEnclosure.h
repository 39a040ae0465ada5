// The discovery of storage enclosures. Behind a controller: the storage
// boxes it reports through Sense Bus Parameters, boxes 0 to 15, with their
// alarms, paths, port, identity and backplane; a box answering with the
// identifier of an enclosure already found in the same visit is merged into
// it, and enclosures no box reports any more leave the tree. Behind a CSMI
// host bus adapter: every expander carrying an enclosure processor that
// answers INQUIRY, numbered by its level in the expander cascade, with its
// processor and the handles of the drives attached to it.
#pragma once

#include "common/containers/CopyPtr.h"
#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ControllerRecords.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "transport/devices/DeviceIterators.h"

#include <string>

// Sense Bus Parameters of one storage box (1536 bytes).
using _SENSE_BUS_PARAMETERS = SenseBusParametersTrait::Payload;

namespace Operations {

// Controllers that are OK and CSMI adapters.
class DiscoverStorageEnclosureFilter : public Core::Filter {
public:
    ~DiscoverStorageEnclosureFilter() override = default;
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class DiscoverStorageEnclosure : public Schema::VisitorArrayController,
                                 public Schema::VisitorHostBusAdapter,
                                 public Core::DeviceOperation {
public:
    using Core::DeviceOperation::visit;
    static constexpr const char* Name = Interface::StorageMod::Registration::OPERATION_DISCOVER_STORAGE_ENCLOSURES;

    // Handles of devices behind an adapter, keyed by attachment key.
    using HandleMap = Common::map<std::string, Common::list<std::string>>;
    using KeyMap = Common::map<std::string, Common::list<std::string>>;

    DiscoverStorageEnclosure() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    ~DiscoverStorageEnclosure() override = default;

    // Success, or the failure of Identify Controller; either way the
    // enclosures no box reported leave the tree.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Always success.
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    std::string nameImpl() const override { return Name; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // One storage box: true when it holds an enclosure (made or merged). A
    // bus the run of `senses` sensed before is taken from its kept answer.
    bool discover(Core::Device& controller, ConcreteBMICDevice& bmic, const unsigned char& box,
                  const unsigned char& upper, Common::list<std::string>& seen,
                  Common::list<Common::shared_ptr<Core::Device>>& stale,
                  Common::shared_ptr<Core::Device> controllerPtr,
                  const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                  const EnumerationSenses& senses = EnumerationSenses());
    // The expander of attachment key `key` at cascade level `level`, then
    // the expanders attached to it one level deeper. Each key is taken out
    // of both maps when it is handled, so an expander met again (a loop in
    // the reported topology) is handled once.
    void ProcessCSMIEnclosure(Schema::HostBusAdapter& adapter, PhysicalDeviceIterator& devices,
                              const std::string& key, HandleMap& attached, KeyMap& childExpanders,
                              unsigned long level);
    static void publishSprockBackplaneInfo(Schema::StorageEnclosure* enclosure,
                                           const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& bus);
    // "ATTR_NAME_MARKETING_NAME": the model of the product identification,
    // directly or folded onto its family, else "Storage Enclosure".
    static void publishMarketingName(Common::shared_ptr<Core::Device> enclosure);
};

// The attachment key of a device behind an adapter: its phy identifier in
// two upper-case hexadecimal digits, then its SAS address; and the key of
// the device it hangs under.
std::string attachmentKey(const std::string& handle);
std::string parentAttachmentKey(const std::string& handle);

} // namespace Operations
