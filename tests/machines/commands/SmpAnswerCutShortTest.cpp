// An SMP answer reaches its printer as it arrived: on "framework-aac" the
// expander behind the enclosure answers REPORT GENERAL through the wrapped
// SMP of the aacraid driver; cut short, the answer fails the command instead
// of printing the zeros behind it as the expander's.
#include "tests/machines/MachineRun.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(SmpAnswerCutShort, AReportGeneralShorterThanItsFieldsFails)
{
    UtilFreeHandleResources();
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine("framework-aac", sim.kernel());
    sim.kernel().addDirectory("/var/log");
    ASSERT_FALSE(machine.frameworkExpanders.empty());
    ASSERT_FALSE(machine.frameworkExpanders.at(0).empty());
    Sim::SimSmpExpander& expander = *machine.frameworkExpanders.at(0).at(0);
    const std::vector<std::string> words = {"SMP", "1", "ENCLOSURE", "0", "2", "0", "EXPANDER", "0", "RGR"};

    const MachineRun::Outcome whole = MachineRun::runOnBuiltMachine(words);
    EXPECT_EQ(whole.exitCode, 0) << whole.out;
    EXPECT_THAT(whole.out, HasSubstr("Number of PHYs     : 17\n"));

    // Twelve bytes, eight once the transport has taken the CRC off: the
    // header and four bytes of the answer, the phy count not among them.
    expander.cutAnswersTo = 12;
    const MachineRun::Outcome cut = MachineRun::runOnBuiltMachine(words);
    EXPECT_NE(cut.exitCode, 0) << cut.out;
    EXPECT_THAT(cut.out, Not(HasSubstr("Number of PHYs")));
    EXPECT_THAT(cut.out, Not(HasSubstr("Command completed successfully.")));
    UtilFreeHandleResources();
}

} // namespace
