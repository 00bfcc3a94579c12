#pragma once
#include <string>
#include <string_view>

namespace Engine
{

/// Writes whole files so that readers only ever see the old or the new content: the data goes to a
/// temporary file in the same folder, is flushed to disk, and is renamed over the target. The old file
/// is never opened for writing; a failure leaves it as it was and says so on the console.
class AtomicFile
{
  public:
    static bool Write(const std::string& path, std::string_view data);
};

} // namespace Engine
