/*
 * Throws a ring of feather sprites out from a point and removes the object carrying them once
 * their time is up. Burst stores the origin and seed on the component before initializing its
 * object, because Initialize builds the feathers from both and places them with a zero-length
 * step. Update then advances the same step by the frame time and destroys the owner when the age
 * reaches the limit. The sprites are held by raw pointer, so deletion events are checked against
 * each one.
 */
#include "game/player/FeatherPuff.h"

#include "engine/events/EventHandler.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpritePiece.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/UnsavedObject.h"
#include "engine/window/FrameRateController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::FeatherPuff, Engine::LogicManager);

namespace
{
constexpr float Drag = 3.5f;
constexpr float Fall = 1.6f;

/// SplitMix32 steps: the puff's own sequence, independent of the shared generator.
uint32_t Next(uint32_t& state)
{
    uint32_t z = (state += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}

// Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and never
// rounds up to 1. A draw of 0x80000000 gives 0x800000 / 0x1000000 = 0.5.
float Unit(uint32_t& state)
{
    return static_cast<float>(Next(state) >> 8) / static_cast<float>(1u << 24);
}

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

FeatherPuff::FeatherPuff()
{
    Engine::EventHandler::Instance()->Register(this, &FeatherPuff::OnObjectDeleted);
}

FeatherPuff::~FeatherPuff()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

uint32_t FeatherPuff::SeedFor(Engine::Vec2 at, unsigned deaths)
{
    // Multiplying y before the xor keeps points with equal x and y from cancelling to zero.
    uint32_t state = Bits(at.x) ^ (Bits(at.y) * 0x27d4eb2du) ^ (deaths * 0x165667b1u);
    return Next(state);
}

FeatherPuff* FeatherPuff::Burst(Engine::GameObject* root, Engine::Vec2 at, uint32_t seed)
{
    if (!root || !std::isfinite(at.x) || !std::isfinite(at.y))
        return nullptr;
    Engine::Factory* factory = Engine::Factory::Instance();
    Engine::GameObject* object = factory->CreateGameObject("");
    if (!object)
        return nullptr;
    object->saveEnabled = false;
    auto* puff = factory->AddComponent<FeatherPuff>(object);
    if (!puff)
    {
        // Without its component the object would have nothing to end it, so it goes at once,
        // before it joins the root.
        factory->DestroyNow(object);
        return nullptr;
    }
    puff->origin = at;
    puff->seed = seed;
    root->AddChild(object);
    object->name = "FeatherPuff";
    object->Initialize();
    return puff;
}

void FeatherPuff::Initialize()
{
    MakeFeathers();
    Step(0.0f);
}

void FeatherPuff::MakeFeathers()
{
    // A first feather that already has its sprite marks the set as made, so a repeated Initialize
    // adds no second one.
    if (!owner || feathers[0].sprite)
        return;
    // The draws are taken in a fixed order (turn, speed, spin); changing it changes the scatter a
    // given seed produces.
    uint32_t state = seed;
    for (int i = 0; i < Feathers; ++i)
    {
        Feather& feather = feathers[static_cast<size_t>(i)];
        // Spread round the circle, each a little off its share, faster upwards than down.
        const float turn = (static_cast<float>(i) + Unit(state)) / static_cast<float>(Feathers);
        // For i = 2 and a draw of 0.5, turn is 2.5 / 9 = 0.278 and the direction about 1.745
        // radians, or 100 degrees.
        const float direction = turn * 6.2831853f;
        const float speed = 1.4f + 1.6f * Unit(state);
        feather.position = origin;
        feather.velocity = {std::cos(direction) * speed, std::sin(direction) * speed + 0.8f};
        feather.angle = direction;
        feather.spin = (Unit(state) * 2.0f - 1.0f) * 6.0f;
        feather.sprite = Engine::SpritePiece::Make("", Texture, PuffLayer, "Feather puff");
        if (!feather.sprite)
            return;
        Engine::UnsavedObject::Attach(owner, feather.sprite);
    }
}

bool FeatherPuff::Step(float dt)
{
    age += dt;
    // The floor at zero matters on long frames: past about 0.286 s the factor would turn negative
    // and throw the feathers backwards.
    const float slow = std::max(0.0f, 1.0f - Drag * dt);
    const float alpha = std::clamp(1.0f - age / Seconds, 0.0f, 1.0f);
    // Growing out of the body a little in the first tenth of a second.
    const float size = FeatherSize * std::min(1.0f, 0.5f + age * 5.0f);
    for (Feather& feather : feathers)
    {
        feather.velocity = feather.velocity * slow;
        feather.velocity.y -= Fall * dt;
        feather.position = feather.position + feather.velocity * dt;
        feather.angle += feather.spin * dt;
        if (!feather.sprite || !feather.sprite->owner)
            continue;
        Engine::SpritePiece::Place(*feather.sprite, feather.position, {size * 2.0f / 3.0f, size}, feather.angle);
        Engine::SpritePiece::Fade(*feather.sprite, alpha);
    }
    return age < Seconds;
}

void FeatherPuff::Update()
{
    if (!Step(static_cast<float>(Engine::FrameRateController::Instance()->stepTime)) && owner)
        owner->Destroy();
}

void FeatherPuff::Shutdown()
{
    for (Feather& feather : feathers)
        feather.sprite = nullptr;
}

void FeatherPuff::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    for (Feather& feather : feathers)
        event.Forget(feather.sprite);
}

} // namespace Game
