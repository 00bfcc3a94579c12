#pragma once

namespace Engine
{
class Camera;
class IBase;
class Sprite;
} // namespace Engine

namespace Game
{

class PlayerBody;
class PlayerRun;
struct PlayerMotion;

/// The level's ending as the character plays it: entering the end zone takes the keyboard away and
/// starts the application's level ending; the character walks on to its mark, stops, and the camera
/// closes in while the cloud's sprite fades. The camera and the sprite are not owned.
class PlayerEnding
{
  public:
    static constexpr float EndZoneMinX = 53.0f;
    static constexpr float EndZoneMaxX = 65.0f;
    static constexpr float EndZoneMinY = 0.0f;
    static constexpr float EndZoneMaxY = 7.0f;
    static constexpr float EndWalkTargetX = 61.8f;
    static constexpr float EndingCameraPan = 0.5f;
    static constexpr float EndingCameraZoom = 2.5f;
    static constexpr float FadeStep = 0.01f;

    PlayerEnding(PlayerBody& body, PlayerMotion& motion, PlayerRun& run)
        : body(body), motion(motion), run(run)
    {
    }

    /// The application's flag: a level's ending plays.
    static bool LevelEnding();
    /// Whether the character stands in the end zone now; the ending begins when it does.
    void CheckZone();
    /// One frame of the ending: the walk to the mark, then the stop and the camera's close-up.
    void Run();
    /// The deleted object is let go of if it is the camera or the fading sprite.
    void Forget(const Engine::IBase* object);

    bool ZoneReached() const { return zoneReached; }
    void SetZoneReached(bool value) { zoneReached = value; }
    bool Reached() const { return reached; }
    void SetReached(bool value) { reached = value; }
    /// The drop's cutscene has played: the reversed death animation that forms the character goes on.
    bool Resumed() const { return resumed; }
    void Resume() { resumed = true; }
    Engine::Sprite* FadeSprite() const { return fadeSprite; }
    void SetFadeSprite(Engine::Sprite* sprite) { fadeSprite = sprite; }

  private:
    PlayerBody& body;
    PlayerMotion& motion;
    PlayerRun& run;
    bool zoneReached = false;
    bool reached = false;
    bool resumed = false;
    Engine::Camera* camera = nullptr;
    Engine::Sprite* fadeSprite = nullptr;
    float fadeAlpha = 1.0f;
};

} // namespace Game
