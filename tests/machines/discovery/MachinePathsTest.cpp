// Every named machine read along each path a person uses (LIST, GETXML,
// GETVERSION and GETCONFIG of each controller) runs and tells one story: a controller answers the same name, serial number, world-wide
// name and firmware on every path, no two controllers share a world-wide
// name, and each drive of a working controller appears once, with the
// identity its machine gives it.
#include "tests/machines/MachineRun.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Attributes = std::map<std::string, std::string>;

// The attributes of every start tag of `element` in `xml`, in order. Read
// by hand: a regular expression's match of a long value (a path below a
// long temporary folder) takes stack in proportion to its length.
std::vector<Attributes> elements(const std::string& xml, const std::string& element)
{
    std::vector<Attributes> found;
    const std::string start = "<" + element + " ";
    for (std::size_t at = xml.find(start); at != std::string::npos; at = xml.find(start, at + 1)) {
        const std::size_t end = xml.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string body = xml.substr(at + start.size(), end - at - start.size());
        Attributes attributes;
        for (std::size_t equals = body.find("=\""); equals != std::string::npos;) {
            std::size_t name = equals;
            while (name > 0 && (std::isalnum(static_cast<unsigned char>(body[name - 1])) || body[name - 1] == '_'))
                --name;
            const std::size_t close = body.find('"', equals + 2);
            if (close == std::string::npos)
                break;
            if (name < equals)
                attributes[body.substr(name, equals - name)] = body.substr(equals + 2, close - equals - 2);
            equals = body.find("=\"", close + 1);
        }
        found.push_back(attributes);
    }
    return found;
}

std::string trimmed(const std::string& text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The value of the first "   Label   : value" line of `out`.
std::string valueOf(const std::string& out, const std::string& label)
{
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t colon = line.find(" : ");
        if (start == std::string::npos || colon == std::string::npos || trimmed(line.substr(start, colon - start)) != label)
            continue;
        return line.size() > colon + 3 ? line.substr(colon + 3) : std::string();
    }
    return "(none)";
}

// The LIST line of each controller number: its six fields.
std::map<int, std::vector<std::string>> listedControllers(const std::string& out)
{
    std::map<int, std::vector<std::string>> listed;
    const std::regex line(" *Controller ([0-9]+): *: (.*)");
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, line))
            continue;
        std::vector<std::string> fields;
        std::string rest = m[2];
        for (std::size_t at; (at = rest.find(", ")) != std::string::npos; rest.erase(0, at + 2))
            fields.push_back(rest.substr(0, at));
        fields.push_back(rest);
        listed[std::stoi(m[1])] = fields;
    }
    return listed;
}

class MachinePaths : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine(GetParam(), spec, error)) << error;
    }
    MachineRun::Outcome run(std::vector<std::string> words)
    {
        MachineRun::Outcome outcome = MachineRun::runEntry(spec, words);
        std::string command;
        for (const std::string& word : words)
            command += word + " ";
        EXPECT_EQ(outcome.exitCode, 0) << command << "\n" << outcome.out;
        return outcome;
    }
    Sim::Machines::MachineSpec spec;
};

TEST_P(MachinePaths, EveryPathTellsTheSameMachine)
{
    // GETXML prints the library's document; on "failing" it reports the
    // controller that times out instead, so the document comes from the
    // library itself.
    const MachineRun::Outcome document = MachineRun::runEntry(spec, {"GETXML"});
    std::string xml = document.out;
    if (spec.name == "failing") {
        EXPECT_EQ(document.exitCode, 1);
        EXPECT_NE(document.out.find("The driver could not execute the requested IOCTL"), std::string::npos)
            << document.out;
        xml = MachineRun::configurationXml(spec);
    } else {
        EXPECT_EQ(document.exitCode, 0) << document.out;
    }
    std::map<int, Attributes> controllers;
    for (const Attributes& a : elements(xml, "Controller"))
        controllers[std::stoi(a.at("controllerID")) + 1] = a;
    const std::map<int, std::vector<std::string>> listed = listedControllers(run({"LIST"}).out);
    const std::string versions = run({"GETVERSION"}).out;
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.size(), controllers.size());

    std::set<std::string> names;
    for (const auto& entry : listed) {
        const int number = entry.first;
        const std::vector<std::string>& fields = entry.second;
        ASSERT_EQ(fields.size(), 6u) << number;
        ASSERT_EQ(controllers.count(number), 1u) << number;
        const Attributes& a = controllers[number];
        // LIST: status, slot, mode, name, serial number, world-wide name.
        EXPECT_EQ(fields[3], a.at("deviceName")) << number;
        EXPECT_EQ(fields[4], upper(a.at("serialNumber").substr(0, 32))) << number;
        const std::string wwn = a.at("controllerWWN");
        EXPECT_EQ(fields[5], !wwn.empty() && wwn[0] == '5' ? upper(wwn) : wwn) << number;
        if (!wwn.empty()) {
            EXPECT_TRUE(names.insert(upper(wwn)).second) << "world-wide name " << wwn << " twice";
        }

        // GETCONFIG: the model is the name, after the vendor where the
        // family prints it; GETVERSION: the firmware the XML carries.
        const std::string config = run({"GETCONFIG", std::to_string(number), "AD"}).out;
        if (fields[0] == "OK") {
            const std::string model = valueOf(config, "Controller Model");
            EXPECT_TRUE(model == a.at("deviceName") || model == a.at("deviceVendor") + " " + a.at("deviceName"))
                << number << ": " << model;
        }
        const std::size_t section = versions.find("Controller #" + std::to_string(number) + "\n");
        ASSERT_NE(section, std::string::npos) << versions;
        EXPECT_EQ(valueOf(versions.substr(section), "Firmware"),
                  a.at("firmwareVersion") + " (" + a.at("firmwareBuildNum") + ")")
            << number;
    }

    // Each drive of a working controller once, as the machine made it.
    std::map<std::string, int> seen;
    std::map<std::string, Attributes> drives;
    for (const Attributes& d : elements(xml, "HardDrive")) {
        const std::string serial = trimmed(d.at("serialNumber"));
        ++seen[serial];
        drives[serial] = d;
    }
    for (const Sim::Machines::ControllerSpec& c : spec.controllers) {
        if (c.failure != Sim::Machines::ControllerFailure::None)
            continue;
        for (const Sim::Machines::DriveSpec& d : c.drives) {
            EXPECT_EQ(seen[d.serial], 1) << d.serial;
            if (drives.count(d.serial) == 0)
                continue;
            EXPECT_EQ(trimmed(drives[d.serial].at("model")), d.product) << d.serial;
            EXPECT_EQ(trimmed(drives[d.serial].at("firmwareLevel")), d.firmware) << d.serial;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NamedMachines, MachinePaths, testing::Values("mixed", "failing", "large-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
