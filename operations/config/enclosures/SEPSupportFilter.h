// The availability rule of the enclosure processor's settings: on a device
// of the enclosure-processor type the setting is offered only when the
// processor's product and firmware support it (one of Schema::SEP's support
// tests); other device types pass.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/filters/Filter.h"
#include "schema/enclosures/SEP.h"

namespace Operations {

class SEPSupportFilter : public Core::Filter {
public:
    using SupportTest = bool (Schema::SEP::*)() const;
    explicit SEPSupportFilter(SupportTest supports) : m_supports(supports) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    SupportTest m_supports;
};

} // namespace Operations
