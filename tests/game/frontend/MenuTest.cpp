/*
 * Runs the whole application for the menu tests and writes the scene XML they load. A fixture
 * brings the application up in SetUp, a test composes a scene from the string builders at the end,
 * and LoadScene writes it to the scratch directory and passes it to LoadSceneFile. After that,
 * nothing advances unless the test calls Frame, directly or through Frames, ClickLeft, DragLeft or
 * TapKey. The mouse and button helpers only queue messages on the platform, so their effect shows
 * after the next Frame. Menu and Log then let the test look at the outcome.
 */
#include "MenuTest.h"
#include "support/TestBackend.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Console.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/platform/Platform.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StartUp.h"

#include <cmath>
#include <sstream>

using namespace Engine;

namespace Testing
{

void MenuTest::SetUp()
{
    // The order matters: the scratch directory stands before anything can read or write files, the
    // backend before the application is fetched, and the menu manager is handed over before
    // Initialize runs.
    scratch = std::make_unique<ScratchDirectory>();
    platform = TestBackend::Install(graphics);
    Game::StartUp::Install();
    app = Application::Instance();
    app->SetMenuSystem(std::make_unique<Game::MenuManager>());
    app->Initialize();
}

// Undoes SetUp backwards: the application goes while its backend is still installed, and the
// scratch directory goes last, when nothing is left that could use its files.
void MenuTest::TearDown()
{
    TestBackend::DestroyApplication();
    TestBackend::Remove();
    scratch.reset();
}

Game::MenuManager* MenuTest::Menu() const
{
    return Game::MenuManager::Instance();
}

std::string MenuTest::Log() const
{
    return Console::Captured();
}

void MenuTest::LoadScene(const std::string& objects, const std::string& moreSpaces)
{
    const std::string camera =
        "<Engine::GameObject><Name value=\"Camera\"/><Components><Engine::TransformComp><Local>"
        "<Translate x=\"0\" y=\"0\"/><Scale x=\"9.6\" y=\"5.4\"/><Rotate value=\"0\"/></Local>"
        "</Engine::TransformComp><Engine::Camera><Is_Enabled value=\"true\"/>"
        "<Viewport value=\"./data/Viewports/Main.viewport\"/><Game_start_tr><Translate x=\"0\" y=\"0\"/>"
        "<Scale x=\"9.6\" y=\"5.4\"/><Rotate value=\"0\"/></Game_start_tr><Is_main "
        "value=\"true\"/></Engine::Camera>"
        "</Components></Engine::GameObject>";
    // The camera is the first child, so it is read before the objects under test. The extra spaces
    // are put in as they come, after Space_1 is closed, so they must be complete space elements.
    const std::string text =
        "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources><Spaces>"
        "<Engine::Space><Name value=\"Space_1\"/><Layer value=\"0\"/><Children>" +
        camera + objects + "</Children></Engine::Space>" + moreSpaces + "</Spaces></root>";
    LoadSceneFile(scratch->Write("data/Scenes/test_scene.xml", text));
}

void MenuTest::LoadSceneFile(const std::string& path)
{
    Scene* scene = Scene::Instance();
    Menu()->SetEnabled(false); // as the scene loop does at every scene end
    // nextPath is the request that the load on the next line takes up, so it has to be set first.
    scene->nextPath = path;
    TestBackend::LoadRequestedScene();
    app->state = Application::Running;
    // Pacing restarts only after the load, so the first Frame does not begin from the state the
    // previous scene left in the controller.
    FrameRateController::Instance()->Reset();
}

void MenuTest::Frame()
{
    FrameRateController* frames = FrameRateController::Instance();
    frames->StartFrame();
    // One simulation step a frame, as the game takes at 60 frames a second.
    frames->BeginStep();
    Factory::Instance()->Update();
    WindowManager::Instance()->Update();
    InputManager::Instance()->Update();
    Game::MenuManager* menu = Menu();
    // Once a level is ending the menu is no longer updated, while the other systems still finish
    // their frame.
    if (!app->levelEnding)
        menu->Update();
    // A pause stops logic and physics, but a main menu keeps both running. The same condition is
    // tested again before physics because the logic update may itself pause or resume the game.
    if (!menu->IsPaused() || menu->HasMainMenu())
        LogicManager::Instance()->Update();
    if (!menu->IsPaused() || menu->HasMainMenu())
        PhysicsManager::Instance()->Update();
    GraphicsManager::Instance()->Update();
    AudioManager::Instance()->Update();
    Console::Flush();
    frames->EndFrame();
}

void MenuTest::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

// Turns a world point into a window pixel: the offset from the camera, scaled by pixels per world
// unit, then added to the window centre, with y flipped because pixels count downwards. In a 1920
// x 1080 window with the camera at the origin and a 9.6 x 5.4 view, the point (2.4, 1.35) gives
// 960 + 480 = 1440 and 540 - 270 = 270. The added 0.5 makes the cast round to the nearest pixel.
// Without a camera the view that LoadScene writes is assumed.
void MenuTest::MoveMouseTo(float x, float y)
{
    const Camera* camera = Scene::Instance()->mainCamera;
    const Window* window = WindowManager::Instance()->mainWindow;
    float cx = 0.0f, cy = 0.0f, cw = 9.6f, ch = 5.4f;
    if (camera && camera->transform)
    {
        cx = camera->transform->local.translateX;
        cy = camera->transform->local.translateY;
        cw = camera->transform->local.scaleX;
        ch = camera->transform->local.scaleY;
    }
    const float w = window->width;
    const float h = window->height;
    const int px = static_cast<int>(w / 2.0f + (x - cx) * w / cw + 0.5f);
    const int py = static_cast<int>(h / 2.0f - (y - cy) * h / ch + 0.5f);
    platform->Queue(PlatformMessage::Mouse(px, py));
}

MenuTest::DrawnRect MenuTest::Drawn(const GameObject& object)
{
    const auto* transform = object.GetComponent<TransformComp>();
    const Space* space = nullptr;
    // The walk starts at the object itself and climbs its owners until one of them is a space; an
    // object outside any space leaves this null and keeps the main camera.
    for (const GameObject* at = &object; at && !space; at = at->owner)
        space = dynamic_cast<const Space*>(at);
    const Camera* camera = Scene::Instance()->mainCamera;
    // The main camera wins whenever the space lists it; otherwise the first camera of the space is
    // taken.
    if (space && !space->cameras.empty() && !space->cameras.count(const_cast<Camera*>(camera)))
        camera = *space->cameras.begin();
    const Window* window = WindowManager::Instance()->mainWindow;
    if (!transform || !camera || !camera->transform || !window)
        return {};
    const Transform2D world = transform->GetWorldTransform();
    const Vec2 screen = camera->WorldToScreen({world.translateX, world.translateY});
    const Transform2D& view = camera->transform->local;
    // The camera's screen point is an offset from the window centre with y up, hence the half
    // sizes and the minus. Sizes use the absolute scale, so a mirrored object still has a positive
    // one: a width of 1 in a 9.6 wide view on 1920 pixels is 200.
    return {{window->width / 2.0f + screen.x, window->height / 2.0f - screen.y},
            {std::fabs(world.scaleX) * window->width / view.scaleX,
             std::fabs(world.scaleY) * window->height / view.scaleY}};
}

// The position is worked out now, not when the message arrives, so an object that moves during the
// next frame is not followed.
void MenuTest::MoveMouseOver(const GameObject& object)
{
    const Vec2 pixel = Drawn(object).centre;
    platform->Queue(PlatformMessage::Mouse(static_cast<int>(pixel.x + 0.5f), static_cast<int>(pixel.y + 0.5f)));
}

void MenuTest::PressLeft()
{
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonDown, 0));
}

