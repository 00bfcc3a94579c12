/*
 * Makes a uniquely named folder with mkdtemp, fills it on request and deletes it in the
 * destructor.
 */
#include "support/ScratchTree.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace Testing
{

ScratchTree::ScratchTree(const std::string& prefix)
{
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()))
        root = pattern;
}

ScratchTree::~ScratchTree()
{
    // With an error code passed, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    if (!root.empty())
        fs::remove_all(root, ignored);
}

void ScratchTree::Write(const std::string& relative, const std::string& text) const
{
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
}

} // namespace Testing
