// The designer's tools of a run started on a scene file: the scene reloaded when its file changes on
// disk (--watch), and the editing mode (F3) whose saves touch only what was edited.
#include "LaunchFixture.h"
#include "support/XmlPieces.h"

#include "engine/app/Application.h"
#include "engine/app/TextOverlay.h"
#include "engine/core/KeyCodes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/XMLSerializer.h"

#include <cmath>
#include <filesystem>

using namespace Engine;

namespace Testing
{

namespace
{
using namespace XmlPieces;

// The tests write the scene to this path, pass it to --scene and spell it out in full in the log
// lines they expect, so a change here must be made in those strings too.
constexpr const char* ScenePath = "./data/Scenes/Designed.xml";

// The angle comes before the size here, while XmlPieces::Transform takes the size first: a call
// with four values sets x, y, degrees and width, not a width and a height.
std::string Placed(float x, float y, float degrees = 0.0f, float width = 1.0f, float height = 1.0f)
{
    return XmlPieces::Transform(x, y, width, height, degrees);
}

// The angle is fixed at 0 so that the size can follow it. With the default size a box covers 100 x
// 100 pixels in the window SceneText describes.
std::string Box(const std::string& name, float x, float y, int z = 0, float width = 1.0f, float height = 1.0f)
{
    return Object(name, Placed(x, y, 0.0f, width, height) + "<Engine::Sprite>" +
                            Value("Z_Order", std::to_string(z)) + "</Engine::Sprite>");
}

/// A scene seen through a camera of 6.4 x 3.6 units at the origin: in a 640 x 360 window a unit is 100
/// pixels and the origin is the window's centre (320, 180).
std::string SceneText(const std::string& objects)
{
    const std::string camera =
        Object("Camera", Placed(0.0f, 0.0f, 0.0f, 6.4f, 3.6f) + MainCamera(0.0f, 0.0f, 6.4f, 3.6f));
    const std::string text = "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources>"
                             "<Spaces>" +
                             Space("Space_1", camera + objects) + "</Spaces></root>";
    // As the serializer lays a file out, so that a file written back can be compared line by line.
    XMLSerializer laidOut(ISerializer::Reading);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(laidOut.LoadText(text.data(), text.size()));
    return laidOut.ToText();
}

/// The same scene written by hand on one line, as no printer lays it out.
std::string OneLineSceneText(const std::string& objects)
{
    // The same camera as in SceneText, so that the pixel positions worked out for one layout hit
    // the same objects in the other.
    const std::string camera =
        Object("Camera", Placed(0.0f, 0.0f, 0.0f, 6.4f, 3.6f) + MainCamera(0.0f, 0.0f, 6.4f, 3.6f));
    return "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources><Spaces>" +
           Space("Space_1", camera + objects) + "</Spaces></root>";
}

// Looked up afresh on each call, since a reload may replace the objects between two frames. Null
// when the path finds no object.
const TransformComp* Placement(const std::string& path)
{
    const GameObject* object = Scene::Instance()->FindObject(path);
    return object ? object->GetComponent<TransformComp>() : nullptr;
}

// NaN equals no number, so while the object is missing a test such as X(path) == 5.25f is simply
// false, and an EXPECT_EQ on it fails instead of reading through a null pointer.
float X(const std::string& path)
{
    const TransformComp* transform = Placement(path);
    return transform ? transform->local.translateX : NAN;
}

/// Glyphs the overlay shows now.
size_t GlyphsShown()
{
    // Without an overlay space the count is 0, the same answer as for an overlay whose glyphs are
    // all disabled.
    const Engine::Space* overlay = Scene::Instance()->FindSpace(TextOverlay::SpaceName);
    size_t shown = 0;
    if (overlay)
        for (const GameObject* child : overlay->children)
            shown += child->name == "Glyph" && child->IsEnabled();
    return shown;
}

// Only the first occurrence is replaced, so `from` must be unique or stand first in the text. A
// text without it fails the test and comes back unchanged. The text is taken by value, which
// leaves the caller's original intact for later comparisons.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

class DesignerToolsTest : public LaunchFixture
{
};

// The pump count is the clock of this test: objects moved at 10, good save at 20, broken save at
// 80, a look at 120, the fix at 130, a look at 190, close at 200. A reload may take 30 frames, so
// each look comes later than that after its save (40 and 60 frames); keep these gaps when moving a
// step.
TEST_F(DesignerToolsTest, AWatchedSceneReloadsWithinHalfASecondAndABrokenSaveKeepsTheLastGoodOne)
{
    // Only the platform's x differs between the good saves, so it tells which version is running.
    // 1, 5.25 and 7.5 are exact as floats and can be compared with ==.
    const auto scene = [](float platformX)
    { return SceneText(Box("Platform", platformX, -1.0f) + Object("Player", Placed(0.0f, 0.0f))); };
    scratch->Write(ScenePath, scene(1.0f));
    struct Seen
    {
        // In the frame numbers 0 stands for "not yet", which works because the first save is at
        // frame 20.
        uint64_t written = 0;
        uint64_t reloaded = 0;
        float playerX = 0.0f;
        float cameraX = 0.0f;
        size_t glyphsWhileBroken = 0;
        float platformWhileBroken = 0.0f;
        uint64_t brokenFixed = 0;
        uint64_t reloadedAgain = 0;
        // Starts at a value that fails the final check, so that a run ending before frame 190
        // cannot pass as "no glyphs left".
        size_t glyphsAfterFix = 99;
    } seen;
    const auto watch = [&](TestPlatform& platform)
    {
        const uint64_t frame = platform.PumpCount();
        if (frame == 10)
        {
            // The character walked and the camera followed before the designer saved.
            const_cast<TransformComp*>(Placement("Space_1/Player"))->local.translateX = 3.0f;
            // Each saved version has the player and the camera at x = 0, so finding 3 and 2 after
            // the reload shows that the running positions were carried over.
            const_cast<TransformComp*>(Placement("Space_1/Camera"))->local.translateX = 2.0f;
        }
        if (frame == 20)
        {
            scratch->Write(ScenePath, scene(5.25f));
            seen.written = frame;
        }
        // Asked on each frame, and only the first one that shows the new platform counts. The
        // player and the camera are read in that same frame.
        if (seen.written && !seen.reloaded && X("Space_1/Platform") == 5.25f)
        {
            seen.reloaded = frame;
            seen.playerX = X("Space_1/Player");
            seen.cameraX = X("Space_1/Camera");
        }
        if (frame == 80)
            scratch->Write(ScenePath, "<root><Spaces><Engine::Space>\n<Name value=\"Space_1\">\n</Spaces></root>");
        if (frame == 120)
        {
            seen.glyphsWhileBroken = GlyphsShown();
            seen.platformWhileBroken = X("Space_1/Platform");
        }
        if (frame == 130)
        {
            scratch->Write(ScenePath, scene(7.5f));
            seen.brokenFixed = frame;
        }
        if (seen.brokenFixed && !seen.reloadedAgain && X("Space_1/Platform") == 7.5f)
            seen.reloadedAgain = frame;
        if (frame == 190)
            seen.glyphsAfterFix = GlyphsShown();
        // The queued close is what ends the run, ten frames after the last look.
        if (frame == 200)
            platform.Queue(PlatformMessage::Closed());
    };
    const Outcome outcome = RunGame({"--scene", ScenePath, "--watch", "--size", "640x360"}, {}, watch);
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    // This must stop the test: with `reloaded` still 0 the unsigned subtraction below would wrap
    // round to a huge number.
    ASSERT_GT(seen.reloaded, 0u) << "the changed platform was never seen\n" << outcome.log;
    EXPECT_LE(seen.reloaded - seen.written, 30u) << "reloaded within half a second (30 frames)";
    EXPECT_EQ(seen.playerX, 3.0f) << "the character is put back where it stood";
    EXPECT_EQ(seen.cameraX, 2.0f) << "the camera stays where it was";

    EXPECT_NE(outcome.log.find("The scene is not reloaded: ./data/Scenes/Designed.xml: line 2: "
                               "XML_ERROR_MISMATCHED_ELEMENT"),
              std::string::npos)
        << outcome.log;
    EXPECT_EQ(seen.platformWhileBroken, 5.25f) << "the last good scene runs on";
    EXPECT_GT(seen.glyphsWhileBroken, 30u) << "the error stands on screen";
    ASSERT_GT(seen.reloadedAgain, 0u) << "the next good save was never loaded\n" << outcome.log;
    EXPECT_LE(seen.reloadedAgain - seen.brokenFixed, 30u);
    EXPECT_EQ(seen.glyphsAfterFix, 0u) << "the error line goes with the fix";
}

// The expected file is made from the original text by the same edits done as string operations,
// and the two are compared whole, so a stray change anywhere in the saved file fails the test.
TEST_F(DesignerToolsTest, EditsAreWrittenBackAndNothingElseOfTheFileChanges)
{
    // The backdrop spans x from -2.5 to 2.5 and y from -1.5 to 1.5 and so lies under both other
    // boxes. Their higher Z_Order is what makes a click on them pick them and not the backdrop.
    const std::string original = SceneText(Box("Back", 0.0f, 0.0f, -5, 5.0f, 3.0f) + Box("Crate", 1.0f, 0.5f, 1) +
                                           Box("Rock", -1.0f, -0.75f, 1));
    scratch->Write(ScenePath, original);
    // A stroke takes two frames, down and then up, so the next step has to start at least two
    // frames later.
    const auto press = [](TestPlatform& platform, uint64_t frame, uint32_t key)
    {
        platform.QueueAtFrame(frame, PlatformMessage::KeyStroke(true, key, false));
        platform.QueueAtFrame(frame + 1, PlatformMessage::KeyStroke(false, key, false));
    };
    // The pointer is moved a frame before the button goes down, so that the press already finds it
    // in place.
    const auto click = [](TestPlatform& platform, uint64_t frame, int x, int y)
    {
        platform.QueueAtFrame(frame, PlatformMessage::Mouse(x, y));
        platform.QueueAtFrame(frame + 1, PlatformMessage::Button(MessageKind::ButtonDown, 0));
        platform.QueueAtFrame(frame + 2, PlatformMessage::Button(MessageKind::ButtonUp, 0));
    };
    const auto script = [&](TestPlatform& platform)
    {
        press(platform, 5, Key::Function(3));
        // The crate (1, 0.5) is at pixel (420, 130): dragged half a metre right with Ctrl, a pixel off.
        platform.QueueAtFrame(10, PlatformMessage::Mouse(420, 130));
        platform.QueueAtFrame(11, PlatformMessage::KeyStroke(true, Key::Control, false));
        platform.QueueAtFrame(12, PlatformMessage::Button(MessageKind::ButtonDown, 0));
        platform.QueueAtFrame(13, PlatformMessage::Mouse(445, 131));
        // The pointer ends 51 pixels right of its start and 1 below, which is 0.51 and -0.01
        // units. The file is still expected to hold y = 0.5 and x = 1.6, that is 1.0 + 0.5 + 0.1
        // from the arrow key, so the drag with Ctrl has to land on round values.
        platform.QueueAtFrame(14, PlatformMessage::Mouse(471, 131));
        platform.QueueAtFrame(15, PlatformMessage::Button(MessageKind::ButtonUp, 0));
        platform.QueueAtFrame(16, PlatformMessage::KeyStroke(false, Key::Control, false));
        press(platform, 20, Key::Right);     // 1.6
        press(platform, 24, Key::Letter('R')); // 15 degrees
        click(platform, 30, 220, 255);         // the rock at (-1, -0.75)
        press(platform, 34, Key::Delete);
        // Pixel (320, 60) is 120 pixels above the centre, so y = 1.2. The crate reaches up to 1.0
        // only and the rock lies lower, so nothing but the backdrop is hit.
        click(platform, 40, 320, 60);          // the backdrop at (0, 1.2)
        // Ctrl stays down from frame 44 to 55, around the D, Z and S strokes. If the undo failed,
        // a Back_2 would be in the saved file and the comparison would show it.
        platform.QueueAtFrame(44, PlatformMessage::KeyStroke(true, Key::Control, false));
        press(platform, 45, Key::Letter('D')); // Back_2, then undone
        press(platform, 48, Key::Letter('Z'));
        press(platform, 52, Key::Letter('S'));
        platform.QueueAtFrame(55, PlatformMessage::KeyStroke(false, Key::Control, false));
        platform.QueueAtFrame(60, PlatformMessage::Closed());
    };
    const Outcome outcome = RunGame({"--scene", ScenePath, "--size", "640x360"}, script);
    EXPECT_EQ(outcome.status, 0) << outcome.log;

    std::string expected = Replaced(original, "<Translate x=\"1.000000\" y=\"0.500000\"/>",
                                    "<Translate x=\"1.600000\" y=\"0.500000\"/>");
    const size_t crate = expected.find("<Name value=\"Crate\"/>");
    // The search starts at the crate's name because the camera and the backdrop, which come
    // earlier, have the same zero rotation.
    const size_t rotate = expected.find("<Rotate value=\"0.000000\"/>", crate);
    expected.replace(rotate, std::string("<Rotate value=\"0.000000\"/>").size(), "<Rotate value=\"15.000000\"/>");
    // Backwards from the rock's name to its opening tag, then forwards to the first closing tag.
    // That is the rock's own, since it has no child objects.
    const size_t rockStart = expected.rfind("<Engine::GameObject>", expected.find("<Name value=\"Rock\"/>"));
    const std::string closing = "</Engine::GameObject>\n";
    const size_t rockEnd = expected.find(closing, rockStart) + closing.size();
    // The rock's element with the indentation of its first line.
    const size_t lineStart = expected.rfind('\n', rockStart) + 1;
    // The indentation and the closing newline go with the element, so a blank line left in the
    // saved file would count as a difference.
    expected.erase(lineStart, rockEnd - lineStart);

    EXPECT_EQ(ScratchDirectory::Read(ScenePath), expected) << outcome.log;
    EXPECT_EQ(ScratchDirectory::Read(std::string(ScenePath) + ".bak"), original) << "the previous version is kept";
    EXPECT_NE(outcome.log.find("Saved ./data/Scenes/Designed.xml"), std::string::npos) << outcome.log;
}

// The crate is clicked without being dragged and then moved by one arrow stroke, so its x goes
// from 1.0 to 1.1 and y stays. A save that laid the file out anew would fail the comparison even
// with the right values.
TEST_F(DesignerToolsTest, AMovedObjectChangesOnlyItsValueInAFileOfAnyLayout)
{
    // Everything on one line: every Translate of the scene (the camera's two, the backdrop's, the
    // crate's, the rock's) stands on it, and only the crate's changes.
    const std::string original = OneLineSceneText(Box("Back", 0.0f, 0.0f, -5, 5.0f, 3.0f) +
                                                  Box("Crate", 1.0f, 0.5f, 1) + Box("Rock", -1.0f, -0.75f, 1));
    scratch->Write(ScenePath, original);
    const auto script = [](TestPlatform& platform)
    {
        const auto press = [&platform](uint64_t frame, uint32_t key)
        {
            platform.QueueAtFrame(frame, PlatformMessage::KeyStroke(true, key, false));
            platform.QueueAtFrame(frame + 1, PlatformMessage::KeyStroke(false, key, false));
        };
        press(5, Key::Function(3));
        platform.QueueAtFrame(10, PlatformMessage::Mouse(420, 130)); // the crate
        platform.QueueAtFrame(11, PlatformMessage::Button(MessageKind::ButtonDown, 0));
        platform.QueueAtFrame(12, PlatformMessage::Button(MessageKind::ButtonUp, 0));
        press(16, Key::Right);
        platform.QueueAtFrame(20, PlatformMessage::KeyStroke(true, Key::Control, false));
        press(21, Key::Letter('S'));
        platform.QueueAtFrame(24, PlatformMessage::KeyStroke(false, Key::Control, false));
        platform.QueueAtFrame(30, PlatformMessage::Closed());
    };
    const Outcome outcome = RunGame({"--scene", ScenePath, "--size", "640x360"}, script);
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_EQ(ScratchDirectory::Read(ScenePath),
              Replaced(original, "<Translate x=\"1.000000\" y=\"0.500000\"/>", "<Translate x=\"1.100000\" y=\"0.500000\"/>"))
        << outcome.log;
}

// Both runs get the same script, F3 at frame 3 and the close at frame 20, and differ only in
// --scene. The third argument of RunGame counts the logic frames: at least 15 when F3 does
// nothing, at most 5 when it stops the scene.
TEST_F(DesignerToolsTest, TheEditingModeIsOnlyForARunStartedOnASceneFile)
{
    // The shipped game's normal start: F3 does nothing, the logic runs on.
    int logicFrames = 0;
    const auto script = [](TestPlatform& platform)
    {
        platform.QueueAtFrame(3, PlatformMessage::KeyStroke(true, Key::Function(3), false));
        platform.QueueAtFrame(4, PlatformMessage::KeyStroke(false, Key::Function(3), false));
        platform.QueueAtFrame(20, PlatformMessage::Closed());
    };
    Outcome outcome = RunGame({}, script, [&logicFrames](TestPlatform&) { ++logicFrames; });
    EXPECT_GE(logicFrames, 15) << "the logic ran through F3";
    EXPECT_EQ(outcome.log.find("Editing "), std::string::npos) << outcome.log;

    scratch->Write(ScenePath, SceneText(Box("Crate", 1.0f, 0.5f)));
    // The counter is shared by both runs and would otherwise still hold the first run's frames.
    logicFrames = 0;
    outcome = RunGame({"--scene", ScenePath}, script, [&logicFrames](TestPlatform&) { ++logicFrames; });
    EXPECT_NE(outcome.log.find("Editing ./data/Scenes/Designed.xml"), std::string::npos) << outcome.log;
    EXPECT_LE(logicFrames, 5) << "the scene stands still while edited";
}

} // namespace Testing
