// The program installs the diagnostics library at its start, before any
// command runs, and keeps a library already installed.
#include "tests/frontend/FrontendWorld.h"

#include "RaidModel/Implementation/Qor/objects/controller/logs/framework/QorDiagnosticsLibrary.h"
#include "diaglib/FrameworkDiagnosticsLibrary.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

TEST(DiagnosticsLibraryInstall, TheProgramsStartInstallsTheLibrary)
{
    QorDiagnosticsLibrary::install(nullptr);
    World world;
    world.run({"veldran"});
    EXPECT_NE(nullptr, dynamic_cast<KVXSDL::FrameworkDiagnosticsLibrary*>(QorDiagnosticsLibrary::installed().get()));
    const std::shared_ptr<QorDiagnosticsLibrary> first = QorDiagnosticsLibrary::installed();
    world.run({"veldran"});
    EXPECT_EQ(first, QorDiagnosticsLibrary::installed());
    QorDiagnosticsLibrary::install(nullptr);
}
