// The top node of the framework's device tree. The discovery of controllers
// and host bus adapters and the whole-system settings are operations
// performed on it; finders walking down start here and finders walking up
// stop here.
//
// A root is made on the heap and owned through the handles getDevicePtr
// gives: the first handle taken owns it, every later one shares that count,
// and the root is deleted when the last handle goes.
#pragma once

#include <string>

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"

namespace Schema {

class ModRoot;

// The visitor interface of every operation that can act on the root.
class VisitorModRoot {
public:
    virtual Core::OperationReturn visit(ModRoot& root) = 0;

protected:
    // Operations are owned and deleted as operations, never through this
    // interface.
    ~VisitorModRoot() = default;
};

class ModRoot : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, ModRoot>,
                public DeviceOperationRegistry<ModRoot>,
                public Common::enable_shared_from_this<ModRoot> {
public:
    // The next instance number ("MR:0" for the first root of the process),
    // with "ATTR_NAME_TYPE", "ATTR_NAME_UNIQUE_ID" and
    // "ATTR_NAME_KAVUMOD_VERSION" in its bag.
    ModRoot();
    // The device part and the same identifier; no instance number is taken
    // and nothing is published.
    ModRoot(const ModRoot& other);
    ~ModRoot() override = default;

    // A handle to this root; needs no parent.
    Common::shared_ptr<Core::Device> getDevicePtr() const override;
    std::string toStringImpl() const override;
    // Another root with the same identifier; takes no lock.
    bool operator==(const Core::Device& other) const override;
    // A detached copy, returned as the copy's own handle.
    Common::shared_ptr<Core::Device> cloneImpl() const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;

private:
    std::string m_uniqueId;
};

} // namespace Schema
