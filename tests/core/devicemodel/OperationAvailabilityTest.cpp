// Which operations a device offers: write registration at the end of a run
// or on first demand, predicates that leave operations out, and renewal of
// the lists without a re-enumeration.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/memo/DeviceSearchMemo.h"
#include "core/module/KAVUModVocabulary.h"
#include "tests/core/StubSystem.h"

namespace {

using Common::shared_ptr;
using Core::Device;
using TreeStubs::StubSystem;
namespace Ops = TreeStubs::Ops;

using OperationAvailability = StubSystem;

// A write whose filter gives each controller the answer set for its number:
// a reason, an optional comment, and optionally a name of its own and a
// number valued attribute.
struct Withholding {
    const char* reason;
    const char* comment;
    bool ownName;
    bool number;
};

class AnsweringWrite : public TreeStubs::StubOperation {
public:
    AnsweringWrite() : StubOperation("OPERATION_WRITE_ANSWERING", OPERATION_TYPE_WRITE, 0) {}
    Common::shared_ptr<Core::Filter> pFilterImpl() const override
    {
        return Common::shared_ptr<Core::Filter>(new Answers(*this));
    }
    std::map<unsigned int, Withholding> answers;

private:
    class Answers : public Core::Filter {
    public:
        explicit Answers(const AnsweringWrite& write) : m_write(write) {}
        Core::FilterReturn applyImpl(shared_ptr<Device> device) const override
        {
            Core::FilterReturn answer;
            const auto* controller = dynamic_cast<const TreeStubs::Controller*>(device.get());
            const auto found = controller ? m_write.answers.find(controller->number()) : m_write.answers.end();
            if (found == m_write.answers.end())
                return answer;
            answer = found->second.reason;
            if (found->second.comment != nullptr)
                answer.Comment(found->second.comment);
            if (found->second.ownName)
                answer.Receive(Core::Attribute(
                    Interface::KAVUMod::UnavailableOperationReason::ATTR_NAME_OPERATION_NAME, "OPERATION_OTHER"));
            if (found->second.number)
                answer.Receive(Core::Attribute("ATTR_NAME_STUB_NUMBER", Core::AttributeValue(7)));
            return answer;
        }

