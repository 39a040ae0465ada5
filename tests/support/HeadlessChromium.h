// Headless Chromium for the tests that look at a page as a browser shows
// it: whether it is installed, its command line with a profile of its own
// in the test's scratch folder, and the images of a page that fail to load.
#pragma once

#include "tests/support/ScratchDir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport {

inline bool haveChromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

// Headless Chromium with a profile of its own in the scratch folder; the
// sandbox is switched off only where it cannot run, as root. Its home and
// the desktop's configuration and cache folders (which it writes beside the
// profile) are in the scratch folder too.
inline std::string chromium(const ScratchDir& scratch, const std::string& profile)
{
    const std::string home = scratch.path(profile + "-home");
    std::string command = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/.config' XDG_CACHE_HOME='" + home +
                          "/.cache' XDG_DATA_HOME='" + home + "/.local/share' timeout 90 chromium --headless "
                          "--disable-gpu --user-data-dir='" + scratch.path(profile) + "'";
    if (geteuid() == 0)
        command += " --no-sandbox";
    return command;
}

// What `command` prints on its standard output.
inline std::string commandOutput(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        std::size_t read;
        while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            text.append(buffer, read);
        pclose(pipe);
    }
    return text;
}

// The images of the page file `page` once it has loaded, as Chromium shows
// it opened from that file: "images=N broken=URL URL ..." with the number
// of its images and the address of each that did not load; empty when the
// page could not be looked at. A copy of the page beside it, with a script
// that counts them at the end of its body, is what Chromium opens.
inline std::string pageImages(const ScratchDir& scratch, const std::string& page, const std::string& profile)
{
    std::ifstream in(page, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    const std::string probe =
        "<script>window.addEventListener('load', function () {"
        " var broken = [];"
        " for (var i = 0; i < document.images.length; i++) {"
        "  var image = document.images[i];"
        "  if (!image.complete || image.naturalWidth === 0) broken.push(image.src.substring(0, 80));"
        " }"
        " var out = document.createElement('pre'); out.id = 'ImageProbe';"
        " out.textContent = 'images=' + document.images.length + ' broken=' + broken.join(' ');"
        " document.body.appendChild(out);"
        "});</script>";
    const std::string::size_type end = text.rfind("</body>");
    text.insert(end == std::string::npos ? text.size() : end, probe);
    const std::string copy = page + ".probe.htm";
    {
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const std::string dom = commandOutput(chromium(scratch, profile) + " --virtual-time-budget=5000 --dump-dom 'file://" +
                                          copy + "'");
    std::remove(copy.c_str());
    const std::string mark = "<pre id=\"ImageProbe\">";
    const std::string::size_type at = dom.find(mark);
    if (at == std::string::npos)
        return std::string();
    const std::string::size_type from = at + mark.size();
    return dom.substr(from, dom.find("</pre>", from) - from);
}

} // namespace TestSupport
