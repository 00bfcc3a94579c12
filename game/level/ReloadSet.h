#pragma once
#include "engine/objects/Component.h"

#include <string>
#include <vector>

namespace Game
{

/// Remembers a set of scene objects ("Objects", scene paths) as they are when it initialises, in a
/// set file of its own below "./data/Scenes/", and can destroy them and bring that snapshot back.
/// The file name is built from the owner's name reduced to a plain file name, so a name from a
/// scene file never leads the file out of the folder. Not updated per frame.
class ReloadSet : public Engine::Component
{
    ENGINE_TYPE(Game::ReloadSet, Engine::Component)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    static constexpr const char* Folder = "./data/Scenes/";
    static constexpr const char* Suffix = "_reload_set";

    /// The set file of an object name: every byte outside [A-Za-z0-9_-] is written as "%XX", so two
    /// different names give two different files; a very long name is cut and ends in a hash of it.
    static std::string SetFileFor(const std::string& objectName);

    void Initialize() override;
    void Shutdown() override {}

    /// Destroys (deferred) every object still found at the listed paths.
    void DestroySet();
    /// Reads the snapshot back under the owner's space and initialises what it created. Throws
    /// "Failed to read XML!" when the set file is missing or unreadable.
    std::vector<Engine::GameObject*> RecreateSet();

    std::vector<std::string> objects;
    std::string setFile;
};

} // namespace Game
