/*
 * Checks that drawing sprites in batches gives the same picture as drawing them one by one, with
 * fewer draws, and that sprites out of view are left out without side effects. Each test builds a
 * space with a camera, draws through RenderFrame, then reads pixels of the window and the counters
 * of the SpriteBatch that GraphicsManager owns. The counters describe the frame drawn last, so
 * they are read before another frame is drawn. Frame switches batching off for comparison and back
 * on afterwards.
 */
#include "CellSheet.h"
#include "support/GLSceneTest.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/LightSpriteComp.h"
#include "engine/graphics/RenderComp.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/FrameRateController.h"


#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace Testing
{

namespace
{
constexpr float Pi = 3.14159265f;

using CellSheet::CellColour;

/// Window pixel x of world x for a camera at the origin showing 9.6 units across 960 pixels.
int WindowX(float x)
{
    // One unit is 100 pixels: 0 maps to 480 and 4.75 to about 955. The right edge of the view,
    // 4.8, maps to 960, one past the last column, so sampled points must stay below it.
    return static_cast<int>((x / 9.6f + 0.5f) * 960.0f);
}
/// Draws nothing itself; on its first draw it starts one sprite and stops another, as game code
/// might from inside a pass.
class ChangingRenderer : public RenderComp
{
    ENGINE_TYPE(Testing::ChangingRenderer, Engine::RenderComp)
  public:
    void Render(const Matrix4&) override
    {
        // Without this guard the change would be made again on each later draw.
        if (done)
            return;
        done = true;
        if (toStart)
            toStart->Initialize();
        if (toStop)
            toStop->Shutdown();
    }
    // Neither pointer is owned and either may be null. They must be set before the first draw,
    // because done is set then even if there was nothing to start or stop.
    RenderComp* toStart = nullptr;
    RenderComp* toStop = nullptr;
    bool done = false;
};
} // namespace

class SpriteBatchTest : public GLSceneTest
{
  protected:
    void SetUp() override
    {
        // The base fixture goes first, so that the frame time is set on the application it has
        // just brought up. Tests that restart the application in a loop repeat both steps.
        GLSceneTest::SetUp();
        FrameRateController::Instance()->frameTime = 1.0 / 60.0;
    }

    // Fetched anew on each call, so it stays right after a test has torn the application down and
    // set it up again.
    SpriteBatch& Batch() { return GraphicsManager::Instance()->Batch(); }

    /// A frame drawn with batching on or off; the presented pixels.
    std::vector<unsigned char> Frame(bool batched)
    {
        // Batching is switched back on after the frame whatever was asked for, so frames drawn
        // later in the test do not inherit the setting. The pixels are returned by value and can
        // be compared after more frames are drawn.
        Batch().SetEnabled(batched);
        RenderFrame();
        Batch().SetEnabled(true);
        return GraphicsManager::Instance()->CapturedFrame();
    }

    std::string Sheet() const { return CellSheet::Write(); }

    SpriteAnimation* Animation(GameObject* parent, const Transform2D& local, int index, int z)
    {
        auto* animation =
            Factory::Instance()->AddComponent<SpriteAnimation>(AddObject(parent, "Cell", local));
        animation->SetTexture(ResourceReference::Resolve<Texture>(Sheet()));
        // Four rows of four columns make 16 cells, and Frame_times gets one entry for each. With
        // times of zero, a playing animation moves on one cell in every frame.
        animation->Rows = animation->Columns = 4;
        animation->Frame_times.assign(16, 0.0f);
        animation->Index = index;
        animation->Z_Order = z;
        return animation;
    }
};

TEST_F(SpriteBatchTest, BatchedFramesAreTheFramesOfSpritesDrawnOneByOne)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    const std::string red = SolidTexture("red", {220, 40, 40, 255});
    const std::string blue = SolidTexture("blue", {40, 60, 220, 160});
    const std::string art = "./data/Textures/UI/UI_Chain.png";
    // Many alike sprites at odd positions, sizes and turns, with tints, alpha and levels settings,
    // broken up by changes of texture, program and blend state and continued after them.
    for (int i = 0; i < 60; ++i)
    {
        const float f = static_cast<float>(i);
        // Four neighbours share each order value, from 0 for the first four to 14 for the last.
        // Blue is tested first, so sprite 38, which matches both conditions, is blue and not art.
        Sprite* s = Textured(space, "S",
                             {-4.3f + 0.147f * f, -2.1f + 0.071f * f, 0.37f + 0.011f * f, 0.29f, 0.13f * f},
                             i % 7 == 3 ? blue : (i % 11 == 5 ? art : red), i / 4);
        // Even at i = 59 alpha is only 0.963, so the sprites stay translucent where they overlap
        // and a changed draw order would show in the pixels.
        s->Color = {0.6f + 0.006f * f, 1.0f, 0.8f, 0.55f + 0.007f * f};
        if (i / 10 == 2) // a run of sprites with their own levels
        {
            s->Whites = {0.9f, 0.95f};
            s->Blacks = {0.05f, 0.1f};
            s->Ganma = 1.7f;
        }
        if (i % 13 == 7)
            s->SrcRGB = 1; // additive
        if (i % 17 == 2)
            s->SetProgram(ResourceReference::Resolve<ProgramShader>("./data/Shaders/Basic.program"));
    }
    for (int i = 0; i < 3; ++i)
        Textured(space, "Plain", {3.2f + 0.3f * static_cast<float>(i), -2.0f, 0.4f, 0.4f, 0.3f}, art, 5)
            ->SetProgram(ResourceReference::Resolve<ProgramShader>("./data/Shaders/Texture.program"));
    // The parent is scaled unevenly and both it and the child are turned, so the child comes out
    // skewed; its own position, scale and angle are not enough to place its corners.
    GameObject* parent = AddObject(space, "Parent", {1.5f, 1.0f, 1.3f, 0.8f, 0.4f});
    Textured(parent, "Child", {0.6f, -0.3f, 0.5f, 0.9f, -0.2f}, art, 3);
    auto* light =
        Factory::Instance()->AddComponent<LightSpriteComp>(AddObject(space, "Light", {2, -1, 1.2f, 1.2f, 0}));
    light->SetTexture(ResourceReference::Resolve<Texture>(blue));
    light->Z_Order = 4;
    // Steps of 5 modulo 16 give cells 0, 5, 10, 15, 4, 9, 14 and 3, so no two of these animations
    // show the same cell.
    for (int i = 0; i < 8; ++i)
        Animation(space,
                  {-2.0f + 0.55f * static_cast<float>(i), 1.9f, 0.5f, 0.5f, 0.05f * static_cast<float>(i)},
                  (i * 5) % 16, 6);
    space->Initialize();

    // The first frame finds the viewport not yet marked for clearing; compare the frames after it.
    RenderFrame();
    const std::vector<unsigned char> oneByOne = Frame(false);
    const std::vector<unsigned char> again = Frame(false);
    const std::vector<unsigned char> batched = Frame(true);
    // If the scene changed by itself between frames, a difference in the batched frame would prove
    // nothing, so the test stops here.
    ASSERT_EQ(again, oneByOne) << "the scene draws the same frame twice, so frames can be compared";
    // Counts the batched frame, which has to be the last one drawn. The total is 73, so the limit
    // on draws below is 73 * 2 / 3 = 48 in whole numbers.
    EXPECT_EQ(Batch().Instances(), 60u + 3u + 1u + 1u + 8u)
        << "every sprite of every shipped program is batched";
    EXPECT_EQ(Batch().Culled(), 0u);
    EXPECT_LT(Batch().Draws(), Batch().Instances() * 2 / 3) << "alike neighbours share draws";
    // The loop below indexes both buffers by the size of one, so it must not run when they differ
    // in length.
    ASSERT_EQ(batched.size(), oneByOne.size());
    size_t differing = 0;
    for (size_t i = 0; i < batched.size(); ++i)
        differing += batched[i] != oneByOne[i];
    EXPECT_EQ(differing, 0u) << "every byte of the picture is the same";
}

