#pragma once

namespace Engine
{

/// In leak-checking builds, keeps the OpenGL driver's libraries (loaded with the window's context and
/// unloaded with the window) mapped until the process ends, so that the leak report at exit can name
/// them and the suppressions match them by library name. Does nothing in other builds.
void KeepGraphicsDriverMapped();

} // namespace Engine
