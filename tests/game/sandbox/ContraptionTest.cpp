/*
 * Drives the sandbox by key and mouse to check that a contraption survives being saved and
 * restored, and that a file which can't be used leaves the running one alone. The tests draw
 * shapes, write a file through F5 or Capture, then read it back through F9 or Restore. Poses()
 * turns the bodies into a sorted list and ExpectSame() compares two such lists, so a list taken
 * before an action can be held against the world after it. Console messages are checked as well,
 * since they tell why a file was refused.
 */
#include "SandboxFixture.h"
#include "support/PipeWatchdog.h"

#include "engine/core/KeyCodes.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "game/sandbox/Contraption.h"
#include "game/sandbox/PhysicBoxComp.h"
#include "game/sandbox/PhysicChainComp.h"
#include "game/sandbox/PhysicCircleComp.h"
#include "game/sandbox/PhysicJointComp.h"
#include "game/sandbox/PhysicLineComp.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

using namespace Engine;
using Game::Contraption;
using Game::PhysicBoxComp;
using Game::PhysicChainComp;
using Game::PhysicCircleComp;
using Game::PhysicJointComp;
using Game::PhysicLineComp;

namespace Testing
{

namespace
{
// A snapshot of one body by value, so it stays usable after a restore has destroyed the body it
// came from.
struct Pose
{
    // 0 is a line, 1 a box, 2 an ellipse and 3 a single link of a chain.
    int kind;
    float x, y, angle, vx, vy, spin;
};

// The Keys object matters here: without its ContraptionKeys component F5 and F9 would do nothing
// in this scene.
std::string SaveScene()
{
    return SandboxXml::Scene(SandboxXml::Space(
        "Space_1", SandboxXml::Camera() + SandboxXml::Ground() + SandboxXml::AllTools() +
                       "<Engine::GameObject><Name value=\"Keys\"/><Components><Game::ContraptionKeys/>"
                       "</Components></Engine::GameObject>"));
}
} // namespace

class ContraptionTest : public SandboxTest
{
  protected:
    // The base SetUp comes first, since it creates the scratch directory and the application that
    // LoadScene needs.
    void SetUp() override
    {
        SandboxTest::SetUp();
        LoadScene(SaveScene());
        Frame();
    }

    /// Every sandbox body in the world, in a fixed order (kind, then position).
    std::vector<Pose> Poses() const
    {
        std::vector<Pose> poses;
        auto add = [&](int kind, const b2Body* b)
        {
            const b2Vec2 p = b->GetPosition();
            const b2Vec2 v = b->GetLinearVelocity();
            poses.push_back({kind, p.x, p.y, b->GetAngle(), v.x, v.y, b->GetAngularVelocity()});
        };
        for (auto* c : All<PhysicLineComp>())
            add(0, c->body);
        for (auto* c : All<PhysicBoxComp>())
            add(1, c->body);
        for (auto* c : All<PhysicCircleComp>())
            add(2, c->body);
        for (auto* c : All<PhysicChainComp>())
            for (const b2Body* link : c->links)
                add(3, link);
        // A restore creates new components, whose order need not match the old one; sorting lets
        // ExpectSame pair the bodies by index.
        std::sort(poses.begin(), poses.end(),
                  [](const Pose& a, const Pose& b)
                  { return std::tie(a.kind, a.x, a.y) < std::tie(b.kind, b.x, b.y); });
        return poses;
    }

    static void ExpectSame(const std::vector<Pose>& expected, const std::vector<Pose>& actual,
                           float tolerance)
    {
        // A fatal check, so that the loop below can't index past the end of a shorter list. It
        // leaves only this helper, and the calling test goes on.
        ASSERT_EQ(actual.size(), expected.size()) << "the same bodies";
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(actual[i].kind, expected[i].kind) << i;
            EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "body " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "body " << i;
            EXPECT_NEAR(actual[i].angle, expected[i].angle, tolerance) << "body " << i;
            EXPECT_NEAR(actual[i].vx, expected[i].vx, tolerance) << "body " << i;
            EXPECT_NEAR(actual[i].vy, expected[i].vy, tolerance) << "body " << i;
            EXPECT_NEAR(actual[i].spin, expected[i].spin, tolerance) << "body " << i;
        }
    }

