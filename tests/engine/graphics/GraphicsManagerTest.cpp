/*
 * Renders small scenes with the real graphics manager and checks them by reading pixels back, by
 * counting triangles or samples on the GPU, and by looking at engine state such as a space's
 * render set. A test typically builds a space with a camera and sprites, initializes it, renders
 * frames and then probes chosen world points. The window starts as 960 x 540 pixels showing 9.6 x
 * 5.4 units, so with a camera at the origin world (x, y) falls on pixel (480 + 100x, 270 + 100y),
 * rows counted from the bottom. A viewport is first cleared in the frame after it was loaded, so
 * checks of the background need one frame rendered before them.
 */
#include "support/GLSceneTest.h"

#include "InstancedDrawCounter.h"

#include "engine/app/Application.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/resources/RenderedTexture.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"

using namespace Engine;

namespace Testing
{

namespace
{
constexpr Pixel Red{255, 0, 0, 255};
constexpr Pixel Green{0, 255, 0, 255};
constexpr Pixel Blue{0, 0, 255, 255};
// Also the colour the default viewport clears to, so a probe that finds it means nothing was drawn
// there.
constexpr Pixel Black{0, 0, 0, 255};
} // namespace

class GraphicsManagerTest : public GLSceneTest
{
  protected:
    // The first frame runs before the viewport's first clear; the second is the one whose
    // background can be checked.
    void TwoFrames()
    {
        RenderFrame();
        RenderFrame();
    }
};

TEST_F(GraphicsManagerTest, ASpriteSeenByACameraReachesTheWindowTheRightWayUp)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    // The five placement numbers are x, y, width, height and turn: this unit square spans x -0.5
    // to 0.5 and y 0.5 to 1.5.
    AddSprite(space, "Red", {0.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    space->Initialize();
    TwoFrames();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 1.0f), Red)) << "the sprite, one unit above the centre";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, -1.0f), Black)) << "mirroring would put it below";
    // The probe is 5 pixels inside the square's top right corner; the next one, at x 0.55, is 5
    // pixels outside its right edge. Together they pin the scale, not just the position.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.45f, 1.45f), Red)) << "one unit is 100 pixels";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.55f, 1.0f), Black));
    // World (0, 1) is column 480 and row 270 + 100 = 370.
    EXPECT_TRUE(PixelNear(ScenePixel(480, 370), Red)) << "the scene target holds the same picture";
}

TEST_F(GraphicsManagerTest, AFrameNothingReadsBackIsDrawnStraightIntoTheWindow)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    AddSprite(space, "Red", {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {1, 0, 0, 1});
    space->Initialize();
    RenderFrame();
    // Whatever the scene target holds stays there: a frame drawn straight into the window never touches it.
    const auto target = GraphicsManager::Instance()->GetRenderTargetA();
    // Fills the scene target with blue, a colour this scene never draws, so that any later drawing
    // into it would show.
    target->BindFramebuffer();
    glViewport(0, 0, 960, 540);
    // The scissor box also limits glClear, so it is widened to the whole target in case an earlier
    // pass left a smaller one.
    glScissor(0, 0, 960, 540);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    InstancedDrawCounter counter;
    counter.Begin();
    RenderFrame();
    // The count covers the whole frame, whichever call draws, so a copy from the target to the
    // window would push it above the sprite's own quad.
    EXPECT_EQ(counter.End(), 2u) << "the sprite's two triangles and no full-screen copy";
    EXPECT_FALSE(GraphicsManager::Instance()->DrewThroughTarget());
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 0.0f), Red));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 2.0f), Black))
        << "the window cleared to the viewport's colour";
    target->BindFramebuffer();
    std::array<unsigned char, 4> pixel{};
    // This is the middle of the target, where the red sprite would have landed had the frame gone
    // through it.
    glReadPixels(480, 270, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_TRUE(PixelNear({pixel[0], pixel[1], pixel[2], pixel[3]}, Blue))
        << "the scene target was not drawn into";
}

