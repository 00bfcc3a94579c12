/*
 * Plays mouse input against a loaded scene and checks what the brush manager does with it: which
 * strokes it lists, when drawing starts and ends, and which helper objects it makes. A test builds
 * its scene as XML text, loads it, then alternates cursor or button calls with Frame, because the
 * manager reacts to input when a frame runs. Finished strokes are looked up in the manager's
 * stroke list, while a stroke in progress shows only in the drawing flag and the shared preview
 * line. Button state outlives a scene load, so tests that load in a loop release the button before
 * the next pass.
 */
#include "DrawingFixture.h"

#include "engine/graphics/MultiMeshSprite.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/XMLSerializer.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/BrushSelector.h"
#include "game/drawing/IBrush.h"
#include "game/drawing/PreviewLine.h"

#include <algorithm>
#include <box2d/box2d.h>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
// This function hides the engine class of the same name inside this namespace, which is why the
// tests spell out Engine::Scene when they want the class. The default keys enable just the rigid
// brush; the flags run rigid, chain, bouncy.
std::string Scene(const std::string& keys = Brushes(true, false, false), const std::string& extra = "")
{
    return MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, keys) + extra;
}

// Looks at direct children only, so an object nested deeper is not counted. Tests compare the
// result with 1 to catch both a missing helper and a duplicate.
size_t ChildrenNamed(const GameObject* parent, const std::string& name)
{
    return static_cast<size_t>(std::count_if(parent->children.begin(), parent->children.end(),
                                             [&name](const GameObject* c) { return c->name == name; }));
}
} // namespace

class BrushManagerTest : public DrawingTest
{
  protected:
    /// Draws a short horizontal rigid line at height y (from x to x + 1) and returns the new stroke.
    GameObject* Line(float x, float y)
    {
        // The count is taken first so that the check proves this drag added exactly one stroke.
        // The check is not fatal: if the drag adds nothing, the result is an older stroke, or null
        // when the list is empty.
        const size_t before = Manager()->strokes.size();
        Drag({x, y}, {{x + 1.0f, y}});
        EXPECT_EQ(Manager()->strokes.size(), before + 1) << "line at (" << x << ", " << y << ")";
        return Manager()->strokes.empty() ? nullptr : Manager()->strokes.back();
    }
};

TEST_F(BrushManagerTest, InitializeMakesTheSelectorTheGlowAndOneSharedPreview)
{
    Load(Scene());
    Space* space = Engine::Scene::Instance()->FindSpace("Space_1");
    Game::BrushManager* manager = Manager();
    ASSERT_NE(manager->selectorObject, nullptr);
    EXPECT_EQ(manager->selectorObject->name, "BrushSelector");
    // The helper objects hang from the space, not from the object carrying the manager, so they do
    // not move with the player.
    EXPECT_EQ(manager->selectorObject->owner, static_cast<GameObject*>(space));
    EXPECT_FALSE(manager->selectorObject->saveEnabled);
    ASSERT_NE(manager->glow, nullptr);
    EXPECT_FALSE(manager->glow->Is_on);
    EXPECT_TRUE(manager->glow->followsCursor);
    EXPECT_EQ(manager->glow->MaxParticles, 50);
    EXPECT_EQ(manager->glow->Z_Order, 150);
    EXPECT_EQ(ChildrenNamed(space, "Dummy_line"), 1u);
    for (const char* icon : {"Icon_0", "Icon_1", "Icon_2", "Icon_3"})
        EXPECT_EQ(ChildrenNamed(space, icon), 1u) << icon;
    EXPECT_EQ(Game::PreviewLine::Object()->owner, static_cast<GameObject*>(space));
    EXPECT_FALSE(Game::PreviewLine::Object()->saveEnabled);
}

