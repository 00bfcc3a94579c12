/*
 * Provides the fixture and the XML building blocks for the drawing tests. Text pieces are joined
 * into a scene, Load writes it to a file and loads it, and Frame then runs the engine's managers
 * once per frame. Mouse helpers only queue messages, which the next Frame delivers. Lookup helpers
 * return null for missing objects, so tests can also check that something is gone.
 */
#include "DrawingFixture.h"
#include "support/TestBackend.h"

#include "engine/app/MenuSystem.h"
#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/ChainComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/EndedDrawing.h"
#include "game/drawing/StartedDrawing.h"

#include <cmath>

using namespace Engine;

namespace Testing
{

// Subscribes one handler for the start and one for the end of a drawing. The object's own address
// is the key under which the destructor removes them again.
FeatherCounter::FeatherCounter()
{
    EventHandler::Instance()->Register(this, &FeatherCounter::OnStarted);
    EventHandler::Instance()->Register(this, &FeatherCounter::OnEnded);
}

FeatherCounter::~FeatherCounter()
{
    // The event handler may already be gone when the last objects are destroyed, so its existence
    // is checked before asking for the instance.
    if (EventHandler::Exists())
        EventHandler::Instance()->UnregisterAll(this);
}

// Counts the joint before the first link once and then the joint after each link, so a joint
// shared by two neighbours is not counted twice. Three links fastened at both ends give 1 + 3 = 4;
// with both ends loose they give 2.
size_t JointCount(const ChainComp& chain)
{
    size_t count = chain.links.empty() || !chain.links.front().previousJoint ? 0 : 1;
    for (const auto& link : chain.links)
        if (link.nextJoint)
            ++count;
    return count;
}

namespace DrawingXml
{

namespace
{
using XmlPieces::Bool;
using XmlPieces::Value;
using XmlPieces::Vec;
} // namespace

std::string Transform(float x, float y, float scaleX, float scaleY)
{
    return XmlPieces::Transform(x, y, scaleX, scaleY);
}

std::string Body(bool isStatic, bool fixedRotation)
{
    return "<Engine::Rigidbody>" + Value("Static_body", Bool(isStatic)) +
           Value("Fix_rotation", Bool(fixedRotation)) + Value("Density", "1") + Value("Mass", "1") +
           "</Engine::Rigidbody>";
}

std::string Box(float w, float h, bool sensor)
{
    return "<Engine::ColliderBox>" + Value("DrawColliders", "false") + Vec("Offset", 0, 0) +
           "<Colliders><Box_>" + "<Fixture_def/>" + Value("Density", "1") + Value("Friction", "0.2") +
           Value("isSensor", Bool(sensor)) + Value("Restitution", "0") + Vec("Offset", 0, 0) +
           Value("Rotation", "0") + Vec("Size", w, h) + "</Box_></Colliders></Engine::ColliderBox>";
}

// The same centre and size go into the transform and the camera component, so the two cannot
// disagree.
std::string MainCamera(float x, float y, float width, float height)
{
    return Object("Camera", Transform(x, y, width, height) + XmlPieces::MainCamera(x, y, width, height));
}

std::string Ground(float top)
{
    return XmlPieces::Ground(top, 40.0f);
}

std::string Crate(const std::string& name, float x, float y, bool isStatic, float size)
{
    return Object(name, Transform(x, y) + Body(isStatic) + Box(size, size));
}

// Gives only the keys inside a BrushManager element; Player puts them in place.
std::string Brushes(bool rigid, bool chain, bool bouncy)
{
    return Value("RigidBrush", Bool(rigid)) + Value("ChainBrush", Bool(chain)) +
           Value("BouncyBrush", Bool(bouncy));
}

// Rotation is fixed so the upright box does not tip over. The FeatherCounter element can be read
// only because SetUp registers a creator for that type.
std::string Player(float x, float y, const std::string& managerKeys)
{
    return Object("Player", Transform(x, y) + Body(false, true) + Box(0.5f, 1.0f) + "<Game::BrushManager>" +
                                managerKeys + "</Game::BrushManager><Testing::FeatherCounter/>");
}

// A static sensor: it detects overlaps but pushes nothing away, so bodies pass through the zone.
std::string NoDrawZone(const std::string& name, float x, float y, float size)
{
    return Object(name, Transform(x, y) + Body(true) + Box(size, size, true) + "<Game::NoDrawZone/>");
}

std::string SpaceXml(const std::string& name, const std::string& children)
{
    return XmlPieces::Space(name, children);
}

} // namespace DrawingXml

// Follows one of two paths: the normal headless setup, or the same with a real OpenGL context and
// frame capture for tests that look at pixels. The steps after the branch apply to both.
void DrawingTest::SetUp()
{
    if (!UsesOpenGL())
        AppTest::SetUp();
    else
    {
        // As AppTest, with a real OpenGL context so that frames can be looked at.
        scratch = std::make_unique<ScratchDirectory>();
        platform = TestBackend::Install(TestPlatform::Graphics::OpenGL);
        app = Application::Instance();
        app->Initialize();
        ASSERT_TRUE(GraphicsManager::Instance()->hasContext) << "pixel tests need an OpenGL context (Xvfb)";
        GraphicsManager::Instance()->SetFrameCapture(true);
    }
    Console::SetEcho(false);
    // Has to happen before a scene is loaded, since the player's XML contains this component.
    Factory::Instance()->RegisterCreator<FeatherCounter>();
    BounceSettings::Reset();
}

void DrawingTest::TearDown()
{
    // Bounce settings are shared between tests, so changes made by one are undone here as well as
    // in SetUp.
    BounceSettings::Reset();
    AppTest::TearDown();
}

void DrawingTest::LoadFile(const std::string& path)
{
    Scene* scene = Scene::Instance();
    scene->nextPath = path;
    TestBackend::LoadRequestedScene();
    // Loading alone does not put the game into play, so the state is set by hand. The reset after
    // it makes the first frame take one step, whatever time has passed before.
    app->state = Application::Running;
    FrameRateController::Instance()->Reset();
}

void DrawingTest::Load(const std::string& children)
{
    // A new file each time: the scene reloads only when the path changes.
    const std::string path =
        WriteScene("drawing_" + std::to_string(++loads) + ".xml", DrawingXml::SpaceXml("Space_1", children));
    LoadFile(path);
}

// Runs the managers in a fixed order. Window messages are handled before input, and input before
// logic, so what a test queues acts within the same frame. Each manager is updated once per frame,
// without using the step count from StartFrame. EndFrame fills the frame up to 1/60 s, so 60 calls
// make one second of game time.
void DrawingTest::Frame(int count)
{
    for (int i = 0; i < count; ++i)
    {
        FrameRateController* frames = FrameRateController::Instance();
        frames->StartFrame();
        Factory::Instance()->Update();
        WindowManager::Instance()->Update();
        InputManager::Instance()->Update();
        app->GetMenuSystem()->Update();
        LogicManager::Instance()->Update();
        PhysicsManager::Instance()->Update();
        GraphicsManager::Instance()->Update();
        Console::Flush();
        frames->EndFrame();
    }
}

// Converts world units to window pixels for a 960x540 window with the camera at the origin and 100
// pixels per unit. Pixel y grows downwards, hence the minus: (1, 2) becomes (580, 70). A test with
// another camera or window size cannot use this mapping.
void DrawingTest::MoveTo(Vec2 world)
{
    platform->Queue(PlatformMessage::Mouse(static_cast<int>(std::lround(480.0f + world.x * 100.0f)),
                                           static_cast<int>(std::lround(270.0f - world.y * 100.0f))));
}

void DrawingTest::Press(int button)
{
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonDown, static_cast<uint32_t>(button)));
}