TEST_F(GraphicsManagerTest, WhatAnOpaqueSpriteHidesIsNeverShadedAndWhatLiesOverItStillBlends)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    // Under: translucent green; the opaque red square over it; half-transparent blue over the red.
    AddSprite(space, "Under", {0.0f, 0.0f, 2.0f, 2.0f, 0.0f}, {0, 1, 0, 0.5f}, 0);
    AddSprite(space, "Opaque", {0.0f, 0.0f, 2.0f, 2.0f, 0.0f}, {1, 0, 0, 1}, 1);
    AddSprite(space, "Over", {0.5f, 0.0f, 1.0f, 1.0f, 0.0f}, {0, 0, 1, 0.5f}, 2);
    space->Initialize();
    // Rendered before the query starts, so that the measured frame is not the one in which the
    // viewport was just loaded.
    RenderFrame();
    GLuint query = 0;
    glGenQueries(1, &query);
    // The query spans the whole frame, so the expected count also relies on the frame going
    // straight into the window: a full-screen copy alone would add 960 x 540 = 518400 samples.
    // Shading the hidden green square would add 40000 to the expected 50000, far beyond the
    // tolerance of 1000.
    glBeginQuery(GL_SAMPLES_PASSED, query);
    RenderFrame();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    // 2 x 2 units are 200 x 200 pixels, the one on top 100 x 100; the green under the red is hidden.
    EXPECT_NEAR(static_cast<double>(samples), 200.0 * 200.0 + 100.0 * 100.0, 1000.0)
        << "the pixels the opaque sprite covers are shaded once, plus those of the sprite over it";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 0.0f), Red));
    // Half of red plus half of blue gives 127 and 128. Alpha is blended with the same factors: 0.5
    // x 0.5 + 1 x 0.5 = 0.75, which is 191.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), {127, 0, 128, 191}, 3)) << "blue blends over red";
}

TEST_F(GraphicsManagerTest, HigherZOrderDrawsOnTopAndTiesKeepOneOrder)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    Sprite* red = AddSprite(space, "Red", {-2.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {1, 0, 0, 1}, 1);
    AddSprite(space, "Green", {-2.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {0, 1, 0, 1}, 0);
    AddSprite(space, "Blue", {-2.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {0, 0, 1, 1}, 2);
    Sprite* tieA = AddSprite(space, "TieA", {2.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {1, 0, 0, 1}, 5);
    Sprite* tieB = AddSprite(space, "TieB", {2.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {0, 1, 0, 1}, 5);
    space->Initialize();
    // Sprites of equal order are sorted by address, which depends on the allocator, so the
    // expected winner is worked out at run time.
    const Pixel tieWinner = tieA > tieB ? Red : Green;
    for (int frame = 0; frame < 4; ++frame)
    {
        RenderFrame();
        // The viewport has not been cleared yet in this frame, so its pixels are not compared.
        if (frame == 0)
            continue;
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.0f, 0.0f), Blue)) << "frame " << frame;
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(2.0f, 0.0f), tieWinner))
            << "the later address on top, every frame";
    }
    Sprite* tieLoser = tieA > tieB ? tieB : tieA;
    // One above the shared order of 5, so the sprite that lost the tie must now cover the winner.
    tieLoser->SetZOrder(6);
    red->Z_Order = 9; // written directly: not re-sorted, and the set stays usable
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(2.0f, 0.0f), tieWinner == Red ? Green : Red))
        << "re-sorted at once";
    // Red's field already says 9 against blue's 2, yet blue stays on top because the position in
    // the set was not updated.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.0f, 0.0f), Blue));
    // The field already holds 9, so the setter has to re-sort even when the value does not change.
    red->SetZOrder(9);
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.0f, 0.0f), Red));
    // Changing the sort key of a sprite inside the set must neither lose it nor enter it twice:
    // five were added and five remain.
    EXPECT_EQ(space->renderComponents.size(), 5u);
}

TEST_F(GraphicsManagerTest, AViewportIsClearedOncePerFrameByTheFirstCameraUsingIt)
{
    Space* first = AddSpace("First", 0);
    Space* second = AddSpace("Second", 1);
    AddCamera(first);
    AddCamera(second);
    AddSprite(first, "Red", {-2.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {1, 0, 0, 1});
    AddSprite(second, "Green", {2.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {0, 1, 0, 1});
    first->Initialize();
    second->Initialize();
    // Both cameras use this default viewport, so they share its cleared flag.
    const auto main = ResourceReference::Default<Viewport>();
    RenderFrame();
    // The viewport has not cleared yet, so the empty area shows grey rather than the viewport's
    // black.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 2.0f), {84, 84, 84, 0}))
        << "first cleared the frame after loading";
    for (int frame = 0; frame < 3; ++frame)
    {
        RenderFrame();
        // Red belongs to the space drawn first; a second clear by the later camera would wipe it
        // out.
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.0f, 0.0f), Red))
            << "the second camera did not clear again";
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(2.0f, 0.0f), Green));
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 2.0f), Black)) << "cleared to the viewport's colour";
        // The flag stops a second clear within a frame and must be down again by the end of it, or
        // the next frame would be drawn over the old picture.
        EXPECT_FALSE(main->cleared) << "marked for the next frame";
    }
}