    /// A see-saw (a plank on a pin over a box), a chain bridge between two pins and a loose ellipse.
    void BuildContraption()
    {
        // The box spans y -4 to -3, so the pin at y -2.9 sits just above its top.
        Stroke('R', {{-1, -4}, {1, -3}});
        MouseTo({0, -2.9f});
        Tap('H');
        Frame(2);
        Tap('J');
        Tap('H');
        Frame(2);
        // The plank is two lines drawn outwards from the pin, one to each side.
        Stroke('L', {{0, -2.9f}, {-2, -2.9f}});
        MouseTo({0, -2.9f});
        Frame(2);
        Stroke('L', {{0, -2.9f}, {2.5f, -2.9f}});
        for (Vec2 at : {Vec2{-6, 2}, Vec2{-2, 2}})
        {
            MouseTo(at);
            Tap('H');
            Frame(2);
            Tap('J');
            Tap('H');
        }
        MouseTo({-6, 2});
        Frame(2);
        // The chain's first and last points are exactly the two pins placed above, with the middle
        // sagging to y 1.4.
        Stroke('M', {{-6, 2}, {-5, 1.6f}, {-4, 1.4f}, {-3, 1.6f}, {-2, 2}});
        Stroke('C', {{3, 1}, {4, 2}});
        // Gravity acts for half a minute's worth of nothing less than 30 frames, so the poses that
        // callers record include bodies that have moved from where they were drawn.
        Frame(30);
    }

    std::string Path() const { return Contraption::DefaultPath; }
};

TEST_F(ContraptionTest, F5ThenF9BringsBackWhatWasSaved)
{
    BuildContraption();
    ASSERT_EQ(All<PhysicJointComp>().size(), 3u);
    ASSERT_EQ(All<PhysicChainComp>().size(), 1u);
    // Recorded before the F5 frame. Frame() updates the physics after the input and logic, so the
    // save is expected to hold these poses and not those after the step.
    const std::vector<Pose> saved = Poses();
    KeyDownCode(Key::Function(5));
    Frame();
    KeyUpCode(Key::Function(5));
    ASSERT_TRUE(std::filesystem::exists(Path()));
    // The 8 shapes are two lines, four boxes (the drawn one and an anchor for each pin), one
    // ellipse and one chain. The chain counts once here, while Poses() lists every link.
    EXPECT_NE(
        Log().find("Sandbox contraption saved to ./data/Scenes/Sandbox_contraption.xml (8 shapes, 3 joints)"),
        std::string::npos)
        << Log();

    // The world moves on, a shape is deleted and another drawn.
    Frame(40);
    MouseTo({3.5f, -3.5f});
    Frame();
    Stroke('R', {{5, 0}, {6, 1}});
    ASSERT_NE(Poses().size(), saved.size());

    // F9, in a frame whose physics step takes no time, so that the bodies are seen as restored.
    World* world = PhysicsManager::WorldIfAny();
    // The step is kept and put back after the F9 frame; left at zero, the world would stand still
    // for the rest of the test.
    const float step = world->timeStep;
    world->timeStep = 0.0f;
    KeyDownCode(Key::Function(9));
    Frame();
    KeyUpCode(Key::Function(9));
    world->timeStep = step;
    EXPECT_NE(
        Log().find(
            "Sandbox contraption restored from ./data/Scenes/Sandbox_contraption.xml (8 shapes, 3 joints)"),
        std::string::npos);
    // The values have been through text and back, so a small tolerance is allowed.
    ExpectSame(saved, Poses(), 1e-4f);
    const auto joints = All<PhysicJointComp>();
    ASSERT_EQ(joints.size(), 3u) << "the old joints went, the saved ones came back";
    for (const PhysicJointComp* joint : joints)
    {
        EXPECT_NE(joint->bodyA, nullptr);
        EXPECT_NE(joint->joint, nullptr) << "every saved joint holds its two bodies again";
    }
    Frame();
    EXPECT_EQ(All<PhysicBoxComp>().size(), 4u) << "the box and the three pins' anchors";
    EXPECT_EQ(LiveBodies(), saved.size() + 2)
        << "no body of the replaced contraption is left (ground, joint cursor)";
}