TEST_F(SpriteBatchTest, ABatchKeepsTheDrawOrderAcrossAChangeOfTextureAndBack)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    const std::string red = SolidTexture("red", {255, 0, 0, 255});
    const std::string green = SolidTexture("green", {0, 255, 0, 255});
    // The squares share a centre and shrink from 3 to 1. Joining the two red ones in one draw
    // would put the small one beneath the green one, so the change of texture has to end the
    // batch.
    Textured(space, "Big", {0, 0, 3, 3, 0}, red, 0);
    Textured(space, "Middle", {0, 0, 2, 2, 0}, green, 1);
    Textured(space, "Small", {0, 0, 1, 1, 0}, red, 2);
    space->Initialize();
    // The batch's own order: every sprite drawn whole, none cut around what hides it.
    GraphicsManager::Instance()->Hidden().SetEnabled(false);
    RenderFrame();
    GraphicsManager::Instance()->Hidden().SetEnabled(true);
    EXPECT_EQ(Batch().Draws(), 3u) << "red, then green, then red again";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 0.0f), {255, 0, 0, 255})) << "the small red one is on top";
    // The small square ends at 0.5, the middle one at 1 and the big one at 1.5, so 0.75 and 1.25
    // each fall where only one of them is on top.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.75f, 0.0f), {0, 255, 0, 255}))
        << "the green one covers the big one";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.25f, 0.0f), {255, 0, 0, 255}))
        << "the big one shows around it";
}