TEST_F(BrushManagerTest, TheGlowTakesTheBrushColourWhileDrawing)
{
    // With bouncy as the sole brush it is also the current one, so no wheel turn is needed before
    // pressing.
    Load(Scene(Brushes(false, false, true)));
    Game::BrushManager* manager = Manager();
    MoveTo({0, 1});
    Press();
    Frame();
    ASSERT_TRUE(manager->drawing);
    EXPECT_TRUE(manager->glow->Is_on);
    // Colours are given as bytes and stored as fractions: 196 / 255 is about 0.769 and 100 / 255
    // about 0.392, hence the small tolerance.
    EXPECT_NEAR(manager->glow->MinStartColor.b, 196.0f / 255.0f, 1e-5f) << "bouncy blue";
    EXPECT_NEAR(manager->glow->MinEndColor.g, 100.0f / 255.0f, 1e-5f);
    MoveTo({1, 1.5f});
    Frame();
    // A double click ends the stroke here without a Release call, and the frame after it lets the
    // manager switch the glow off.
    DoubleClick();
    Frame();
    EXPECT_FALSE(manager->drawing);
    EXPECT_FALSE(manager->glow->Is_on);
}

TEST_F(BrushManagerTest, TheRightButtonErasesTheStrokesUnderTheCursor)
{
    Load(Scene());
    // The lines span x from -2 to -1 and from 1 to 2 at height 1, so the cursor stops at -1.5 and
    // 1.5 used below are their midpoints.
    GameObject* first = Line(-2.0f, 1.0f);
    GameObject* second = Line(1.0f, 1.0f);
    ASSERT_TRUE(first && second);
    // Hold both lines in place: they would fall from under the cursor.
    for (GameObject* line : {first, second})
        line->GetComponent<Rigidbody>()->body->SetType(b2_staticBody);
    MoveTo({-1.5f, 1.0f});
    Press(1);
    Frame();
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    EXPECT_EQ(Manager()->strokes[0], second);
    // The erased object is still readable here, because erasing only queues it. The pointer must
    // not be used after the later frames that delete it.
    EXPECT_TRUE(first->queuedForDestroy);
    EXPECT_TRUE(PhysicsManager::Instance()->BodiesAtPoint({-1.5f, 1.0f}).empty())
        << "an erased stroke is no longer found under the cursor";
    // There is no second press: the button is still down from before, so this shows that erasing
    // follows the held state and not just the moment of pressing.
    MoveTo({1.5f, 1.0f});
    Frame();
    EXPECT_TRUE(Manager()->strokes.empty()) << "sweeping with the button held erases each stroke touched";
    Release(1);
    Frame(2);
    EXPECT_EQ(Factory::Instance()->pendingDestroy.size(), 0u) << "the erased objects are deleted";
}

TEST_F(BrushManagerTest, OneButtonPressedWhileTheOtherIsHeldErasesEveryStroke)
{
    Load(Scene());
    Line(-3.0f, 2.0f);
    Line(0.0f, 2.0f);
    ASSERT_EQ(Manager()->strokes.size(), 2u);
    // Hold the right button over empty space first, then press the left one.
    MoveTo({3.5f, -1.0f});
    // The lines lie around x -3 to -2 and 0 to 1, well away from this point, so the right button
    // alone erases nothing. That leaves the later left press as the sole cause of the empty list.
    Press(1);
    Frame();
    EXPECT_EQ(Manager()->strokes.size(), 2u);
    Press(0);
    Frame();
    EXPECT_TRUE(Manager()->strokes.empty());
    EXPECT_FALSE(Manager()->drawing) << "the press that erased everything starts no stroke";
}

TEST_F(BrushManagerTest, PressingTheRightButtonWhileDrawingErasesEarlierStrokesButNotTheStrokeInProgress)
{
    Load(Scene());
    GameObject* earlier = Line(-3.0f, 2.0f);
    MoveTo({0.0f, 1.0f});
    Press();
    Frame();
    MoveTo({0.5f, 1.0f});
    Frame();
    // The stroke being drawn joins the list only when it ends. Erasing the whole list therefore
    // removes the earlier line and cannot reach the one in progress, which becomes the single
    // entry after the release.
    Press(1);
    Frame();
    EXPECT_TRUE(earlier->queuedForDestroy);
    EXPECT_TRUE(Manager()->strokes.empty());
    EXPECT_TRUE(Manager()->drawing) << "the stroke in progress goes on";
    Release(1);
    MoveTo({1.0f, 1.0f});
    Frame();
    Release();
    Frame();
    EXPECT_EQ(Manager()->strokes.size(), 1u);
}

