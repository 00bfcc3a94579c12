/*
 * Builds small levels as XML text and runs the game loop on them, with keys and test code tied to
 * frame numbers. The Level functions return fragments that callers join into one string; Load puts
 * it between two probe objects, writes it to the scratch folder and loads it. Down, Up and Hold
 * schedule keys against the platform's pump count, and Play runs the loop until a queued close
 * message ends it, calling the test through static hooks on the probes. Start has to come before
 * Load, and Load before Play.
 */
#include "PlayerGame.h"

#include "support/AppTest.h"
#include "support/FrameShot.h"
#include "support/ScenePlayer.h"
#include "support/TestBackend.h"

#include "engine/app/Application.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>


using namespace Engine;

namespace Testing
{

namespace Level
{

namespace
{
using XmlPieces::Object;
using XmlPieces::Transform;
using XmlPieces::Vec;

// The density given here goes into the Rigidbody element alone. Box writes a fixed 1.000000 for
// its own fixture, so a Crate of density 5 still has 1 in its collider entry.
std::string Body(bool isStatic, float density)
{
    return "<Engine::Rigidbody>" + Value("Static_body", isStatic ? "true" : "false") +
           Value("Fix_rotation", "false") + Value("Density", F(density)) + Value("Mass", "0.000000") +
           "</Engine::Rigidbody>";
}

// Callers pass the same w and h to Transform and to this Size, so a change to one has to be made
// in the other too.
std::string Box(float w, float h, bool sensor = false)
{
    return "<Engine::ColliderBox>" + Value("DrawColliders", "false") + Vec("Offset", 0, 0) +
           "<Colliders><Box_0><Fixture_def/>" + Value("Density", "1.000000") + Value("Friction", "0.600000") +
           Value("isSensor", sensor ? "true" : "false") + Value("Restitution", "0.000000") +
           Vec("Offset", 0, 0) + Value("Rotation", "0.000000") + Vec("Size", w, h) +
           "</Box_0></Colliders></Engine::ColliderBox>";
}

/// A sprite of the basic texture tinted (r, g, b), drawn at `z`.
std::string Look(float r, float g, float b, int z)
{
    return "<Engine::Sprite><Color r=\"" + F(r) + "\" g=\"" + F(g) + "\" b=\"" + F(b) + "\" a=\"1\"/>" +
           Value("Z_Order", std::to_string(z)) +
           "<Mesh value=\"./data/Meshes/Basic.mesh\"/><Texture value=\"./data/Textures/Basic.png\"/>"
           "<ProgramShader value=\"./data/Shaders/Texture_modulation.program\"/></Engine::Sprite>";
}

} // namespace

std::string Player(float x, float y)
{
    return XmlPieces::ShippedPlayer(x, y);
}

std::string StaticBox(const std::string& name, float x, float y, float w, float h, float degrees)
{
    return Object(name, Transform(x, y, w, h, degrees) + Body(true, 1.0f) + Box(w, h));
}

std::string Sensor(const std::string& name, float x, float y, float w, float h)
{
    return Object(name, Transform(x, y, w, h, 0) + Body(true, 1.0f) + Box(w, h, true));
}

std::string Crate(const std::string& name, float x, float y, float w, float h, float density)
{
    return Object(name, Transform(x, y, w, h, 0) + Body(false, density) + Box(w, h));
}

// The size 2 x 0.4 stands in the starting Transform, in the Scale of both frames and in the
// collider; keep them equal. With x = 3 and dx = 4, Frame0 stands at x = 3 and Frame1 at x = 7,
// both at the same y.
std::string MovingPlatform(const std::string& name, float x, float y, float dx, float seconds)
{
    const auto frame = [&](int i, float fx)
    {
        return "<Frame" + std::to_string(i) + "><Transform>" + Vec("Translate", fx, y) +
               Vec("Scale", 2, 0.4f) + Value("Rotate", "0") + "</Transform>" + Value("LerpMode", "1") +
               Value("Delay", "0") + Value("MaxTime", F(seconds)) + Value("StartTime", "0") + "</Frame" +
               std::to_string(i) + ">";
    };
    return Object(name, Transform(x, y, 2, 0.4f, 0) + Body(false, 1.0f) + Box(2, 0.4f) +
                            "<Engine::InterpolationTransform>" + Value("PingPong", "true") +
                            Value("PlayOnce", "false") + "<Frames>" + frame(0, x) + frame(1, x + dx) +
                            "</Frames></Engine::InterpolationTransform>");
}

// Both frames carry the same delay and travel time, which makes the two directions alike. From (1,
// 2) with dx = 0 and dy = 3, Frame0 is at (1, 2) and Frame1 at (1, 5).
std::string Lift(const std::string& name, float x, float y, float dx, float dy, float seconds, float delay)
{
    const auto frame = [&](int i, float fx, float fy)
    {
        return "<Frame" + std::to_string(i) + "><Transform>" + Vec("Translate", fx, fy) +
               Vec("Scale", 3, 0.5f) + Value("Rotate", "0") + "</Transform>" + Value("LerpMode", "1") +
               Value("Delay", F(delay)) + Value("MaxTime", F(seconds)) + Value("StartTime", "0") + "</Frame" +
               std::to_string(i) + ">";
    };
    return Object(name, Transform(x, y, 3, 0.5f, 0) + Look(0.55f, 0.35f, 0.2f, 5) + Body(false, 1.0f) +
                            Box(3, 0.5f) + "<Engine::InterpolationTransform>" + Value("PingPong", "true") +
                            Value("PlayOnce", "false") + "<Frames>" + frame(0, x, y) +
                            frame(1, x + dx, y + dy) + "</Frames></Engine::InterpolationTransform>" +
                            "<Game::MovingPlatform>" + Value("Is_Enabled", "true") +
                            "</Game::MovingPlatform>");
}

std::string Camera(float x, float y)
{
    return Object("Camera", Transform(x, y, 9.6f, 5.4f, 0) + XmlPieces::MainCamera(x, y, 9.6f, 5.4f));
}

std::string Scenery(const std::string& name, float x, float y, float w, float h, float r, float g, float b,
                    int z)
{
    return Object(name, Transform(x, y, w, h, 0) + Look(r, g, b, z));
}

std::string Ground(float width)
{
    return XmlPieces::Ground(0.0f, width, 0.6f);
}

// The position of the probes in the text matters: Observer is written first and LateObserver last,
// so that their updates enclose those of the objects between them. An empty string gives a level
// with just the two probes.
std::string Scene(const std::string& objects)
{
    return XmlPieces::Scene(XmlPieces::Space("Space_1", Object("Observer", "<Testing::Scripted/>") + objects +
                                                            Object("LateObserver", "<Testing::LateProbe/>")));
}

} // namespace Level

void PlayerGame::Start(Graphics graphics)
{
    // The scratch folder and the test backend are in place before the application is initialised;
    // TearDown undoes these steps in the reverse order.
    scratch = std::make_unique<ScratchDirectory>();
    platform = TestBackend::Install(graphics);
    app = Application::Instance();
    app->Initialize();
    // Scene names both probe types in every level it builds, so their creators have to be
    // registered before the first Load.
    Factory::Instance()->RegisterCreator<Scripted>();
    Factory::Instance()->RegisterCreator<LateProbe>();
    // The hooks are static and outlive a single test, so each test starts and ends with them
    // empty.
    Scripted::hook = nullptr;
    LateProbe::hook = nullptr;
    app->levelEnding = false;
}

void PlayerGame::TearDown()
{
    Scripted::hook = nullptr;
    LateProbe::hook = nullptr;
    TestBackend::DestroyApplication();
    TestBackend::Remove();
    scratch.reset();
}

// Records whether the character is to be freed but does not free it: the unblocking waits for
// frame 0 of Play, when the level is running.
void PlayerGame::Load(const std::string& objects, bool free)
{
    freeCharacter = free;
    levelPath = scratch->Write("data/Scenes/level.xml", Level::Scene(objects));
    Scene* scene = Scene::Instance();
    scene->nextPath = levelPath;
    app->state = Application::Initialised;
    TestBackend::LoadRequestedScene();
}

// Frames are counted from 0 in each call, so a second Play on the same level starts again at frame
// 0 and, if the character is free, unblocks its input again.
void PlayerGame::Play(int frames, const std::function<void(int)>& each, const std::function<void(int)>& late)
{
    const uint64_t first = platform->PumpCount();
    // The close message is what ends RunFrames. It is queued before the loop starts, at the pump
    // that follows the last wanted frame: with first = 10 and frames = 80 it is due at 90.
    platform->QueueAtFrame(first + static_cast<uint64_t>(frames), PlatformMessage::Closed());
    Scripted::hook = [&, first](Scripted&)
    {
        // The pump count has already gone up by one when the logic update runs, hence the -1: with
        // first = 10 the first update sees 11, which gives frame 0.
        const int frame = static_cast<int>(platform->PumpCount() - 1 - first);
        // Comes before each(0), so a test can still block the input again in frame 0. A level
        // without a character is allowed, as the null check shows.
        if (frame == 0 && freeCharacter)
            if (Game::PlayerController* player = Controller())
                player->UnblockInput();
        if (each)
            each(frame);
    };
    LateProbe::hook = [&, first]()
    {
        if (late)
            late(static_cast<int>(platform->PumpCount() - 1 - first));
    };
    app->state = Application::Running;
    app->RunFrames();
    // Both lambdas hold references to this call's parameters, so they must not stay in the static
    // hooks after it returns.
    Scripted::hook = nullptr;
    LateProbe::hook = nullptr;
}

// The frame is relative to the pump count at the time of the call. Called before Play, it matches
// Play's own numbering. Called from a hook in frame f, the count is already one further, so
// Down(key, 0) lands in frame f + 1.
void PlayerGame::Down(uint32_t key, int frame)
{
    platform->QueueAtFrame(platform->PumpCount() + static_cast<uint64_t>(frame),
                           PlatformMessage::KeyStroke(true, key, false));
}

void PlayerGame::Up(uint32_t key, int frame)
{
    platform->QueueAtFrame(platform->PumpCount() + static_cast<uint64_t>(frame),
                           PlatformMessage::KeyStroke(false, key, false));
}

void PlayerGame::Hold(uint32_t key, int frame, int upFrame)
{
    Down(key, frame);
    Up(key, upFrame);
}

void PlayerGame::Screenshot(const std::string& name) const
{
    FrameShot::Save(name);
}

GameObject* PlayerGame::Find(const std::string& path) const
{
    return Scene::Instance()->FindObject(path);
}

GameObject* PlayerGame::PlayerObject() const
{
    return ScenePlayer::Object();
}

Game::PlayerController* PlayerGame::Controller() const
{
    return ScenePlayer::Controller();
}

StateMachine* PlayerGame::Machine() const
{
    return ScenePlayer::Machine();
}

SpriteAnimation* PlayerGame::Sprite() const
{
    GameObject* object = PlayerObject();
    return object ? object->GetComponent<SpriteAnimation>() : nullptr;
}

b2Body* PlayerGame::BodyOf(const std::string& path) const
{
    return ScenePlayer::BodyOf(path);
}

b2Body* PlayerGame::Body() const
{
    return ScenePlayer::Body();
}

std::string PlayerGame::CurrentState() const
{
    return ScenePlayer::StateName();
}

// This and the three readers below dereference Body() directly, so they need a loaded level whose
// character has a body. The position is that of the body's origin.
float PlayerGame::X() const
{
    return Body()->GetPosition().x;
}
float PlayerGame::Y() const
{
    return Body()->GetPosition().y;
}
float PlayerGame::VX() const
{
    return Body()->GetLinearVelocity().x;
}
float PlayerGame::VY() const
{
    return Body()->GetLinearVelocity().y;
}

} // namespace Testing