TEST_F(ContraptionTest, TheF9KeyRestoresIntoTheRunningSandbox)
{
    Stroke('R', {{-1, -4}, {1, -3}});
    Frame(10);
    KeyDownCode(Key::Function(5));
    Frame();
    KeyUpCode(Key::Function(5));
    Frame();
    // The centre of the box drawn from (-1, -4) to (1, -3), so that E finds it under the cursor.
    // The frame in between lets the mouse move arrive before the key.
    MouseTo({0, -3.5f});
    Frame();
    Tap('E');
    ASSERT_TRUE(All<PhysicBoxComp>().empty());
    KeyDownCode(Key::Function(9));
    Frame();
    KeyUpCode(Key::Function(9));
    Frame();
    ASSERT_EQ(All<PhysicBoxComp>().size(), 1u);
    EXPECT_NEAR(All<PhysicBoxComp>()[0]->body->GetPosition().x, 0.0f, 1e-3);
    EXPECT_NEAR(All<PhysicBoxComp>()[0]->body->GetPosition().y, -3.5f, 0.02) << "resting on the ground again";
    EXPECT_NE(
        Log().find(
            "Sandbox contraption restored from ./data/Scenes/Sandbox_contraption.xml (1 shapes, 0 joints)"),
        std::string::npos);
}

// The first point list of a saved contraption, made a million points long.
std::string MillionPoints(const std::string& saved)
{
    // Only the size element is cut out, up to and including its closing "/>" (hence end + 2). The
    // old values stay behind the new ones, so the text is still well-formed and the refusal must
    // come from the count.
    const size_t list = saved.find("<Size value=\"");
    const size_t end = saved.find("/>", list);
    if (list == std::string::npos || end == std::string::npos)
        return saved;
    std::string points = "<Size value=\"1000000\"/>";
    for (int i = 0; i < 1000000; ++i)
        points += "<Value_" + std::to_string(i) + " x=\"1.0\" y=\"2.0\"/>";
    return saved.substr(0, list) + points + saved.substr(end + 2);
}

