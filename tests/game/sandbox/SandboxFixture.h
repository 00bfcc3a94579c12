#pragma once
#include "support/EngineTest.h"

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;
class TestPlatform;
} // namespace Engine

namespace Game
{
class PhysicJointComp;
}

namespace Testing
{

/// Scene-file fragments for sandbox tests.
namespace SandboxXml
{
/// A main camera centred at (x, y) showing 19.2 x 10.8 world units: 50 pixels per unit on the
/// 960 x 540 test window.
std::string Camera(float x = 0.0f, float y = 0.0f, bool isMain = true);
/// A static ground box 40 wide with its top at y = top.
std::string Ground(float top = -4.0f);
/// An object named "Tools" holding the given tool components (by type name).
std::string Tools(const std::vector<std::string>& types);
std::string AllTools();
std::string Space(const std::string& name, const std::string& children);
std::string Scene(const std::string& spaces);
} // namespace SandboxXml

/// The whole application over the test backend (headless, or with a real GL context), a scene read
/// from a file, and frames stepped one at a time in the frame loop's order, with scripted keys and a
/// mouse placed at world points through the main camera. The debug lines of each frame are kept.
class SandboxTest : public ::testing::Test
{
  protected:
    struct Line
    {
        Engine::Vec2 from;
        Engine::Vec2 to;
        Engine::Color color;
    };

    void SetUp() override;
    void TearDown() override;
    virtual bool WithGraphics() const { return false; }

    void LoadScene(const std::string& content, const std::string& file = "sandbox_test.xml");
    /// Reads the shipped file as the scene loop does.
    void LoadSceneFile(const std::string& path);
    /// One frame: factory, window, input, logic, physics (and graphics with a GL context).
    void Frame(int count = 1);
    /// The mouse moves to the world point (at the next frame).
    void MouseTo(Engine::Vec2 world);
    void KeyDown(char letter);
    void KeyUp(char letter);
    void KeyDownCode(uint32_t code);
    void KeyUpCode(uint32_t code);
    /// Key down, one frame, key up, one frame.
    void Tap(char letter);
    /// Holds the key from `from`, moving through the points one frame each, and releases at the last.
    void Stroke(char letter, const std::vector<Engine::Vec2>& path);
    /// A rope drawn with B held from `from` to `to`, V tapped over `bend` to begin a new straight piece.
    void Rope(Engine::Vec2 from, Engine::Vec2 bend, Engine::Vec2 to);
    /// A pin placed with the joint tool over `at` (H down, J and H tapped again): the newest joint.
    Game::PhysicJointComp* Pin(Engine::Vec2 at);

    /// Objects under the first space with a component of type T.
    template <class T> std::vector<T*> All() const;
    /// Debug lines of the last frame in exactly that colour.
    std::vector<Line> LinesOf(Engine::Color color) const;
    /// Debug lines of the last frame with an end point within `radius` of the point.
    std::vector<Line> LinesNear(Engine::Vec2 point, float radius) const;
    size_t LiveBodies() const;
    std::string Log() const;

    Engine::TestPlatform* platform = nullptr;
    std::unique_ptr<ScratchDirectory> scratch;
    std::vector<Line> lastLines;
};

} // namespace Testing

#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"

namespace Testing
{
template <class T> std::vector<T*> SandboxTest::All() const
{
    std::vector<T*> found;
    for (Engine::Space* space : Engine::Scene::Instance()->spaces)
        for (Engine::GameObject* child : space->children)
            if (T* c = child->GetComponent<T>(); c && child->IsEnabled())
                found.push_back(c);
    return found;
}
} // namespace Testing