TEST_F(BrushManagerTest, BodiesUnderTheCursorBlockAndEndRigidStrokesSensorsDoNot)
{
    struct Case
    {
        const char* name;
        std::string extra;
        Vec2 press;
        // Serves as the expected value for both the drawing flag and canDraw, so a blocked place
        // must refuse the stroke and also report that it does.
        bool starts;
    };
    const Case cases[] = {
        {"a crate", Crate("Crate", 0, 1, true), {0, 1}, false},
        {"the character itself", "", {-4.0f, -1.5f}, false},
        {"static ground", "", {0, -2.2f}, false},
        {"a sensor-only trigger",
         Object("Trigger", Transform(0, 1) + Body(true) + Box(1, 1, true)),
         {0, 1},
         true},
        {"a no-draw zone", NoDrawZone("Zone", 0, 1, 1), {0, 1}, false},
    };
    for (const Case& c : cases)
    {
        // A fresh scene per case keeps one case's obstacle, or a stroke it started, from blocking
        // the next press.
        Load(Scene(Brushes(true, false, false), c.extra));
        MoveTo(c.press);
        Frame();
        Press();
        Frame();
        EXPECT_EQ(Manager()->drawing, c.starts) << c.name;
        EXPECT_EQ(Manager()->canDraw, c.starts) << c.name;
        // Without this the button would still be down in the next case, and its Press would not be
        // a new press.
        Release();
        Frame();
    }
}

TEST_F(BrushManagerTest, MovingOntoABodyOrANoDrawZoneEndsTheStrokeAtOnce)
{
    for (const std::string& obstacle : {Crate("Crate", 2, 1, true), NoDrawZone("Zone", 2, 1, 1)})
    {
        Load(Scene(Brushes(true, false, false), obstacle));
        MoveTo({0.0f, 1.0f});
        Press();
        Frame();
        MoveTo({1.0f, 1.0f});
        Frame();
        EXPECT_TRUE(Manager()->drawing);
        // The button stays down, so the obstacle alone can end the stroke. The points between x 0
        // and 1 were already gathered and are enough to build one line.
        MoveTo({2.0f, 1.0f});
        Frame();
        EXPECT_FALSE(Manager()->drawing) << "the stroke ends while the button is still held";
        ASSERT_EQ(Manager()->strokes.size(), 1u) << "and is built from what was gathered";
        // Expecting 1 on both passes also relies on the counter starting again with each loaded
        // scene.
        EXPECT_EQ(Counter()->ended, 1);
        Release();
        Frame();
    }
}

TEST_F(BrushManagerTest, AStrokeDestroyedByAnyoneLeavesTheListBeforeItIsDeleted)
{
    Load(Scene());
    GameObject* first = Line(-3.0f, 2.0f);
    GameObject* second = Line(0.0f, 2.0f);
    // Destroy only queues the object, so a frame is run before the list is checked.
    first->Destroy();
    Frame();
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    EXPECT_EQ(Manager()->strokes[0], second);
    // Deleted at once without a Destroy, as a parent that goes deletes its children: the list forgets it
    // during the deletion.
    second->SetOwner(nullptr);
    // This deletes the object on the spot, so second is a dangling pointer from here on and only
    // the list's size may be checked.
    Factory::Instance()->DestroyNow(second);
    EXPECT_TRUE(Manager()->strokes.empty());
    Frame(2);
    // A right click and an erase-all over the place find nothing to touch.
    MoveTo({0.5f, 2.0f});
    Press(1);
    Frame();
    Press(0);
    Frame();
    EXPECT_TRUE(Manager()->strokes.empty());
}

