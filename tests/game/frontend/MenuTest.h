#pragma once
#include "support/EngineTest.h"

#include "engine/app/Application.h"
#include "engine/core/Vec2.h"
#include "engine/platform/test/TestPlatform.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Engine
{
class GameObject;
}

namespace Game
{
class MenuManager;
}

namespace Testing
{

/// The whole application with the game's menu manager over the headless test backend, in a scratch
/// copy of the data folder. Frames run one at a time through the same systems and order as the frame
/// loop, on the virtual clock; the mouse and keys are scripted as the SDL backend delivers them.
class MenuTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes a scene of one space (layer 0, named "Space_1", a 9.6 x 5.4 main camera at the origin
    /// first) holding `objects`, loads it and initialises it as the scene loop does.
    void LoadScene(const std::string& objects, const std::string& moreSpaces = "");
    void LoadSceneFile(const std::string& path);
    /// One frame of the frame loop (pacing included); the virtual clock moves 1/60 s.
    void Frame();
    void Frames(int count);
    /// The cursor over a world point as the main camera sees it, delivered at the next frame.
    void MoveMouseTo(float x, float y);
    /// The cursor over the centre of an object as the window shows it: through the camera that draws
    /// the object's space (the main camera when it is one of them or the space has none).
    void MoveMouseOver(const Engine::GameObject& object);
    /// Where an object's rectangle is drawn: its centre in window pixels (origin top-left, y down)
    /// and its size in pixels.
    struct DrawnRect
    {
        Engine::Vec2 centre;
        Engine::Vec2 size;
    };
    static DrawnRect Drawn(const Engine::GameObject& object);
    void PressLeft();
    void ReleaseLeft();
    /// Left button down at the next frame and up at the one after (two frames).
    void ClickLeft();
    /// A drag along y = 0 with the left button: pressed over x = `from`, moved to x = `to`, released
    /// there, with frames between as a hand gives them.
    void DragLeft(float from, float to);
    void TapKey(uint32_t key);

    Game::MenuManager* Menu() const;
    std::string Log() const;

    /// Set before SetUp: OpenGL gives a hidden real window with a context (Xvfb) for pixels.
    Engine::TestPlatform::Graphics graphics = Engine::TestPlatform::Graphics::Headless;
    Engine::Application* app = nullptr;
    Engine::TestPlatform* platform = nullptr;
    std::unique_ptr<ScratchDirectory> scratch;
};

/// XML of a game object named `name` with a transform and the given component elements.
std::string Object(const std::string& name, float x, float y, float w, float h, const std::string& components,
                   const std::string& children = "");
/// A sprite with the basic texture and colour alpha `alpha`.
std::string SpriteXml(float alpha = 1.0f);
/// A list entry set ("Size" and "Value_i").
std::string StringList(const std::string& key, const std::vector<std::string>& values);
std::string Vec2List(const std::string& key, const std::vector<std::pair<float, float>>& values);
std::string Value(const std::string& key, const std::string& value);
/// A static box body with a solid box fixture of the object's size.
std::string BodyXml(float w, float h);

} // namespace Testing
