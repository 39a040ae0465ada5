// The frame of the status messages: which device types have messages, how
// the messages found are merged into the caller's map, its order, and the
// map left alone when a section throws.
#include "diaglib/present/StatusRows.h"
#include "diaglib/present/StatusSeverities.h"
#include "tests/diaglib/present/StatusDevices.h"
#include "tests/diaglib/StatusTexts.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using namespace DiagLibTest;
using namespace KVXSDL_PRIVATE;

// Returned by value, so every call gives a fresh map with the same single entry. Tests change one
// copy and compare it with a new call, which stands for the untouched state.
Common::map<std::string, std::string> prefilled()
{
    Common::map<std::string, std::string> status;
    status["Earlier text"] = "Warning";
    return status;
}

TEST(DeviceStatusFrame, SeverityTexts)
{
    // The presenter files messages under these constants while the expected maps in these tests
    // spell the severities out, so the two spellings have to agree.
    EXPECT_EQ("Critical", KWT_STATUS_CRITICAL);
    EXPECT_EQ("Warning", KWT_STATUS_WARNING);
    EXPECT_EQ("Info", KWT_STATUS_INFORMATIONAL);
}

TEST(DeviceStatusFrame, TypesWithoutMessagesLeaveTheMapAlone)
{
    // Each carries what would raise a message on a drive or an array.
    const Attributes failing = {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                                {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE"}};
    // ATTR_VALUE_TYPE_PHYSICAL_DRIVE_X begins with the name of a type that does have messages, so
    // a match on the prefix alone would raise the failed text here. Types have to compare as whole
    // strings.
    for (const char* type : {"ATTR_VALUE_TYPE_PORT", "ATTR_VALUE_TYPE_EXPANDER", "ATTR_VALUE_TYPE_TAPE_DRIVE",
                             "ATTR_VALUE_TYPE_HBA", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE_X", ""}) {
        // Made anew for each type, so an entry written for one type cannot show up in the check of
        // the next.
        Common::map<std::string, std::string> status = prefilled();
        CKWTPresenter::displayStatus(deviceOf(type, failing), status);
        EXPECT_EQ(prefilled(), status) << type;
    }
    Common::map<std::string, std::string> status = prefilled();
    // These attributes name no type at all, and the call after it passes a null device. Both are
    // no-ops, which is why the same map can serve for the two checks.
    CKWTPresenter::displayStatus(deviceWith(failing), status);
    EXPECT_EQ(prefilled(), status);
    CKWTPresenter::displayStatus(Common::shared_ptr<Core::Device>(), status);
    EXPECT_EQ(prefilled(), status);
}

TEST(DeviceStatusFrame, TheLastSeverityWrittenHoldsAndOtherEntriesStay)
{
    // What counts is the severity, not the order of the add calls. "both" is added as
    // informational first and critical second and still ends as Info, while "raised" is warning
    // and critical and ends as Warning. That fits critical being written first, then warning, then
    // informational, each overwriting the one before.
    StatusLists lists;
    lists.add(KWT_STATUS_INFORMATIONAL, "both");
    lists.add(KWT_STATUS_CRITICAL, "both");
    lists.add(KWT_STATUS_WARNING, "raised");
    lists.add(KWT_STATUS_CRITICAL, "raised");
    lists.add(KWT_STATUS_WARNING, "twice");
    lists.add(KWT_STATUS_WARNING, "twice");
    // A severity that is none of the three constants is not dropped: the text comes out as Info.
    lists.add("anything else", "other");
    Common::map<std::string, std::string> status = prefilled();
    // The caller's map already holds this text as Critical. Writing the lists replaces that with
    // Warning, whereas "Earlier text", which no list names, keeps its value.
    status["twice"] = "Critical";
    lists.writeInto(status);
    EXPECT_EQ((Status{{"Earlier text", "Warning"}, {"both", "Info"}, {"other", "Info"}, {"raised", "Warning"},
                      {"twice", "Warning"}}),
              plain(status));
}

TEST(DeviceStatusFrame, MessagesComeInTheOrderOfTheirTextsNotAsFound)
{
    // The state is tested before the path, but "Redundant" sorts before "The".
    const Common::shared_ptr<Core::Device> drive =
        deviceOf("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                                                    {"ATTR_NAME_MULTI_DOMAIN_STATUS",
                                                     "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}});
    Common::map<std::string, std::string> status;
    CKWTPresenter::displayStatus(drive, status);
    std::vector<std::string> texts;
    // Walks the map in its own iteration order, which is what a reader of the report gets. The
    // order in which the sections found the messages is lost once they are in the map.
    for (const auto& entry : status)
        texts.push_back(entry.first);
    EXPECT_EQ((std::vector<std::string>{StatusText::PdPathFailure, StatusText::PdFailed}), texts);
}

// A logical drive whose array cannot be reached for want of memory.
class UnreachableParentDevice : public AttributeDevice {
public:
    // Has to be true for the parent to be asked for at all; the exception then comes from pParent
    // in the middle of building the messages.
    bool hasParent() const override { return true; }
    Common::shared_ptr<Core::Device> pParent() const override { throw std::bad_alloc(); }
};

TEST(DeviceStatusFrame, ASectionThatThrowsLeavesTheMapAsItWas)
{
    Common::shared_ptr<Core::Device> drive(new UnreachableParentDevice());
    drive->Receive(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_LOGICAL_DRIVE"))));
    // A failed status raises a critical message of its own. The map still has to equal prefilled()
    // after the throw, so messages may reach the caller's map only once every section has
    // finished.
    drive->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue(std::string("ATTR_VALUE_STATUS_FAILED"))));
    Common::map<std::string, std::string> status = prefilled();
    EXPECT_THROW(CKWTPresenter::displayStatus(drive, status), std::bad_alloc);
    EXPECT_EQ(prefilled(), status);
}

} // namespace
