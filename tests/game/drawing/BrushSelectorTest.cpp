/*
 * Tests the ring of brush icons around the cursor: which icons it shows, how it opens, turns and
 * closes, and when it must stay shut. Tests load a small scene, queue mouse input and run whole
 * frames, then read the selector's slots directly. Slot 1 is the cursor icon, slots 0 and 2 are
 * the previous and next brush, and slot 3 is a spare. Input takes effect only in the next Frame,
 * so the order of queueing and running frames matters.
 */
#include "DrawingFixture.h"

#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/BrushSelector.h"
#include "game/drawing/IBrush.h"

#include <cmath>
#include <string>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
// Paths are compared as whole strings with the texture's name, so they have to match its spelling,
// including the leading "./".
constexpr const char* Rigid = "./data/Textures/UI/UI_Rigid.png";
constexpr const char* Chain = "./data/Textures/UI/UI_Chain.png";
constexpr const char* Bouncy = "./data/Textures/UI/UI_Bouncy.png";

// The player stands well to the left, away from the points near x = 1 to 3 where the tests put the
// cursor. The extra text takes further objects such as a crate or a zone.
std::string SelectorScene(const std::string& brushes, const std::string& extra = "")
{
    return MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, brushes) + extra;
}

/// Frames in a number of seconds at 60 frames a second.
int Frames(float seconds)
{
    // Rounds instead of cutting off, because a product such as 0.15f * 60 may fall just beside 9
    // and truncation could then lose a frame.
    return static_cast<int>(std::lround(seconds * 60.0f));
}
} // namespace

// Gives tests short access to the selector's slots. The helpers go through the player's
// BrushManager, so a scene has to be loaded and the player must still exist.
class BrushSelectorTest : public DrawingTest
{
  protected:
    Game::BrushSelector& Selector() const { return *Manager()->selector; }
    // A missing sprite or an expired texture gives "(none)", so a failed comparison prints
    // something readable instead of reading through a null pointer.
    std::string Shown(size_t slot) const
    {
        const auto* sprite = Selector().slots[slot].sprite;
        const auto texture = sprite ? sprite->Texture.lock() : nullptr;
        return texture ? texture->name : std::string("(none)");
    }
    bool Visible(size_t slot) const { return Selector().slots[slot].sprite->IsEnabled(); }
    Vec2 Position(size_t slot) const
    {
        const auto& local = Selector().slots[slot].transform->local;
        return {local.translateX, local.translateY};
    }
    /// Opens the selector with a wheel notch at (x, y) and waits until it has unfolded.
    void Open(Vec2 at = {1.0f, 1.0f})
    {
        // The cursor gets a frame of its own before the wheel turns, so the notch is handled with
        // the cursor already in place. The 0.25 s afterwards are 15 frames, enough for the ring to
        // unfold.
        MoveTo(at);
        Frame();
        Wheel(1.0f);
        Frame();
        ASSERT_TRUE(Selector().open);
        Frame(Frames(0.25f));
        ASSERT_TRUE(Selector().expanded);
    }
};

TEST_F(BrushSelectorTest, TheCurrentBrushIconIsTheCursor)
{
    Load(SelectorScene(Brushes(true, true, false)));
    MoveTo({1.0f, 2.0f});
    Frame(2);
    EXPECT_EQ(Shown(1), Rigid);
    EXPECT_TRUE(Visible(1));
    EXPECT_FALSE(Visible(0));
    EXPECT_FALSE(Visible(2));
    EXPECT_FALSE(Visible(3));
    EXPECT_NEAR(Position(1).x, 1.0f, 1e-4f);
    EXPECT_NEAR(Position(1).y, 2.0f, 1e-4f);
    const auto& scale = Selector().slots[1].transform->local;
    // The fixture maps 100 pixels to one unit, so 50 pixels are a scale of 0.5.
    EXPECT_NEAR(scale.scaleX, 0.5f, 1e-4f) << "50 pixels of the 960-wide view";
    Press();
    Frame();
    EXPECT_EQ(Shown(1), "./data/Textures/UI/UI_RigidClick.png") << "pressed while drawing";
    Release();
    Frame();
    EXPECT_EQ(Shown(1), Rigid);
}

