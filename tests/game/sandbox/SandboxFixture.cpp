/*
 * Runs the engine one frame at a time for the sandbox tests, on a test platform that takes queued
 * mouse moves and key presses. SandboxXml builds the scene text, which LoadScene writes to the
 * scratch directory and loads. The input helpers only queue events, and Frame() then carries them
 * through input, logic and physics, so gestures such as Stroke and Rope alternate the two. Each
 * frame also copies the debug lines into lastLines, which LinesOf and LinesNear search.
 */
#include "SandboxFixture.h"
#include "support/TestBackend.h"
#include "support/XmlPieces.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"
#include "game/sandbox/PhysicJointComp.h"

#include <cmath>

using namespace Engine;

namespace Testing
{

namespace SandboxXml
{

namespace
{
using XmlPieces::F;
std::string Local(float x, float y, float sx, float sy)
{
    return "<Translate x=\"" + F(x) + "\" y=\"" + F(y) + "\"/><Scale x=\"" + F(sx) + "\" y=\"" + F(sy) +
           "\"/><Rotate value=\"0\"/>";
}
} // namespace

std::string Camera(float x, float y, bool isMain)
{
    // The same placement is written twice, as the camera's transform and as its Game_start_tr, so
    // the two agree when the scene loads.
    return "<Engine::GameObject><Name value=\"Camera\"/><Components><Engine::TransformComp><Local>" +
           Local(x, y, 19.2f, 10.8f) +
           "</Local></Engine::TransformComp><Engine::Camera><Is_Enabled value=\"true\"/>"
           "<Viewport value=\"./data/Viewports/Main.viewport\"/><Game_start_tr>" +
           Local(x, y, 19.2f, 10.8f) + "</Game_start_tr><Is_main value=\"" +
           std::string(isMain ? "true" : "false") + "\"/></Engine::Camera></Components></Engine::GameObject>";
}

std::string Ground(float top)
{
    return XmlPieces::Ground(top, 40.0f);
}

std::string Tools(const std::vector<std::string>& types)
{
    std::string components;
    for (const std::string& t : types)
        components += "<" + t + "/>";
    return "<Engine::GameObject><Name value=\"Tools\"/><Components>" + components +
           "</Components></Engine::GameObject>";
}

std::string AllTools()
{
    return Tools({"Game::LineDrawComp", "Game::RectangleDrawComp", "Game::CircleDrawComp",
                  "Game::ChainDrawComp", "Game::JointDrawComp", "Game::DrawingChainComp"});
}

std::string Space(const std::string& name, const std::string& children)
{
    return XmlPieces::Space(name, children);
}

std::string Scene(const std::string& spaces)
{
    return XmlPieces::SceneKeepingOnly({}, spaces);
}

} // namespace SandboxXml

// The order counts: the scratch directory and the test platform must be in place before the
// application initializes on top of them.
void SandboxTest::SetUp()
{
    scratch = std::make_unique<ScratchDirectory>();
    platform = TestBackend::Install(WithGraphics() ? TestPlatform::Graphics::OpenGL : TestPlatform::Graphics::Headless);
    Console::SetEcho(false);
    Application::Instance()->Initialize();
    DebugLines::SetEnabled(false);
    // Headless frames draw nothing; the lines are collected as a pinned overlay would collect them.
    if (!WithGraphics())
        DebugLines::Pin(true);
}

// Undoes SetUp backwards, with the application gone before its platform. The debug line switches
// are static and would otherwise carry over into the next test.
void SandboxTest::TearDown()
{
    if (!WithGraphics())
        DebugLines::Pin(false);
    TestBackend::DestroyApplication();
    TestBackend::Remove();
    scratch.reset();
    DebugLines::SetEnabled(false);
}

void SandboxTest::LoadScene(const std::string& content, const std::string& file)
{
    LoadSceneFile(scratch->Write(file, content));
}

void SandboxTest::LoadSceneFile(const std::string& path)
{
    Engine::Scene* scene = Engine::Scene::Instance();
    scene->RequestScene(path);
    TestBackend::LoadRequestedScene();
    // Set by hand so that the frames that follow start from the running state, whatever the load
    // left behind.
    Application::Instance()->state = Application::Running;
    FrameRateController::Instance()->Reset();
}

void SandboxTest::Frame(int count)
{
    for (int i = 0; i < count; ++i)
    {
        DebugLines::Clear();
        FrameRateController::Instance()->StartFrame();
        Factory::Instance()->Update();
        WindowManager::Instance()->Update();
        InputManager::Instance()->Update();
        LogicManager::Instance()->Update();
        PhysicsManager::Instance()->Update();
        // Copied after the physics update, so lines added by any of the updates above are
        // included, and before the next frame clears them.
        lastLines.clear();
        const auto& points = DebugLines::Points();
        const auto& colors = DebugLines::Colors();
        for (size_t k = 0; k + 1 < points.size(); k += 2)
            lastLines.push_back({points[k], points[k + 1], colors[k]});
        if (WithGraphics())
            GraphicsManager::Instance()->Update();
        FrameRateController::Instance()->EndFrame();
    }
}

void SandboxTest::MouseTo(Vec2 world)
{
    const Engine::Camera* camera = Engine::Scene::Instance()->mainCamera;
    ASSERT_NE(camera, nullptr) << "the scene needs a main camera";
    const Vec2 screen = camera->WorldToScreen(world);
    const Window* window = WindowManager::Instance()->mainWindow;
    // Screen coordinates from the camera start at the window's centre with y up, mouse coordinates
    // at its top left with y down. In a 1920 by 1080 window, (100, 50) becomes (1060, 490).
    const int x = static_cast<int>(std::lround(window->width * 0.5f + screen.x));
    const int y = static_cast<int>(std::lround(window->height * 0.5f - screen.y));
    platform->Queue(PlatformMessage::Mouse(x, y));
}

void SandboxTest::KeyDown(char letter)
{
    KeyDownCode(Key::Letter(letter));
}

void SandboxTest::KeyUp(char letter)
{
    KeyUpCode(Key::Letter(letter));
}

void SandboxTest::KeyDownCode(uint32_t code)
{
    platform->Press(code);
}

void SandboxTest::KeyUpCode(uint32_t code)
{
    platform->Release(code);
}

void SandboxTest::Tap(char letter)
{
    KeyDown(letter);
    Frame();
    KeyUp(letter);
    Frame();
}

// Takes path.size() + 2 frames, and the path must not be empty. The mouse gets a frame to reach
// the first point before the key goes down, so the stroke starts there.
void SandboxTest::Stroke(char letter, const std::vector<Vec2>& path)
{
    MouseTo(path.front());
    Frame();
    KeyDown(letter);
    Frame();
    for (size_t i = 1; i < path.size(); ++i)
    {
        MouseTo(path[i]);
        Frame();
    }
    KeyUp(letter);
    Frame();
}

void SandboxTest::Rope(Vec2 from, Vec2 bend, Vec2 to)
{
    MouseTo(from);
    Frame();
    KeyDown('B');
    Frame();
    MouseTo(bend);
    Frame();
    // V is tapped while B is still held, which marks the bend in the middle of the one gesture.
    Tap('V');
    MouseTo(to);
    Frame();
    KeyUp('B');
    Frame();
}

Game::PhysicJointComp* SandboxTest::Pin(Vec2 at)
{
    MouseTo(at);
    Tap('H');
    Frame(2);
    Tap('J');
    Tap('H');
    // Takes the last joint in the list as the new one. At least one must exist by now, since
    // back() on an empty vector is undefined.
    return All<Game::PhysicJointComp>().back();
}

std::vector<SandboxTest::Line> SandboxTest::LinesOf(Color color) const
{
    std::vector<Line> found;
    for (const Line& l : lastLines)
        if (l.color == color)
            found.push_back(l);
    return found;
}

std::vector<SandboxTest::Line> SandboxTest::LinesNear(Vec2 point, float radius) const
{
    std::vector<Line> found;
    // Only the end points are tested, so a long line that passes through the circle with both ends
    // outside isn't found.
    auto near = [&](Vec2 p) { return std::hypot(p.x - point.x, p.y - point.y) <= radius; };
    for (const Line& l : lastLines)
        if (near(l.from) || near(l.to))
            found.push_back(l);
    return found;
}

size_t SandboxTest::LiveBodies() const
{
    const World* world = PhysicsManager::WorldIfAny();
    return world ? world->LiveBodyCount() : 0;
}

std::string SandboxTest::Log() const
{
    return Console::Captured();
}

} // namespace Testing
