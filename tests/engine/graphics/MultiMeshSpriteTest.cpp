#include "support/GLSceneTest.h"

#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"

#include <GL/glew.h>
#include <stb_image_write.h>

using namespace Engine;

namespace Testing
{

namespace
{
constexpr Pixel Black{0, 0, 0, 255};
constexpr Pixel Red{255, 0, 0, 255};
constexpr Pixel Green{0, 255, 0, 255};

/// A ribbon from x = -2 to 2 and y = -0.25 to 0.25 as two quads, in the brushes' vertex order.
const std::vector<float> RibbonPoints{-2.0f, 0.25f, -2.0f, -0.25f, 0.0f, -0.25f, 0.0f, 0.25f,
                                      0.0f,  0.25f, 0.0f,  -0.25f, 2.0f, -0.25f, 2.0f, 0.25f};
const std::vector<uint32_t> RibbonIndices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
/// u across the whole ribbon: 0 at the left end, 1 at the right end.
const std::vector<Vec2> LeftToRight{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f},
                                    {0.5f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
} // namespace

class MultiMeshSpriteTest : public GLSceneTest
{
  protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        space = AddSpace("Space_1");
        AddCamera(space);
    }

    /// A two-texel texture, red on the left and green on the right, loaded into the cache.
    std::string RedGreenTexture() const
    {
        const std::string path = "./red_green.png";
        const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
        stbi_write_png(path.c_str(), 2, 1, 4, pixels, 8);
        ResourceManager::Instance()->Load(path);
        return path;
    }

    std::string CachedSolid(const std::string& name, Pixel rgba) const
    {
        const std::string path = SolidTexture(name, rgba);
        ResourceManager::Instance()->Load(path);
        return path;
    }

    /// A stroke object whose sprite owns a fresh mesh holding the ribbon.
    MultiMeshSprite* AddRibbon(const std::string& program, const std::string& texture,
                               const std::vector<Vec2>& uvs = LeftToRight)
    {
        GameObject* object = AddObject(space, "Stroke");
        auto* sprite = Factory::Instance()->AddComponent<MultiMeshSprite>(object);
        sprite->SetMesh(std::make_shared<Mesh>());
        sprite->GetMesh()->CreateFromData(RibbonPoints, RibbonIndices);
        sprite->CreateUVBuffer(uvs);
        sprite->ProgramShader = ResourceReference::Cached<ProgramShader>(program);
        sprite->SetTexture(texture);
        return sprite;
    }

    /// Two frames: the viewport is first cleared in the frame after it was loaded.
    void RenderClean()
    {
        RenderFrame();
        RenderFrame();
    }

    Space* space = nullptr;
};

TEST_F(MultiMeshSpriteTest, TheRibbonIsTexturedThroughTheSpritesOwnCoordinates)
{
    MultiMeshSprite* sprite = AddRibbon("./data/Shaders/MultiMesh.program", RedGreenTexture());
    space->Initialize();
    RenderClean();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1.0f, 0.0f), Red)) << "u below 0.5 samples the left texel";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, 0.0f), Green)) << "u above 0.5 samples the right texel";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 0.5f), Black)) << "nothing outside the triangles";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-2.5f, 0.0f), Black));

    // New coordinates replace the old ones: the ribbon now shows the texture mirrored.
    std::vector<Vec2> mirrored = LeftToRight;
    for (Vec2& uv : mirrored)
        uv.x = 1.0f - uv.x;
    sprite->CreateUVBuffer(mirrored);
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1.0f, 0.0f), Green));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, 0.0f), Red));
}

TEST_F(MultiMeshSpriteTest, TheColoursAlphaFadesTheStroke)
{
    MultiMeshSprite* sprite = AddRibbon("./data/Shaders/MultiMesh.program", CachedSolid("red", Red));
    sprite->Color = {1.0f, 1.0f, 1.0f, 0.5f};
    space->Initialize();
    RenderClean();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), {128, 0, 0, 191}, 3)) << "half the red over black";
}

TEST_F(MultiMeshSpriteTest, AGlowTextureAddsLightAndRemovingItBindsOnlyTheMainTexture)
{
    const std::string glow = CachedSolid("blue", {0, 0, 255, 255});
    MultiMeshSprite* sprite =
        AddRibbon("./data/Shaders/MultiMeshGlow.program", CachedSolid("dark", {128, 0, 0, 255}));
    sprite->SetGlowTexture(glow);
    space->Initialize();
    RenderClean();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), {128, 0, 255, 255})) << "the glow's blue added";

    sprite->SetGlowTexture("0");
    EXPECT_TRUE(sprite->glowTexture.expired());
    // Whatever another renderer left on unit 1 must not shine through a sprite without glow.
    ResourceReference::Cached<Texture>(glow)->Bind(1);
    glActiveTexture(GL_TEXTURE0);
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.5f, 0.0f), {128, 0, 0, 255})) << "the main texture alone";
}

