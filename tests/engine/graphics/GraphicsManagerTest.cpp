#include "support/GLSceneTest.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Space.h"

using namespace Engine;

namespace Testing
{

class GraphicsManagerTest : public GLSceneTest
{
};

TEST_F(GraphicsManagerTest, ASpriteSeenByACameraReachesTheWindowTheRightWayUp)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    AddSprite(space, "Red", {0.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    space->Initialize();
    RenderFrame();
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 1.0f), {255, 0, 0, 255})) << "the sprite, one unit above the centre";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, -1.0f), {0, 0, 0, 255})) << "mirroring would put it below";
    EXPECT_TRUE(PixelNear(ScenePixel(480, 370), {255, 0, 0, 255})) << "the scene target holds the same picture";
    SaveWindowPng("/tmp/oremba_smoke.png");
}

} // namespace Testing
