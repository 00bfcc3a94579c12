#pragma once
#include <string>
#include <string_view>

namespace Engine
{

/// Writes whole files so that readers only ever see the old or the new content: the data goes to a
/// temporary file in the same folder (".<name>.oremba-unfinished-save-XXXXXX"), is flushed to disk, is
/// renamed over the target, and the folder itself is flushed so that the rename survives a power cut. The old
/// file is never opened for writing; a failure leaves it as it was and says so on the console.
class AtomicFile
{
  public:
    static bool Write(const std::string& path, std::string_view data);
    /// True for a name Write gives its temporary files.
    static bool IsTemporaryName(std::string_view name);
    /// Deletes the temporary files an interrupted Write left in the folder (regular files of this user
    /// with a temporary name: nothing else is ever deleted), each with a console line; returns how
    /// many went.
    static int RemoveStaleTemporaries(const std::string& folder);
};

} // namespace Engine
