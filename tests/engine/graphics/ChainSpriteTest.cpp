/*
 * Checks that a chain sprite draws all its links with one instanced draw, and that each link
 * appears where its source puts it. A sprite needs a mesh, a program, a texture and a list of link
 * sizes; a link source, made from transforms or from a physics chain, then supplies the poses. The
 * tests build this, initialise the space, render frames and read window pixels back, while
 * InstancedDrawCounter records the draws made between its Begin and End. The last test asks the
 * link source for poses directly, with no sprite at all.
 */
#include "InstancedDrawCounter.h"
#include "support/GLSceneTest.h"

#include "engine/graphics/ChainSprite.h"
#include "engine/graphics/TransformChainLinks.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ChainComp.h"
#include "engine/physics/ChainCompLinks.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/resources/ResourceReference.h"

#include <cmath>

using namespace Engine;

namespace Testing
{

namespace
{
constexpr Pixel Yellow{255, 255, 0, 255};
constexpr Pixel Black{0, 0, 0, 255};
constexpr size_t LinkCount = 10;
// Links stand one unit apart, so a length of 0.8 leaves a gap of 0.2 between neighbours in which
// the background can be checked.
constexpr float LinkLength = 0.8f;
constexpr float LinkWidth = 0.2f;
constexpr const char* ChainProgram = "./data/Shaders/ChainInstanced.program";
} // namespace

class ChainSpriteTest : public GLSceneTest
{
  protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        space = AddSpace("Space_1");
        AddCamera(space);
        texture = SolidTexture("link", Yellow);
        // The sprites are handed the texture by its path, so it is loaded before any of them is
        // built.
        ResourceManager::Instance()->Load(texture);
    }

    /// A chain sprite object with the usual chain look and per-link sizes, not yet initialised.
    ChainSprite* AddChainSprite(const std::vector<float>& sizes)
    {
        GameObject* object = AddObject(space, "Chain");
        auto* sprite = Factory::Instance()->AddComponent<ChainSprite>(object);
        sprite->SetMesh(ResourceReference::Default<Mesh>());
        sprite->ProgramShader = ResourceReference::Cached<ProgramShader>(ChainProgram);
        sprite->SetTexture(texture);
        // The sizes are one flat list, a length and a width for each link in link order.
        sprite->CreateInstanceBuffer2(sizes);
        return sprite;
    }

    /// Ten link objects along y = 0, one unit apart, centred on the window; a chain sprite drawing them.
    ChainSprite* AddTenLinkChain(std::vector<float> sizes = {})
    {
        // An empty list stands for the usual size on every link; the loop appends ten pairs,
        // twenty numbers in all.
        if (sizes.empty())
            for (size_t i = 0; i < LinkCount; ++i)
                sizes.insert(sizes.end(), {LinkLength, LinkWidth});
        ChainSprite* sprite = AddChainSprite(sizes);
        std::vector<TransformComp*> transforms;
        for (size_t i = 0; i < LinkCount; ++i)
        {
            GameObject* link = AddObject(space, "Link", {LinkX(i), 0.0f, 1.0f, 1.0f, 0.0f});
            links.push_back(link);
            // The order here ties poses to sizes: transform i belongs to the numbers at 2i and 2i
            // + 1 of the size list.
            transforms.push_back(link->GetComponent<TransformComp>());
        }
        sprite->SetLinks(std::make_unique<TransformChainLinks>(transforms));
        return sprite;
    }

    // Link 0 is centred at -4.5 and link 9 at 4.5, so the row is symmetric about x = 0.
    static float LinkX(size_t i) { return -4.5f + static_cast<float>(i); }
    // The list keeps plain pointers, so don't ask for a link once Factory::Update has deleted it.
    TransformComp& LinkTransform(size_t i) const { return *links[i]->GetComponent<TransformComp>(); }

    Space* space = nullptr;
    std::string texture;
    std::vector<GameObject*> links;
};

TEST_F(ChainSpriteTest, TenLinksAreOneInstancedDrawOfTenInstances)
{
    AddTenLinkChain();
    space->Initialize();
    // The viewport is first cleared in the frame after it is loaded: the second frame is the clean one.
    RenderFrame();
    InstancedDrawCounter counter;
    counter.Begin();
    RenderFrame();
    const GLuint triangles = counter.End();

    ASSERT_EQ(counter.InstancedDraws(), std::vector<GLsizei>{10}) << "one instanced draw for the whole chain";
    // Each link is a quad of two triangles, 20 in all. A full-screen copy drawn as a quad would
    // raise the count.
    EXPECT_EQ(triangles, 10u * 2u)
        << "every link triangle comes from that draw, straight into the window (no copy of the scene)";
    for (size_t i = 0; i < LinkCount; ++i)
    {
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(i), 0.0f), Yellow))
            << "link " << i << " at its transform";
        if (i + 1 < LinkCount)
        {
            // Halfway between two centres: one link ends 0.4 after its centre, and the next begins
            // at 0.6.
            EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(i) + 0.5f, 0.0f), Black))
                << "the gap after link " << i;
        }
    }
    // A width of 0.2 reaches 0.1 to each side of the centre line, so 0.07 is inside and 0.15
    // outside.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(4), 0.07f), Yellow)) << "inside the link's width";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(4), 0.15f), Black)) << "outside the link's width";
}

