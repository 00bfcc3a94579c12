#pragma once
#include <string>

namespace Testing
{

/// Pictures of what a drawing test showed, for looking at: the frame last captured by the graphics
/// system (GraphicsManager::SetFrameCapture) saved as an opaque PNG.
class FrameShot
{
  public:
    /// Saves the captured frame as "<name>.png" into the folder of OREMBA_SCREENSHOTS (an absolute
    /// path: the tests run in scratch folders) when that is set and a whole frame was captured.
    /// Returns whether a file was written.
    static bool Save(const std::string& name);
};

} // namespace Testing
