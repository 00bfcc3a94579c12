#pragma once

namespace Engine
{

/// In leak-checking builds, keeps every shared library loaded so far mapped until the process ends,
/// so that the leak report at exit can still name the modules (the OpenGL driver is loaded and
/// unloaded with the window) and the suppressions can match them by library name. Does nothing in
/// other builds.
void KeepLoadedLibrariesMapped();

} // namespace Engine
