#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace LayerCheck
{

/// The declared folders of the source tree as a graph, read from the layers file: one line per folder,
/// "folder: uses... | libraries...", '#' starting a comment. Uses are transitive: a folder may include
/// its own headers and those of every folder it reaches through its uses, and nothing else; two folders
/// neither of which reaches the other are side by side and may not include each other.
class LayerMap
{
  public:
    /// False, with `problems` filled, on a malformed line, an unknown use, a cycle, or a use declared
    /// on a later line than its user (the file lists the folders bottom first).
    bool Read(const std::string& path, std::vector<std::string>& problems);

    bool Declared(const std::string& folder) const { return allowed.count(folder) != 0; }
    /// Whether code in `from` may include a header of `to` (itself, or a folder it reaches).
    bool MayInclude(const std::string& from, const std::string& to) const;
    /// Whether code in `folder` may include the headers of the Debian library `library`.
    bool MayUseLibrary(const std::string& folder, const std::string& library) const;
    /// The folders in the order of the file, bottom first.
    const std::vector<std::string>& Order() const { return order; }
    /// The folders `folder` names as its uses, in the order of its line.
    const std::vector<std::string>& Uses(const std::string& folder) const;
    /// How many other folders `folder` reaches through its uses.
    size_t ReachCount(const std::string& folder) const;

  private:
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> direct;
    std::map<std::string, std::set<std::string>> allowed;
    std::map<std::string, std::set<std::string>> libraries;
};

} // namespace LayerCheck
