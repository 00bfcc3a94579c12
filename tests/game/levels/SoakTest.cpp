#include "support/AppTest.h"

#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/objects/Scene.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "engine/window/FrameRateController.h"

#include <box2d/box2d.h>

#include <malloc.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

constexpr uint64_t FramesPerMinute = 60 * 60;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MemoryIsMeasurable = false;
#else
constexpr bool MemoryIsMeasurable = true;
#endif
#else
constexpr bool MemoryIsMeasurable = true;
#endif
// Five minutes where memory is measured; under the address sanitizer (about ten times slower, and
// looking for bad accesses rather than growth) one minute of the same hands.
constexpr uint64_t SoakFrames = (MemoryIsMeasurable ? 5 : 1) * FramesPerMinute;

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The scenes the game ships: every scene file except those the game itself writes.
std::vector<std::string> ShippedLevels()
{
    std::vector<std::string> levels;
    for (const auto& entry : fs::directory_iterator("./data/Scenes"))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || name == "Scene_backup.xml" || name == "game_config.xml" ||
            name == "checkpoint_save.xml")
            continue;
        // A level is a scene file with a controlled character and no menu; menus (whose character
        // leaps off to another scene), the splash, object sets and the sandbox (which keeps all that
        // the hands build, so its memory grows by design) have their own tests.
        const std::string text = ScratchDirectory::Read(entry.path().string());
        if (text.find("<Spaces>") != std::string::npos && text.find("<Game::PlayerController>") != std::string::npos &&
            text.find("<Game::DummyMenu") == std::string::npos && text.find("<Game::LineDrawComp") == std::string::npos)
            levels.push_back(entry.path().string());
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Everything a player's hands can do to a level, except quitting or leaving it through the pause menu: the game's keys, the mouse buttons,
// the wheel and the cursor anywhere on (and a little beyond) the window.
void ScriptRandomInput(TestPlatform& platform, std::mt19937& random, uint64_t frames)
{
    const uint32_t keys[] = {Key::Letter('A'), Key::Letter('D'), Key::Letter('W'), Key::Letter('S'),
                             Key::Space,       Key::Shift,       Key::Control,     Key::Letter('R'),
                             Key::Letter('E'), Key::Letter('Q'), Key::Function(2)};
    std::uniform_int_distribution<size_t> key(0, std::size(keys) - 1);
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_int_distribution<uint32_t> button(0, 2);
    std::uniform_int_distribution<int> x(-40, 1000);
    std::uniform_int_distribution<int> y(-40, 580);
    std::uniform_real_distribution<float> notches(-3.0f, 3.0f);
    for (uint64_t frame = 1; frame < frames; ++frame)
        for (int events = action(random) % 4; events > 0; --events)
            switch (action(random))
            {
            case 0:
            case 1:
            case 2:
                platform.QueueAtFrame(frame, PlatformMessage::Key(MessageKind::KeyDown, keys[key(random)]));
                break;
            case 3:
            case 4:
                platform.QueueAtFrame(frame, PlatformMessage::Key(MessageKind::KeyUp, keys[key(random)]));
                break;
            case 5:
                platform.QueueAtFrame(frame,
                                      PlatformMessage::Button(MessageKind::ButtonDown, button(random)));
                break;
            case 6:
                platform.QueueAtFrame(frame, PlatformMessage::Button(MessageKind::ButtonUp, button(random)));
                break;
            case 7:
                platform.QueueAtFrame(frame, PlatformMessage::WheelBy(notches(random)));
                break;
            default:
                platform.QueueAtFrame(frame, PlatformMessage::Mouse(x(random), y(random)));
                break;
            }
}

bool PosesAreFinite(std::string& first)
{
    World* world = PhysicsManager::Instance()->GetWorld();
    if (!world)
        return true;
    for (const b2Body* body = world->GetB2World()->GetBodyList(); body; body = body->GetNext())
    {
        const b2Vec2 p = body->GetPosition();
        const b2Vec2 v = body->GetLinearVelocity();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(body->GetAngle()) ||
            !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(body->GetAngularVelocity()))
        {
            first = "a body at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
            return false;
        }
    }
    return true;
}

class SoakTest : public AppTest
{
};

} // namespace

