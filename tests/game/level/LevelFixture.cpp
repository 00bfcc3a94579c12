/*
 * Builds scene files out of small XML strings and runs them through the engine's own loading and
 * update steps. The LevelXml functions nest: values go into components, components into objects,
 * objects into spaces and spaces into a scene. LevelTest writes the result to disk, loads it, and
 * then steps the managers by hand at a fixed 1/60 second. The managers are shared singletons, so
 * SetUp and TearDown bracket each test to reset them.
 */
#include "LevelFixture.h"

#include "support/XmlPieces.h"

#include "engine/graphics/DebugLines.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/window/FrameRateController.h"

#include <cstdio>

using namespace Engine;

namespace Testing
{

namespace LevelXml
{

std::string F(float v)
{
    // %g keeps six significant digits and drops trailing zeros: 60 becomes "60" and -0.045 stays
    // "-0.045". Its longest output is far below 64 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string Value(const char* key, const std::string& v)
{
    // The text goes in unescaped, so it must not hold quotes, ampersands or angle brackets.
    return std::string("<") + key + " value=\"" + v + "\"/>";
}

std::string Value(const char* key, float v)
{
    return Value(key, F(v));
}

// Needed because a bool handed straight to Value would pick the float overload and be written as 1
// or 0.
std::string Bool(const char* key, bool v)
{
    return Value(key, std::string(v ? "true" : "false"));
}

std::string Vec(const char* key, float x, float y)
{
    return std::string("<") + key + " x=\"" + F(x) + "\" y=\"" + F(y) + "\"/>";
}

std::string StringList(const char* key, const std::vector<std::string>& values)
{
    // Two entries give Size 2, then Value_0 and Value_1; an empty list gives Size 0 and no
    // entries.
    std::string list = std::string("<") + key + ">" + Value("Size", std::to_string(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        list += Value(("Value_" + std::to_string(i)).c_str(), values[i]);
    return list + "</" + key + ">";
}

std::string Transform(float x, float y, float scaleX, float scaleY, float rotateDegrees)
{
    return XmlPieces::Transform(x, y, scaleX, scaleY, rotateDegrees);
}

std::string Body(bool isStatic, bool fixedRotation)
{
    return "<Engine::Rigidbody>" + Bool("Static_body", isStatic) + Bool("Fix_rotation", fixedRotation) +
           Value("Density", 1.0f) + "</Engine::Rigidbody>";
}

std::string BoxEntry(float ox, float oy, float sx, float sy, bool sensor, float density)
{
    // The offset is the box's centre relative to the object and the size is its full extent, so a
    // height of 1 reaches 0.5 each way.
    return "<Box_><Fixture_def/>" + Value("Density", density) + Value("Friction", 0.2f) +
           Bool("isSensor", sensor) + Value("Restitution", 0.0f) + Vec("Offset", ox, oy) +
           Value("Rotation", 0.0f) + Vec("Size", sx, sy) + "</Box_>";
}

std::string Boxes(const std::string& entries)
{
    return "<Engine::ColliderBox>" + Bool("DrawColliders", false) + Vec("Offset", 0, 0) + "<Colliders>" +
           entries + "</Colliders></Engine::ColliderBox>";
}

std::string Object(const std::string& name, const std::string& components, const std::string& children)
{
    // An object without children gets no Children element at all, whereas Space writes one even
    // when empty.
    return "<Engine::GameObject>" + Value("Name", name) + "<Components>" + components + "</Components>" +
           (children.empty() ? "" : "<Children>" + children + "</Children>") + "</Engine::GameObject>";
}

std::string Space(const std::string& name, const std::string& children, int layer)
{
    return "<Engine::Space>" + Value("Name", name) + Value("Layer", std::to_string(layer)) + "<Children>" +
           children + "</Children></Engine::Space>";
}

std::string Scene(const std::string& spaces)
{
    return XmlPieces::Scene(spaces);
}

std::string Ground()
{
    return XmlPieces::Ground(0.0f, 60.0f);
}

std::string Crate(const std::string& name, float x, float y)
{
    // A dynamic unit box, so its underside starts at y - 0.5.
    return Object(name, Transform(x, y) + Body(false) + Boxes(BoxEntry(0, 0, 1, 1)));
}

std::string Zone(const std::string& name, float x, float y, float w, float h, const std::string& component)
{
    return Object(name, Transform(x, y) + Body(true) + Boxes(BoxEntry(0, 0, w, h, true)) + component);
}

std::string Player(float x, float y)
{
    // The solid box is 1 high, so the feet are at y - 0.5. The sensor is centred there and 0.1
    // high, reaching 0.05 below them. BrushManager sits on the same object, where tests look for
    // the stroke list.
    return Object("Player",
                  Transform(x, y) + Body(false, true) +
                      Boxes(BoxEntry(0, 0, 0.5f, 1.0f) + BoxEntry(0.042f, -0.5f, 0.3f, 0.1f, true)) +
                      "<Game::PlayerController>" + Vec("Speed", 1, 5) + Value("MaximumSpeed", 3.0f) +
                      Value("DyingVelocity", 30.0f) + "</Game::PlayerController><Game::BrushManager/>");
}

} // namespace LevelXml

void LevelTest::SetUp()
{
    EngineTest::SetUp();
    BounceSettings::Reset();
    DebugLines::SetEnabled(false);
    PhysicsManager::Instance()->Initialize();
    // Matches the step by which tests advance their clock, so simulated time and clock time stay
    // level.
    FrameRateController::Instance()->frameTime = 1.0 / 60.0;
}

void LevelTest::TearDown()
{
    // Physics goes down before the base fixture, the reverse of the order in SetUp.
    PhysicsManager::Instance()->Shutdown();
    EngineTest::TearDown();
    DebugLines::SetEnabled(false);
}

// Once this returns, bodies and joints can be used: tests read them before running a single frame.
void LevelTest::LoadScene(const std::string& content, const std::string& file)
{
    const std::string path = scratch->Write("data/Scenes/" + file, content);
    Engine::Scene::Instance()->RequestScene(path);
    Engine::Scene::Instance()->Load();
    Factory::Instance()->Update();
    for (size_t i = 0; i < Engine::Scene::Instance()->spaces.size(); ++i)
        Engine::Scene::Instance()->spaces[i]->Initialize();
}

void LevelTest::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // One simulation step a frame, as the game takes at 60 frames a second.
        FrameRateController::Instance()->BeginStep();
        // Physics runs last, so a contact found in one frame is first seen by the logic update of
        // the next.
        Factory::Instance()->Update();
        LogicManager::Instance()->Update();
        PhysicsManager::Instance()->Update();
    }
}

void LevelTest::SaveAndReload(const std::string& file)
{
    // The same path is used for writing and reading, so the reloaded scene holds only what saving
    // kept.
    Factory::Instance()->SaveScene(file);
    Reload(file);
}

void LevelTest::Reload(const std::string& file)
{
    Engine::Scene* scene = Engine::Scene::Instance();
    // A scene reads only a path other than its current one.
    scene->currentPath.clear();
    scene->RequestScene(file);
    scene->Load();
    Factory::Instance()->Update();
    for (size_t i = 0; i < scene->spaces.size(); ++i)
        scene->spaces[i]->Initialize();
}

// Gives null for an object that is gone, which tests use to prove a deletion.
GameObject* LevelTest::Find(const std::string& path) const
{
    return Engine::Scene::Instance()->FindObject(path);
}

// Returns the engine's component, not the Box2D body, which is its body member.
Engine::Rigidbody* LevelTest::BodyOf(const std::string& path) const
{
    return Get<Engine::Rigidbody>(path);
}

} // namespace Testing