TEST_F(GraphicsManagerTest, AViewportWithoutClearingKeepsWhatWasDrawnBefore)
{
    const auto keep =
        ResourceReference::CachedOrLoaded<Viewport>(scratch->Write("keep.viewport", "0,0 0,0 0,0,0,1,1"));
    Space* space = AddSpace("Space_1");
    AddCamera(space)->SetViewport(keep);
    AddSprite(space, "Red", {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {1, 0, 0, 1});
    space->Initialize();
    TwoFrames();
    // The point is outside the sprite, so only a clear could turn it blue. What it shows instead
    // is left open, since that depends on what was there before.
    EXPECT_FALSE(PixelNear(WindowPixelAtWorld(0.0f, 2.0f), {0, 0, 255, 255})) << "its blue is never used";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 0.0f), Red));
}

TEST_F(GraphicsManagerTest, AfterAResizeTo4By3CamerasKeepSquaresSquare)
{
    Space* space = AddSpace("Space_1");
    Camera* camera = AddCamera(space);
    AddSprite(space, "Red", {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {1, 0, 0, 1});
    space->Initialize();
    TwoFrames();
    platform->SetWindowedMode(0, 0, 800, 600);
    // The message is handed over directly, after the platform already reports the new size, so no
    // window update is needed before rendering.
    WindowManager::Instance()->HandleMessage({MessageKind::Resize, 0, 0.0f, 800, 600});
    for (int frame = 0; frame < 2; ++frame)
    {
        RenderFrame();
        // At 4:3 the view keeps its width of 9.6 units and grows to 7.2 high. The first frame
        // after the resize must already have it.
        EXPECT_FLOAT_EQ(camera->transform->local.scaleY, camera->transform->local.scaleX * 0.75f)
            << "frame " << frame;
    }
    EXPECT_EQ(GraphicsManager::Instance()->GetRenderTargetA()->width, 800.0f);
    // 9.6 units over 800 pixels: the one-unit square is 83 pixels wide and as many high.
    const float pixelsPerUnit = 800.0f / 9.6f;
    // 83.3 / 2 is cut to 41, so the probes sit at offsets 39 (inside) and 43 (outside) from the
    // centre. With the old height of 5.4 units the square would reach 55 pixels up and the outer
    // probe would be red.
    const int half = static_cast<int>(pixelsPerUnit / 2.0f);
    EXPECT_TRUE(PixelNear(WindowPixel(400 + half - 2, 300), Red));
    EXPECT_TRUE(PixelNear(WindowPixel(400, 300 + half - 2), Red)) << "as high as wide";
    EXPECT_TRUE(PixelNear(WindowPixel(400, 300 + half + 2), Black));
    // Row 599 lies beyond the 540 rows of the old window.
    EXPECT_TRUE(PixelNear(WindowPixel(799, 599), Black)) << "the full-screen pass covers the new size";
}

TEST_F(GraphicsManagerTest, DisabledCamerasSkipTheirPassAndEveryCameraDrawsTheSpace)
{
    Space* space = AddSpace("Space_1");
    // A camera at x = 2 shows the sprite at the origin two units left of the window's centre; the
    // camera at -2 shows it on the right.
    Camera* left = AddCamera(space, 2.0f, 0.0f);
    Camera* right = AddCamera(space, -2.0f, 0.0f);
    Sprite* sprite = AddSprite(space, "Red", {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {1, 0, 0, 1});
    auto* animation =
        Factory::Instance()->AddComponent<SpriteAnimation>(AddObject(space, "Runner", {0, 3, 1, 1, 0}));
    animation->Rows = 1;
    animation->Columns = 4;
    // With frame times of zero the animation moves on one frame at each advance, which makes Index
    // a counter of camera passes, modulo 4.
    animation->Frame_times.assign(4, 0.0f);
    animation->Playing = animation->Looping = true;
    space->Initialize();
    TwoFrames();
    // Two frames of two passes take the index 0, 1, 2, 3 and back to 0.
    EXPECT_EQ(animation->Index, 0) << "two cameras, two passes: four advances, once around";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.0f, 0.0f), Red))
        << "seen by the camera looking from the right";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(2.0f, 0.0f), Red)) << "and by the other one";
    left->SetEnabled(false);
    RenderFrame();
    EXPECT_EQ(animation->Index, 1) << "one pass left";
    sprite->SetEnabled(false);
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(2.0f, 0.0f), Black));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.0f, 0.0f), Black));
    (void)right;
}

