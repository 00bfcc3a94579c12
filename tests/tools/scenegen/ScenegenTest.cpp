// The committed playground scene is the scene generator's output, and it plays: loaded by the game,
// its crates and disc fall and come to rest on the ground without a single complaint on the console.
#include "support/AppTest.h"

#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifndef SCENEGEN_EXECUTABLE
#error "SCENEGEN_EXECUTABLE must name the scenegen program (set by tools/scenegen/CMakeLists.txt)"
#endif

namespace Testing
{

TEST(ScenegenTest, TheCommittedPlaygroundIsTheGeneratorsOutput)
{
    ScratchDirectory scratch;
    // The program's path goes to the shell unquoted, so it must not contain spaces.
    const std::string command = std::string(SCENEGEN_EXECUTABLE) + " ./generated.xml > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ScratchDirectory::Read("./generated.xml"), ScratchDirectory::Read("./data/Scenes/Playground.xml"))
        << "data/Scenes/Playground.xml differs from what tools/scenegen writes: regenerate it with make assets";
}

using ScenegenPlayTest = AppTest;

TEST_F(ScenegenPlayTest, ThePlaygroundLoadsCleanlyAndItsBodiesComeToRest)
{
    Engine::Scene::Instance()->RequestScene("./data/Scenes/Playground.xml");
    // Queued before Run so that the session has an end: the bodies get 300 frames to fall and
    // settle, and the checks below look at what is left afterwards.
    platform->QueueAtFrame(300, Engine::PlatformMessage::Closed());
    Run();
    Engine::Space* space = Engine::Scene::Instance()->FindSpace("Space_1");
    ASSERT_NE(space, nullptr);
    int bodies = 0;
    for (Engine::GameObject* object : space->children)
    {
        // Other objects in the space are passed over, since just the falling bodies have a known
        // resting height.
        if (object->name != "Crate" && object->name != "Disc")
            continue;
        ++bodies;
        ASSERT_NE(object->GetComponent<Engine::Rigidbody>(), nullptr);
        const float y = object->GetComponent<Engine::TransformComp>()->local.translateY;
        // A body must end between -2 and -0.5: at -1 it passes, at -0.4 it is still too high. This
        // is one reading after the run; speed is not measured.
        EXPECT_GT(y, -2.0f) << object->name << " fell through the ground";
        EXPECT_LT(y, -0.5f) << object->name << " never landed";
    }
    // Catches missing or renamed bodies, which the loop would silently skip.
    EXPECT_EQ(bodies, 7);
    // Matching is case-sensitive and finds these words anywhere in the captured log.
    for (const char* complaint : {"skipped", "Invalid value", "cannot", "Failed to load", "not created"})
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << " in the console:\n" << log;
    EXPECT_TRUE(platform->MessageBoxes().empty());
}

} // namespace Testing
