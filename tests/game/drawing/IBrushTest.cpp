// The shared preview line takes each brush's look as a stroke begins: texture, glow, program and tint.
#include "DrawingFixture.h"

#include "engine/core/KeyCodes.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/BouncyBrush.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/ChainBrush.h"
#include "game/drawing/IBrush.h"
#include "game/drawing/PreviewLine.h"
#include "game/drawing/RigidBrush.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

class IBrushTest : public DrawingTest
{
  protected:
    // Writes the index straight into the manager, so no key or wheel input is involved. If the
    // manager holds no brush of this kind the old selection silently stays, and if it held two the
    // later one would win, since the loop does not stop at a match.
    void SelectBrush(int kind)
    {
        Game::BrushManager* manager = Manager();
        for (size_t i = 0; i < manager->brushes.size(); ++i)
            if (manager->brushes[i]->kind == kind)
                manager->currentBrush = static_cast<int>(i);
    }
};

TEST_F(IBrushTest, EveryStrokeBeginsWithItsBrushsPreviewLook)
{
    struct Case
    {
        const char* name;
        int kind;
        bool shift;
        const char* texture;
        // Null means the preview must carry no glow texture at all.
        const char* glow;
        const char* program;
        float alpha;
    };
    // In this order on one preview line: the disc follows a line that had a glow, the chain a disc
    // that had none.
    const Case cases[] = {
        {"rigid line", Game::RigidKind, false, Game::RigidBrush::PreviewTexture,
         Game::RigidBrush::ContourTexture, Game::RigidBrush::GlowProgram, Game::RigidBrush::LineAlpha(0)},
        {"rigid disc", Game::RigidKind, true, Game::RigidBrush::DiscTexture, nullptr,
         Game::RigidBrush::DiscProgram, 1.0f},
        {"chain", Game::ChainKind, false, Game::ChainBrush::PreviewTexture, Game::ChainBrush::ContourTexture,
         Game::ChainBrush::GlowProgram, Game::ChainBrush::PreviewAlpha(0)},
        {"bouncy line", Game::BouncyKind, false, Game::BouncyBrush::PreviewTexture,
         Game::BouncyBrush::ContourTexture, Game::BouncyBrush::GlowProgram, 1.0f},
    };
    // All three brushes are handed to the player because SelectBrush leaves the selection alone
    // when a kind is missing.
    Load(MainCamera() + Ground(-2.0f) + Player(-4.0f, -1.5f, Brushes(true, true, true)));
    for (const Case& c : cases)
    {
        // The checks below compare locked references with cache lookups. Were a resource not
        // loaded, both sides could be null and compare equal, so its presence is established
        // first.
        ASSERT_NE(ResourceReference::Cached<Texture>(c.texture), nullptr) << c.name;
        ASSERT_NE(ResourceReference::Cached<ProgramShader>(c.program), nullptr) << c.name;
        SelectBrush(c.kind);
        // Shift goes down before the press, so the frame that starts the stroke already sees it
        // held; this is what separates the disc case from the rigid line.
        if (c.shift)
            KeyDown(Key::Shift);
        MoveTo({0.0f, 1.0f});
        Press();
        Frame();
        ASSERT_TRUE(Manager()->drawing) << c.name;
        const MultiMeshSprite* preview = Game::PreviewLine::Sprite();
        ASSERT_NE(preview, nullptr) << c.name;
        EXPECT_TRUE(preview->IsEnabled()) << c.name;
        EXPECT_EQ(preview->Texture.lock(), ResourceReference::Cached<Texture>(c.texture)) << c.name;
        if (c.glow)
            EXPECT_EQ(preview->glowTexture.lock(), ResourceReference::Cached<Texture>(c.glow)) << c.name;
        else
            EXPECT_TRUE(preview->glowTexture.expired()) << c.name << ": no glow";
        EXPECT_EQ(preview->ProgramShader.lock(), ResourceReference::Cached<ProgramShader>(c.program))
            << c.name;
        EXPECT_EQ(preview->Color, (Color{1.0f, 1.0f, 1.0f, c.alpha})) << c.name;
        // The stroke ends without the cursor having moved. The frame after it handles the release
        // and the raised Shift together, so the next case starts with a fresh press and no
        // modifier left over.
        Release();
        if (c.shift)
            KeyUp(Key::Shift);
        Frame();
    }
}

} // namespace Testing
