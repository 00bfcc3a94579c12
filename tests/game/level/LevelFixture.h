#pragma once
#include "support/EngineTest.h"

#include <string>

namespace Engine
{
class GameObject;
class Rigidbody;
} // namespace Engine

namespace Testing
{

/// Scene-file text in the engine's format, written the way a level designer writes it.
namespace LevelXml
{
std::string F(float v);
std::string Value(const char* key, const std::string& v);
std::string Value(const char* key, float v);
std::string Bool(const char* key, bool v);
std::string Vec(const char* key, float x, float y);
std::string StringList(const char* key, const std::vector<std::string>& values);
std::string Transform(float x, float y, float scaleX = 1.0f, float scaleY = 1.0f, float rotateDegrees = 0.0f);
std::string Body(bool isStatic, bool fixedRotation = false);
/// One box fixture entry: offset, size, sensor flag.
std::string BoxEntry(float ox, float oy, float sx, float sy, bool sensor = false, float density = 1.0f);
std::string Boxes(const std::string& entries);
std::string Object(const std::string& name, const std::string& components, const std::string& children = "");
std::string Space(const std::string& name, const std::string& children, int layer = 0);
std::string Scene(const std::string& spaces);
/// A static ground 60 wide with its top at y = 0.
std::string Ground();
/// A dynamic unit box at (x, y).
std::string Crate(const std::string& name, float x, float y);
/// A static sensor box of the given size carrying `component` (a component element).
std::string Zone(const std::string& name, float x, float y, float w, float h, const std::string& component);
/// The character as its object file describes it: a solid box 0.5 x 1, a foot sensor under it, a
/// PlayerController and a BrushManager; standing at (x, y) (its centre).
std::string Player(float x, float y);
} // namespace LevelXml

/// The factory, scene, logic and physics systems over the headless test backend; frames run the
/// factory, logic and physics updates in the frame loop's order with a frame time of 1/60 s.
class LevelTest : public EngineTest
{
  protected:
    void SetUp() override;
    void TearDown() override;
    /// Writes the scene into the scratch folder, reads it and initialises its spaces.
    void LoadScene(const std::string& content, const std::string& file = "level.xml");
    void Frames(int count = 1);
    /// Saves the running scene to `file` (as a checkpoint does) and reads it back as the next scene,
    /// initialised: what a respawn after that checkpoint plays.
    void SaveAndReload(const std::string& file = "./data/Scenes/checkpoint_save.xml");
    /// Reads a saved scene file back as the next scene, initialised.
    void Reload(const std::string& file);
    Engine::GameObject* Find(const std::string& path) const;
    Engine::Rigidbody* BodyOf(const std::string& path) const;
    template <class T> T* Get(const std::string& path) const;
};

} // namespace Testing

#include "engine/objects/GameObject.h"

template <class T> T* Testing::LevelTest::Get(const std::string& path) const
{
    Engine::GameObject* object = Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}
