#pragma once
#include <cstdint>

namespace Engine
{

class Scene;

/// Tells whether a frame would show exactly what the last drawn one showed, so that the window may
/// keep its picture instead of drawing it again. The look of a frame is a hash of everything the
/// drawing reads for the renderers known to draw only that (plain sprites, sprite animations, complex
/// sprites, stroke ribbons, particle emitters that neither emit nor hold a particle): their places in the render sets, poses as drawn, colours, blending, meshes, textures,
/// programs, levels and animation cells, and every camera's view and viewport. A frame holding any
/// other enabled renderer (live particles, chains, lights...) or showing debug lines is never
/// taken for still. Animations advance as their draws advance them: a frame is still only when the
/// steps its draws would take change no cell, and a kept frame takes those steps (AdvanceUndrawn).
class StillFrame
{
  public:
    /// After a frame was drawn (the drawing pass RenderComp::DrawPass): remembers what it showed.
    void Drawn(const Scene* scene, int width, int height);
    /// True when a frame drawn now, its animations advanced by `seconds` in each of the draws that
    /// advanced them last time, would look like the last one drawn.
    bool Unchanged(const Scene* scene, int width, int height, float seconds) const;
    /// For a frame kept instead of drawn: the animation steps its draws would have taken.
    void AdvanceUndrawn(const Scene* scene, float seconds) const;
    /// Forgets the last look (the next frame is drawn).
    void Forget() { haveLook = false; }

  private:
    /// The look of the scene now; false when something in it is not known to keep still.
    static bool Look(const Scene* scene, int width, int height, uint64_t& look);

    uint64_t lastLook = 0;
    uint64_t lastPass = 0;
    bool haveLook = false;
};

} // namespace Engine