TEST_F(BrushManagerTest, ASecondManagerDrawsOnAfterTheFirstOneTookThePreviewAway)
{
    // The helper's manager has no brushes and stands at x 4, clear of the stroke at height 1, so
    // it takes part only through the preview it shares.
    Load(Scene(Brushes(true, false, false),
               Object("Helper", Transform(4, -1.5f) + Body(false, true) + Box(0.5f, 1.0f) +
                                    "<Game::BrushManager>" + Brushes(false, false, false) +
                                    "</Game::BrushManager>")));
    Space* space = Engine::Scene::Instance()->FindSpace("Space_1");
    ASSERT_EQ(ChildrenNamed(space, "Dummy_line"), 1u) << "the preview is shared";
    MoveTo({0.0f, 1.0f});
    Press();
    Frame();
    MoveTo({0.5f, 1.0f});
    Frame();
    ASSERT_TRUE(Manager()->drawing);
    GameObject* helper = Find("Space_1/Helper");
    helper->Destroy(); // its manager shuts down and destroys the shared preview
    // Checked before a frame runs: the shared pointer has to be cleared during Destroy itself,
    // since the first manager would otherwise use the old object on its next update.
    EXPECT_EQ(Game::PreviewLine::Object(), nullptr);
    MoveTo({1.0f, 1.0f});
    Frame();
    ASSERT_NE(Game::PreviewLine::Object(), nullptr) << "the stroke in progress gets a new preview";
    EXPECT_TRUE(Game::PreviewLine::Sprite()->IsEnabled());
    // A non-empty mesh shows that the replacement preview is filled from the stroke's points in
    // the same frame, not left blank until a later one.
    EXPECT_GT(Game::PreviewLine::Sprite()->mesh->indexCount, 0u);
    MoveTo({1.5f, 1.0f});
    Frame();
    Release();
    Frame();
    EXPECT_EQ(Manager()->strokes.size(), 1u);
    EXPECT_EQ(ChildrenNamed(space, "Dummy_line"), 1u) << "the old preview is gone, the new one stays";
}

TEST_F(BrushManagerTest, ASceneChangeInTheMiddleOfAStrokeLeavesNoDanglingPreview)
{
    Load(Scene());
    MoveTo({0.0f, 1.0f});
    Press();
    Frame();
    MoveTo({0.5f, 1.0f});
    Frame();
    // Loads over a running stroke with no release in between. The preview is reached through
    // static functions, so a pointer kept from the old space would survive into the new scene.
    Load(Scene());
    ASSERT_NE(Game::PreviewLine::Object(), nullptr);
    EXPECT_EQ(Game::PreviewLine::Object()->owner,
              static_cast<GameObject*>(Engine::Scene::Instance()->FindSpace("Space_1")))
        << "the new scene's manager made a preview in the new space";
    MoveTo({1.0f, 1.0f});
    Frame();
    EXPECT_FALSE(Manager()->drawing) << "the button is still held: no new stroke starts without a press";
}

TEST_F(BrushManagerTest, ReadingTheKeysAddsAndRemovesBrushesOnce)
{
    Load(Scene(Brushes(true, false, true)));
    Game::BrushManager* manager = Manager();
    ASSERT_EQ(manager->brushes.size(), 2u);
    struct Case
    {
        const char* xml;
        std::vector<int> kinds;
    };
    // The cases build on each other, as the manager is never reloaded. From rigid and bouncy, the
    // first leaves rigid; the second adds chain; the third and fourth change nothing; the last
    // drops rigid and appends bouncy, giving chain, bouncy. A key that is absent leaves its brush
    // alone, so reordering the cases breaks them.
    const Case cases[] = {
        {"<BouncyBrush value=\"false\"/>", {Game::RigidKind}},
        {"<ChainBrush value=\"true\"/>", {Game::RigidKind, Game::ChainKind}},
        {"<ChainBrush value=\"true\"/>", {Game::RigidKind, Game::ChainKind}},
        {"<Unrelated value=\"1\"/>", {Game::RigidKind, Game::ChainKind}},
        {"<RigidBrush value=\"false\"/><BouncyBrush value=\"true\"/>", {Game::ChainKind, Game::BouncyKind}},
    };
    for (const Case& c : cases)
    {
        XMLSerializer reader(XMLSerializer::Reading);
        const std::string text = std::string("<Game::BrushManager>") + c.xml + "</Game::BrushManager>";
        ASSERT_TRUE(reader.LoadText(text.c_str(), text.size()));
        manager->Deserialize(reader);
        std::vector<int> kinds;
        for (const auto& brush : manager->brushes)
            kinds.push_back(brush->kind);
        EXPECT_EQ(kinds, c.kinds) << c.xml;
    }
}