// The cross depends on what lies under the cursor, not on the chosen brush. It has its own pressed
// picture, and the brush icon returns as soon as the cursor leaves the crate.
TEST_F(BrushSelectorTest, WhereNothingCanBeDrawnTheCursorIsACross)
{
    Load(SelectorScene(Brushes(true, false, false), Crate("Crate", 2.0f, 1.0f, true)));
    MoveTo({2.0f, 1.0f});
    Frame(2);
    EXPECT_EQ(Shown(1), "./data/Textures/UI/UI_Cross.png");
    Press();
    Frame();
    EXPECT_EQ(Shown(1), "./data/Textures/UI/UI_CrossClick.png");
    Release();
    MoveTo({0.0f, 1.0f});
    Frame();
    EXPECT_EQ(Shown(1), Rigid) << "back over empty space";
}

// Runs with one, two and three brushes, since wrapping round is where a small count differs: with
// one brush the three visible slots show the same icon and a turn leads back to the same brush.
TEST_F(BrushSelectorTest, TheWheelCyclesThroughTheBrushes)
{
    struct Case
    {
        std::string brushes;
        std::vector<std::string> icons; // in brush order
    };
    const Case cases[] = {
        {Brushes(true, false, false), {Rigid}},
        {Brushes(true, true, false), {Rigid, Chain}},
        {Brushes(true, true, true), {Rigid, Chain, Bouncy}},
    };
    for (const Case& c : cases)
    {
        Load(SelectorScene(c.brushes));
        Open();
        const int n = static_cast<int>(c.icons.size());
        // Wraps an index in both directions. In C++ -1 % 3 is -1, so n is added before the second
        // remainder, which gives 2, the last brush.
        auto icon = [&](int i) { return c.icons[static_cast<size_t>(((i % n) + n) % n)]; };
        EXPECT_EQ(Shown(0), icon(-1)) << n << " brushes: the previous one on the left";
        EXPECT_EQ(Shown(1), icon(0)) << n << " brushes";
        EXPECT_EQ(Shown(2), icon(1)) << n << " brushes: the next one on the right";
        EXPECT_TRUE(Visible(0));
        EXPECT_TRUE(Visible(2));
        // Four turns pass the end of the list even with three brushes: the current index goes 1,
        // 2, 0, 1.
        for (int turn = 1; turn <= 4; ++turn)
        {
            Wheel(1.0f);
            Frame();
            EXPECT_TRUE(Selector().rotating);
            Frame(Frames(0.25f));
            EXPECT_FALSE(Selector().rotating);
            EXPECT_EQ(Manager()->currentBrush, turn % n) << n << " brushes, turn " << turn;
            EXPECT_EQ(Shown(1), icon(turn)) << n << " brushes, turn " << turn;
            EXPECT_EQ(Shown(0), icon(turn - 1));
            EXPECT_EQ(Shown(2), icon(turn + 1));
            EXPECT_FALSE(Visible(3)) << "the spare hides after each turn";
        }
        Wheel(-1.0f);
        Frame();
        Frame(Frames(0.25f));
        // After four turns forward and one back the net count is 3: index 0 with one or three
        // brushes, index 1 with two.
        EXPECT_EQ(Manager()->currentBrush, 3 % n) << n << " brushes, backwards";
        EXPECT_EQ(Shown(1), icon(3));
    }
}

