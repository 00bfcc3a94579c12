#pragma once
#include "game/drawing/StrokeList.h"

#include <vector>

class b2Body;
class b2Fixture;

namespace Engine
{
class GameObject;
class Rigidbody;
class TransformComp;
} // namespace Engine

namespace Game
{

class BrushManager;

/// The character's Box2D body and the companions beside it on its object (none owned; each may be
/// null and is looked up afresh every frame, so one removed since is never used). The body is driven
/// only by setting its velocity and gravity scale, and only with finite values.
class PlayerBody
{
  public:
    static constexpr float FootSensorMinX = 0.04f;
    static constexpr float FootSensorMaxX = 0.045f;

    /// Finds the companions on the object (or forgets them all for null).
    void FindCompanions(const Engine::GameObject* owner);
    /// Finds the foot sensor among the body's fixtures (a small sensor box just off the centre line)
    /// and makes the body an upright bullet. False without a body.
    bool Prepare();

    b2Body* Body() const;
    Engine::TransformComp* Transform() const { return transform; }
    b2Fixture* FootSensor() const { return footSensor; }
    /// The stroke objects of the object's brush manager, or null without one.
    const StrokeList* Strokes() const;

    void SetVelocity(float x, float y);
    void SetGravityScale(float scale);
    /// Turns the box shapes and the circle around the body's centre line, as the character turns round.
    void MirrorShapes();
    /// The body left the physics world: its fixtures went with it.
    void ForgetFixtures() { footSensor = nullptr; }

  private:
    Engine::Rigidbody* rigidbody = nullptr;
    Engine::TransformComp* transform = nullptr;
    BrushManager* brushManager = nullptr;
    b2Fixture* footSensor = nullptr;
};

} // namespace Game
