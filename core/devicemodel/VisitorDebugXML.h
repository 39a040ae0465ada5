// Writes the device tree as one line of XML for debugging: every device
// with its attributes, its available operations with their capability
// trees, the reasons why other operations are unavailable, its
// associations and its children. Nothing is escaped and no declaration or
// line break is written; the dump is for reading, not for parsing.
#pragma once

#include <string>

#include "common/streams/OutputStream.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/VisitorDevice.h"

namespace Core {

class Capability;

class VisitorDebugXML : public VisitorDevice {
public:
    explicit VisitorDebugXML(Common::shared_ptr<Common::OutputStream> stream);
    ~VisitorDebugXML() override = default;

    // The device's element with everything under it; always a success.
    OperationReturn visit(Device& device) override;
    // One capability node's element with its subtree.
    void visit(const Capability& capability);

private:
    void write(const std::string& text);
    void writeOperations(Device& device);
    void writeUnavailableOperations(Device& device);
    void writeAssociations(Device& device);

    Common::shared_ptr<Common::OutputStream> m_pStream;
};

} // namespace Core
