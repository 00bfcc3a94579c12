#pragma once

namespace Engine
{
class PropertyVisitor;
}

namespace Game
{

class PlayerFeathers;
struct PlayerTuning;

/// Every key of the character's controller in its object file ("Player.xml" and the scenes that hold
/// it), in the file's order: the tuning values, then what a checkpoint save had gathered. A copy of
/// the component takes the tuning, never what was gathered.
class PlayerKeys
{
  public:
    static void Describe(Engine::PropertyVisitor& visitor, PlayerTuning& tuning, PlayerFeathers& feathers);
    /// After reading: a negative jump time reads as 0, with a console line.
    static void CheckRead(PlayerTuning& tuning);
};

} // namespace Game