TEST_F(BrushManagerTest, TheBounceSettingsAreReadAndWritten)
{
    // The extra keys are joined to the brush flags so that they land inside the manager's own
    // element, where it reads them.
    Load(Scene(Brushes(true, false, false) +
               "<MaxHeight value=\"20\"/><MinHeight value=\"2\"/><Bounciness value=\"1.5\"/>"));
    EXPECT_FLOAT_EQ(BounceSettings::MaxHeight(), 20.0f);
    EXPECT_FLOAT_EQ(BounceSettings::MinHeight(), 2.0f);
    EXPECT_FLOAT_EQ(BounceSettings::Bounciness(), 1.5f);
    // Dividing by 4.9, half of 9.8, gives the squared time to fall 20 units; the root times 9.8 is
    // the matching speed, about 19.8.
    EXPECT_NEAR(BounceSettings::MaxUpSpeed(), std::sqrt(20.0f / 4.9f) * 9.8f, 1e-4f);
    XMLSerializer writer(XMLSerializer::Writing);
    ISerializer* node = writer.CreateChild("Game::BrushManager");
    Manager()->Serialize(*node);
    writer.CloseChild(node);
    const std::string text = writer.ToText();
    // The three number patterns stop before the closing quote, so trailing decimals in the written
    // text do not matter.
    for (const char* expected :
         {"<RigidBrush value=\"true\"/>", "<ChainBrush value=\"false\"/>", "<BouncyBrush value=\"false\"/>",
          "<MaxHeight value=\"20", "<MinHeight value=\"2", "<Bounciness value=\"1.5"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(BrushManagerTest, AddBrushGivesTheBrushAndAFeatherOnlyOnce)
{
    Load(Scene(Brushes(false, false, false)));
    Game::BrushManager* manager = Manager();
    Frame();
    EXPECT_FALSE(manager->canDraw);
    // The repeat of a kind already held and the unknown kind 7 must both be ignored, which leaves
    // one brush and one feather.
    manager->AddBrush(Game::ChainKind);
    manager->AddBrush(Game::ChainKind);
    manager->AddBrush(7);
    ASSERT_EQ(manager->brushes.size(), 1u);
    EXPECT_EQ(Counter()->feathers, 1);
    manager->AddBrush(Game::RigidKind);
    manager->AddBrush(Game::BouncyKind);
    EXPECT_EQ(Counter()->feathers, 3);
    Counter()->feathers = 3;
    // Emptying the list makes the rigid brush count as new again, so only the limit keeps the
    // feather count from reaching four.
    manager->brushes.clear();
    manager->AddBrush(Game::RigidKind);
    EXPECT_EQ(Counter()->feathers, 3) << "no more than three feathers";
}

TEST_F(BrushManagerTest, WithoutBrushesNothingCanBeDrawnAndTheCursorShowsTheCross)
{
    Load(Scene(Brushes(false, false, false)));
    MoveTo({0.0f, 1.0f});
    Press();
    Frame();
    EXPECT_FALSE(Manager()->drawing);
    // Slot 1 is the icon shown at the cursor. The button is still down, which selects the pressed
    // picture of the cross.
    const auto& slot = Manager()->selector->slots[1];
    ASSERT_NE(slot.sprite, nullptr);
    EXPECT_EQ(slot.sprite->Texture.lock()->name, "./data/Textures/UI/UI_CrossClick.png");
}

} // namespace Testing
