#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"
#include "engine/core/ISerializable.h"
#include "engine/objects/LoadingScreen.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine
{

class Camera;
class GameObject;
class Space;

/// The loaded scene: spaces ascending by layer (ties in insertion order), the resource paths it
/// needs, the main camera and the current and next scene paths. Scene changes happen between runs
/// of the frame loop: game code sets the next path (RequestScene) and the application state Reload.
class Scene : public ISystem, public ISingleton<Scene>, public ISerializable
{
    ENGINE_TYPE(Engine::Scene, ISystem)
  public:
    void Initialize() override;
    void Shutdown() override;
    std::string GetName() const override { return "Scene"; }

    /// Switches to the next path when it is set and differs from the current one. A file that is not
    /// readable XML leaves the running scene untouched and shows "No valid XML format!". Never throws.
    void Load();
    void RequestScene(const std::string& path) { nextPath = path; }
    /// When `path` is requested but cannot be read, `fallback` is read instead (with a console line),
    /// as a level file stands behind the checkpoint file saved from it.
    void SetFallback(const std::string& path, const std::string& fallback) { fallbacks[path] = fallback; }
    void AddSpace(Space* space);
    void RemoveSpace(Space* space);
    Space* FindSpace(const std::string& spaceName) const;
    /// "Space/Object/Child" lookup by exact names; null as soon as a name is missing.
    GameObject* FindObject(const std::string& path) const;
    std::string GetCurrentPath() const { return currentPath; }
    /// At the start of each simulation step: every transform of every space keeps its placement as
    /// the pose drawing blends from until the next step.
    void KeepStepPoses();

    void Deserialize(ISerializer& serializer) override;
    void Serialize(ISerializer& serializer) override;

    Camera* mainCamera = nullptr;
    std::vector<Space*> spaces;
    std::set<std::string> resourcePaths;
    std::string currentPath;
    std::string nextPath;
    LoadingScreen loadingScreen;
    std::map<std::string, std::string> fallbacks;

  private:
    void RemoveAllSpaces();
    void ShowError(const std::string& text) const;
};

} // namespace Engine
