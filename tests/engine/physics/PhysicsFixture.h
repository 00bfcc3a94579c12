#pragma once
#include "support/EngineTest.h"
#include "support/XmlPieces.h"

#include <string>
#include <vector>

namespace Engine
{
class GameObject;
class Rigidbody;
} // namespace Engine

namespace Testing
{

/// Scene-file fragments in the engine's format, for physics tests.
namespace PhysicsXml
{
using XmlPieces::F;
std::string TransformXml(float x, float y, float rotateDegrees = 0.0f, float scaleX = 1.0f,
                         float scaleY = 1.0f);
std::string RigidbodyXml(bool isStatic, float density = 1.0f, bool fixedRotation = false);
std::string Material(const char* key, float density, float friction = 0.2f, bool sensor = false,
                     float restitution = 0.0f);
std::string BoxEntry(float ox, float oy, float sx, float sy, float rotation = 0.0f, float density = 1.0f,
                     bool sensor = false);
std::string Boxes(const std::string& entries, float offsetX = 0.0f, float offsetY = 0.0f);
std::string CircleEntry(float ox, float oy, float radius, float density = 1.0f, bool sensor = false);
std::string Circles(const std::string& entries, float offsetX = 0.0f, float offsetY = 0.0f);
std::string MeshEntry(const std::vector<std::pair<float, float>>& vertices, float density = 1.0f);
std::string Meshes(const std::string& entries);
std::string ObjectXml(const std::string& name, const std::string& components,
                      const std::string& children = "");
std::string SpaceXml(const std::string& name, const std::string& children);
std::string SceneXml(const std::string& spaces);
/// A static ground box 40 wide and 1 high with its top at y = 0.
std::string Ground();
/// A dynamic unit box at (x, y).
std::string Crate(const std::string& name, float x, float y);
} // namespace PhysicsXml

/// The factory, scene, logic and physics systems over the headless test backend. Scenes are read
/// from files in the scratch folder and stepped by PhysicsManager::Update.
class PhysicsTest : public EngineTest
{
  protected:
    void SetUp() override;
    void TearDown() override;
    /// Reads the scene file and initialises its spaces, as the scene loop does.
    void LoadScene(const std::string& content, const std::string& file = "physics.xml");
    void Step(int frames = 1);
    Engine::GameObject* Find(const std::string& path) const;
    Engine::Rigidbody* BodyOf(const std::string& path) const;
};

} // namespace Testing