TEST_F(SpriteBatchTest, CullingNeverDropsASpriteWithAnyPartInView)
{
    struct Case
    {
        const char* what;
        Transform2D parent; // identity when the sprite has no parent
        // With the centre at 5.35, an unturned unit sprite would start at 4.85, out of view;
        // turned by 45 degrees, its corner reaches 5.35 - 0.707 = 4.643. Under the turned parent,
        // the offset 0.2 doubles and swings to -0.4 along x, giving a centre of 5.2 and, at width
        // 1, an edge at 4.7.
        Transform2D local;
        float seenAtX; // a world x inside the view where only this sprite shows
    };
    // The view spans x -4.8 to 4.8; each sprite's centre lies beyond the right edge.
    const Case cases[] = {
        {"turned by 45 degrees, its corner reaches in", {}, {5.35f, 0, 1, 1, Pi / 4}, 4.72f},
        {"stretched along x", {}, {5.2f, 0, 1.0f, 0.2f, 0}, 4.75f},
        {"under a parent that moves it into view", {-6.0f, 0, 1, 1, 0}, {10.9f, 0, 0.5f, 0.5f, 0}, 4.7f},
        {"under a turned, scaled parent", {5.6f, 0, 2, 2, Pi / 2}, {0, 0.2f, 0.5f, 0.5f, 0}, 4.75f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Everything is built again for each case, because the objects of the previous one went
        // with the TearDown at the end of the loop body.
        Space* space = AddSpace("Space_1");
        AddCamera(space);
        const std::string white = SolidTexture("white", {255, 255, 255, 255});
        GameObject* parent = AddObject(space, "Parent", c.parent);
        Textured(parent, "Edge", c.local, white, 0);
        // Its left edge is at 7.5, well outside. It makes the expected count 1 rather than 0, so a
        // cull that drops nothing fails as well.
        Textured(space, "Far", {8.0f, 0, 1, 1, 0}, white, 0);
        space->Initialize();
        RenderFrame();
        EXPECT_EQ(Batch().Culled(), 1u) << "only the sprite wholly outside is left out";
        EXPECT_TRUE(PixelNear(WindowPixel(WindowX(c.seenAtX), 270), {255, 255, 255, 255}));
        // A fresh application for the next case (the last one is torn down by the fixture).
        TearDown();
        GLSceneTest::SetUp();
        FrameRateController::Instance()->frameTime = 1.0 / 60.0;
    }
}

TEST_F(SpriteBatchTest, CullingUsesTheViewOfACameraWithItsOwnViewport)
{
    Space* space = AddSpace("Space_1");
    Camera* camera = AddCamera(space);
    // The left half of the window, showing 4.8 x 5.4 units: the view ends at x = 2.4.
    auto viewport = std::make_shared<Viewport>();
    viewport->x = 0;
    viewport->y = 0;
    viewport->width = 480;
    viewport->height = 540;
    viewport->cleared = false;
    camera->SetViewport(viewport);
    const std::string white = SolidTexture("white", {255, 255, 255, 255});
    Textured(space, "Edge", {2.6f, 0, 0.6f, 0.6f, 0}, white, 0);
    // Its left edge at 3.2 is past 2.4 but inside the 4.8 that a view across the whole window
    // would reach, so culling by the wrong view would keep it.
    Textured(space, "Outside", {3.5f, 0, 0.6f, 0.6f, 0}, white, 0);
    space->Initialize();
    // The scale of the camera's transform is the size of its view in units. 480 / 4.8 and 540 /
    // 5.4 both give 100 pixels a unit.
    camera->transform->local.scaleX = 4.8f;
    camera->transform->local.scaleY = 5.4f;
    RenderFrame();
    EXPECT_EQ(Batch().Culled(), 1u) << "the sprite at 3.5 lies beyond this camera's view";
    // World x 2.35 is window pixel (2.35 + 2.4) / 4.8 * 480 = 475.
    EXPECT_TRUE(PixelNear(WindowPixel(474, 270), {255, 255, 255, 255})) << "the edge sprite pokes in";
    // Pixel 600 is world x 3.6 in this view, within the outside sprite's span of 3.2 to 3.8, so
    // the sprite would show here if it were drawn past the viewport's edge.
    EXPECT_FALSE(PixelNear(WindowPixel(600, 270), {255, 255, 255, 255}, 40))
        << "nothing is drawn beside the viewport";
}

TEST_F(SpriteBatchTest, ABatchOfAnimationsShowsEachAnimationsOwnCell)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    const int cells[] = {0, 5, 10, 15, 3, 12};
    std::vector<SpriteAnimation*> animations;
    for (int i = 0; i < 6; ++i)
        animations.push_back(
            Animation(space, {-3.0f + 1.2f * static_cast<float>(i), 0, 1, 1, 0}, cells[i], 0));
    animations[1]->Play_reverse = true; // cell 16 - 5 - 1 = 10
    space->Initialize();
    RenderFrame();
    // All six share one draw, so the cell has to be carried by each instance and cannot be state
    // set for the whole draw.
    EXPECT_EQ(Batch().Draws(), 1u);
    EXPECT_EQ(Batch().Instances(), 6u);
    const int shown[] = {0, 10, 10, 15, 3, 12};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(
            PixelNear(WindowPixelAtWorld(-3.0f + 1.2f * static_cast<float>(i), 0.0f), CellColour(shown[i])))
            << "animation " << i << " shows cell " << shown[i];
}

