/*
 * Checks that the sandbox's shape and tool components are registered with the right system, that
 * they run in a scene without bodies or a camera, which camera the rope tool reads the mouse
 * through, and how joints are selected and removed. The first test needs only the creator table
 * and a dependency system. The others load a scene put together from XML fragments, script keys
 * and mouse, and step frames. A mouse move takes effect at the next frame, so frames are stepped
 * before a test looks at what a tool saw.
 */
#include "engine/core/Systems.h"
#include "SandboxFixture.h"

#include "engine/graphics/Camera.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Factory.h"
#include "engine/physics/Chain.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/test/TestPlatform.h"
#include "game/sandbox/ChainDrawComp.h"
#include "game/sandbox/DrawingChainComp.h"
#include "game/sandbox/LineDrawComp.h"
#include "game/sandbox/PhysicJointComp.h"
#include "game/sandbox/PhysicLineComp.h"

#include <cmath>

using namespace Engine;
using Game::PhysicJointComp;

namespace Testing
{

namespace
{
struct Registration
{
    const char* type;
    // Compared by address with the creator entry's system, so it must point at the system's own
    // typeRecord.
    const TypeRecord* system;
};
} // namespace

TEST(SandboxTypes, EveryTypeHasItsCreatorWithItsSystemAndNoDependencyEntry)
{
    // Systems made here live for this test only; DependencySystem is the one the loop below
    // reaches through Instance().
    Engine::Systems systems;
    systems.Create<Engine::DependencySystem>();
    const Registration expected[] = {
        {"Game::PhysicLineComp", &PhysicsManager::typeRecord},
        {"Game::PhysicBoxComp", &PhysicsManager::typeRecord},
        {"Game::PhysicCircleComp", &PhysicsManager::typeRecord},
        {"Game::PhysicChainComp", &PhysicsManager::typeRecord},
        {"Game::PhysicJointComp", &PhysicsManager::typeRecord},
        {"Game::LineDrawComp", &LogicManager::typeRecord},
        {"Game::RectangleDrawComp", &LogicManager::typeRecord},
        {"Game::CircleDrawComp", &LogicManager::typeRecord},
        {"Game::ChainDrawComp", &LogicManager::typeRecord},
        {"Game::JointDrawComp", &LogicManager::typeRecord},
        {"Game::DrawingChainComp", &LogicManager::typeRecord},
    };
    for (const Registration& r : expected)
    {
        // The table is searched by the text of the type name, and the entry found also supplies
        // the type record for the dependency lookup.
        const CreatorTable::Entry* found = nullptr;
        for (const CreatorTable::Entry& e : CreatorTable::Entries())
            if (std::string(e.type->name) == r.type)
                found = &e;
        // Stops the test for a missing type, because the two checks below read through found.
        // Those use EXPECT, so one run can report several wrong entries.
        ASSERT_NE(found, nullptr) << r.type;
        EXPECT_EQ(found->system, r.system) << r.type;
        EXPECT_EQ(DependencySystem::Instance()->Requirements(found->type), nullptr) << r.type;
    }
}

class SandboxFileTest : public SandboxTest
{
};

// Each shape component sits alone in its object, with no transform or rigidbody beside it, and the
// tools run with no camera to convert the mouse position.
TEST_F(SandboxFileTest, ShapesAndToolsNamedInAFileLoadAndRunWithoutBodiesOrCamera)
{
    std::string everything;
    for (const char* t : {"Game::PhysicLineComp", "Game::PhysicBoxComp", "Game::PhysicCircleComp",
                          "Game::PhysicChainComp", "Game::PhysicJointComp"})
        everything += "<Engine::GameObject><Name value=\"Bare\"/><Components><" + std::string(t) +
                      "/></Components></Engine::GameObject>";
    // No camera at all: the tools read the mouse as it is.
    LoadScene(SandboxXml::Scene(SandboxXml::Space("Space_1", SandboxXml::AllTools() + everything)));
    ASSERT_EQ(Scene::Instance()->mainCamera, nullptr);
    // The position is queued in window pixels, since MouseTo goes through the main camera and
    // there is none here. 480, 270 is the middle of the 960 x 540 window.
    platform->Queue(PlatformMessage::Mouse(480, 270));
    for (char key : {'L', 'R', 'C', 'M', 'B', 'E', 'H', 'J', 'G'})
        KeyDown(key);
    // The keys are held together for three frames, then released for three, so the tools run
    // through both states while the mouse stays at one point.
    Frame(3);
    for (char key : {'L', 'R', 'C', 'M', 'B', 'E', 'H', 'J', 'G'})
        KeyUp(key);
    Frame(3);
    EXPECT_NE(Scene::Instance()->FindObject("Space_1/Tools"), nullptr) << "the scene runs on";
}

TEST_F(SandboxFileTest, TheRopeToolReadsTheMouseThroughSpaceFoursCameraWhenThereIsOne)
{
    // The main camera looks at the origin; Space_4's camera is 100 units to the right.
    LoadScene(SandboxXml::Scene(SandboxXml::Space("Space_1", SandboxXml::Camera() + SandboxXml::AllTools()) +
                                SandboxXml::Space("Space_4", SandboxXml::Camera(100.0f, 0.0f, false))));
    ASSERT_NE(Scene::Instance()->FindObject("Space_4/Camera"), nullptr);
    // The main camera shows 50 pixels per unit, so x = -5 is 250 pixels left of the window's
    // centre. Space_4's camera has the same scale but is centred at x = 100, so the same pixel
    // reads as 100 - 5 = 95.
    MouseTo({-5, 2});
    Frame();
    const Vec2 seen = Game::DrawingChainComp::Mouse();
    EXPECT_NEAR(seen.x, 95.0f, 0.05f) << "converted by Space_4's camera";
    EXPECT_NEAR(seen.y, 2.0f, 0.05f);
}

TEST_F(SandboxFileTest, TheRopeToolFallsBackToTheMainCameraWhenSpaceFourHasNoCamera)
{
    // Space_4 exists but is empty, so this covers a missing camera rather than a missing space.
    LoadScene(SandboxXml::Scene(SandboxXml::Space("Space_1", SandboxXml::Camera() + SandboxXml::AllTools()) +
                                SandboxXml::Space("Space_4", "")));
    MouseTo({-5, 2});
    Frame();
    EXPECT_NEAR(Game::DrawingChainComp::Mouse().x, -5.0f, 0.05f);
}

// Shared scene for the joint tests: ground with its top at y = -4, all the tools, and a dynamic 1
// x 1 crate that starts at (3, 0). Two tests pin at (-2, 2), away from the crate; the last one
// pins to the crate itself.
class SandboxSelectionTest : public SandboxTest
{
  protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        LoadScene(SandboxXml::Scene(SandboxXml::Space(
            "Space_1",
            SandboxXml::Camera() + SandboxXml::Ground() + SandboxXml::AllTools() +
                "<Engine::GameObject><Name value=\"Crate\"/><Components><Engine::TransformComp><Local>"
                "<Translate x=\"3\" y=\"0\"/><Scale x=\"1\" y=\"1\"/><Rotate value=\"0\"/></Local>"
                "</Engine::TransformComp><Engine::Rigidbody><Static_body value=\"false\"/>"
                "<Fix_rotation value=\"false\"/><Density value=\"1\"/><Mass value=\"1\"/>"
                "</Engine::Rigidbody><Engine::ColliderBox><DrawColliders value=\"false\"/>"
                "<Offset x=\"0\" y=\"0\"/><Colliders><Box_><Fixture_def/><Density value=\"1\"/>"
                "<Friction value=\"0.2\"/><isSensor value=\"false\"/><Restitution value=\"0\"/>"
                "<Offset x=\"0\" y=\"0\"/><Rotation value=\"0\"/><Size x=\"1\" y=\"1\"/></Box_>"
                "</Colliders></Engine::ColliderBox></Components></Engine::GameObject>")));
        Frame();
        tools = Scene::Instance()->FindObject("Space_1/Tools");
    }
    // Looked up once in SetUp, so it is valid only while a test leaves the Tools object in the
    // scene.
    GameObject* tools = nullptr;
};

