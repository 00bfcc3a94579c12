#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace Engine
{

/// Where physics hands the outlines of its bodies, fixtures and chains: segments in world units.
/// Physics owns this interface and draws through whichever drawer is installed (graphics installs
/// its debug overlay); with none installed, or while the drawer is off, nothing is drawn.
class IDebugDraw
{
  public:
    virtual ~IDebugDraw() = default;
    /// Whether outlines are wanted this frame; callers skip the work of drawing otherwise.
    virtual bool IsOn() const = 0;
    virtual void Segment(Vec2 from, Vec2 to, Color color) = 0;

    /// The installed drawer, or null. The drawer is not owned: it must outlive its installation.
    static IDebugDraw* Installed() { return installed; }
    static void Install(IDebugDraw* drawer) { installed = drawer; }
    /// One segment through the installed drawer, if there is one and it is on.
    static void Draw(Vec2 from, Vec2 to, Color color)
    {
        if (installed && installed->IsOn())
            installed->Segment(from, to, color);
    }
    static bool Wanted() { return installed && installed->IsOn(); }

  private:
    inline static IDebugDraw* installed = nullptr;
};

} // namespace Engine
