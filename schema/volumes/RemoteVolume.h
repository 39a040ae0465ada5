// The framework node of a volume of an external storage box as the
// host-side array controller reports it. Pure data: its key text and
// identity come from the attributes discovery publishes on it.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"

#include <string>

namespace Schema {

class RemoteVolume;

class VisitorRemoteVolume {
public:
    virtual ~VisitorRemoteVolume() = default;
    virtual Core::OperationReturn visit(RemoteVolume& volume) = 0;
};

class RemoteVolume
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, RemoteVolume>,
      public DeviceOperationRegistry<RemoteVolume> {
public:
    // Publishes the type only.
    RemoteVolume();
    RemoteVolume(const RemoteVolume& other) = default;
    ~RemoteVolume() override = default;

    // "RV:", the unique identifier when present, then ",V:" and the volume
    // number when present; built from the attributes each time.
    std::string toStringImpl() const override;
    // Another remote volume with the same key text. A volume that carries
    // neither identifier nor number cannot be told from any other, so it
    // equals none but itself.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;

private:
    bool identified() const;
};

} // namespace Schema
