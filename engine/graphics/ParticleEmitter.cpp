/*
 * Simulates a pool of particles and draws it as instances of one mesh. Each Render runs a step
 * that may follow the cursor, emits new particles while the emitter is on, then ages and moves the
 * pool, writing position, scale and colour into flat arrays. Upload sends those arrays to the
 * instance buffers and Draw reads them, so the three must run in that order. The type fields read
 * from files take effect through SelectBehaviours, which has to run again after they change.
 */
#include "engine/graphics/ParticleEmitter.h"

#include "engine/core/Console.h"
#include "engine/core/RandomGenerator.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/GLContext.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"

#include "engine/serialization/CheckedKind.h"
#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::ParticleEmitter, Engine::GraphicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::ParticleEmitter, Engine::TransformComp);

namespace
{
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float RadiansToDegrees = 57.29578f;
constexpr float DegreesToRadians = 0.017453292f;
constexpr GLuint ScaleAttribute = 3;
constexpr GLuint TransformAttribute = 4;
constexpr GLuint ColorAttribute = 5;

float Unit()
{
    return RandomGenerator::Instance()->RandomUnit();
}

// Linear blend from low at u = 0 to high at u = 1: Between(2, 6, 0.25) gives 3. Nothing clamps u.
float Between(float low, float high, float u)
{
    return low + (high - low) * u;
}

// x is one end of the range and y the other; equal ends give a fixed value.
float RandomIn(Vec2 range)
{
    return Between(range.x, range.y, Unit());
}

Vec2 Blend(Vec2 from, Vec2 to, float t)
{
    return {Between(from.x, to.x, t), Between(from.y, to.y, t)};
}

// Each channel draws its own random number, so the result can be any mix within the two bounds,
// not just a shade on the line between them.
Color RandomColor(const Color& low, const Color& high)
{
    Color c;
    c.r = Between(low.r, high.r, Unit());
    c.g = Between(low.g, high.g, Unit());
    c.b = Between(low.b, high.b, Unit());
    c.a = Between(low.a, high.a, Unit());
    return c;
}

/// Reads an angle pair written in degrees; an absent key leaves the radians untouched.
/// Angles kept in radians, held by files in degrees. A value that reads back as the degrees of what
/// is held leaves it untouched, so reading a file written from it changes no bit.
class DegreesKind final : public PropertyKind<Vec2>
{
  public:
    void ReadTyped(ISerializer& serializer, const char* key, Vec2& radians) const override
    {
        const Vec2 before = radians * RadiansToDegrees;
        Vec2 degrees = before;
        serializer.ReadVec2(key, &degrees);
        // The comparison is exact on purpose: a round trip through degrees can change the last
        // bit. With 0 held and 180 in the file the values differ, and the field becomes about
        // 3.14159.
        if (!(degrees == before))
            radians = degrees * DegreesToRadians;
    }
    void WriteTyped(ISerializer& serializer, const char* key, const Vec2& radians) const override
    {
        const Vec2 degrees = radians * RadiansToDegrees;
        serializer.WriteVec2(key, &degrees);
    }
};
const DegreesKind Degrees;

/// A number of particles, clamped to [0, ParticleLimit].
class CountKind final : public PropertyKind<int32_t>
{
  public:
    void ReadTyped(ISerializer& serializer, const char* key, int32_t& field) const override
    {
        int32_t value = field;
        serializer.ReadInt(key, &value);
        // 250000 becomes 100000 and -5 becomes 0. Emit and Initialize cast the count to size_t,
        // where a negative number would turn into a huge one.
        const int32_t clamped = std::clamp(value, 0, ParticleEmitter::ParticleLimit);
        if (clamped != value)
            Console::Out() << "Particle count " << value << " for " << key << " is outside [0, "
                           << ParticleEmitter::ParticleLimit << "]: using " << clamped << '\n';
        field = clamped;
    }
};
const CountKind Count;

/// One of three or two choices; any other keeps the choice held.
const CheckedKind<int32_t> OneOfThree([](int32_t choice) { return choice >= 0 && choice < 3; }, "Particle",
                                      "one of 0 to 2");
const CheckedKind<int32_t> OneOfTwo([](int32_t choice) { return choice >= 0 && choice < 2; }, "Particle",
                                    "one of 0 to 1");

/// The texture, held strongly; the default texture when the key names none that loads.
class ParticleTextureKind final : public PropertyKind<std::shared_ptr<Texture>>
{
  public:
    void ReadTyped(ISerializer& serializer, const char* key, std::shared_ptr<Texture>& field) const override
    {
        // The field keeps owning the old texture during the read, so a weak pointer the read
        // leaves alone can still be locked afterwards.
        std::weak_ptr<Texture> texture = field;
        serializer.ReadTexture(key, &texture);
        field = texture.lock();
        if (!field)
            field = ResourceReference::Default<Texture>();
    }
    void WriteTyped(ISerializer& serializer, const char* key,
                    const std::shared_ptr<Texture>& field) const override
    {
        const std::weak_ptr<Texture> texture = field;
        serializer.WriteTexture(key, &texture);
    }
};
const ParticleTextureKind ParticleTexture;

void UploadArray(unsigned buffer, const std::vector<float>& data)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_DYNAMIC_DRAW);
}

