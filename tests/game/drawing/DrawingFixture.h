#pragma once
#include "support/AppTest.h"
#include "support/XmlPieces.h"

#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"
#include "game/drawing/IFeatherHolder.h"

#include <string>
#include <vector>

class b2Body;

namespace Engine
{
class ChainComp;
class GameObject;
class Rigidbody;
class Event;
} // namespace Engine

namespace Game
{
class BrushManager;
class EndedDrawing;
class StartedDrawing;
} // namespace Game

namespace Testing
{

/// Stands in for the player controller: counts feathers and the drawing events sent to its object.
class FeatherCounter : public Engine::LogicComp, public Game::IFeatherHolder
{
    ENGINE_TYPE(Testing::FeatherCounter, Engine::LogicComp)
  public:
    FeatherCounter();
    ~FeatherCounter() override;
    void Initialize() override {}
    void Shutdown() override {}
    void Update() override {}
    int FeatherCount() const override { return feathers; }
    void GainFeather() override { ++feathers; }
    void OnStarted(const Game::StartedDrawing&) { ++started; }
    void OnEnded(const Game::EndedDrawing&) { ++ended; }

    int feathers = 0;
    int started = 0;
    int ended = 0;
};

/// Joints still holding a chain together (between its links and to its anchors).
size_t JointCount(const Engine::ChainComp& chain);

/// Scene-file fragments in the engine's format.
namespace DrawingXml
{
using XmlPieces::F;
std::string Transform(float x, float y, float scaleX = 1.0f, float scaleY = 1.0f);
std::string Body(bool isStatic, bool fixedRotation = false);
std::string Box(float w, float h, bool sensor = false);
using XmlPieces::Object;
/// The main camera at (x, y) showing 9.6 x 5.4 world units through the 960 x 540 window (100 pixels a unit).
std::string MainCamera(float x = 0.0f, float y = 0.0f, float width = 9.6f, float height = 5.4f);
/// A static box 40 wide and 1 high with its top at y = `top`.
std::string Ground(float top = -2.0f);
std::string Crate(const std::string& name, float x, float y, bool isStatic = false, float size = 1.0f);
/// "Player": a dynamic 0.5 x 1 box that does not turn, with a brush manager holding the named brushes
/// (its keys) and a feather counter.
std::string Player(float x, float y, const std::string& managerKeys);
std::string Brushes(bool rigid, bool chain, bool bouncy);
/// A static sensor square marked as a no-draw zone.
std::string NoDrawZone(const std::string& name, float x, float y, float size);
std::string SpaceXml(const std::string& name, const std::string& children);
} // namespace DrawingXml

/// The whole application over the headless test backend, run one frame at a time: the test loads a
/// scene, scripts the mouse and keys frame by frame, and looks at the objects between frames.
class DrawingTest : public AppTest
{
  protected:
    void SetUp() override;
    void TearDown() override;
    /// True for fixtures that look at pixels: the backend then carries a real OpenGL context.
    virtual bool UsesOpenGL() const { return false; }

    /// Reads a scene file and initialises its spaces, as the scene loop does.
    void LoadFile(const std::string& path);
    /// Writes the scene of one space "Space_1" holding `children`, reads it and initialises it.
    void Load(const std::string& children);
    /// One frame in the application's order (factory, messages, input, logic, physics, graphics).
    void Frame(int count = 1);

    /// Moves the cursor to a world point of the camera at (0, 0) (100 pixels a unit) at the next frame.
    void MoveTo(Engine::Vec2 world);
    void Press(int button = 0);
    void Release(int button = 0);
    void DoubleClick();
    void Wheel(float notches);
    void KeyDown(uint32_t key);
    void KeyUp(uint32_t key);
    /// Presses at `from`, moves through `path` one point a frame, releases at the last point.
    void Drag(Engine::Vec2 from, const std::vector<Engine::Vec2>& path);

    Engine::GameObject* Find(const std::string& path) const;
    Game::BrushManager* Manager(const std::string& player = "Space_1/Player") const;
    FeatherCounter* Counter(const std::string& player = "Space_1/Player") const;
    b2Body* BodyOf(const std::string& path) const;
    /// Every b2Body of a stroke object (its Rigidbody's, or each link of its chain).
    static std::vector<b2Body*> StrokeBodies(const Engine::GameObject* stroke);

  private:
    int loads = 0;
};

} // namespace Testing
