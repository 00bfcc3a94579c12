#pragma once
#include "engine/resources/IResourceImporter.h"

#include <istream>

namespace Engine
{

class Viewport;

/// Reads a ".viewport" file: "x,y width,height clear,r,g,b,a" (any single non-blank character as
/// separator; blanks where no separator stands). Never returns null: what the file does not supply,
/// or supplies out of range, keeps the full-window, cleared-to-black defaults.
class ViewportImporter : public IResourceImporter
{
    ENGINE_TYPE(Engine::ViewportImporter, IResourceImporter)
  public:
    IResource* Import(const std::string& path) override;
    std::string GetResourceType() const override;

    /// Reads the values into `viewport`; a width and height of 0 (or not positive) mean the window size.
    static void Parse(std::istream& in, const std::string& path, Viewport& viewport);
};

} // namespace Engine