TEST_F(GraphicsManagerTest, DestroyedSpritesAndSpacesAreNeverDrawnAgain)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    Sprite* disabled = AddSprite(space, "Disabled", {0, 0, 1, 1, 0}, {1, 0, 0, 1});
    AddSprite(space, "Plain", {2, 0, 1, 1, 0}, {0, 1, 0, 1});
    space->Initialize();
    RenderFrame();
    disabled->SetEnabled(false);
    // Destroy only marks the object; Factory's Update carries out the removal.
    disabled->owner->Destroy();
    Factory::Instance()->Update();
    EXPECT_EQ(space->renderComponents.size(), 1u) << "a disabled sprite leaves the render set when destroyed";
    GameObject* plain = space->children.back();
    // Detaching first means the sprite can no longer be found through its space when it is
    // deleted, yet it still has to leave that space's render set.
    plain->SetOwner(nullptr);
    Factory::Instance()->DestroyNow(plain);
    EXPECT_TRUE(space->renderComponents.empty()) << "deleted without a shutdown";
    // Drawing walks the render set, so a pointer left behind by either deletion would be used
    // here.
    RenderFrame();
    Space* other = AddSpace("Other");
    AddCamera(other);
    AddSprite(other, "Kept", {0, 0, 1, 1, 0}, {0, 0, 1, 1});
    other->Initialize();
    // Disabling comes first so that the space is deleted with its camera and sprite while none of
    // them is active.
    other->SetEnabled(false);
    Factory::Instance()->DestroyNow(other);
    RenderFrame();
    // The deleted space had a blue sprite at this very point.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 0.0f), Black));
}

TEST_F(GraphicsManagerTest, DebugLinesShowWhileF2HasThemOnAndAreEmptiedEveryFrame)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    space->Initialize();
    // Window messages and then input are processed before drawing, so a key pressed beforehand
    // takes effect within the same frame.
    const auto frame = [this]
    {
        WindowManager::Instance()->Update();
        InputManager::Instance()->Update();
        RenderFrame();
    };
    EXPECT_FALSE(DebugLines::Enabled());
    platform->Press(Key::Function(2));
    frame();
    ASSERT_TRUE(DebugLines::Enabled());
    platform->Release(Key::Function(2));
    // The lines are added anew on each pass because drawing a frame empties the list.
    for (int i = 0; i < 3; ++i)
    {
        // Through the middle of pixel rows 370 and 170.
        DebugLines::Add({-3.0f, 1.005f}, {3.0f, 1.005f}, {0, 1, 0, 1});
        // 270 - 99.5 = 170.5 is the centre of row 170; a line at exactly -1 would run along the
        // border of two rows and could land in either.
        DebugLines::Add({-3.0f, -0.995f}, {3.0f, -0.995f}, {1, 0, 0, 1});
        frame();
        EXPECT_EQ(GraphicsManager::Instance()->DebugSegmentsDrawn(), 2u);
        EXPECT_TRUE(DebugLines::Points().empty()) << "emptied every frame";
    }
    EXPECT_TRUE(DebugLines::Enabled()) << "held and released keys do not toggle";
    EXPECT_TRUE(PixelNear(WindowPixel(480, 370), Green)) << "world lines seen through the camera";
    EXPECT_TRUE(PixelNear(WindowPixel(480, 170), Red));
    // F2 was released in between, so this counts as a new press and switches the overlay off.
    platform->Press(Key::Function(2));
    frame();
    EXPECT_FALSE(DebugLines::Enabled());
    DebugLines::Add({-3.0f, 1.0f}, {3.0f, 1.0f}, {0, 1, 0, 1});
    EXPECT_TRUE(DebugLines::Points().empty()) << "nothing is kept while the overlay is off";
    frame();
    EXPECT_EQ(GraphicsManager::Instance()->DebugSegmentsDrawn(), 0u);
}

} // namespace Testing
