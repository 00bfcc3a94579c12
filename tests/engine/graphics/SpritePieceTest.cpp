// The plain quads code draws for itself: made with the modulating program at their layer, placed,
// faded out of sight and destroyed together.
#include "support/GLSceneTest.h"

#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpritePiece.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/objects/UnsavedObject.h"
#include "engine/resources/ResourceReference.h"

#include <array>

using namespace Engine;

namespace Testing
{

class SpritePieceTest : public GLSceneTest
{
};

TEST_F(SpritePieceTest, APieceDrawsItsTextureWhereItIsPlacedAndFadesOutOfSight)
{
    Space* space = AddSpace("Space_1");
    AddCamera(space);
    space->Initialize();
    const std::string red = SolidTexture("red", {255, 0, 0, 255});
    Sprite* piece = SpritePiece::Make("Piece", red.c_str(), 7, "Test piece");
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(piece->owner->saveEnabled);
    EXPECT_EQ(piece->Z_Order, 7);
    EXPECT_EQ(piece->GetMesh()->name, SpritePiece::MeshPath);
    EXPECT_EQ(piece->ProgramShader.lock()->name, SpritePiece::ProgramPath);
    EXPECT_EQ(piece->Texture.lock()->name, red);
    EXPECT_TRUE(SpritePiece::Place(*piece, {-1.0f, 0.5f}, {1.0f, 1.0f}, 0.3f));
    const Transform2D& local = piece->owner->GetComponent<TransformComp>()->local;
    EXPECT_EQ(local, (Transform2D{-1.0f, 0.5f, 1.0f, 1.0f, 0.3f}));
    SpritePiece::Place(*piece, {-1.0f, 0.0f}, {1.0f, 1.0f});
    UnsavedObject::Attach(space, piece);
    RenderFrame();
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1, 0), {0, 0, 0, 255}));

    SpritePiece::Fade(*piece, 0.5f);
    EXPECT_TRUE(piece->IsEnabled());
    RenderFrame();
    const Pixel half = WindowPixelAtWorld(-1, 0);
    EXPECT_NEAR(half[0], 128, 3) << "half the red over the black";
    EXPECT_EQ(half[1], 0);
    EXPECT_EQ(half[2], 0);
    SpritePiece::Fade(*piece, 0.0f);
    EXPECT_FALSE(piece->IsEnabled()) << "a clear piece is not drawn at all";
    SpritePiece::Fade(*piece, 1.0f);
    EXPECT_TRUE(piece->IsEnabled());
}

TEST_F(SpritePieceTest, DestroyingThePiecesDestroysTheirObjectsAndForgetsThem)
{
    Space* space = AddSpace("Space_1");
    space->Initialize();
    std::array<Sprite*, 3> pieces{};
    for (size_t i = 0; i < 2; ++i)
    {
        pieces[i] = SpritePiece::Make("Piece", Sprite::DefaultTexturePath, 0, "Test piece");
        ASSERT_NE(pieces[i], nullptr);
        UnsavedObject::Attach(space, pieces[i]);
    }
    GameObject* first = pieces[0]->owner;
    GameObject* second = pieces[1]->owner;
    SpritePiece::DestroyAll(pieces);
    EXPECT_EQ(pieces, (std::array<Sprite*, 3>{})) << "the empty slot is no trouble";
    EXPECT_TRUE(first->queuedForDestroy);
    EXPECT_TRUE(second->queuedForDestroy);
}

} // namespace Testing
