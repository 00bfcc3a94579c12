#pragma once
#include <cstdint>
#include <list>

class b2Body;
struct b2Vec2;

namespace Game
{

struct PlayerMotion;
struct PlayerTuning;

/// The drawn strokes the character touches with a sensor, and what it does to them each frame: one
/// under its feet sinks a little, one it runs into is pushed along. Bodies are not owned; a record
/// forgets its body when the contacts end or the body leaves the world.
class TouchedStrokes
{
  public:
    struct Record
    {
        b2Body* body = nullptr; // null once released or destroyed
        bool touching = true;
        bool byFoot = false;
        bool released = false;
        int32_t contacts = 0;
    };

    static constexpr float StrokeSinkVelocity = -0.05f;
    static constexpr float SpeedComparisonDivisor = 1.1f;

    /// One more contact with the stroke's body (by the foot sensor or another sensor).
    void Track(b2Body* strokeBody, bool touchedByFoot);
    /// One contact with a dynamic body ended: its record is released when it was the last.
    void EndContact(b2Body* otherBody);
    /// The body left the world.
    void Forget(b2Body* destroyed);
    void Clear() { records.clear(); }
    /// This frame's sinking and pushing, by the character's velocity `own`; released records go one
    /// per frame.
    void Push(const b2Vec2& own, const PlayerMotion& motion, const PlayerTuning& tuning);

    const std::list<Record>& Records() const { return records; }

  private:
    void Release(b2Body* strokeBody);

    std::list<Record> records;
};

} // namespace Game