void BindInstanceAttribute(GLuint attribute, unsigned buffer, GLint floats)
{
    glEnableVertexAttribArray(attribute);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Records the buffer bound just above as the attribute's source; the stride equals one tightly
    // packed element, such as 12 bytes for 3 floats.
    glVertexAttribPointer(attribute, floats, GL_FLOAT, GL_FALSE, floats * static_cast<GLsizei>(sizeof(float)),
                          nullptr);
    // Divisor 1 moves the attribute on once per instance instead of once per vertex, so a whole
    // quad shares one value.
    glVertexAttribDivisor(attribute, 1);
}
} // namespace

ParticleEmitter::~ParticleEmitter()
{
    // GL calls need a context; without one the buffer names are simply dropped.
    if (!GLContext::Available())
        return;
    for (unsigned* buffer : {&transformBuffer, &scaleBuffer, &colorBuffer})
        if (*buffer != 0)
            glDeleteBuffers(1, buffer);
}

ISpawnType& ParticleEmitter::CurrentShape()
{
    switch (SpawnType)
    {
    case Rectangle:
        return rectangleSpawn;
    case Circle:
        return circleSpawn;
    // Point and any value outside the enum end here, so a shape is returned in every case.
    default:
        return pointSpawn;
    }
}

void ParticleEmitter::Initialize()
{
    RenderComp::Initialize();
    if (!Texture)
        Texture = ResourceReference::Default<Engine::Texture>();
    if (!program)
        program = ResourceReference::Cached<ProgramShader>(ProgramPath);
    // The buffers are made together and once, so transformBuffer alone tells whether they exist.
    // Without a mesh or a context it stays 0, and Upload and Draw then skip their work while the
    // simulation still runs.
    if (mesh && mesh->HasGeometry() && transformBuffer == 0 && GLContext::Available())
    {
        glBindVertexArray(mesh->vertexArray);
        glGenBuffers(1, &transformBuffer);
        glGenBuffers(1, &scaleBuffer);
        glGenBuffers(1, &colorBuffer);
        glBindVertexArray(0);
    }
    SelectBehaviours();
    // Initializing again starts with an empty pool. The reserve covers the cap that Emit keeps, so
    // adding particles up to it does not reallocate.
    particles.clear();
    particles.reserve(static_cast<size_t>(MaxParticles));
}

void ParticleEmitter::SelectBehaviours()
{
    // Movement types 1 and 2 both resolve to Frozen. The step reads these resolved copies, not the
    // public fields, so changing a field has no effect until this runs.
    movement = MovementType == BuiltInMotion ? BuiltInMotion : Frozen;
    creation = CreationType == CursorTrail ? CursorTrail : BuiltInCreation;
}

const Camera* ParticleEmitter::SpaceCamera() const
{
    const Space* space = SpaceOf(this);
    if (!space)
        return nullptr;
    for (const GameObject* child : space->children)
        if (const Camera* camera = child->GetComponent<Camera>())
            return camera;
    return nullptr;
}