TEST_F(ContraptionTest, ARefusedFileChangesNothing)
{
    BuildContraption();
    Contraption::Capture().Save(Path());
    const std::string good = ScratchDirectory::Read(Path());
    struct Case
    {
        const char* what;
        std::string text;
        const char* says;
    };
    // Changes the first match only. A text that isn't found fails the test, as the case would
    // otherwise try to restore an intact file.
    auto replace = [&](const std::string& from, const std::string& to)
    {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // Changes every match, because a piece's opening and closing tags must be renamed together or
    // the file would fail as bad XML instead. The search resumes behind the inserted text, so it
    // can't match its own replacement.
    auto renamed = [&](const std::string& from, const std::string& to)
    {
        std::string t = good;
        for (size_t at = t.find(from); at != std::string::npos; at = t.find(from, at + to.size()))
            t.replace(at, from.size(), to);
        return t;
    };
    // Several cases put characters in front of an existing value: a width of 2 becomes -2, a shape
    // number 3 becomes 93 with only eight shapes in the file, and a point count of 5 becomes
    // 99995.
    const Case cases[] = {
        {"older version", replace("<Version value=\"1\"/>", "<Version value=\"0\"/>"), "another version (0"},
        {"no version", replace("<Version value=\"1\"/>", ""), "another version (none"},
        {"not XML", good.substr(0, good.size() / 2), "not readable XML"},
        {"no contraption", "<Scene/>", "no contraption"},
        {"not a number", replace("x=\"", "x=\"nan"), "no usable"},
        {"absurd number", replace("x=\"", "x=\"9e30"), "no usable"},
        {"unknown piece", renamed("Ellipse", "Trampoline"), "unknown piece"},
        {"joint to nothing", replace("<Shape value=\"", "<Shape value=\"9"), "not in the file"},
        {"box without area", replace("<Width value=\"", "<Width value=\"-"), "without area"},
        {"missing value", replace("<Angle value=", "<Angel value="), "no usable \"Angle\""},
        {"point count too large", replace("<Size value=\"", "<Size value=\"9999"), "points"},
        {"a million points", MillionPoints(good), "a list of 1000000 points"},
        {"cut short", good.substr(0, good.size() - 40), "not readable XML"},
        {"empty", "", "not readable XML"},
    };
    const std::vector<Pose> before = Poses();
    for (const Case& c : cases)
    {
        scratch->Write("data/Scenes/Sandbox_contraption.xml", c.text);
        // The log keeps growing, so each case searches only from this mark; otherwise a message
        // from an earlier case could satisfy it.
        const size_t mark = Log().size();
        EXPECT_FALSE(Contraption::Restore(Path(), Scene::Instance()->spaces[0])) << c.what;
        EXPECT_NE(Log().find(c.says, mark), std::string::npos) << c.what << ": " << Log().substr(mark);
        EXPECT_NE(Log().find("nothing was changed", mark), std::string::npos) << c.what;
        // No frame runs between the cases, so the poses must match exactly, with a tolerance of
        // zero.
        ExpectSame(before, Poses(), 0.0f);
        EXPECT_EQ(All<PhysicJointComp>().size(), 3u) << c.what;
    }
    scratch->Write("data/Scenes/Sandbox_contraption.xml", good);
    // The good text is still at the start of the file and only its length has changed, so the size
    // alone must cause the refusal.
    std::filesystem::resize_file(Path(), Contraption::MaxFileBytes + 1);
    EXPECT_FALSE(Contraption::Restore(Path(), Scene::Instance()->spaces[0]));
    EXPECT_NE(Log().find("too large to be one of the game's files"), std::string::npos)
        << "a huge file is not read at all";
    ExpectSame(before, Poses(), 0.0f);
    std::filesystem::remove(Path());
    EXPECT_FALSE(Contraption::Restore(Path(), Scene::Instance()->spaces[0]));
    EXPECT_NE(Log().find("there is no save at ./data/Scenes/Sandbox_contraption.xml"), std::string::npos);
}

// F9 with a named pipe or a link to an endless device where the save should be: refused at once with
// a line naming it, the sandbox unchanged (the pipe has no writer, /dev/zero never ends).
TEST_F(ContraptionTest, F9WithAPipeOrADeviceInPlaceOfTheSaveIsRefusedAtOnce)
{
    BuildContraption();
    const size_t bodies = Poses().size();
    const size_t joints = All<PhysicJointComp>().size();
    // The second frame lets the release be seen, so that the next call counts as a new press.
    auto pressF9 = [&]
    {
        KeyDownCode(Key::Function(9));
        Frame();
        KeyUpCode(Key::Function(9));
        Frame();
    };
    // Creating the link fails if the path is taken; removing a file that isn't there is harmless.
    std::filesystem::remove(Path());
    std::filesystem::create_symlink("/dev/zero", Path());
    size_t mark = Log().size();
    pressF9();
    EXPECT_NE(Log().find(Path() + " is not a regular file; nothing was changed", mark), std::string::npos)
        << Log().substr(mark);
    // This removes the link itself, not the device it points to, and frees the path for the pipe.
    std::filesystem::remove(Path());
    {
        PipeWatchdog watchdog({Path()});
        // A fresh mark is needed, as the link has already logged this very message.
        mark = Log().size();
        pressF9();
        EXPECT_EQ(watchdog.Stop(), 0) << "F9 waited on the pipe until the watchdog freed it";
        EXPECT_NE(Log().find(Path() + " is not a regular file; nothing was changed", mark), std::string::npos)
            << Log().substr(mark);
    }
    // Only counts are compared, because frames have run since the build and the bodies may have
    // moved.
    EXPECT_EQ(All<PhysicJointComp>().size(), joints);
    EXPECT_EQ(Poses().size(), bodies) << "the contraption in the sandbox is the one built";
}

TEST_F(ContraptionTest, SavingReplacesTheFileWholeAndLeavesNoTemporaryBehind)
{
    Stroke('C', {{0, 0}, {2, 1}});
    ASSERT_TRUE(Contraption::Capture().Save(Path()));
    Stroke('R', {{3, 0}, {4, 1}});
    ASSERT_TRUE(Contraption::Capture().Save(Path()));
    // The second save went over an existing file, and must hold both the ellipse from before the
    // first save and the box drawn after it.
    const std::string text = ScratchDirectory::Read(Path());
    EXPECT_NE(text.find("<Contraption>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Version value=\"1\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Ellipse>"), std::string::npos);
    EXPECT_NE(text.find("<Box>"), std::string::npos);
    // The trailing dot in the searched name matters: it matches a leftover with a further suffix
    // but not the save itself.
    for (const auto& entry : std::filesystem::directory_iterator("./data/Scenes"))
        EXPECT_EQ(entry.path().filename().string().find("Sandbox_contraption.xml."), std::string::npos)
            << entry.path();
}

} // namespace Testing