// Counted in frames from the opening notch, the checks fall at frame 7 (half unfolded), 16
// (unfolded), 70 (still held), 82 (closing) and 97 (closed). A change to the selector's times has
// to keep to these windows.
TEST_F(BrushSelectorTest, OpeningHoldingAndClosingFollowTheTimes)
{
    Load(SelectorScene(Brushes(true, true, true)));
    MoveTo({1.0f, 1.0f});
    Frame();
    Wheel(1.0f);
    Frame();
    ASSERT_TRUE(Selector().open);
    EXPECT_EQ(Manager()->currentBrush, 0) << "the notch that opens does not turn";
    Frame(Frames(0.1f));
    const Vec2 half = Position(0);
    constexpr float Grown = Game::BrushSelector::RingScale;
    EXPECT_FALSE(Selector().expanded);
    // Halfway, the side icon must lie strictly between the cursor at x = 1 and its final place,
    // which rules out both a jump and an icon that does not move.
    EXPECT_GT(half.x, 1.0f - 0.25f * Grown);
    EXPECT_LT(half.x, 1.0f) << "the side icons slide out";
    EXPECT_GT(Selector().slots[0].sprite->Color.a, 0.2f);
    EXPECT_LT(Selector().slots[0].sprite->Color.a, 0.8f) << "and fade in";
    Frame(Frames(0.15f));
    EXPECT_TRUE(Selector().expanded);
    // Open, the ring is RingScale times the closed one about the cursor.
    EXPECT_NEAR(Position(0).x, 1.0f - 0.25f * Grown, 1e-3f) << "slot 0 at (-h.y, h.x) from the cursor";
    EXPECT_NEAR(Position(0).y, 1.0f + 0.25f * Grown, 1e-3f);
    EXPECT_NEAR(Position(2).x, 1.0f + 0.25f * Grown, 1e-3f);
    EXPECT_NEAR(Position(2).y, 1.0f - 0.25f * Grown, 1e-3f);
    // A side icon has 0.45 of the cursor icon's scale of 0.5, which is 0.225 before the ring's
    // growth.
    EXPECT_NEAR(Selector().slots[0].transform->local.scaleX, 0.225f * Grown, 1e-4f) << "side icons at 0.45 size";
    EXPECT_NEAR(Selector().slots[1].transform->local.scaleX, 0.5f * Grown, 1e-4f) << "the cursor icon grown";
    Frame(Frames(0.9f));
    EXPECT_TRUE(Selector().open) << "held open for a second without the wheel";
    Frame(Frames(0.2f));
    EXPECT_FALSE(Selector().holding) << "then it closes";
    Frame(Frames(0.25f));
    EXPECT_FALSE(Selector().open);
    EXPECT_FALSE(Visible(0));
    EXPECT_FALSE(Visible(2));
    EXPECT_NEAR(Position(1).x, 1.0f, 1e-4f);
    EXPECT_NEAR(Selector().slots[1].transform->local.scaleX, 0.5f, 1e-4f) << "closed, the cursor is its own size";
}

