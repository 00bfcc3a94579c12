#pragma once

namespace Engine
{

/// Whether an OpenGL context is current on this thread. The graphics system sets it once the context
/// exists; resources create GL objects only then, so a headless run still reads every file and keeps
/// the same resources, just without GPU objects.
class GLContext
{
  public:
    static bool Available() { return available; }
    static void SetAvailable(bool value) { available = value; }

    /// Deletes the buffer or vertex array named (when there is one and a context to delete it in)
    /// and zeroes the name, so that releasing twice, or without a context, is harmless.
    static void DeleteBuffer(unsigned& name);
    static void DeleteVertexArray(unsigned& name);

  private:
    inline static bool available = false;
};

} // namespace Engine
