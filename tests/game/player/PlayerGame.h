#pragma once
#include "support/EngineTest.h"
#include "support/XmlPieces.h"

#include "engine/logic/LogicComp.h"
#include "engine/platform/test/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class b2Body;

namespace Engine
{
class Application;
class GameObject;
class SpriteAnimation;
class StateMachine;
} // namespace Engine

namespace Game
{
class PlayerController;
}

namespace Testing
{

/// Level fragments written as a designer writes them, and the character's shipped object file.
namespace Level
{
using XmlPieces::F;
/// The shipped character object ("./data/Scenes/Player.xml"), standing at (x, y).
std::string Player(float x, float y);
/// Replaces the element of `key` (its first occurrence) with `element` in an object's text.
using XmlPieces::WithKey;
using XmlPieces::Value;
/// A static box `w` x `h` centred at (x, y), rotated by `degrees`.
std::string StaticBox(const std::string& name, float x, float y, float w, float h, float degrees = 0.0f);
/// A static sensor box.
std::string Sensor(const std::string& name, float x, float y, float w, float h);
/// A dynamic box of `w` x `h` at (x, y).
std::string Crate(const std::string& name, float x, float y, float w, float h, float density = 1.0f);
/// A kinematic platform carried from (x, y) to (x + dx, y) and back, `seconds` each way.
std::string MovingPlatform(const std::string& name, float x, float y, float dx, float seconds);
/// A lift as the levels have them: a brown 3 x 0.5 kinematic box centred at (x, y) with a
/// Game::MovingPlatform, carried to (x + dx, y + dy) and back, `seconds` each way, waiting `delay` seconds at
/// each end.
std::string Lift(const std::string& name, float x, float y, float dx, float dy, float seconds, float delay);
std::string Camera(float x, float y);
/// A coloured rectangle to look at (no body), drawn behind the character.
std::string Scenery(const std::string& name, float x, float y, float w, float h, float r, float g, float b,
                    int z = 0);
/// "Ground": 40 wide (or `width`) with its top at y = 0, as rough as the levels' ground (friction 0.6).
std::string Ground(float width = 40.0f);
/// A scene file with one space "Space_1" holding the objects (after the observer object).
std::string Scene(const std::string& objects);
} // namespace Level

/// A logic component whose update runs the current test's late hook (the level's last object holds it).
class LateProbe : public Engine::LogicComp
{
    ENGINE_TYPE(Testing::LateProbe, Engine::LogicComp)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void Update() override
    {
        if (hook)
            hook();
    }
    static inline std::function<void()> hook;
};

/// The whole game over the test backend (virtual clock, scripted input by frame), headless or with
/// a real OpenGL context (animations advance only when frames are drawn), on a level written in the
/// scratch folder. Each frame a hook runs in the logic update before every object of the level.
class PlayerGame : public ::testing::Test
{
  protected:
    using Graphics = Engine::TestPlatform::Graphics;
    void SetUp() override { Start(Graphics::Headless); }
    void TearDown() override;
    void Start(Graphics graphics);

    /// Writes and loads the level; the character (if any) takes input from frame 0 on unless kept
    /// scripted.
    void Load(const std::string& objects, bool freeCharacter = true);
    /// Runs `frames` frames; `each(frame)` runs in every frame's logic update before the level's objects,
    /// `late(frame)` after them (just before the physics step).
    void Play(int frames, const std::function<void(int)>& each = nullptr,
              const std::function<void(int)>& late = nullptr);

    /// Key down at the start of `frame`, up at the start of `upFrame`.
    void Hold(uint32_t key, int frame, int upFrame);
    void Down(uint32_t key, int frame);
    void Up(uint32_t key, int frame);

    /// Saves the last presented frame as a PNG into the folder named by OREMBA_SCREENSHOTS, if set.
    void Screenshot(const std::string& name) const;
    Engine::GameObject* Find(const std::string& path) const;
    Engine::GameObject* PlayerObject() const;
    Game::PlayerController* Controller() const;
    Engine::StateMachine* Machine() const;
    Engine::SpriteAnimation* Sprite() const;
    b2Body* Body() const;
    b2Body* BodyOf(const std::string& path) const;
    std::string CurrentState() const;
    float X() const;
    float Y() const;
    float VX() const;
    float VY() const;

    Engine::Application* app = nullptr;
    Engine::TestPlatform* platform = nullptr;
    std::unique_ptr<ScratchDirectory> scratch;
    bool freeCharacter = true;
    std::string levelPath;
};

} // namespace Testing