    private:
        const AnsweringWrite& m_write;
    };
};

// An operation (a write unless told otherwise) that counts the filters
// made for it and the names asked of it; its filter withholds it on every
// controller numbered above one.
class CountingWrite : public TreeStubs::StubOperation {
public:
    CountingWrite(const char* name = "OPERATION_WRITE_COUNTING", EnOperationType type = OPERATION_TYPE_WRITE,
                  unsigned int modifier = 0)
        : StubOperation(name, type, modifier)
    {
    }
    std::string nameImpl() const override
    {
        ++namesAsked;
        return StubOperation::nameImpl();
    }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override
    {
        ++filtersMade;
        return Common::shared_ptr<Core::Filter>(new AboveOne());
    }
    mutable int filtersMade = 0;
    mutable int namesAsked = 0;

private:
    class AboveOne : public Core::Filter {
    public:
        Core::FilterReturn applyImpl(shared_ptr<Device> device) const override
        {
            Core::FilterReturn answer;
            const auto* controller = dynamic_cast<const TreeStubs::Controller*>(device.get());
            if (controller != nullptr && controller->number() > 1)
                answer = "ATTR_VALUE_UNAVAILABLE_REASON_ABOVE_ONE";
            return answer;
        }
    };
};

// A record as "name=text" lines, in its order.
std::vector<std::string> recordLines(const Device& device, const std::string& operation)
{
    std::vector<std::string> lines;
    const shared_ptr<Core::AttributeSource> record = device.getUnavailableOperationReason(operation);
    if (!record)
        return lines;
    for (auto it = record->beginAttribute(); it != record->endAttribute(); ++it)
        lines.push_back(it->first + "=" + it->second.text());
    return lines;
}


class DeferWrites : public Device::ReenumeratePredicate {
public:
    bool deferWriteOperationRegistration() const override { return true; }
};

class NoWriteStub : public Device::ReenumeratePredicate {
public:
    bool canRegisterWriteOperationsFor(shared_ptr<Device>, const std::string& operation) const override
    {
        return operation != Ops::OPERATION_WRITE_STUB;
    }
};

TEST_F(OperationAvailability, DeferredWritesAreRegisteredOnFirstDemandOnly)
{
    model.controllers = {1};
    rootHandle->Reenumerate(DeferWrites());
    EXPECT_EQ(0, writeStub->filterApplications);

    shared_ptr<Device> controller1 = controller(1);
    EXPECT_TRUE(controller1->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_EQ(1, writeStub->filterApplications);
    EXPECT_TRUE(controller1->getOperation(Ops::OPERATION_WRITE_STUB));
    controller1->beginOperation();
    EXPECT_EQ(1, writeStub->filterApplications);
    EXPECT_EQ(Ops::OPERATION_WRITE_STUB, operationNames(*controller1).back());
}

TEST_F(OperationAvailability, AWriteThePredicateDeclinesHasNeitherEntryNorReason)
{
    model.controllers = {1};
    writeStub->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    rootHandle->Reenumerate(NoWriteStub());
    shared_ptr<Device> controller1 = controller(1);
    EXPECT_FALSE(controller1->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_FALSE(controller1->hasUnavailableOperationReason(Ops::OPERATION_WRITE_STUB));
    EXPECT_EQ(0, writeStub->filterApplications);
}

TEST_F(OperationAvailability, RegisteredWritesCarryNoArgumentsAndTheDefaultContext)
{
    model.controllers = {1};
    writeStub->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                           Core::Attribute("ATTR_NAME_LEFT_OVER", "1")));
    reenumerate();
    EXPECT_FALSE(writeStub->hasArgument("ATTR_NAME_LEFT_OVER"));
    EXPECT_EQ(Device::DefaultOperationContext.get(), writeStub->getOperationContext().get());
}

TEST_F(OperationAvailability, RefreshOperationsRenewsWritesAndTheirReasons)
{
    model.controllers = {1};
    writeStub->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    associate->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    listedOnly->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    reenumerate();
    shared_ptr<Device> controller1 = controller(1);
    ASSERT_TRUE(controller1->hasUnavailableOperationReason(Ops::OPERATION_WRITE_STUB));
    ASSERT_TRUE(controller1->hasUnavailableOperationReason(Ops::OPERATION_ASSOCIATION_STUB));

    writeStub->withheldReason.clear();
    listedOnly->withheldReason.clear(); // read lists change only by re-enumeration
    controller1->RefreshOperations();

    EXPECT_EQ(std::vector<std::string>({Ops::OPERATION_DISCOVER_STUB_DRIVES, Ops::OPERATION_READ_STUB_CONTROLLER,
                                        Ops::OPERATION_WRITE_STUB}),
              operationNames(*controller1));
    EXPECT_FALSE(controller1->hasUnavailableOperationReason(Ops::OPERATION_WRITE_STUB));
    EXPECT_FALSE(controller1->hasUnavailableOperationReason(Ops::OPERATION_ASSOCIATION_STUB));
    EXPECT_TRUE(controller1->hasUnavailableOperationReason(Ops::OPERATION_READ_STUB_LISTED_ONLY));

    // And back: a write whose filter fails now leaves a reason again.
    writeStub->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB;
    controller1->RefreshOperations();
    EXPECT_FALSE(controller1->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_TRUE(controller1->hasUnavailableOperationReason(Ops::OPERATION_WRITE_STUB));
}

TEST_F(OperationAvailability, RefreshOperationsWhilePendingOnlyRegistersTheWrites)
{
    model.controllers = {1};
    rootHandle->Reenumerate(DeferWrites());
    shared_ptr<Device> controller1 = controller(1);
    readController->withheldReason = Ops::ATTR_VALUE_UNAVAILABLE_REASON_STUB; // not looked at again
    controller1->RefreshOperations();
    EXPECT_EQ(std::vector<std::string>({Ops::OPERATION_DISCOVER_STUB_DRIVES, Ops::OPERATION_READ_STUB_CONTROLLER,
                                        Ops::OPERATION_READ_STUB_LISTED_ONLY, Ops::OPERATION_WRITE_STUB}),
              operationNames(*controller1));
    EXPECT_EQ(1, writeStub->filterApplications);
}

TEST_F(OperationAvailability, EachWriteFilterIsTracedOnce)
{
    model.controllers = {1, 2};
    TreeStubs::LogCapture log(0x1000);
    reenumerate();
    const std::vector<std::string> expected(2, std::string("Apply filter for operation: ") + Ops::OPERATION_WRITE_STUB);
    EXPECT_EQ(expected, log.lines());
}

TEST_F(OperationAvailability, ARemovedDeviceOffersNoWrites)
{
    // A device gone from the tree has no handle for the filters: its
    // pending writes stay unregistered instead of being filtered blind.
    model.controllers = {1};
    rootHandle->Reenumerate(DeferWrites());
    shared_ptr<Device> controller1 = controller(1);
    model.controllers = {};
    rootHandle->Reenumerate(DeferWrites());
    EXPECT_FALSE(controller1->isValid());
    EXPECT_FALSE(controller1->hasOperation(Ops::OPERATION_WRITE_STUB));
    EXPECT_EQ(0, writeStub->filterApplications);
}

TEST_F(OperationAvailability, EveryDeviceKeepsTheReasonItsFilterGaveInOnePassAndTheNext)
{
    // The controllers of one tree withhold one write for reasons alike and
    // unlike: each record holds its own answer and the operation's name,
    // however many devices before it were withheld the same way.
    const shared_ptr<AnsweringWrite> write(new AnsweringWrite());
    TreeStubs::Controller::sm_operations.push_back(write);
    write->answers = {
        {1, {"ATTR_VALUE_UNAVAILABLE_REASON_ONE", "first", false, false}},
        {2, {"ATTR_VALUE_UNAVAILABLE_REASON_ONE", "first", false, false}},
        {3, {"ATTR_VALUE_UNAVAILABLE_REASON_TWO", "first", false, false}},
        {4, {"ATTR_VALUE_UNAVAILABLE_REASON_ONE", nullptr, false, false}},
        {5, {"ATTR_VALUE_UNAVAILABLE_REASON_ONE", "first", true, false}},
        {6, {"ATTR_VALUE_UNAVAILABLE_REASON_ONE", "first", false, true}},
        {7, {"ATTR_VALUE_UNAVAILABLE_REASON_ONE", "first", false, false}},
        {8, {"ATTR_VALUE_UNAVAILABLE_REASON_ONE", "second", false, false}},
    };
    model.controllers = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::string name = "ATTR_NAME_OPERATION_NAME=OPERATION_WRITE_ANSWERING";
    const std::string one = "ATTR_NAME_UNAVAILABLE_REASON=ATTR_VALUE_UNAVAILABLE_REASON_ONE";
    const std::string two = "ATTR_NAME_UNAVAILABLE_REASON=ATTR_VALUE_UNAVAILABLE_REASON_TWO";
    const std::string first = "ATTR_NAME_UNAVAILABLE_REASON_COMMENT=first";
    const std::map<unsigned int, std::vector<std::string>> expected = {
        {1, {name, one, first}},
        {2, {name, one, first}},
        {3, {name, two, first}},
        {4, {name, one}},
        {5, {name, one, first}},
        {6, {name, "ATTR_NAME_STUB_NUMBER=7", one, first}},
        {7, {name, one, first}},
        {8, {name, one, "ATTR_NAME_UNAVAILABLE_REASON_COMMENT=second"}},
        {9, {}},
    };
    reenumerate();
    for (const auto& entry : expected)
        EXPECT_EQ(entry.second, recordLines(*controller(entry.first), write->name())) << "controller " << entry.first;
    EXPECT_TRUE(controller(9)->hasOperation(write->name()));

    // The next pass asks the filters again: nothing of the last pass's
    // reasons is kept for it.
    write->answers[1] = {"ATTR_VALUE_UNAVAILABLE_REASON_TWO", "first", false, false};
    write->answers[2] = {"ATTR_VALUE_UNAVAILABLE_REASON_ONE", "second", false, false};
    write->answers.erase(7);
    reenumerate();
    EXPECT_EQ(expected.at(3), recordLines(*controller(1), write->name()));
    EXPECT_EQ(expected.at(8), recordLines(*controller(2), write->name()));
    EXPECT_EQ(std::vector<std::string>(), recordLines(*controller(7), write->name()));
    EXPECT_EQ(expected.at(6), recordLines(*controller(6), write->name()));
}

TEST_F(OperationAvailability, APassMakesOneFilterAndAsksOneNamePerWriteAndKeepsNeitherAfterwards)
{
    // Every controller is filtered by the one filter made in the pass, and
    // each gets its own answer from it; the next pass makes a new one, and
    // nothing of the pass holds the operation once it has ended.
    shared_ptr<CountingWrite> write(new CountingWrite());
    TreeStubs::Controller::sm_operations.push_back(write);
    model.controllers = {1, 2, 3, 4};
    reenumerate();
    EXPECT_EQ(1, write->filtersMade);
    EXPECT_EQ(1, write->namesAsked);
    EXPECT_TRUE(controller(1)->hasOperation("OPERATION_WRITE_COUNTING"));
    for (unsigned int number : {2u, 3u, 4u}) {
        EXPECT_FALSE(controller(number)->hasOperation("OPERATION_WRITE_COUNTING")) << number;
        EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_OPERATION_NAME=OPERATION_WRITE_COUNTING",
                                            "ATTR_NAME_UNAVAILABLE_REASON=ATTR_VALUE_UNAVAILABLE_REASON_ABOVE_ONE"}),
                  recordLines(*controller(number), "OPERATION_WRITE_COUNTING"))
            << number;
    }

    reenumerate();
    EXPECT_EQ(2, write->filtersMade);

    // A filter applied outside the registration (here on demand, one
    // device) is made for that application.
    controller(2)->RefreshOperations();
    EXPECT_EQ(3, write->filtersMade);

    const Common::weak_ptr<CountingWrite> watched = write;
    TreeStubs::Controller::sm_operations.remove(write);
    write = shared_ptr<CountingWrite>();
    rootHandle->Reset();
    EXPECT_TRUE(watched.expired());
}