TEST_F(ChainSpriteTest, LinksFollowTheirTransformsOnTheNextFrame)
{
    AddTenLinkChain();
    space->Initialize();
    RenderFrame();
    ASSERT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(5), 0.0f), Yellow));

    // The transforms change without the sprite being told, so this passes just if the poses are
    // read again for the new frame.
    LinkTransform(5).local.translateY = 1.5f;
    // After a quarter turn, link 3 reaches 0.4 up and down but 0.1 to the sides. A point 0.3 above
    // its centre is therefore covered, and one 0.3 to the left is not.
    LinkTransform(3).local.rotation = 3.14159265f / 2.0f;
    RenderFrame();
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(5), 1.5f), Yellow))
        << "the moved link is drawn where it went";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(5), 0.0f), Black)) << "and no longer where it was";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(3), 0.3f), Yellow)) << "the turned link stands upright";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(3) - 0.3f, 0.0f), Black))
        << "and no longer lies along the chain";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(6), 0.0f), Yellow)) << "the others stay";
}

TEST_F(ChainSpriteTest, ADeletedLinkIsLeftOutAndTheOthersKeepTheirSizes)
{
    // Link 2 is short and link 3 long: were the sizes not dropped with the missing link, link 3
    // would be drawn short.
    std::vector<float> sizes;
    // Link 2 reaches 0.1 from its centre and link 3 reaches 0.4. The check at 0.3 from the centre
    // of link 3 would find background if link 3 were given the size of link 2.
    for (size_t i = 0; i < LinkCount; ++i)
        sizes.insert(sizes.end(), {i == 2 ? 0.2f : LinkLength, LinkWidth});
    ChainSprite* sprite = AddTenLinkChain(sizes);
    space->Initialize();
    RenderFrame();
    ASSERT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(2), 0.0f), Yellow));

    // Destroy marks the object and Update carries out the deletion, so both must run before the
    // frame that is counted.
    links[2]->Destroy();
    Factory::Instance()->Update();
    InstancedDrawCounter counter;
    counter.Begin();
    RenderFrame();
    counter.End();
    EXPECT_EQ(counter.InstancedDraws(), std::vector<GLsizei>{9});
    EXPECT_EQ(sprite->DrawnInstances(), 9u);
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(2), 0.0f), Black)) << "the deleted link is gone";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(3) + 0.3f, 0.0f), Yellow))
        << "link 3 keeps its own length";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(9), 0.0f), Yellow));
}

TEST_F(ChainSpriteTest, WithoutALinkSourceTheBrushPosesAreDrawn)
{
    ChainSprite* sprite = AddChainSprite({LinkLength, LinkWidth, LinkLength, LinkWidth});
    // Three numbers for each link: x, y and angle. The first lies flat at (-1, 1) and covers x
    // from -1.4 to -0.6; the second stands upright at (1, -1) and covers y from -1.4 to -0.6.
    sprite->CreateInstanceBuffer({-1.0f, 1.0f, 0.0f, 1.0f, -1.0f, 3.14159265f / 2.0f});
    space->Initialize();
    RenderFrame();
    RenderFrame();
    EXPECT_EQ(sprite->DrawnInstances(), 2u);
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-1.3f, 1.0f), Yellow)) << "the first link lies along x";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.0f, -0.7f), Yellow)) << "the second stands upright";
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(1.3f, -1.0f), Black));
}

TEST_F(ChainSpriteTest, WithoutAProgramNothingIsDrawn)
{
    ChainSprite* sprite = AddTenLinkChain();
    // The links, sizes and texture all stay in place, so the missing program is the one reason for
    // an empty window.
    sprite->ProgramShader.reset();
    space->Initialize();
    RenderFrame();
    InstancedDrawCounter counter;
    counter.Begin();
    RenderFrame();
    counter.End();
    EXPECT_TRUE(counter.InstancedDraws().empty());
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(LinkX(4), 0.0f), Black));
}

