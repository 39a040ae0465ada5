// The files a writer of whole files (Common::ReplacedFile) left beside
// `path` (a real path): those named "<name>.new..." in its folder, and
// those named ".new-..." that stand for a name too long to take more. A
// writer that finished, or gave up, leaves none of its own.
//
//     EXPECT_EQ(TestSupport::leftBeside(saved), std::vector<std::string>{});
#pragma once

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TestSupport {

inline std::vector<std::string> leftBeside(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string marked = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".new";
    std::vector<std::string> left;
    if (DIR* entries = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(entries)) {
            const std::string name = entry->d_name;
            if (name.compare(0, marked.size(), marked) == 0 || name.compare(0, 5, ".new-") == 0)
                left.push_back(name);
        }
        ::closedir(entries);
    }
    std::sort(left.begin(), left.end());
    return left;
}

} // namespace TestSupport