void ParticleEmitter::Render(const Matrix4& matrix)
{
    Step();
    Upload();
    Draw(matrix);
}

void ParticleEmitter::Step()
{
    if (followsCursor && transform)
        if (const Camera* camera = SpaceCamera())
        {
            const Vec2 world = camera->ScreenToWorld(InputManager::Instance()->mousePosition);
            transform->local.translateX = world.x;
            transform->local.translateY = world.y;
            // Moved while drawing, not by a step: drawn where it is.
            transform->KeepStepPose();
        }
    // Switching the emitter off stops new particles only; the ones alive go on to the end of their
    // lifetimes.
    if (Is_on)
        Emit();
    UpdateParticles();
}

void ParticleEmitter::Emit()
{
    if (EmitterHasTimer)
    {
        // The age grows before the test: with a span of 1 and steps of 0.25, three steps emit and
        // the fourth, at age 1, switches the emitter off. emitterAge is not set back here.
        emitterAge += static_cast<float>(FrameRateController::Instance()->stepTime);
        Is_on = EmitterLifeSpan > emitterAge;
    }
    if (!Is_on)
        return;
    const auto limit = static_cast<size_t>(MaxParticles);
    // Two limits apply, the number per step and the size of the pool: with 98 alive, a pool of 100
    // and 5 per step, 2 are made.
    for (int32_t made = 0; made < MaxParticleCreation && particles.size() < limit; ++made)
    {
        Particle& particle = particles.emplace_back();
        if (creation == CursorTrail)
            CreateTrail(particle);
        else
            CreateBuiltIn(particle);
    }
}

void ParticleEmitter::PlaceNew(Particle& particle)
{
    // World particles start from the emitter's own position. Parented ones keep their default
    // position, because the matrix they are drawn with already places them. The shape then adds
    // its offset to either.
    if (!ParentedParticles && transform)
        particle.position = {transform->local.translateX, transform->local.translateY};
    CurrentShape().Spawn(particle.position);
}

void ParticleEmitter::CreateBuiltIn(Particle& p)
{
    const float startU = Unit();
    // One random number serves both axes, so width and height grow together: from {1, 2} to {3,
    // 6}, 0.5 gives {2, 4}. The order of the draws below decides which number each value gets from
    // the shared generator.
    p.startScale = Blend(MinStartScale, MaxStartScale, startU);
    const float endU = Unit();
    p.endScale = Blend(MinEndScale, MaxEndScale, endU);
    p.startSpin = RandomIn(StartAnglesForRotation);
    p.endSpin = RandomIn(EndAnglesForRotation);
    p.startSpeed = RandomIn(StartSpeed);
    p.endSpeed = RandomIn(EndSpeed);
    p.startDirection = RandomIn(StartAnglesForDirection);
    p.endDirection = RandomIn(EndAnglesForDirection);
    p.lifetime = RandomIn(ParticleLifeTime);
    p.startColor = RandomColor(MinStartColor, MaxStartColor);
    p.endColor = RandomColor(MinEndColor, MaxEndColor);
    PlaceNew(p);
}

void ParticleEmitter::CreateTrail(Particle& p)
{
    p.startScale = Blend(MinStartScale, MaxStartScale, Unit());
    p.endScale = p.startScale;
    p.startSpin = p.endSpin = 0.0f;
    p.startSpeed = RandomIn(StartSpeed);
    p.endSpeed = RandomIn(EndSpeed);
    const InputManager* input = InputManager::Instance();
    Vec2 movement = input->mousePosition - input->previousMousePosition;
    // The movement is a difference of positions: converting it must scale it without adding the
    // camera's position, or the trail would lean towards wherever the camera stands.
    if (const Camera* camera = SpaceCamera())
        movement = camera->ScreenToWorld(movement) - camera->ScreenToWorld({});
    // A resting cursor has no direction, so straight along +y is assumed.
    const float away =
        movement.x == 0.0f && movement.y == 0.0f ? Pi / 2.0f : std::atan2(movement.y, movement.x);
    // The range is a quarter turn centred on the opposite of the movement: for a cursor moving
    // along +x it runs from 135 to 225 degrees, so particles trail behind. Start and end are drawn
    // separately, which lets the path curve.
    p.startDirection = Between(away + 0.75f * Pi, away + 1.25f * Pi, Unit());
    p.endDirection = Between(away + 0.75f * Pi, away + 1.25f * Pi, Unit());
    p.startColor = MinStartColor;
    p.endColor = MinEndColor;
    p.lifetime = RandomIn(ParticleLifeTime);
    PlaceNew(p);
}

