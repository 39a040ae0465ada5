// Choosing an argument's value from a capability tree: the default of a
// range, the numbered list of a closed description with its choice, and
// the descriptions that give nothing.
#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilityChooser.h"
#include "core/attributes/Attribute.h"
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::KAVUMod::Capability;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

constexpr const char* Mode = "ATTR_NAME_SCSI_WRITE_BUFFER_MODE";
constexpr const char* Precedence = "ATTR_NAME_BOOT_VOLUME_PRECEDENCE";

// Records every piece written, in order.
class RecordingStream : public Common::OutputStream {
public:
    void Accept(const char* data, const unsigned long& length) override
    {
        pieces.emplace_back(data, length);
        text.append(data, length);
    }
    std::vector<std::string> pieces;
    std::string text;
};

CapabilityPtr describe(const char* argument, const char* range)
{
    return CapabilityPtr(new CapabilityClass(argument, Names::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                             Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                             range));
}

void addValue(const CapabilityPtr& description, const char* value, bool isDefault)
{
    description->Subscribe(CapabilityPtr(new CapabilityInstance(value, isDefault, false)));
}

struct ChooserCase {
    const char* name;
    // Builds the root's children.
    std::function<void(const CapabilityPtr& root)> build;
    const char* argument;
    const char* prefix;
    const char* choice; // for a closed list; null uses the chooser without an answer
    std::string expected;
    std::string written;
};

CapabilityPtr openRange(const CapabilityPtr& root, const char* argument = Mode)
{
    CapabilityPtr description = describe(argument, Names::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    root->Subscribe(description);
    return description;
}

CapabilityPtr bootList(const CapabilityPtr& root)
{
    CapabilityPtr description = describe(Precedence, Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    root->Subscribe(description);
    addValue(description, "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY", false);
    addValue(description, "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY", true);
    return description;
}

const std::string BootListing = "\n1) PRIMARY\n2) SECONDARY (default)\n\n";

const ChooserCase Cases[] = {
    {"range: the last of two defaults wins",
     [](const CapabilityPtr& root) {
         CapabilityPtr d = openRange(root);
         addValue(d, "5", true);
         addValue(d, "7", true);
     },
     Mode, "", nullptr, "7", ""},
    {"range: a default without a value gives nothing",
     [](const CapabilityPtr& root) { addValue(openRange(root), "", true); }, Mode, "", nullptr, "", ""},
    {"range: a child that is not the default is passed over",
     [](const CapabilityPtr& root) {
         CapabilityPtr d = openRange(root);
         addValue(d, "3", true);
         addValue(d, "9", false);
     },
     Mode, "", nullptr, "3", ""},
    {"range: the description's own default comes before its children",
     [](const CapabilityPtr& root) {
         CapabilityPtr d = openRange(root);
         d->Receive(Core::Attribute(Mode, "32768"));
         d->Receive(Core::Attribute(Names::ATTR_NAME_DEFAULT_VALUE, Names::ATTR_VALUE_DEFAULT_VALUE_TRUE));
         addValue(d, "4", true);
     },
     Mode, "", nullptr, "32768", ""},
    {"only the first description of a name is used",
     [](const CapabilityPtr& root) {
         addValue(openRange(root), "1", true);
         addValue(openRange(root), "2", true);
     },
     Mode, "", nullptr, "1", ""},
    {"no description for the name: nothing, and nothing written",
     [](const CapabilityPtr& root) { bootList(root); }, Mode, "", "1", "", ""},
    {"list: choice 2 gives the full value", [](const CapabilityPtr& root) { bootList(root); }, Precedence,
     "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_", "2", "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY", BootListing},
    {"list: choice 0 is invalid", [](const CapabilityPtr& root) { bootList(root); }, Precedence,
     "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_", "0", "", BootListing + "\nInvalid Input\n\n"},
    {"list: choice 3 is beyond the list", [](const CapabilityPtr& root) { bootList(root); }, Precedence,
     "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_", " 3", "", BootListing + "\nInvalid Input\n\n"},
    {"list: no answer lists and gives nothing", [](const CapabilityPtr& root) { bootList(root); }, Precedence,
     "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_", nullptr, "", BootListing},
    {"list: without a prefix the values show whole", [](const CapabilityPtr& root) { bootList(root); },
     Precedence, "", "1", "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY",
     "\n1) ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY\n2) ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY "
     "(default)\n\n"},
    {"list: an empty value is warned about and keeps its number",
     [](const CapabilityPtr& root) {
         CapabilityPtr d = describe(Precedence, Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
         root->Subscribe(d);
         addValue(d, "", false);
         addValue(d, "B", false);
     },
     Precedence, "", "2", "B",
     "WARNING: Empty attribute value for ATTR_NAME_BOOT_VOLUME_PRECEDENCE\n\n1) \n2) B\n\n"},
};

TEST(QorCapabilityChooser, ChoosesByTheDescription)
{
    for (const ChooserCase& c : Cases) {
        SCOPED_TRACE(c.name);
        CapabilityPtr root(new Core::Capability());
        c.build(root);
        auto* recorder = new RecordingStream;
        Common::shared_ptr<Common::OutputStream> stream(recorder);
        std::string result;
        if (c.choice == nullptr) {
            result = SelectFromCapability(stream, "\nPrompt", root, c.argument, c.prefix);
        } else {
            // The list chooser with an answer, reached from the same
            // description the search finds.
            result = SelectFromCapability(Common::shared_ptr<Common::OutputStream>(), "\nPrompt", root, c.argument,
                                          c.prefix);
            EXPECT_EQ("", result) << "no answer without a reader";
            CapabilityPtr description;
            for (auto child = root->beginChild(); child != root->endChild(); ++child)
                if ((*child)->getValueFor(Names::ATTR_NAME_ATTRIBUTE_NAME) == c.argument) {
                    description = *child;
                    break;
                }
            if (description &&
                description->getValueFor(Names::ATTR_NAME_INSTANCE_RANGE) == Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED)
                result = SelectFromClosedCapabilty(stream, "\nPrompt", description, c.argument, c.prefix, c.choice);
        }
        EXPECT_EQ(c.expected, result);
        EXPECT_EQ(c.written, recorder->text);
    }
}

TEST(QorCapabilityChooser, WritesEachPieceWithItsLengthAndToleratesNoStream)
{
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr list = bootList(root);
    auto* recorder = new RecordingStream;
    Common::shared_ptr<Common::OutputStream> stream(recorder);
    SelectFromClosedCapabilty(stream, "", list, Precedence, "ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_", "2");
    const std::vector<std::string> pieces = {"\n", "1", ") ", "PRIMARY", "\n", "2", ") ", "SECONDARY", " (default)",
                                             "\n\n"};
    EXPECT_EQ(pieces, recorder->pieces);
    EXPECT_EQ("ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY",
              SelectFromClosedCapabilty(Common::shared_ptr<Common::OutputStream>(), "", list, Precedence, "", "1"));
    EXPECT_EQ("", SelectFromCapability(stream, "", CapabilityPtr(), Mode, ""));
}

} // namespace