TEST_F(BrushSelectorTest, TheOpenRingNamesTheCurrentBrushBelowItOnTheLeft)
{
    Load(SelectorScene(Brushes(true, true, true)));
    MoveTo({1.0f, 1.0f});
    Frame();
    const auto& name = Selector().name;
    ASSERT_NE(name.sprite, nullptr);
    EXPECT_FALSE(name.sprite->IsEnabled()) << "closed, no name";
    const auto nameOf = [&]
    {
        const auto texture = name.sprite->Texture.lock();
        return texture ? texture->name : std::string("(none)");
    };
    // Looks up the brush that is current at the time of the call, so the same lambda serves before
    // and after the turn.
    const auto expected = [&]
    { return std::string(Game::BrushSelector::NameTexture(Manager()->brushes[Manager()->currentBrush]->kind)); };
    Open();
    EXPECT_TRUE(name.sprite->IsEnabled());
    EXPECT_EQ(nameOf(), expected());
    const auto& plate = name.transform->local;
    // The translation is the centre and the scale the full size, so centre plus half the scale is
    // the right or upper edge. The comparisons below use the same rule.
    EXPECT_LT(plate.translateX + plate.scaleX / 2, 1.0f) << "it ends left of the cursor";
    EXPECT_LT(plate.translateY + plate.scaleY / 2, 1.0f) << "below it";
    EXPECT_GT(plate.scaleX, Selector().slots[1].transform->local.scaleX) << "wider than the icon";
    // Side icons do not cover it: slot 0 is up left, slot 2 down right.
    EXPECT_GT(Position(0).y - Selector().slots[0].transform->local.scaleY / 2, plate.translateY + plate.scaleY / 2);
    EXPECT_GT(Position(2).x - Selector().slots[2].transform->local.scaleX / 2, plate.translateX + plate.scaleX / 2);

    const std::string before = nameOf();
    Wheel(1.0f);
    Frame();
    Frame(Frames(0.25f));
    EXPECT_EQ(nameOf(), expected()) << "the name follows the turn";
    EXPECT_NE(nameOf(), before);
    for (const int kind : {Game::RigidKind, Game::ChainKind, Game::BouncyKind})
        EXPECT_NE(Game::BrushSelector::NameTexture(kind), nullptr);
    // A kind that does not exist has no name texture and gives null.
    EXPECT_EQ(Game::BrushSelector::NameTexture(-1), nullptr);

    // The 90 frames cover the remaining hold time and the folding together.
    Frame(Frames(1.5f));
    EXPECT_FALSE(Selector().open);
    EXPECT_FALSE(name.sprite->IsEnabled()) << "closed again, no name";
}

// A single frame has to be enough here, unlike the slow folding when the hold time runs out. The
// ring must not be in the way of a stroke or stay open where drawing is impossible.
TEST_F(BrushSelectorTest, StartingAStrokeOrLosingTheDrawableAreaClosesAtOnce)
{
    Load(SelectorScene(Brushes(true, true, false), Crate("Crate", 3.0f, 1.0f, true)));
    Open();
    Press();
    Frame();
    EXPECT_TRUE(Manager()->drawing);
    EXPECT_FALSE(Selector().open);
    EXPECT_FALSE(Visible(0));
    Release();
    Frame();
    Open();
    MoveTo({3.0f, 1.0f});
    Frame();
    EXPECT_FALSE(Selector().open) << "the cursor on a crate closes the selector";
    EXPECT_EQ(Shown(1), "./data/Textures/UI/UI_Cross.png");
}

// The notch must neither open the ring nor change the brush while the cursor is inside the zone.
TEST_F(BrushSelectorTest, TheWheelOverANoDrawZoneDoesNotOpenTheSelector)
{
    Load(SelectorScene(Brushes(true, true, false), NoDrawZone("Zone", 1.0f, 1.0f, 2.0f)));
    MoveTo({1.0f, 1.0f});
    Frame();
    Wheel(1.0f);
    Frame();
    EXPECT_FALSE(Selector().open);
    EXPECT_EQ(Manager()->currentBrush, 0);
}

TEST_F(BrushSelectorTest, TheIconsGoWithTheManager)
{
    Load(SelectorScene(Brushes(true, false, false)));
    GameObject* icon = Selector().slots[1].icon;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, "Icon_1");
    EXPECT_FALSE(icon->saveEnabled);
    Find("Space_1/Player")->Destroy();
    // Checked before any frame runs, while the destroyed objects are only queued. After the frames
    // the icons are looked up by path, not through the old pointer.
    EXPECT_TRUE(icon->queuedForDestroy) << "the selector's shutdown destroys its icons";
    Frame(2);
    EXPECT_EQ(Find("Space_1/BrushSelector"), nullptr);
    EXPECT_EQ(Find("Space_1/Icon_1"), nullptr);
    EXPECT_EQ(Find("Space_1/Dummy_line"), nullptr);
}

} // namespace Testing
