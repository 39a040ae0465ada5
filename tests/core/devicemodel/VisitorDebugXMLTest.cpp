// The debug XML dump of the device tree and the before-re-enumeration
// publisher.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/VisitorDebugXML.h"
#include "core/events/DeviceEventPublisher.h"
#include "tests/core/StubSystem.h"

namespace {

using Common::shared_ptr;
using Core::Device;
using TreeStubs::Controller;
using TreeStubs::StubSystem;
namespace Ops = TreeStubs::Ops;

// Keeps its own handle to the buffer, so the text can be read after the visitor has written to it
// through the base class.
std::string dump(Device& device)
{
    shared_ptr<Common::OutputStreamToBuffer> buffer(new Common::OutputStreamToBuffer());
    // The braces matter: with parentheses this line would declare a function taking a parameter
    // named buffer, and no visitor would be created.
    Core::VisitorDebugXML visitor{shared_ptr<Common::OutputStream>(buffer)};
    EXPECT_TRUE(visitor.visit(device));
    return buffer->buffer();
}

TEST(VisitorDebugXML, AnEmptyDeviceIsItsTwoTags)
{
    TreeStubs::PlainDevice untyped;
    // The plain device has no type to publish, so the tag name is empty but both tags are still
    // written.
    EXPECT_EQ("<></>", dump(untyped));
    TreeStubs::Drive drive(5);
    // Values are written exactly as stored, with quotes and angle brackets unescaped. The label is
    // received last yet expected first, because attributes come out in name order and not in order
    // of arrival.
    drive.Receive(Core::Attribute("ATTR_NAME_LABEL", "a\"<b>"));
    EXPECT_EQ("<ATTR_VALUE_TYPE_STUB_DRIVE>"
              "<Attribute ATTR_NAME_LABEL=\"a\"<b>\" />"
              "<Attribute ATTR_NAME_NUMBER=\"5\" />"
              "<Attribute ATTR_NAME_TYPE=\"ATTR_VALUE_TYPE_STUB_DRIVE\" />"
              "</ATTR_VALUE_TYPE_STUB_DRIVE>",
              dump(drive));
}

// A write operation that accepts one argument with one allowed value.
class WriteWithChoice : public TreeStubs::StubOperation {
public:
    WriteWithChoice() : StubOperation("OPERATION_WRITE_STUB_CHOICE", OPERATION_TYPE_WRITE, 0) {}
    shared_ptr<Core::Capability> getCapabilityPtr(shared_ptr<Device>) override
    {
        shared_ptr<Core::Capability> root(new Core::Capability());
        // The four letters can be traced in the expected dump: N is the instance type, S the
        // cardinality, A the action and C the instance range.
        shared_ptr<Core::Capability> argument(new CapabilityClass("ATTR_NAME_MODE", "N", "S", "A", "C"));
        // In the dump the value FAST appears under the name of the class that holds it, as
        // ATTR_NAME_MODE, and the first flag becomes ATTR_VALUE_DEFAULT_VALUE_TRUE.
        argument->Subscribe(shared_ptr<Core::Capability>(new CapabilityInstance("FAST", true, false)));
        root->Subscribe(argument);
        return root;
    }
};

using DebugXMLOfTheSystem = StubSystem;

TEST_F(DebugXMLOfTheSystem, WritesOperationsReasonsAssociationsAndChildren)
{
    model.controllers = {1};
    model.drives = {{1, {2}}};
    Controller::sm_operations.clear();
    // The order of these calls is the order of the Operation elements in the dump. The associate
    // operation gets no such element; its result shows up as the Association elements instead.
    Controller::sm_operations.push_back(discoverDrives);
    Controller::sm_operations.push_back(writeStub); // capability without children
    Controller::sm_operations.push_back(shared_ptr<Core::DeviceOperation>(new WriteWithChoice()));
    Controller::sm_operations.push_back(associate);
    // A withheld operation is written as UnavailableOperation with its reason and comment, in
    // place of a plain Operation element.
    readDrive->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    reenumerate();

    // Each device writes its attributes, operations, withheld operations and associations before
    // its children, which are nested inside its own tags. Associations name the other device only
    // by identifier, so the controller and the drive can refer to each other without the dump
    // recursing. The double space after UnavailableOperation is part of the compared text.
    EXPECT_EQ("<ATTR_VALUE_TYPE_STUB_CONTROLLER>"
              "<Attribute ATTR_NAME_NUMBER=\"1\" />"
              "<Attribute ATTR_NAME_STATE=\"ok\" />"
              "<Attribute ATTR_NAME_TYPE=\"ATTR_VALUE_TYPE_STUB_CONTROLLER\" />"
              "<Attribute ATTR_NAME_UNIQUE_ID=\"SC:1\" />"
              "<Operation Name=\"OPERATION_DISCOVER_STUB_DRIVES\"></Operation>"
              "<Operation Name=\"OPERATION_WRITE_STUB\"></Operation>"
              "<Operation Name=\"OPERATION_WRITE_STUB_CHOICE\">"
              "<ATTR_NAME_CAPABILITY>"
              "<ATTR_NAME_CAPABILITY_CLASS ATTR_NAME_ACTION=\"A\" ATTR_NAME_ATTRIBUTE_NAME=\"ATTR_NAME_MODE\""
              " ATTR_NAME_CARDINALITY=\"S\" ATTR_NAME_INSTANCE_RANGE=\"C\" ATTR_NAME_INSTANCE_TYPE=\"N\">"
              "<ATTR_NAME_CAPABILITY_INSTANCE ATTR_NAME_DEFAULT_VALUE=\"ATTR_VALUE_DEFAULT_VALUE_TRUE\""
              " ATTR_NAME_MODE=\"FAST\"></ATTR_NAME_CAPABILITY_INSTANCE>"
              "</ATTR_NAME_CAPABILITY_CLASS>"
              "</ATTR_NAME_CAPABILITY>"
              "</Operation>"
              "<Association name=\"ASSOCIATION_STUB_DRIVE\"><device ATTR_NAME_UNIQUE_ID=\"SD:2\" /></Association>"
              "<ATTR_VALUE_TYPE_STUB_DRIVE>"
              "<Attribute ATTR_NAME_NUMBER=\"2\" />"
              "<Attribute ATTR_NAME_TYPE=\"ATTR_VALUE_TYPE_STUB_DRIVE\" />"
              "<Attribute ATTR_NAME_UNIQUE_ID=\"SD:2\" />"
              "<UnavailableOperation "
              " ATTR_NAME_OPERATION_NAME=\"OPERATION_READ_STUB_DRIVE\""
              " ATTR_NAME_UNAVAILABLE_REASON=\"ATTR_VALUE_UNAVAILABLE_REASON_STUB\""
              " ATTR_NAME_UNAVAILABLE_REASON_COMMENT=\"stub comment\"/>"
              "<Association name=\"ASSOCIATION_STUB_DRIVE\"><device ATTR_NAME_UNIQUE_ID=\"SC:1\" /></Association>"
              "</ATTR_VALUE_TYPE_STUB_DRIVE>"
              "</ATTR_VALUE_TYPE_STUB_CONTROLLER>",
              dump(*controller(1)));
}

TEST_F(DebugXMLOfTheSystem, WithTheSwitchOnEveryRunDumpsTheRootTree)
{
    const std::string path = Common::moduleName() + ".xml";
    // Removes any file left from an earlier run, which could otherwise satisfy the checks even if
    // this run wrote nothing.
    std::remove(path.c_str());
    const bool was = Interface::KAVUMod::m_enableDebugXMLFile;
    Interface::KAVUMod::m_enableDebugXMLFile = true;
    model.controllers = {1};
    reenumerate();
    // The switch is global to the process, so it is put back before any check and later tests do
    // not write dumps too.
    Interface::KAVUMod::m_enableDebugXMLFile = was;

    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::remove(path.c_str());
    // The dump is of the process's root, whichever device was
    // re-enumerated.
    EXPECT_EQ(0u, text.str().find("<ATTR_VALUE_TYPE_MOD_ROOT><Attribute ATTR_NAME_KAVUMOD_VERSION=\"8.4.12.5\" />"))
        << text.str();
    // The closing tag must start exactly its own length before the end, which means that nothing
    // follows it. A missing tag fails as well, since rfind then returns npos.
    EXPECT_EQ(text.str().size() - std::string("</ATTR_VALUE_TYPE_MOD_ROOT>").size(),
              text.str().rfind("</ATTR_VALUE_TYPE_MOD_ROOT>"));
}

class CountingSubscriber : public Core::DeviceEventSubscriber {
public:
    // Stores bare addresses for comparison only; the subscriber does not keep the devices alive.
    void OnDeviceEvent(shared_ptr<Device> device) override { seen.push_back(device.get()); }
    std::vector<const Device*> seen;
};

TEST(DeviceEventPublisher, NotifiesEachSubscriberOnceInAttachOrder)
{
    Core::DeviceEventPublisher publisher;
    shared_ptr<Device> drive = TreeStubs::make<TreeStubs::Drive>(1);
    publisher.Notify(drive); // nobody attached: nothing happens

    shared_ptr<CountingSubscriber> first(new CountingSubscriber());
    shared_ptr<CountingSubscriber> second(new CountingSubscriber());
    publisher.Attach(first);
    publisher.Attach(second);
    // Attaching the same subscriber again must be ignored. The vectors compared below hold exactly
    // one device, so a second notification would make the first check fail.
    publisher.Attach(first);
    EXPECT_TRUE(publisher.findSubscriber(first));
    // Subscribers are matched by identity: another object of the same class, never attached, is
    // not found.
    EXPECT_FALSE(publisher.findSubscriber(shared_ptr<Core::DeviceEventSubscriber>(new CountingSubscriber())));

    publisher.Notify(drive);
    EXPECT_EQ(std::vector<const Device*>({drive.get()}), first->seen);
    EXPECT_EQ(std::vector<const Device*>({drive.get()}), second->seen);
}

} // namespace
