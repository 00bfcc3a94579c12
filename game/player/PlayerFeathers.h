#pragma once
#include "engine/serialization/PropertyVisitor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;
}

namespace Game
{

/// The feathers the character has gathered (at most MaxFeathers) and which feather objects gave them:
/// one feather each, however many of the character's fixtures touch it and however often.
class PlayerFeathers
{
  public:
    static constexpr uint32_t MaxFeathers = 3;

    uint32_t Count() const { return count; }
    /// One more, up to MaxFeathers.
    void Gain();
    /// The feather object was taken in this run, or (by its name) before the save this scene came from.
    bool Taken(const Engine::GameObject& feather) const;
    /// Marks the feather object taken (by its id and its name); the feather itself is not counted.
    void Take(const Engine::GameObject& feather);

    /// Names of the feather objects taken, this run's after those of the file the scene was read from.
    const std::vector<std::string>& TakenNames() const { return takenNames; }
    /// The count as a file (or a test) gives it, at most MaxFeathers.
    void SetCount(uint32_t gathered);
    /// The names of the feather objects a file says were taken before it was saved: touched again,
    /// they give nothing.
    void RestoreTakenNames(std::vector<std::string> names);
    /// "Feathers" and "Taken_feathers", what a checkpoint save had gathered: a level's own file has
    /// neither, and they are written only once there is something to keep. A count above
    /// MaxFeathers reads as MaxFeathers, with a console line.
    void Describe(Engine::PropertyVisitor& visitor);

  private:
    void ReadTakenNames(Engine::ISerializer& serializer, const char* key);
    void WriteTakenNames(Engine::ISerializer& serializer, const char* key);

    uint32_t count = 0;
    /// Ids of live feather objects taken in this run.
    std::vector<uint32_t> takenIds;
    std::vector<std::string> takenNames;
    size_t loadedNames = 0;
};

} // namespace Game