// Five minutes of virtual time per level under random hands: nothing leaves the finite numbers, and
// memory stays where it was after the first minute.
TEST_F(SoakTest, EveryShippedLevelSurvivesFiveMinutesOfRandomInput)
{
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    const std::string driver = "<Engine::Space><Name value=\"Soak\"/><Layer value=\"9\"/><Children>"
                               "<Engine::GameObject><Name value=\"Driver\"/><Components><Testing::Scripted/>"
                               "</Components></Engine::GameObject></Children></Engine::Space>";
    std::mt19937 random(5150);
    for (const std::string& level : levels)
    {
        // The level as shipped, with one more space whose driver watches the run.
        std::string text = ScratchDirectory::Read(level);
        const size_t spacesEnd = text.rfind("</Spaces>");
        ASSERT_NE(spacesEnd, std::string::npos) << level;
        text.insert(spacesEnd, driver);
        const std::string soaked = scratch->Write("soak.xml", text);

        const uint64_t start = platform->PumpCount();
        ScriptRandomInput(*platform, random, SoakFrames);
        uint64_t frames = 0;
        long afterFirstMinute = 0;
        long atTheEnd = 0;
        // The heap in use on the first frame of each fresh load of the level (a respawn reloads it and
        // makes a new driver): what the hands drew is gone then, so growth between them is a leak.
        const Scripted* driver = nullptr;
        size_t firstFreshHeap = 0;
        size_t lastFreshHeap = 0;
        int freshLoads = 0;
        std::string broken;
        Scripted::hook = [&](Scripted& current)
        {
            ++frames;
            if (&current != driver)
            {
                driver = &current;
                if (frames > FramesPerMinute)
                {
                    // Not counting what the console captured since the last clearing (a scene load
                    // writes a good deal): only the game's own memory.
                    Console::EndCapture();
                    Console::BeginCapture();
                    lastFreshHeap = mallinfo2().uordblks;
                    if (freshLoads++ == 0)
                        firstFreshHeap = lastFreshHeap;
                }
            }
            // What the console captured for the test is the test's memory, not the game's: let it go.
            if (frames % 600 == 0)
            {
                Console::EndCapture();
                Console::BeginCapture();
            }
            if (broken.empty() && !PosesAreFinite(broken))
                broken += " after " + std::to_string(frames) + " frames";
            if (frames == FramesPerMinute)
                afterFirstMinute = ResidentKilobytes();
            if (frames == SoakFrames)
            {
                atTheEnd = ResidentKilobytes();
                app->state = Application::Quit;
            }
        };
        // A level that took the driver away (a scene change of its own) still ends.
        platform->QueueAtFrame(start + SoakFrames + 600, PlatformMessage::Closed());
        app->state = Application::Initialised;
        Scene::Instance()->nextPath = soaked;
        Run();
        Scripted::hook = nullptr;
        platform->DropScript();

        EXPECT_EQ(frames, SoakFrames) << level << ": the driver saw every frame";
        EXPECT_TRUE(broken.empty()) << level << ": " << broken << " is no longer finite";
        if (MemoryIsMeasurable && freshLoads >= 2)
        {
            // Strokes the hands leave behind are kept by design and grow the resident size; a fresh
            // load of the level after minutes of play must not take more heap than the first one did.
            EXPECT_LE(lastFreshHeap, firstFreshHeap + firstFreshHeap / 20)
                << level << ": " << firstFreshHeap / 1024 << " KB of heap at the first fresh load after a minute, "
                << lastFreshHeap / 1024 << " KB at the last of " << freshLoads;
        }
        else if (MemoryIsMeasurable)
        {
            EXPECT_LE(std::abs(atTheEnd - afterFirstMinute), afterFirstMinute / 20)
                << level << ": " << afterFirstMinute << " KB after a minute, " << atTheEnd
                << " KB at the end";
        }
        const std::string stem = fs::path(level).stem().string();
        RecordProperty(stem + "_ResidentKBAfterAMinute", std::to_string(afterFirstMinute));
        RecordProperty(stem + "_ResidentKBAtTheEnd", std::to_string(atTheEnd));
        RecordProperty(stem + "_FreshLoads", std::to_string(freshLoads));
        RecordProperty(stem + "_HeapKBFirstFreshLoad", std::to_string(firstFreshHeap / 1024));
        RecordProperty(stem + "_HeapKBLastFreshLoad", std::to_string(lastFreshHeap / 1024));
    }
}

} // namespace Testing
