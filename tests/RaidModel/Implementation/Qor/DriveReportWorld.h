// Drives on a raw pass-through channel (PassThroughDriveWorld) and the
// frame check of the controller's drive health reports (the SATA drives'
// SMART report and the SAS drives' one): the start tag with the controller's number, the time and its escaped vendor,
// name and serial number, the closing tag and the NUL after the text.
#pragma once

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "tests/RaidModel/Implementation/Qor/PassThroughDriveWorld.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace QorTest {

class DriveReportWorld : public PassThroughDriveWorld {
protected:
    void SetUp() override
    {
        PassThroughDriveWorld::SetUp();
        controller->setDeviceVendor("Vendor & Co");
        controller->setDeviceName("Ctl<8>");
        controller->setSerialNumber("SN\"1\"");
    }
    // The report `get` writes, checked for the frame of element `tag`, from
    // its first drive element on; `whole` receives the whole text.
    std::string framedReport(Ret (QorAdapter::*get)(char*, unsigned long&), const std::string& tag,
                             int expectedResult, std::string* whole = nullptr)
    {
        std::vector<char> out(64 * 1024, 'z');
        unsigned long size = out.size();
        const Ret ret = (controller.get()->*get)(out.data(), size);
        EXPECT_EQ(expectedResult, ret.ReturnCode) << errors();
        const std::string text(out.data(), size);
        EXPECT_EQ('\0', out[size]);
        const std::string start =
            "<" + tag + " controllerID=\"" + std::to_string(controller->getAddr().getAdapterID()) + "\" time=\"";
        EXPECT_EQ(0u, text.find(start)) << text;
        EXPECT_THAT(text, ::testing::HasSubstr(" deviceVendor=\"Vendor &amp; Co\" deviceName=\"Ctl&lt;8&gt;\" "
                                               "serialNumber=\"SN&quot;1&quot;\">\n"));
        const std::string end = "</" + tag + ">\n";
        EXPECT_GE(text.size(), end.size());
        EXPECT_EQ(end, text.substr(text.size() - std::min(text.size(), end.size())));
        if (whole != nullptr)
            *whole = text;
        const size_t first = text.find(">\n");
        return text.substr(first + 2, text.size() - end.size() - first - 2);
    }
    // A report `get` cannot fit in a buffer of `room` bytes: -14, no length,
    // an empty text and the "Output Overflow" line.
    void expectOverflow(Ret (QorAdapter::*get)(char*, unsigned long&), size_t room)
    {
        std::vector<char> out(room, 'z');
        unsigned long size = out.size();
        const Ret ret = (controller.get()->*get)(out.data(), size);
        EXPECT_EQ(-14, ret.ReturnCode);
        EXPECT_EQ(0u, size);
        EXPECT_EQ('\0', out[0]);
        EXPECT_THAT(errors(), ::testing::HasSubstr("Output Overflow"));
    }
    // A buffer of no size: -2 and the "Bad Parameter" text.
    void expectNoBufferRefused(Ret (QorAdapter::*get)(char*, unsigned long&))
    {
        char out[8];
        unsigned long size = 0;
        const Ret ret = (controller.get()->*get)(out, size);
        EXPECT_EQ(-2, ret.ReturnCode);
        EXPECT_THAT(errors(), ::testing::HasSubstr("Buffer must be greater than zero in size"));
    }
};

} // namespace QorTest
