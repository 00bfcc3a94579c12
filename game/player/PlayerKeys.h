#pragma once

namespace Engine
{
class ISerializer;
}

namespace Game
{

class PlayerFeathers;
struct PlayerTuning;

/// Every key of the character's controller in its object file ("Player.xml" and the scenes that hold
/// it), in the file's order: the tuning values, then what a checkpoint save had gathered.
class PlayerKeys
{
  public:
    /// Reads what the file gives; a key it lacks leaves its value as it is. A negative jump time reads
    /// as 0 and a feather count above the most there are as that most, each with a console line.
    static void Read(Engine::ISerializer& serializer, PlayerTuning& tuning, PlayerFeathers& feathers);
    /// Writes the tuning values, and the feathers only once there are some to keep.
    static void Write(Engine::ISerializer& serializer, const PlayerTuning& tuning,
                      const PlayerFeathers& feathers);
    /// What a copy of the component takes over: the tuning, never what was gathered.
    static void Copy(const PlayerTuning& from, PlayerTuning& to);
};

} // namespace Game
