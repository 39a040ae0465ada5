// The framework node of one extent (partition) of an operating-system
// storage volume: its number, start, size and mount point, all held as
// attributes. It has no transport.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"

#include <string>

namespace Schema {

class DiskExtent;

class VisitorDiskExtent {
public:
    virtual ~VisitorDiskExtent() = default;
    virtual Core::OperationReturn visit(DiskExtent& extent) = 0;
};

class DiskExtent : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, DiskExtent>,
                   public DeviceOperationRegistry<DiskExtent> {
public:
    // Publishes the type, number, start and size as decimal text, and the
    // mount point ("Offline" when it is empty). Start and size keep the
    // units the operating system gave them in.
    DiskExtent(const unsigned int& number, const unsigned long long& offset, const unsigned long long& size,
               const std::string& mountPoint);
    DiskExtent(const DiskExtent& other) = default;
    ~DiskExtent() override = default;

    // The key text of the nearest storage volume at or above the parent,
    // ",DE:" and the extent number attribute.
    std::string toStringImpl() const override;
    // A device carrying the extent type and the same extent number text.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;
};

} // namespace Schema