void ParticleEmitter::UpdateParticles()
{
    transforms.clear();
    scales.clear();
    colors.clear();
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping and
    // an empty pool is skipped.
    for (size_t i = particles.size(); i-- > 0;)
    {
        Particle& p = particles[i];
        // With a lifetime of 0.05 a particle is updated at ages 0, 0.016, 0.032 and 0.048 and
        // removed at 0.064; its last blend is at 0.96, just short of the end values.
        if (p.age > p.lifetime)
        {
            // Walking backwards, the last particle has been updated already this pass.
            p = particles.back();
            // The removed slot took the last particle, whose values are already in the arrays, so
            // continuing without visiting it again avoids a duplicate instance.
            particles.pop_back();
            continue;
        }
        if (movement == BuiltInMotion)
        {
            // A particle without a lifetime shows its end values for the one update it lives.
            const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
            p.color = {Between(p.startColor.r, p.endColor.r, t), Between(p.startColor.g, p.endColor.g, t),
                       Between(p.startColor.b, p.endColor.b, t), Between(p.startColor.a, p.endColor.a, t)};
            p.scale = Blend(p.startScale, p.endScale, t);
            p.spin = Between(p.startSpin, p.endSpin, t);
            const float direction = Between(p.startDirection, p.endDirection, t);
            const float speed = Between(p.startSpeed, p.endSpeed, t);
            // Speed is a distance per step, not per second, so the path depends on how often the
            // emitter is drawn.
            p.position = p.position + Vec2{std::cos(direction), std::sin(direction)} * speed;
            p.age += AgeStep;
        }
        // Each survivor adds 3, 2 and 4 floats in the same order, so one instance index finds
        // matching values in all three arrays.
        transforms.insert(transforms.end(), {p.position.x, p.position.y, p.spin});
        scales.insert(scales.end(), {p.scale.x, p.scale.y});
        colors.insert(colors.end(), {p.color.r, p.color.g, p.color.b, p.color.a});
    }
    // Puts the oldest first. The arrays are already filled, so the order shows from the next step
    // on, whose backward walk writes the younger particles ahead of the older.
    if (SortParticles)
        std::sort(particles.begin(), particles.end(),
                  [](const Particle& a, const Particle& b) { return a.age > b.age; });
}

