#pragma once
#include "engine/audio/AudioManager.h"
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
class IResource;
}

namespace Game
{

/// The character's action sounds: watches its controller and brush manager each frame and plays a
/// sound once, at the character, when something happens - a jump, a hard landing, a stroke built
/// (one sound per brush kind), a bounce off a bouncy line, strokes erased, a pick-up (a brush or a
/// feather), a new checkpoint, a death. Each sound is a path key; an empty key is a silent cue. The
/// sounds overlap freely (each plays on a voice of its own) and obey the volume category "Type".
/// The companions are looked up every frame, never owned.
class PlayerSounds : public Engine::LogicComp
{
    ENGINE_TYPE(Game::PlayerSounds, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    enum Cue : int
    {
        Jump,
        Land,
        RigidStroke,
        ChainStroke,
        BouncyStroke,
        Bounce,
        Erase,
        PickUp,
        Checkpoint,
        Die,
        CueCount
    };
    /// The object file key of each cue's sound, in the order they are read and written.
    static const std::array<const char*, CueCount> Keys;

    ~PlayerSounds() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    /// Plays the cue's sound once at the character (nothing for a silent cue or without sound) and
    /// counts it.
    void Play(Cue cue);

    std::array<std::string, CueCount> sounds;
    Engine::AudioManager::OneShot voice{1.0f, 0, 6.0f, 40.0f};
    /// A flight that fell faster than this (world units a second) ends with the landing sound.
    float landSpeed = 5.0f;
    /// How often each cue has been played since the scene loaded.
    std::array<uint32_t, CueCount> played{};

  private:
    /// What was seen of the companions at the end of the previous frame.
    struct Seen
    {
        bool jumpLaunched = false;
        bool inAir = false;
        bool bounceDamping = false;
        bool dying = false;
        bool scripted = false;
        uint32_t respawns = 0;
        uint32_t feathers = 0;
        size_t brushes = 0;
        uint32_t strokesBuilt = 0;
        uint32_t strokesErased = 0;
        int lastStrokeKind = -1;
        Engine::Vec2 respawnPoint;
        float verticalSpeed = 0.0f;
    };
    /// The companions as they are now; false without a controller.
    bool Look(Seen& now) const;
    void LoadSounds();

    Seen seen;
    bool watching = false;
    /// The fastest fall since the feet left the ground (world units a second).
    float fallSpeed = 0.0f;
    /// Loaded from the checkpoint file, the first checkpoint touched is the one respawned at.
    bool respawned = false;
    /// Keeps the sounds' tracks loaded while the component lives.
    std::array<std::shared_ptr<Engine::IResource>, CueCount> tracks;
};

} // namespace Game