void MenuTest::ReleaseLeft()
{
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonUp, 0));
}

// Takes six frames: two after each move, so that the cursor has settled before the button changes,
// and one each for the press and the release.
void MenuTest::DragLeft(float from, float to)
{
    MoveMouseTo(from, 0.0f);
    Frames(2);
    PressLeft();
    Frame();
    MoveMouseTo(to, 0.0f);
    Frames(2);
    ReleaseLeft();
    Frame();
}

void MenuTest::ClickLeft()
{
    // The frame between press and release keeps the two from arriving in the same frame.
    PressLeft();
    Frame();
    ReleaseLeft();
    Frame();
}

void MenuTest::TapKey(uint32_t key)
{
    platform->Press(key);
    Frame();
    platform->Release(key);
    Frame();
}

std::string Object(const std::string& name, float x, float y, float w, float h, const std::string& components,
                   const std::string& children)
{
    std::ostringstream out;
    out << "<Engine::GameObject><Name value=\"" << name << "\"/><Components><Engine::TransformComp><Local>"
        << "<Translate x=\"" << x << "\" y=\"" << y << "\"/><Scale x=\"" << w << "\" y=\"" << h
        << "\"/><Rotate value=\"0\"/></Local></Engine::TransformComp>" << components << "</Components>";
    // A leaf object gets no Children element at all. Names and component text go in unescaped, so
    // they must already be valid XML.
    if (!children.empty())
        out << "<Children>" << children << "</Children>";
    out << "</Engine::GameObject>";
    return out.str();
}

std::string SpriteXml(float alpha)
{
    std::ostringstream out;
    out << "<Engine::Sprite><Color r=\"1\" g=\"1\" b=\"1\" a=\"" << alpha
        << "\"/><Texture value=\"./data/Textures/Basic.png\"/></Engine::Sprite>";
    return out.str();
}

// Two values give a Size of 2 followed by Value_0 and Value_1; an empty list gives just a Size of
// 0.
std::string StringList(const std::string& key, const std::vector<std::string>& values)
{
    std::ostringstream out;
    out << "<" << key << "><Size value=\"" << values.size() << "\"/>";
    for (size_t i = 0; i < values.size(); ++i)
        out << "<Value_" << i << " value=\"" << values[i] << "\"/>";
    out << "</" << key << ">";
    return out.str();
}

std::string Vec2List(const std::string& key, const std::vector<std::pair<float, float>>& values)
{
    std::ostringstream out;
    out << "<" << key << "><Size value=\"" << values.size() << "\"/>";
    for (size_t i = 0; i < values.size(); ++i)
        out << "<Value_" << i << " x=\"" << values[i].first << "\" y=\"" << values[i].second << "\"/>";
    out << "</" << key << ">";
    return out.str();
}

std::string Value(const std::string& key, const std::string& value)
{
    return "<" + key + " value=\"" + value + "\"/>";
}

// FallingCrate in the notice board tests finds and replaces the Static_body text to get a moving
// body, so that spelling must stay in step with its pattern.
std::string BodyXml(float w, float h)
{
    std::ostringstream out;
    out << "<Engine::Rigidbody><Static_body "
           "value=\"true\"/></Engine::Rigidbody><Engine::ColliderBox><Colliders>"
        << "<Box_0><Fixture_def/><Density value=\"1\"/><Friction value=\"0.5\"/><isSensor value=\"false\"/>"
        << "<Restitution value=\"0\"/><Offset x=\"0\" y=\"0\"/><Rotation value=\"0\"/><Size x=\"" << w
        << "\" y=\"" << h << "\"/></Box_0></Colliders></Engine::ColliderBox>";
    return out.str();
}

} // namespace Testing