void ParticleEmitter::Upload()
{
    // Draw repeats the tests on mesh, arrays and buffer, so it does not draw from buffers that
    // were passed over here.
    if (!GLContext::Available() || !mesh || !mesh->HasGeometry() || transforms.empty() ||
        transformBuffer == 0)
        return;
    glBindVertexArray(mesh->vertexArray);
    UploadArray(transformBuffer, transforms);
    UploadArray(scaleBuffer, scales);
    UploadArray(colorBuffer, colors);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void ParticleEmitter::Draw(const Matrix4& viewProjection)
{
    if (!program || !Texture || !mesh || !mesh->HasGeometry() || transforms.empty() || transformBuffer == 0)
        return;
    // Whatever the previous draw left (the opaque full-screen copy ends every frame) would turn the
    // particles' transparent corners into solid quads: the emitter blends by its own state.
    ApplyBlendState();
    program->Use();
    mesh->Bind();
    // Attributes 0 to 2 stay per vertex; a divisor left on them would give all corners of a quad
    // the same value.
    for (GLuint attribute = 0; attribute < 3; ++attribute)
        glVertexAttribDivisor(attribute, 0);
    BindInstanceAttribute(ScaleAttribute, scaleBuffer, 2);
    BindInstanceAttribute(TransformAttribute, transformBuffer, 3);
    BindInstanceAttribute(ColorAttribute, colorBuffer, 4);
    program->SetMatrix("VP", viewProjection);
    Texture->Bind(0);
    program->SetInt("texture_sample", 0);
    // Three floats per particle in transforms give the instance count: 12 floats draw 4 particles.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(transforms.size() / 3));
    // These flags belong to the mesh's vertex array, so they are cleared before Unbind; otherwise
    // other draws of the mesh would still fetch from the instance buffers.
    glDisableVertexAttribArray(ColorAttribute);
    glDisableVertexAttribArray(TransformAttribute);
    glDisableVertexAttribArray(ScaleAttribute);
    mesh->Unbind();
    glUseProgram(0);
}

void ParticleEmitter::Describe(PropertyVisitor& visitor)
{
    RenderComp::Describe(visitor);
    visitor.Value("Texture", Texture, ParticleTexture);
    visitor.Value("Is_on", Is_on);
    // Must come before the shape's keys, since CurrentShape picks the shape by this value.
    visitor.Value("SpawnType", SpawnType, OneOfThree);
    // The keys of the shape SpawnType names, just read (each shape is copied whole below).
    CurrentShape().Describe(visitor);
    visitor.Value("MaxParticles", MaxParticles, Count);
    visitor.Value("MaxParticleCreation", MaxParticleCreation, Count);
    visitor.Value("EmitterHasTimer", EmitterHasTimer);
    // The span is a file key only with the timer on, so EmitterHasTimer has to be visited first. A
    // copy takes it regardless, or a clone would lose a span held while the timer is off.
    if (EmitterHasTimer || visitor.IsCopying())
        visitor.Value("EmitterLifeSpan", EmitterLifeSpan);
    visitor.Value("ParentedParticles", ParentedParticles);
    visitor.Value("SortParticles", SortParticles);
    visitor.Value("ParticleLifeTime", ParticleLifeTime);
    visitor.Value("MovementType", MovementType, OneOfThree);
    visitor.Value("CreationType", CreationType, OneOfTwo);
    if (visitor.Enter("StartValues"))
    {
        visitor.Value("StartAnglesForRotation", StartAnglesForRotation, Degrees);
        visitor.Value("StartAnglesForDirection", StartAnglesForDirection, Degrees);
        visitor.Value("StartSpeed", StartSpeed);
        visitor.Value("MinStartScale", MinStartScale);
        visitor.Value("MaxStartScale", MaxStartScale);
        visitor.Value("MinStartColor", MinStartColor);
        visitor.Value("MaxStartColor", MaxStartColor);
        visitor.Leave();
    }
    if (visitor.Enter("EndValues"))
    {
        visitor.Value("EndAnglesForRotation", EndAnglesForRotation, Degrees);
        visitor.Value("EndAnglesForDirection", EndAnglesForDirection, Degrees);
        visitor.Value("EndSpeed", EndSpeed);
        visitor.Value("MinEndScale", MinEndScale);
        visitor.Value("MaxEndScale", MaxEndScale);
        visitor.Value("MinEndColor", MinEndColor);
        visitor.Value("MaxEndColor", MaxEndColor);
        visitor.Leave();
    }
    // These go to clones but have no file key here. pointSpawn has no state to copy, and the GL
    // buffers stay out because each emitter deletes its own.
    visitor.Copied(rectangleSpawn);
    visitor.Copied(circleSpawn);
    visitor.Copied(followsCursor);
    visitor.Copied(program);
}

void ParticleEmitter::Deserialize(ISerializer& serializer)
{
    Component::Deserialize(serializer);
    // Has to follow the read: the resolved movement and creation still reflect the old fields
    // until then.
    SelectBehaviours();
}

Component* ParticleEmitter::CloneComponent()
{
    auto* copy = dynamic_cast<ParticleEmitter*>(Component::CloneComponent());
    // Describe does not visit the resolved behaviours, so the clone derives them from the type
    // fields it was given.
    if (copy)
        copy->SelectBehaviours();
    return copy;
}

} // namespace Engine