TEST_F(ChainSpriteTest, AChainCompsLinksAreDrawnWhereTheirBodiesFall)
{
    GameObject* rope = AddObject(space, "Rope");
    auto* chain = Factory::Instance()->AddComponent<ChainComp>(rope);
    // Five points one unit apart make four links, so the sizes below are four pairs of length 1.
    chain->points = {{-2.0f, 1.5f}, {-1.0f, 1.5f}, {0.0f, 1.5f}, {1.0f, 1.5f}, {2.0f, 1.5f}};
    auto* sprite = Factory::Instance()->AddComponent<ChainSprite>(rope);
    sprite->SetMesh(ResourceReference::Default<Mesh>());
    sprite->ProgramShader = ResourceReference::Cached<ProgramShader>(ChainProgram);
    sprite->SetTexture(texture);
    std::vector<float> sizes;
    // Written as i + 1 < size because size() is unsigned: size() - 1 would wrap to a huge number
    // for an empty list.
    for (size_t i = 0; i + 1 < chain->points.size(); ++i)
        sizes.insert(sizes.end(), {1.0f, LinkWidth});
    sprite->CreateInstanceBuffer2(sizes);
    // The links don't exist yet at this point; they are there once the space is initialised. The
    // source therefore has to look them up when asked for a pose, not when it is made.
    sprite->SetLinks(std::make_unique<ChainCompLinks>(chain));
    space->Initialize();
    ASSERT_EQ(chain->links.size(), 4u);

    RenderFrame();
    EXPECT_EQ(sprite->DrawnInstances(), 4u);
    // The middle of the second link, which runs from x = -1 to x = 0.
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 1.5f), Yellow)) << "the rope where it was built";

    // A loose rope falls: after half a second its links are well below where they started.
    for (int frame = 0; frame < 30; ++frame)
        PhysicsManager::Instance()->Update();
    RenderFrame();
    for (const ChainComp::Link& link : chain->links)
    {
        // A link's body sits at the middle of the link, so its position is a point the sprite must
        // cover.
        const b2Vec2 p = link.body->GetPosition();
        ASSERT_LT(p.y, 0.5f);
        EXPECT_TRUE(PixelNear(WindowPixelAtWorld(p.x, p.y), Yellow))
            << "a link drawn at its body (" << p.x << ", " << p.y << ")";
    }
    EXPECT_TRUE(PixelNear(WindowPixelAtWorld(-0.5f, 1.5f), Black)) << "nothing left where the rope started";

    // Deleting the chain alone leaves the sprite with no links to draw, not with a dangling chain.
    chain->Destroy();
    Factory::Instance()->Update();
    RenderFrame();
    EXPECT_EQ(sprite->DrawnInstances(), 0u);
}

TEST_F(ChainSpriteTest, AChainCompsLinksAreDrawnBetweenTheirLastTwoStepPoses)
{
    GameObject* rope = AddObject(space, "Rope");
    auto* chain = Factory::Instance()->AddComponent<ChainComp>(rope);
    chain->points = {{-2.0f, 1.5f}, {-1.0f, 1.5f}, {0.0f, 1.5f}, {1.0f, 1.5f}, {2.0f, 1.5f}};
    space->Initialize();
    ASSERT_EQ(chain->links.size(), 4u);
    const ChainCompLinks links(chain);
    PhysicsManager* physics = PhysicsManager::Instance();
    // Lets the rope gather speed, so that the single step measured below moves each link clearly.
    for (int step = 0; step < 10; ++step)
        physics->Update();
    TransformComp::drawAlpha = 0.25f;
    Vec2 position;
    float angle = 0.0f;
    ASSERT_TRUE(links.LinkPose(0, position, angle));
    // Compared exactly: with no kept pose there is nothing to blend, whatever drawAlpha says.
    EXPECT_EQ(position.x, chain->links[0].body->GetPosition().x) << "no step kept a pose yet: drawn where it is";
    EXPECT_EQ(position.y, chain->links[0].body->GetPosition().y);

    // One step of the falling rope: a quarter of the way from the kept pose to the pose now.
    physics->KeepStepPoses();
    std::vector<b2Vec2> from;
    std::vector<float> turnedFrom;
    for (const ChainComp::Link& link : chain->links)
    {
        from.push_back(link.body->GetPosition());
        turnedFrom.push_back(link.body->GetAngle());
    }
    physics->Update();
    for (size_t i = 0; i < chain->links.size(); ++i)
    {
        const b2Body* body = chain->links[i].body;
        ASSERT_TRUE(links.LinkPose(i, position, angle));
        ASSERT_LT(body->GetPosition().y, from[i].y) << "link " << i << " falls";
        // The blend is from + 0.25 * (now - from): a link kept at y = 1.0 and now at 0.8 would be
        // drawn at 0.95.
        EXPECT_NEAR(position.x, from[i].x + 0.25f * (body->GetPosition().x - from[i].x), 1e-5f) << "link " << i;
        EXPECT_NEAR(position.y, from[i].y + 0.25f * (body->GetPosition().y - from[i].y), 1e-5f) << "link " << i;
        // Angles blend as plain numbers. Box2D doesn't wrap a body's angle to one turn, so there
        // is no jump between two steps.
        EXPECT_NEAR(angle, turnedFrom[i] + 0.25f * (body->GetAngle() - turnedFrom[i]), 1e-5f) << "link " << i;
    }
    TransformComp::drawAlpha = 1.0f;
    ASSERT_TRUE(links.LinkPose(2, position, angle));
    // Exact equality again: at 1 the result must be the body's own pose, without rounding from a
    // blend.
    EXPECT_EQ(position.x, chain->links[2].body->GetPosition().x) << "at the last step exactly the body's pose";
    EXPECT_EQ(position.y, chain->links[2].body->GetPosition().y);
    EXPECT_EQ(angle, chain->links[2].body->GetAngle());
}

} // namespace Testing
