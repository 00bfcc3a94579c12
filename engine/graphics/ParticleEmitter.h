#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/graphics/CircleSpawn.h"
#include "engine/graphics/PointSpawn.h"
#include "engine/graphics/RectangleSpawn.h"
#include "engine/graphics/RenderComp.h"

#include <memory>
#include <vector>

namespace Engine
{

class Camera;
class ProgramShader;
class Texture;

/// Spawns, animates and draws a pool of textured quads with one instanced draw. Each particle blends
/// colour, scale, spin, speed and direction from its start to its end values over its lifetime; new
/// particles appear through one of three spawn shapes. The simulation runs inside Render, one step
/// per draw (an emitter drawn by two cameras steps twice, an undrawn one freezes). Angles are radians
/// here and degrees in files. Texture and program are held strongly.
class ParticleEmitter : public RenderComp
{
    ENGINE_TYPE(Engine::ParticleEmitter, RenderComp)
  public:
    static constexpr const char* ProgramPath = "./data/Shaders/Particles.program";
    /// Age a particle gains per update, in seconds (a fixed step, whatever the frame time).
    static constexpr float AgeStep = 0.016f;
    /// Most particles one emitter may hold or create per draw; larger file values are lowered to it.
    static constexpr int32_t ParticleLimit = 100000;

    enum SpawnShape : int32_t
    {
        Point = 0,
        Rectangle = 1,
        Circle = 2,
    };
    enum Movement : int32_t
    {
        BuiltInMotion = 0,
        Frozen = 1,
        FrozenToo = 2,
    };
    enum Creation : int32_t
    {
        BuiltInCreation = 0,
        CursorTrail = 1,
    };

    struct Particle
    {
        Engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
        Engine::Color startColor{0.0f, 0.0f, 0.0f, 1.0f};
        Engine::Color endColor{0.0f, 0.0f, 0.0f, 1.0f};
        Vec2 startScale;
        Vec2 endScale;
        Vec2 scale;
        Vec2 position;
        float startSpin = 0.0f;
        float endSpin = 0.0f;
        float startSpeed = 0.0f;
        float endSpeed = 0.0f;
        float startDirection = 0.0f;
        float endDirection = 0.0f;
        float spin = 0.0f;
        float lifetime = 0.0f;
        float age = 0.0f;
    };

    ~ParticleEmitter() override;

    void Initialize() override;
    bool OnlyDraws() const override { return true; }
    void Render(const Matrix4& matrix) override;
    /// World particles get the drawing camera's view-projection; parented ones the emitter's full matrix.
    bool DrawsInWorldSpace() const override { return !ParentedParticles; }
    void Describe(PropertyVisitor& visitor) override;
    void Deserialize(ISerializer& serializer) override;
    Component* CloneComponent() override;

    /// One simulation step without drawing: follow the cursor, emit, update (Render does this, then draws).
    void Step();
    /// The shape "SpawnType" names.
    ISpawnType& CurrentShape();
    const std::vector<Particle>& Particles() const { return particles; }

    unsigned transformBuffer = 0;
    unsigned scaleBuffer = 0;
    unsigned colorBuffer = 0;
    int32_t SpawnType = Point;
    PointSpawn pointSpawn;
    RectangleSpawn rectangleSpawn;
    CircleSpawn circleSpawn;
    int32_t MaxParticles = 0;
    int32_t MaxParticleCreation = 0;
    int32_t MovementType = BuiltInMotion;
    int32_t CreationType = BuiltInCreation;
    float EmitterLifeSpan = 0.0f;
    float emitterAge = 0.0f;
    bool Is_on = false;
    bool EmitterHasTimer = false;
    bool followsCursor = false;
    bool SortParticles = false;
    bool ParentedParticles = false;
    std::shared_ptr<Engine::Texture> Texture;
    std::shared_ptr<Engine::ProgramShader> program;
    Vec2 StartAnglesForRotation;
    Vec2 EndAnglesForRotation;
    Vec2 StartAnglesForDirection;
    Vec2 EndAnglesForDirection;
    Vec2 StartSpeed;
    Vec2 EndSpeed;
    Vec2 ParticleLifeTime;
    Vec2 MinStartScale;
    Vec2 MaxStartScale;
    Vec2 MinEndScale;
    Vec2 MaxEndScale;
    Engine::Color MinStartColor{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color MaxStartColor{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color MinEndColor{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color MaxEndColor{0.0f, 0.0f, 0.0f, 1.0f};

  private:
    void SelectBehaviours();
    void Emit();
    void CreateBuiltIn(Particle& particle);
    void CreateTrail(Particle& particle);
    void PlaceNew(Particle& particle);
    void UpdateParticles();
    void Upload();
    void Draw(const Matrix4& viewProjection);
    /// The camera of the first top-level object of the emitter's space that has one, or null.
    const Camera* SpaceCamera() const;

    std::vector<Particle> particles;
    std::vector<float> transforms;
    std::vector<float> scales;
    std::vector<float> colors;
    Movement movement = BuiltInMotion;
    Creation creation = BuiltInCreation;
};

} // namespace Engine
