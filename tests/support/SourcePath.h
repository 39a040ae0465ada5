// Finds a file of the source tree from a test: the folder of a source file
// as __FILE__ names it. A build folder inside the tree gives relative names
// (relative to the build folder), so a relative name is taken from the
// working folder or the nearest of its parents where it names a file.
#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

inline std::filesystem::path sourceFolderOf(const char* file)
{
    namespace fs = std::filesystem;
    fs::path self(file);
    if (self.is_relative())
        for (fs::path base = fs::current_path();; base = base.parent_path()) {
            if (fs::exists(base / self)) {
                self = base / self;
                break;
            }
            if (base == base.root_path())
                break;
        }
    return self.parent_path();
}

} // namespace TestSupport