TEST_F(OperationAvailability, TheReadPassesShareAFilterPerOperationAndKeepNoneAfterTheRun)
{
    // A read of both read passes, withheld on every controller but the
    // first: its reasons stay each controller's own, and the run makes far
    // fewer filters than one per controller and pass.
    shared_ptr<CountingWrite> read(new CountingWrite("OPERATION_READ_COUNTING", Core::DeviceOperation::OPERATION_TYPE_READ,
                                                     Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN |
                                                         Core::DeviceOperation::TYPE_MODIFIER_BOTTOM_UP));
    TreeStubs::Controller::sm_operations.push_back(read);
    model.controllers = {1, 2, 3, 4, 5, 6};
    reenumerate();
    EXPECT_LE(read->filtersMade, 2);
    EXPECT_EQ(2, read->performed) << "controller 1, once per pass";
    for (unsigned int number : {2u, 3u, 4u, 5u, 6u})
        EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_OPERATION_NAME=OPERATION_READ_COUNTING",
                                            "ATTR_NAME_UNAVAILABLE_REASON=ATTR_VALUE_UNAVAILABLE_REASON_ABOVE_ONE"}),
                  recordLines(*controller(number), "OPERATION_READ_COUNTING"))
            << number;
    EXPECT_TRUE(controller(1)->hasOperation("OPERATION_READ_COUNTING"));

    // A read pass walked alone, with no memo around it, keeps its filter
    // until the end of the re-enumeration is told.
    Device::ResultList results;
    const auto bottomUp = [&] {
        rootHandle->BottomUpReenumerateFor(rootHandle, Device::ReenumeratePredicate(), results,
                                           Device::DefaultOperationContext);
    };
    bottomUp();
    const int made = read->filtersMade;
    bottomUp();
    EXPECT_EQ(made, read->filtersMade) << "kept while the pass lasts";
    Core::endOfPass();
    bottomUp();
    EXPECT_EQ(made + 1, read->filtersMade) << "made again after the pass's end";
    Core::endOfPass();

    const Common::weak_ptr<CountingWrite> watched = read;
    TreeStubs::Controller::sm_operations.remove(read);
    read = shared_ptr<CountingWrite>();
    rootHandle->Reset();
    EXPECT_TRUE(watched.expired());
}

} // namespace
