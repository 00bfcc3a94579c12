// Ctrl+Z with the shipped character: the player's own strokes go back newest first, never past a
// checkpoint and never a piece the level placed.
#include "../drawing/DrawingFixture.h"
#include "support/ScenePlayer.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/ErasedLine.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

#include <algorithm>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

namespace
{
/// A checkpoint zone 1 x 2 standing on the ground at x.
std::string Checkpoint(float x)
{
    return Object("Check", Transform(x, -1.0f) + Body(true) + Box(1.0f, 2.0f, true) + "<Game::CheckPoint/>");
}
} // namespace

class UndoTest : public DrawingTest
{
  protected:
    /// The level, with the shipped character past its first frames.
    void Start(const std::string& extra)
    {
        Load(MainCamera() + Ground(-2.0f) + XmlPieces::ShippedPlayer(-4.0f, -1.4f) + extra);
        ASSERT_NE(Manager(), nullptr) << "the character carries a brush manager";
        Frame(10);
    }
    /// Draws a short horizontal rigid line at height y from x to x + 1, held still, and returns it.
    GameObject* Line(float x, float y)
    {
        const size_t before = Manager()->strokes.size();
        Drag({x, y}, {{x + 0.5f, y}, {x + 1.0f, y}});
        Frame();
        EXPECT_EQ(Manager()->strokes.size(), before + 1) << "line at (" << x << ", " << y << ")";
        if (Manager()->strokes.size() != before + 1)
            return nullptr;
        GameObject* stroke = Manager()->undoHistory.back();
        stroke->GetComponent<Rigidbody>()->body->SetType(b2_staticBody);
        return stroke;
    }
    void CtrlZ()
    {
        KeyDown(Key::Control);
        Frame();
        KeyDown(Key::Letter('Z'));
        Frame();
        KeyUp(Key::Letter('Z'));
        KeyUp(Key::Control);
        Frame();
    }
    bool Listed(const GameObject* stroke) const
    {
        const auto& strokes = Manager()->strokes;
        return std::find(strokes.begin(), strokes.end(), stroke) != strokes.end();
    }
    /// Dissolves playing under the space: objects whose ErasedLine is in dissolve mode.
    size_t Dissolves() const
    {
        const GameObject* space = Engine::Scene::Instance()->FindSpace("Space_1");
        return static_cast<size_t>(std::count_if(space->children.begin(), space->children.end(),
                                                 [](const GameObject* child)
                                                 {
                                                     const auto* erased = child->GetComponent<Game::ErasedLine>();
                                                     return erased && erased->dissolve && !child->queuedForDestroy;
                                                 }));
    }
};

TEST_F(UndoTest, FiveStrokesThreeUndoneLeaveTheFirstTwoAndEachUndoPlaysTheDissolve)
{
    Start(Crate("Placed", 3.5f, 1.0f, true));
    if (HasFatalFailure())
        return;
    std::vector<GameObject*> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back(Line(-3.0f + 1.3f * static_cast<float>(i), 1.5f - 0.3f * static_cast<float>(i % 2)));
    ASSERT_EQ(Manager()->strokes.size(), 5u);
    for (int undone = 1; undone <= 3; ++undone)
    {
        CtrlZ();
        EXPECT_EQ(Dissolves(), static_cast<size_t>(undone))
            << "undo " << undone << " dissolves the stroke it takes back";
    }
    ASSERT_EQ(Manager()->strokes.size(), 2u);
    EXPECT_TRUE(Listed(lines[0]) && Listed(lines[1])) << "the two oldest strokes remain";
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(Listed(lines[static_cast<size_t>(i)])) << "stroke " << i << " was taken back";
    // A Z without Ctrl, or the Ctrl alone, takes nothing back.
    KeyDown(Key::Letter('Z'));
    Frame();
    KeyUp(Key::Letter('Z'));
    KeyDown(Key::Control);
    Frame(2);
    KeyUp(Key::Control);
    Frame();
    EXPECT_EQ(Manager()->strokes.size(), 2u);
    // Past the player's strokes, undo leaves what the level placed.
    for (int i = 0; i < 4; ++i)
        CtrlZ();
    EXPECT_TRUE(Manager()->strokes.empty());
    ASSERT_NE(Find("Space_1/Placed"), nullptr);
    EXPECT_FALSE(Find("Space_1/Placed")->queuedForDestroy) << "a piece of the level is never undone";
}

TEST_F(UndoTest, UndoNeverCrossesTheCheckpointTheCharacterReached)
{
    Start(Checkpoint(4.0f));
    if (HasFatalFailure())
        return;
    GameObject* before1 = Line(-3.0f, 1.5f);
    GameObject* before2 = Line(-1.5f, 1.5f);
    ASSERT_TRUE(before1 && before2);
    // The character steps into the checkpoint (held in place there: the zone is what matters).
    Find("Space_1/Player")->GetComponent<Rigidbody>()->body->SetTransform({4.0f, -1.4f}, 0.0f);
    Frame(3);
    ASSERT_FALSE(ScenePlayer::Controller()->RespawnPoint().x < 3.0f) << "the checkpoint was reached";
    GameObject* after = Line(0.0f, 1.5f);
    ASSERT_NE(after, nullptr);
    for (int i = 0; i < 3; ++i)
        CtrlZ();
    EXPECT_FALSE(Listed(after)) << "the stroke drawn after the checkpoint is taken back";
    EXPECT_TRUE(Listed(before1) && Listed(before2)) << "strokes drawn before the checkpoint stay";
}

} // namespace Testing
