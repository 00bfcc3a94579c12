#include "engine/graphics/DebugLines.h"

#include "engine/physics/IDebugDraw.h"

namespace Engine
{

namespace
{
struct Lists
{
    std::vector<Vec2> points;
    std::vector<Color> colors;
    bool enabled = false;
};

Lists& Get()
{
    static Lists lists;
    return lists;
}

/// The overlay as physics' outline drawer.
class OverlayDrawer final : public IDebugDraw
{
  public:
    bool IsOn() const override { return DebugLines::Enabled(); }
    void Segment(Vec2 from, Vec2 to, Color color) override { DebugLines::Add(from, to, color); }
};

OverlayDrawer overlayDrawer;
[[maybe_unused]] const bool overlayInstalled = (IDebugDraw::Install(&overlayDrawer), true);
} // namespace

void DebugLines::Add(Vec2 from, Vec2 to, Color color)
{
    Lists& lists = Get();
    // Nothing is kept while the overlay is off: callers may add every frame at no cost in memory.
    if (!lists.enabled)
        return;
    lists.points.push_back(from);
    lists.points.push_back(to);
    lists.colors.push_back(color);
    lists.colors.push_back(color);
}

void DebugLines::Clear()
{
    Get().points.clear();
    Get().colors.clear();
}

bool DebugLines::Enabled()
{
    return Get().enabled;
}

void DebugLines::SetEnabled(bool enabled)
{
    Get().enabled = enabled;
    if (!enabled)
        Clear();
}

const std::vector<Vec2>& DebugLines::Points()
{
    return Get().points;
}

const std::vector<Color>& DebugLines::Colors()
{
    return Get().colors;
}

} // namespace Engine
