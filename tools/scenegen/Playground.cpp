/*
 * Builds a small physics scene in code through the engine's factory. BuildPlayground makes the
 * space and its camera first, then the helpers add objects to that space through the shared
 * `space` pointer. Most helpers attach their components before calling Initialize on the object,
 * so that order matters when one is changed. Positions are centres and scales are full sizes: the
 * ground at y -2.3 with height 0.8 has its top at -1.9.
 */
#include "Playground.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"
#include "engine/resources/Viewport.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace SceneGen
{

namespace
{

// AddObject dereferences this without a check, so BuildPlayground must assign it before calling a
// helper.
Space* space = nullptr;

// The object comes back placed but not initialised, so the caller can still attach components and
// must see to Initialize itself.
GameObject* AddObject(const std::string& name, const Transform2D& local)
{
    GameObject* object = Factory::Instance()->CreateGameObject(name);
    space->AddChild(object);
    Factory::Instance()->AddComponent<TransformComp>(object)->local = local;
    return object;
}

// Does not initialise the sprite. Most callers do that through the whole object; the backdrop uses
// the returned pointer instead.
Sprite* AddSprite(GameObject* object, const std::string& texture, const Color& color, int z)
{
    auto* sprite = Factory::Instance()->AddComponent<Sprite>(object);
    sprite->SetTexture(ResourceReference::Resolve<Texture>(texture));
    sprite->Color = color;
    sprite->Z_Order = z;
    return sprite;
}

// Other fixture fields keep Box2D's defaults, including a null shape; the geometry is passed to
// the collider separately.
b2FixtureDef Material(float density, float friction, float restitution)
{
    b2FixtureDef material;
    material.density = density;
    material.friction = friction;
    material.restitution = restitution;
    return material;
}

/// A textured box with a body: static for ground and posts, dynamic for crates.
GameObject* AddBox(const std::string& name, const Transform2D& local, const std::string& texture,
                   const Color& color, bool isStatic, int z)
{
    GameObject* object = AddObject(name, local);
    AddSprite(object, texture, color, z);
    auto* rigidbody = Factory::Instance()->AddComponent<Rigidbody>(object);
    auto* collider = Factory::Instance()->AddComponent<ColliderBox>(object);
    // The box fills the object's quad: the collider is in world units, the quad is scaled by the transform.
    collider->AddBox({0.0f, 0.0f}, {local.scaleX, local.scaleY}, 0.0f, Material(1.0f, 0.6f, 0.1f));
    object->Initialize();
    // The type is switched on the body itself, so this must follow Initialize; with no body there
    // is nothing to switch.
    if (isStatic && rigidbody->body)
        PhysicsManager::Instance()->GetWorld()->SetBodyType(rigidbody->body, b2_staticBody);
    return object;
}

// The radius comes from scaleX alone, 0.6 giving 0.3, so both scales must be equal for the
// collider to match the picture.
GameObject* AddDisc(const Transform2D& local)
{
    GameObject* object = AddObject("Disc", local);
    AddSprite(object, "./data/Textures/UI/CircleTextureRigid.png", {1, 1, 1, 1}, 40);
    Factory::Instance()->AddComponent<Rigidbody>(object);
    auto* collider = Factory::Instance()->AddComponent<ColliderCircle>(object);
    collider->AddCircle({0.0f, 0.0f}, local.scaleX * 0.5f, Material(1.0f, 0.5f, 0.3f));
    object->Initialize();
    return object;
}

void AddRunner()
{
    // No rigidbody or collider is attached, so the height is set by hand: -1.35 less half of 1.2
    // puts the lower edge at -1.95, just under the ground's top.
    GameObject* object = AddObject("Runner", {-3.2f, -1.35f, 1.2f, 1.2f, 0.0f});
    auto* runner = Factory::Instance()->AddComponent<SpriteAnimation>(object);
    runner->SetTexture(ResourceReference::Resolve<Texture>("./data/Textures/Run.png"));
    runner->Rows = 1;
    runner->Columns = 8;
    // One time for each of the 1 x 8 frames; change the count along with Rows and Columns. A full
    // cycle adds up to 0.72.
    runner->Frame_times.assign(8, 0.09f);
    runner->Animation_speed = 1.0f;
    runner->Playing = true;
    runner->Looping = true;
    runner->Z_Order = 50;
    object->Initialize();
}

void AddFountain()
{
    GameObject* object = AddObject("Fountain", {0.0f, -1.85f, 1, 1, 0});
    auto* emitter = Factory::Instance()->AddComponent<ParticleEmitter>(object);
    emitter->Texture = ResourceReference::Resolve<Texture>("./data/Textures/UI/GlowSphere.png");
    emitter->SpawnType = ParticleEmitter::Circle;
    emitter->circleSpawn.radius = 0.15f;
    emitter->MaxParticles = 250;
    emitter->MaxParticleCreation = 3;
    emitter->Is_on = true;
    emitter->ParticleLifeTime = {0.8f, 1.5f};
    emitter->StartAnglesForDirection = {1.3f, 1.85f};
    emitter->EndAnglesForDirection = {1.4f, 1.75f};
    emitter->StartSpeed = {0.03f, 0.05f};
    emitter->EndSpeed = {0.0f, 0.01f};
    emitter->MinStartScale = {0.15f, 0.15f};
    emitter->MaxStartScale = {0.3f, 0.3f};
    emitter->MinEndScale = {0.02f, 0.02f};
    emitter->MaxEndScale = {0.05f, 0.05f};
    emitter->MinStartColor = {1.0f, 0.55f, 0.1f, 1.0f};
    emitter->MaxStartColor = {1.0f, 0.85f, 0.3f, 1.0f};
    // Both end colours have zero alpha while the start colours have full alpha, so particles fade
    // out instead of vanishing abruptly.
    emitter->MinEndColor = {0.9f, 0.1f, 0.0f, 0.0f};
    emitter->MaxEndColor = {1.0f, 0.3f, 0.0f, 0.0f};
    emitter->Z_Order = 150;
    object->Initialize();
}

} // namespace

void BuildPlayground()
{
    space = Factory::Instance()->CreateSpace("Space_1");
    Scene::Instance()->AddSpace(space);

    GameObject* cameraObject = AddObject("Camera", {0.0f, 0.0f, 9.6f, 5.4f, 0.0f});
    auto* camera = Factory::Instance()->AddComponent<Camera>(cameraObject);
    camera->SetViewport(ResourceReference::Default<Viewport>());
    // A camera read from a file takes its start placement, and the playground's camera is the main one.
    camera->gameStartTransform = cameraObject->GetComponent<TransformComp>()->local;
    camera->isMain = true;
    // The camera is the only object added so far and gets no Initialize of its own; objects added
    // below are initialised one by one.
    space->Initialize();

    AddSprite(AddObject("Backdrop", {0.0f, 0.0f, 9.6f, 5.4f, 0.0f}),
              "./data/Textures/MSC/OLD/1_MSC_M_BirdLT.png", {1, 1, 1, 1}, -10)
        ->Initialize();
    AddBox("Ground", {0.0f, -2.3f, 9.6f, 0.8f, 0.0f}, "./data/Textures/Basic.png", {0.45f, 0.3f, 0.55f, 1.0f},
           true, 0);
    // Centre -1.0 less half of 1.8 gives -1.9, so the posts stand exactly on the ground. Their
    // inner faces, at 1.325 and 4.075, leave a gap of 2.75.
    AddBox("PostLeft", {1.2f, -1.0f, 0.25f, 1.8f, 0.0f}, "./data/Textures/Basic.png",
           {0.5f, 0.33f, 0.2f, 1.0f}, true, 20);
    AddBox("PostRight", {4.2f, -1.0f, 0.25f, 1.8f, 0.0f}, "./data/Textures/Basic.png",
           {0.5f, 0.33f, 0.2f, 1.0f}, true, 20);

    const Color crate{0.95f, 0.78f, 0.55f, 1.0f};
    // Each row is x, y and rotation. The camera's upper edge is at 2.7, so the higher crates start
    // out of view and drop in.
    const float crates[][3] = {{-1.6f, 1.2f, 0.1f}, {-1.3f, 2.4f, -0.3f}, {-1.9f, 3.4f, 0.5f},
                               {2.3f, 2.6f, 0.2f},  {2.8f, 3.6f, -0.4f},  {-0.9f, 4.4f, 0.8f}};
    for (const auto& c : crates)
        AddBox("Crate", {c[0], c[1], 0.55f, 0.55f, c[2]}, "./data/Textures/Basic.png", crate, false, 30);
    AddDisc({3.5f, 4.2f, 0.6f, 0.6f, 0.0f}); // lands between the posts and rolls to rest there
    AddRunner();
    AddFountain();
}

} // namespace SceneGen