TEST_F(MultiMeshSpriteTest, DestroyingTheBuffersFreesTheStrokesMeshButNeverASharedOne)
{
    MultiMeshSprite* stroke = AddRibbon("./data/Shaders/MultiMesh.program", CachedSolid("red", Red));
    GameObject* other = AddObject(space, "Other");
    auto* onBasic = Factory::Instance()->AddComponent<MultiMeshSprite>(other);
    AddSprite(space, "Plain", {0.0f, 2.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    space->Initialize();
    ASSERT_EQ(onBasic->GetMesh(), ResourceReference::Default<Mesh>())
        << "a sprite given no mesh draws the quad";
    onBasic->CreateUVBuffer({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    RenderClean();
    ASSERT_TRUE(PixelNear(WindowPixelAtWorld(1.5f, 0.0f), Red));

    const std::shared_ptr<Mesh> strokeMesh = stroke->GetMesh();
    stroke->DestroyBuffers();
    onBasic->DestroyBuffers();
    EXPECT_EQ(stroke->uvBuffer, 0u);
    EXPECT_EQ(onBasic->uvBuffer, 0u);
    EXPECT_EQ(strokeMesh->vertexArray, 0u) << "the stroke's own mesh is released";
    EXPECT_NE(ResourceReference::Default<Mesh>()->vertexArray, 0u) << "the shared quad is not";
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.5f, 0.0f), Black)) << "the released stroke draws nothing";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(0.0f, 2.0f), {255, 255, 255, 255}))
        << "sprites on the quad still draw";
}

TEST_F(MultiMeshSpriteTest, DefaultsAndCacheOnlyTextures)
{
    GameObject* object = AddObject(space, "Stroke");
    auto* sprite = Factory::Instance()->AddComponent<MultiMeshSprite>(object);
    sprite->SetTexture("./not_loaded.png");
    EXPECT_TRUE(sprite->Texture.expired()) << "a texture is taken from the cache only";
    EXPECT_EQ(ResourceManager::Instance()->GetResource<Texture>("./not_loaded.png"), nullptr)
        << "and never loaded";
    sprite->SetGlowTexture("./not_loaded.png");
    EXPECT_TRUE(sprite->glowTexture.expired());
    space->Initialize();
    EXPECT_EQ(sprite->ProgramShader.lock(),
              ResourceReference::Cached<ProgramShader>("./data/Shaders/Texture.program"));
}

TEST_F(MultiMeshSpriteTest, SettingTheGeometryRebuildsTheStrokeEachTime)
{
    MultiMeshSprite* sprite = AddRibbon("./data/Shaders/MultiMesh.program", CachedSolid("red", Red));
    space->Initialize();
    RenderClean();
    ASSERT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, 0.0f), Red));

    // The preview's way: a shorter stroke replaces the longer one every frame.
    const std::vector<float> shorter(RibbonPoints.begin(), RibbonPoints.begin() + 8);
    const std::vector<uint32_t> indices(RibbonIndices.begin(), RibbonIndices.begin() + 6);
    sprite->SetGeometry(shorter, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, indices);
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1.0f, 0.0f), Red));
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, 0.0f), Black)) << "the old second quad is gone";
    EXPECT_EQ(sprite->GetMesh()->indexCount, 6u);
}

// A stroke left far from the camera costs no draw: a ribbon wholly outside the view is left out (and
// counted), one that reaches into it by a little is still drawn.
TEST_F(MultiMeshSpriteTest, ARibbonWhollyOutsideTheViewIsLeftOut)
{
    struct Case
    {
        Vec2 at;
        size_t leftOut;
        Vec2 redAt; // a world point that shows red when the ribbon is drawn
    };
    // The view is 9.6 x 5.4 around the origin; the ribbon reaches 2 either side and 0.25 up and down.
    const Case cases[] = {
        {{0.0f, 0.0f}, 0, {0.0f, 0.0f}},   {{6.5f, 0.0f}, 0, {4.6f, 0.0f}},   {{-6.5f, 0.0f}, 0, {-4.6f, 0.0f}},
        {{0.0f, 2.8f}, 0, {0.0f, 2.65f}},  {{7.2f, 0.0f}, 1, {}},             {{-7.2f, 0.0f}, 1, {}},
        {{0.0f, 3.2f}, 1, {}},             {{0.0f, -3.2f}, 1, {}},            {{40.0f, 40.0f}, 1, {}},
    };
    MultiMeshSprite* sprite = AddRibbon("./data/Shaders/MultiMesh.program", CachedSolid("red", Red));
    space->Initialize();
    auto* transform = sprite->owner->GetComponent<TransformComp>();
    ASSERT_NE(transform, nullptr);
    for (const Case& c : cases)
    {
        transform->local.translateX = c.at.x;
        transform->local.translateY = c.at.y;
        RenderClean();
        EXPECT_EQ(GraphicsManager::Instance()->UnseenLeftOut(), c.leftOut) << "ribbon at " << c.at.x << ", " << c.at.y;
        if (c.leftOut == 0)
        {
            EXPECT_TRUE(PixelNear(WindowPixelAtWorld(c.redAt.x, c.redAt.y), Red))
                << "ribbon at " << c.at.x << ", " << c.at.y;
        }
    }
}

} // namespace Testing