TEST_F(SpriteBatchTest, AnimationsAndLightsOutOfViewStillPlayAndFlicker)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    SpriteAnimation* seen = Animation(space, {0, 0, 1, 1, 0}, 0, 0);
    SpriteAnimation* unseen = Animation(space, {20, 0, 1, 1, 0}, 0, 0);
    for (SpriteAnimation* a : {seen, unseen})
    {
        a->Playing = true;
        a->Looping = true;
    }
    auto* light =
        Factory::Instance()->AddComponent<LightSpriteComp>(AddObject(space, "Light", {30, 0, 1, 1, 0}));
    light->Frequency = 1000.0f;
    light->intensity = 0.5f; // away from the limits, so every step shows
    light->Magnitude = 0.3f;
    space->Initialize();
    for (int frame = 0; frame < 3; ++frame)
        RenderFrame();
    // The animation at 20 and the light at 30 are both left out of drawing, yet the checks below
    // expect both to have been updated.
    EXPECT_EQ(Batch().Culled(), 2u);
    EXPECT_EQ(unseen->Index, seen->Index) << "an animation plays whether or not it is seen";
    EXPECT_EQ(unseen->Index, 3);
    EXPECT_NE(light->Color.a, 1.0f) << "a light flickers whether or not it is seen";
}

TEST_F(SpriteBatchTest, ADrawThatChangesTheRenderSetIsFollowedByThePassAsTheSetNowStands)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    const std::string red = SolidTexture("red", {255, 0, 0, 255});
    const std::string green = SolidTexture("green", {0, 255, 0, 255});
    Textured(space, "Before", {-2, 0, 1, 1, 0}, red, 0);
    auto* changer = new ChangingRenderer();
    // Order 1 puts the change after Before and ahead of Stopped and Started, so the pass has yet
    // to reach those two when the set changes.
    changer->Z_Order = 1;
    changer->SetEnabled(true);
    AddObject(space, "Changer", {})->AddComponent(changer);
    Sprite* stopped = Textured(space, "Stopped", {0, 0, 1, 1, 0}, red, 2);
    space->Initialize();
    // Added after the space was initialized, so it stays out of the render set until the changer
    // initializes it during the pass.
    Sprite* started = Textured(space, "Started", {2, 0, 1, 1, 0}, green, 3);
    changer->toStart = started;
    changer->toStop = stopped;
    RenderFrame(); // the copy of the render order is made here, before the change
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(2.0f, 0.0f), {0, 255, 0, 255}))
        << "started inside the pass, drawn in it";
    EXPECT_FALSE(PixelNear(WindowPixelAtWorld(0.0f, 0.0f), {255, 0, 0, 255}, 40))
        << "stopped inside the pass";
    // Before comes ahead of the changer in the order, so the change must not lose what was already
    // gathered or drawn.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.0f, 0.0f), {255, 0, 0, 255}));
}

} // namespace Testing
