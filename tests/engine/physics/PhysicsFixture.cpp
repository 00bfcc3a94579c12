/*
 * Builds scene text for physics tests and runs the engine on it. The text nests from the inside
 * out: collider entries go into a collider component, components into an object, objects into a
 * space and spaces into a scene. The fixture writes the finished text to a scratch file, loads it
 * into the shared scene, steps the physics manager and finds bodies by path. A scene has to be
 * loaded before its bodies can be looked up.
 */
#include "PhysicsFixture.h"

#include "engine/events/EventHandler.h"
#include "engine/graphics/DebugLines.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"


using namespace Engine;

namespace Testing
{

namespace PhysicsXml
{

namespace
{
using XmlPieces::Bool;
using XmlPieces::Value;
using XmlPieces::Vec;
} // namespace

// Rotation comes before scale here but last in XmlPieces::Transform, so a caller can turn an
// object without spelling out its scale.
std::string TransformXml(float x, float y, float rotateDegrees, float scaleX, float scaleY)
{
    return XmlPieces::Transform(x, y, scaleX, scaleY, rotateDegrees);
}

std::string RigidbodyXml(bool isStatic, float density, bool fixedRotation)
{
    return "<Engine::Rigidbody>" + Value("Static_body", Bool(isStatic)) +
           Value("Fix_rotation", Bool(fixedRotation)) + Value("Density", F(density)) +
           Value("Mass", "123.000000") + "</Engine::Rigidbody>";
}

std::string Material(const char* key, float density, float friction, bool sensor, float restitution)
{
    // The key is an empty element that stands before the four values as their sibling, not around
    // them; the caller's entry element encloses them all.
    return std::string("<") + key + "/>" + Value("Density", F(density)) + Value("Friction", F(friction)) +
           Value("isSensor", Bool(sensor)) + Value("Restitution", F(restitution));
}

std::string BoxEntry(float ox, float oy, float sx, float sy, float rotation, float density, bool sensor)
{
    // Friction is spelled out only to reach the sensor argument behind it; restitution keeps its
    // default of 0.
    return "<Box_>" + Material("Fixture_def", density, 0.2f, sensor) + Vec("Offset", ox, oy) +
           Value("Rotation", F(rotation)) + Vec("Size", sx, sy) + "</Box_>";
}

std::string Boxes(const std::string& entries, float offsetX, float offsetY)
{
    return "<Engine::ColliderBox>" + Value("DrawColliders", "false") + Vec("Offset", offsetX, offsetY) +
           "<Colliders>" + entries + "</Colliders></Engine::ColliderBox>";
}

std::string CircleEntry(float ox, float oy, float radius, float density, bool sensor)
{
    return "<Circle_>" + Material("Fixture_properties", density, 0.2f, sensor) + Vec("Offset", ox, oy) +
           Value("Radius", F(radius)) + "</Circle_>";
}

std::string Circles(const std::string& entries, float offsetX, float offsetY)
{
    return "<Engine::ColliderCircle>" + Vec("Offset", offsetX, offsetY) + "<Colliders>" + entries +
           "</Colliders></Engine::ColliderCircle>";
}

std::string MeshEntry(const std::vector<std::pair<float, float>>& vertices, float density)
{
    // The count is written before the vertices, which are numbered from 0: three vertices give
    // Size 3 and Value_0 to Value_2, and an empty list gives Size 0 alone.
    std::string list = "<Fixture_vertices>" + Value("Size", std::to_string(vertices.size()));
    for (size_t i = 0; i < vertices.size(); ++i)
        list += Vec(("Value_" + std::to_string(i)).c_str(), vertices[i].first, vertices[i].second);
    list += "</Fixture_vertices>";
    return "<Fixture_>" + Material("Fixture_properties", density) + list + "</Fixture_>";
}

std::string Meshes(const std::string& entries)
{
    return "<Engine::ColliderMultiMesh><Colliders>" + entries + "</Colliders></Engine::ColliderMultiMesh>";
}

std::string ObjectXml(const std::string& name, const std::string& components, const std::string& children)
{
    return XmlPieces::Object(name, components, children);
}

std::string SpaceXml(const std::string& name, const std::string& children)
{
    return XmlPieces::Space(name, children);
}

std::string SceneXml(const std::string& spaces)
{
    return XmlPieces::Scene(spaces);
}

std::string Ground()
{
    return XmlPieces::Ground(0.0f, 40.0f);
}

std::string Crate(const std::string& name, float x, float y)
{
    return ObjectXml(name, TransformXml(x, y) + RigidbodyXml(false) + Boxes(BoxEntry(0, 0, 1, 1)));
}

} // namespace PhysicsXml

void PhysicsTest::SetUp()
{
    EngineTest::SetUp();
    BounceSettings::Reset();
    DebugLines::SetEnabled(false);
    PhysicsManager::Instance()->Initialize();
}

void PhysicsTest::TearDown()
{
    // Reverses the order of SetUp: physics goes down while the base fixture is still up. Debug
    // lines are switched off again so that a test that enabled them does not affect the next.
    PhysicsManager::Instance()->Shutdown();
    EngineTest::TearDown();
    DebugLines::SetEnabled(false);
}

void PhysicsTest::LoadScene(const std::string& content, const std::string& file)
{
    const std::string path = scratch->Write(file, content);
    Engine::Scene::Instance()->RequestScene(path);
    Engine::Scene::Instance()->Load();
    Factory::Instance()->Update();
    // Loading alone is not enough: a body is read at the origin, and initialising moves it to its
    // object's transform.
    for (size_t i = 0; i < Engine::Scene::Instance()->spaces.size(); ++i)
        Engine::Scene::Instance()->spaces[i]->Initialize();
}

void PhysicsTest::Step(int frames)
{
    // Runs physics alone, without logic or Factory::Update; a count of zero or less does nothing.
    for (int i = 0; i < frames; ++i)
        PhysicsManager::Instance()->Update();
}

GameObject* PhysicsTest::Find(const std::string& path) const
{
    return Engine::Scene::Instance()->FindObject(path);
}

Engine::Rigidbody* PhysicsTest::BodyOf(const std::string& path) const
{
    // A wrong path gives null instead of a crash. A Rigidbody that is found can still have a null
    // body, for instance once the world is destroyed.
    GameObject* object = Find(path);
    return object ? object->GetComponent<Engine::Rigidbody>() : nullptr;
}

} // namespace Testing