TEST_F(SandboxSelectionTest, TheLineToolKeepsItsJointWhileLIsHeldAndDropsItOnceUp)
{
    PhysicJointComp* joint = Pin({-2, 2});
    auto* line = tools->GetComponent<Game::LineDrawComp>();
    // With L still up, resting the mouse on the joint is enough to select it.
    MouseTo({-2, 2});
    Frame(2);
    ASSERT_EQ(line->selectedJoint, joint);
    KeyDown('L');
    Frame();
    // The mouse is now 2 units from the joint, yet the selection must hold because L is down.
    MouseTo({0, 2});
    Frame(2);
    EXPECT_EQ(line->selectedJoint, joint) << "held L keeps the joint it started on";
    KeyUp('L');
    Frame();
    // The selection is dropped only when L is up and the mouse is off the joint, so the key is
    // released first and the mouse then moves to another empty point.
    MouseTo({2, 2});
    Frame(2);
    EXPECT_EQ(line->selectedJoint, nullptr);
}

TEST_F(SandboxSelectionTest, TheChainToolForgetsAStartJointTheMouseLeftWhileMWasUp)
{
    PhysicJointComp* joint = Pin({-2, 2});
    auto* chain = tools->GetComponent<Game::ChainDrawComp>();
    MouseTo({-2, 2});
    Frame(2);
    EXPECT_EQ(chain->startJoint, joint);
    // M has not been pressed yet, so leaving the joint must clear startJoint; otherwise the stroke
    // below could still attach to it.
    MouseTo({0, 0});
    Frame(2);
    EXPECT_EQ(chain->startJoint, nullptr);
    // The stroke begins 2 units to the right of the joint and moves further away. A null bodyB
    // afterwards shows that the chain did not take the joint as its start.
    Stroke('M', {{0, 2}, {1, 2}, {2, 2}});
    EXPECT_EQ(joint->bodyB, nullptr) << "a chain drawn elsewhere leaves the joint waiting";
}

TEST_F(SandboxSelectionTest, APinOnACrateGoesWhenTheCrateGoes)
{
    GameObject* crate = Scene::Instance()->FindObject("Space_1/Crate");
    ASSERT_NE(crate, nullptr);
    // The crate is dynamic and starts above the ground, so the pin is placed from the body's
    // position after these frames, not from the (3, 0) in the scene text.
    Frame(60);
    const b2Vec2 p = crate->GetComponent<Rigidbody>()->body->GetPosition();
    // An offset of 0.2 on both axes stays inside the 1 x 1 crate, whose sides are 0.5 from its
    // centre.
    PhysicJointComp* joint = Pin({p.x + 0.2f, p.y + 0.2f});
    ASSERT_EQ(joint->bodyA, crate->GetComponent<Rigidbody>()->body) << "pinned to the crate";
    crate->Destroy();
    Frame(3);
    // Searches the scene again instead of reading joint, which may no longer point to a live
    // component.
    EXPECT_TRUE(All<PhysicJointComp>().empty()) << "the pin went with the crate's body";
}

} // namespace Testing
