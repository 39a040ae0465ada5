// The framework node of one SAS phy of an expander, an enclosure processor
// or a physical drive; it hangs below that device and holds only its
// index. BMIC commands addressed to it go to the device above.
#pragma once

#include "common/containers/CloneableInherit.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/devicemodel/OperationRegistry.h"
#include "transport/bmic/BMICForwardDevice.h"

#include <string>

namespace Schema {

class Phy;

class VisitorPhy {
public:
    virtual ~VisitorPhy() = default;
    virtual Core::OperationReturn visit(Phy& phy) = 0;
};

class Phy : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, Phy>,
            public BMICForwardDevice,
            public DeviceOperationRegistry<Phy> {
public:
    // Publishes the type and "ATTR_NAME_PHY_NUMBER" as a 16-bit number
    // value (its text is the decimal index).
    explicit Phy(const unsigned short& index);
    Phy(const Phy& other) = default;
    ~Phy() override = default;

    unsigned short phyIndex() const { return m_index; }
    // Publishes what the constructor publishes again: the type and the
    // number (a value the phy holds already, the very one shared by every
    // phy, stays where it is).
    void publishTypeAndNumber();

    // The parent's own key text, ",PY:" and the index (",PY:" and the index
    // alone without a parent).
    std::string toStringImpl() const override;
    // Another phy with the same index; parents are not compared.
    bool operator==(const Core::Device& other) const override;
    Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override;

private:
    unsigned short m_index;
};

} // namespace Schema
