// A named action on a device: discover its children, read its attributes,
// link it to other devices or change its settings. Performing an operation
// hands it to the device, which calls back the visit of its concrete type.
//
// One instance per (device type, operation name) is shared by every device
// of the type, so arguments set on it stay until the next perform clears
// them: setting arguments and performing must not be interleaved between
// callers.
#pragma once

#include <string>

#include "common/containers/List.h"
#include "common/containers/Pair.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/Attribute.h"
#include "core/attributes/AttributePublisher.h"
#include "core/devicemodel/DevicePublisher.h"
#include "core/devicemodel/VisitorDevice.h"

namespace Core {

class Capability;
class Device;
class Filter;
class FilterReturn;
class OperationContext;

class DeviceOperation : public VisitorDevice, public AttributePublisher, public DevicePublisher {
public:
    // What the operation does.
    enum EnOperationType : unsigned int {
        OPERATION_TYPE_READ = 0,        // publishes attributes of the device
        OPERATION_TYPE_WRITE = 1,       // changes the device; offered only while its filter passes
        OPERATION_TYPE_DISCOVER = 2,    // finds and attaches child devices
        OPERATION_TYPE_ASSOCIATION = 3, // links devices
    };

    // Re-enumeration passes the operation may run in. Operations pass
    // TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION, TYPE_MODIFIER_EVERY_PASS or
    // TYPE_MODIFIER_NONE; one with none is offered when available but never
    // run by re-enumeration.
    enum EnTypeModifier : unsigned int {
        TYPE_MODIFIER_NONE = 0,
        TYPE_MODIFIER_TOP_DOWN = 0x1,
        TYPE_MODIFIER_TOP_DOWN_ALSO = 0x2, // either top-down bit admits the top-down pass
        TYPE_MODIFIER_ASSOCIATION = 0x4,
        TYPE_MODIFIER_BOTTOM_UP = 0x8,
        // The combinations operations pass: every top-down and association
        // pass, and those with the bottom-up pass too.
        TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION =
            TYPE_MODIFIER_TOP_DOWN | TYPE_MODIFIER_TOP_DOWN_ALSO | TYPE_MODIFIER_ASSOCIATION,
        TYPE_MODIFIER_EVERY_PASS = TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION | TYPE_MODIFIER_BOTTOM_UP,
    };

    // How an argument's value is meant.
    enum EnAction : unsigned int {
        // The default choice of a relative capability class.
        ACTION_RELATIVE_DEFAULT = 1,
        // Any other choice of a relative capability class.
        ACTION_RELATIVE_ALTERNATIVE = 4,
        // A value to apply: front ends set their arguments with it.
        ACTION_ABSOLUTE = 8,
    };

    // Outcome of filling arguments from the capability. INVALID outranks
    // MISSING.
    enum EnSetDefaultArguments : unsigned int {
        DEFAULT_ARGUMENTS_COMPLETE = 0, // every needed argument was given or filled
        DEFAULT_ARGUMENTS_MISSING = 1,  // an absolute class had no default and no argument
        DEFAULT_ARGUMENTS_INVALID = 2,  // a given value matches no allowed value
    };

    using Argument = Common::pair<EnAction, Attribute>;
    using ArgumentList = Common::list<Argument>;

    // Stores the pass mask; no arguments, no context.
    explicit DeviceOperation(unsigned int typeModifier);
    // Lets go of the arguments as ClearArgumentList does.
    ~DeviceOperation() override;

    std::string name() const { return nameImpl(); }
    EnOperationType eType() const { return eTypeImpl(); }
    EnTypeModifier typeModifier() const { return m_typeModifier; }
    // A fresh filter for one application.
    Common::shared_ptr<Filter> pFilter() const { return pFilterImpl(); }
    // What a write operation must pass on `device` before its visit sends
    // anything: a caller may perform an operation where its filter withholds
    // it, so Device::perform asks this first and refuses with its answer.
    FilterReturn guard(const Common::shared_ptr<Device>& device) const;

    // Pass membership by the mask.
    bool runsTopDown() const;
    bool runsInAssociationPass() const;
    bool runsBottomUp() const;

    // Equal names and equal kinds.
    bool operator==(const DeviceOperation& other) const;

    // The arguments and values the operation accepts on the device; never an
    // empty pointer. By default a new root without children.
    virtual Common::shared_ptr<Capability> getCapabilityPtr(Common::shared_ptr<Device> device);

    // Removes an identical argument (same action, name and typed value), then
    // appends a copy. Arguments of one name with another action or value are
    // kept side by side, in the order set.
    void SetArgument(const Argument& argument);
    // Deletes the first argument with the same action and name and a value of
    // the same type that compares equal; at most one.
    void ClearArgument(const Argument& argument);
    void ClearArgumentList();
    // (The value of an argument whose name carries a secret, see
    // core/operations/SecretArguments.h, is wiped by the three above as it goes.)
    // Removes every argument of that name, whatever its action, after
    // overwriting its text in place: for an argument that carries a secret.
    void WipeArgument(const std::string& name);

    // Lookups by name take the first argument of that name, whatever its
    // action.
    bool hasArgument(const std::string& name) const;
    // Its text; empty text when absent (hasArgument tells the two apart).
    std::string getArgValue(const std::string& name) const;
    // A copy of its typed value; a value holding the empty text when absent.
    AttributeValue getArgAnyValue(const std::string& name) const;
    bool hasArgumentAndIs(const std::string& name, const std::string& text) const;
    ArgumentList::const_iterator beginArgument() const;
    ArgumentList::const_iterator endArgument() const;

    // Shares the given context; the re-enumeration passes set it.
    void SetOperationContext(Common::shared_ptr<OperationContext> context);
    // The context held; empty until one is set.
    Common::shared_ptr<OperationContext> getOperationContext() const;

    // Completes the argument list from the operation's capability for the
    // device: every argument not given gets its default, every given value is
    // checked against the allowed values so that the arguments depending on
    // it are completed too. Given arguments are never changed.
    EnSetDefaultArguments setDefaultArguments(Common::shared_ptr<Device> device);
    // The same for the classes directly below `parent` (a root or an
    // instance), recursively.
    void SetArgumentsFromCapabilityClassParent(EnSetDefaultArguments& result, Common::shared_ptr<Capability> parent);

    // What every operation defines: its public name and its kind.
    virtual std::string nameImpl() const = 0;
    virtual EnOperationType eTypeImpl() const = 0;
    // By default a new NullFilter: always available.
    virtual Common::shared_ptr<Filter> pFilterImpl() const;
    // By default the operation's filter applied to the device. An operation
    // overrides it where the filter does more than check (senses that only
    // build the capability, a fresh plan) or where what it must check
    // depends on the arguments set: it answers the same checks, with the
    // filter's reasons, without those steps.
    virtual FilterReturn guardImpl(const Common::shared_ptr<Device>& device) const;

private:
    const Argument* findArgument(const std::string& name) const;

    EnTypeModifier m_typeModifier;
    ArgumentList m_arguments;
    Common::shared_ptr<OperationContext> m_pContext;
};

} // namespace Core
