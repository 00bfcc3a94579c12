#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace LayerCheck
{

/// The declared folders of the source tree and what each may include, read from the layers file:
/// one line per folder, "folder: dependencies... | libraries...", '#' starting a comment.
class LayerMap
{
  public:
    /// False, with `problems` filled, on a malformed line, an unknown dependency or a cycle.
    bool Read(const std::string& path, std::vector<std::string>& problems);

    bool Declared(const std::string& folder) const { return allowed.count(folder) != 0; }
    /// Whether code in `from` may include a header of `to` (itself, or a folder below it).
    bool MayInclude(const std::string& from, const std::string& to) const;
    /// Whether code in `folder` may include the headers of the Debian library `library`.
    bool MayUseLibrary(const std::string& folder, const std::string& library) const;
    /// The folders in the order of the file, bottom first.
    const std::vector<std::string>& Order() const { return order; }

  private:
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> direct;
    std::map<std::string, std::set<std::string>> allowed;
    std::map<std::string, std::set<std::string>> libraries;
};

} // namespace LayerCheck