void DrawingTest::Release(int button)
{
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonUp, static_cast<uint32_t>(button)));
}

void DrawingTest::DoubleClick()
{
    platform->Queue(PlatformMessage::Button(MessageKind::DoubleClick, 0));
}

void DrawingTest::Wheel(float notches)
{
    platform->Queue(PlatformMessage::WheelBy(notches));
}

// Keys go to the platform directly, not through the message queue used for the mouse.
void DrawingTest::KeyDown(uint32_t key)
{
    platform->Press(key);
}

void DrawingTest::KeyUp(uint32_t key)
{
    platform->Release(key);
}

// The button goes down at the first point, then each further point gets a frame of its own, so the
// stroke sees every position instead of only the last. A path of n points takes n + 2 frames, and
// an empty path is a plain click.
void DrawingTest::Drag(Vec2 from, const std::vector<Vec2>& path)
{
    MoveTo(from);
    Press();
    Frame();
    for (const Vec2& p : path)
    {
        MoveTo(p);
        Frame();
    }
    Release();
    Frame();
}

GameObject* DrawingTest::Find(const std::string& path) const
{
    return Scene::Instance()->FindObject(path);
}

// Gives null when the object or the component is missing.
Game::BrushManager* DrawingTest::Manager(const std::string& player) const
{
    GameObject* object = Find(player);
    return object ? object->GetComponent<Game::BrushManager>() : nullptr;
}

FeatherCounter* DrawingTest::Counter(const std::string& player) const
{
    GameObject* object = Find(player);
    return object ? object->GetComponent<FeatherCounter>() : nullptr;
}

b2Body* DrawingTest::BodyOf(const std::string& path) const
{
    GameObject* object = Find(path);
    auto* rigidbody = object ? object->GetComponent<Rigidbody>() : nullptr;
    return rigidbody ? rigidbody->body : nullptr;
}

// Collects the bodies of a stroke whether it is one rigid piece or a chain: the object's own body
// comes first, then those of the links in order. A stroke with neither component gives an empty
// list. The pointers are borrowed and must not be used after the stroke is destroyed.
std::vector<b2Body*> DrawingTest::StrokeBodies(const GameObject* stroke)
{
    std::vector<b2Body*> bodies;
    if (const auto* rigidbody = stroke->GetComponent<Rigidbody>())
        bodies.push_back(rigidbody->body);
    if (const auto* chain = stroke->GetComponent<ChainComp>())
        for (const auto& link : chain->links)
            bodies.push_back(link.body);
    return bodies;
}

} // namespace Testing
