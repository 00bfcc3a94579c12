#pragma once
#include <filesystem>
#include <string>

namespace Testing
{

/// A fresh folder under the system's temporary one, removed with everything in it at the end.
class ScratchTree
{
  public:
    /// The folder is named after `prefix` with a unique ending; root is empty when it could not be made.
    explicit ScratchTree(const std::string& prefix);
    ~ScratchTree();
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    /// Writes the text to the file at the path below root, making its folders.
    void Write(const std::string& relative, const std::string& text) const;

    std::filesystem::path root;
};

} // namespace Testing
