#pragma once
#include "support/EngineTest.h"

#include "engine/core/Color.h"
#include "engine/core/Transform2D.h"

#include <array>
#include <memory>
#include <string>

namespace Engine
{
class Camera;
class GameObject;
class Space;
class Sprite;
class TestPlatform;
} // namespace Engine

namespace Testing
{

using Pixel = std::array<int, 4>;

/// The whole application over the test backend with a real OpenGL context (hidden window under Xvfb,
/// 960 x 540), in a scratch copy of the data folder. Scenes are built in code; frames are rendered by
/// the graphics system and read back as pixels of the scene target or of the presented window.
class GLSceneTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    /// A new space added to the scene (not yet initialised).
    Engine::Space* AddSpace(const std::string& name, uint32_t layer = 0);
    /// A game object with a transform, as a child of `parent`.
    Engine::GameObject* AddObject(Engine::GameObject* parent, const std::string& name,
                                  const Engine::Transform2D& local = {});
    /// A camera object centred at (x, y) showing `width` world units across the main viewport.
    Engine::Camera* AddCamera(Engine::Space* space, float x = 0.0f, float y = 0.0f, float width = 9.6f);
    /// A sprite of a solid-colour texture on a new object.
    Engine::Sprite* AddSprite(Engine::GameObject* parent, const std::string& name,
                              const Engine::Transform2D& local, const Engine::Color& color, int z = 0);
    /// A sprite of the texture at `texture` on a new object.
    Engine::Sprite* Textured(Engine::GameObject* parent, const std::string& name,
                             const Engine::Transform2D& local, const std::string& texture, int z = 0);
    /// A PNG of one colour in the scratch folder; returns its path.
    std::string SolidTexture(const std::string& name, Pixel rgba, int width = 4, int height = 4) const;

    /// One frame of the graphics system.
    void RenderFrame();
    /// A pixel of the drawn scene (window pixels, origin bottom-left) after the last frame: of render
    /// target A when the frame went through it, else of the captured window.
    Pixel ScenePixel(int x, int y) const;
    /// A pixel of the presented window (origin bottom-left).
    Pixel WindowPixel(int x, int y) const;
    /// The window pixel under a world point as the camera at (0, 0) showing 9.6 x 5.4 units sees it.
    Pixel WindowPixelAtWorld(float x, float y) const;
    /// Writes the presented window as a PNG (for looking at what a player sees).
    void SaveWindowPng(const std::string& path) const;
    /// Writes the presented window as "<temporary folder>/oremba-<process id>-<name>.png", a path of
    /// its own for every run, prints where it went and returns it.
    std::string SaveWindowPngForLooking(const std::string& name) const;

    Engine::TestPlatform* platform = nullptr;
    std::unique_ptr<ScratchDirectory> scratch;
};

/// Close enough for 8-bit colour after blending (one step of rounding either way).
::testing::AssertionResult PixelNear(const Pixel& actual, const Pixel& expected, int tolerance = 2);

} // namespace Testing
