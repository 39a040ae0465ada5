// An enclosure processor below a simulated controller, reached by its LUN
// address through the controller's pass-through. It keeps every BMIC-form
// write (CDB 27h) it is sent, refuses them with ILLEGAL REQUEST while
// `refuse` is set, and hands each accepted one to `accepted`.
#pragma once

#include "schema/enclosures/SEP.h"
#include "tests/support/rigs/ControllerProfile.h"

#include <functional>
#include <memory>
#include <vector>

namespace ConfigTest {

struct EnclosureProcessorRig {
    EnclosureProcessorRig(Sim::Kernel& kernel, const char* product, const char* revision) : tree(kernel)
    {
        target->on(0x27, [this](const Sim::ScsiExchange& exchange) {
            writes.push_back(exchange);
            if (refuse) {
                Sim::ScsiAnswer answer;
                answer.status = 2;
                answer.sense = Sim::fixedSense(5, 0x24, 0);
                return answer;
            }
            if (accepted)
                accepted(exchange);
            return Sim::ScsiAnswer();
        });
        tree.rig.model->attachLun(Sim::Address8{0x20, 0, 0, 0x40, 0, 0, 0, 0}, target);
        sep = SchemaTest::attach(tree.controller->getDevicePtr(),
                                 SchemaTest::make<Schema::SEP>(TransportTest::handleWith(
                                     {{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {20, "0"}, {21, "CISS:2000004000000000"}})));
        sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", product));
        sep->Receive(Core::Attribute("ATTR_NAME_FIRMWARE_REVISION", revision));
    }

    InfoTest::ControllerTree tree;
    std::shared_ptr<Sim::ScriptedTarget> target = std::make_shared<Sim::ScriptedTarget>();
    Common::shared_ptr<Schema::SEP> sep;
    std::vector<Sim::ScsiExchange> writes;
    bool refuse = false;
    std::function<void(const Sim::ScsiExchange&)> accepted;
};

} // namespace ConfigTest
