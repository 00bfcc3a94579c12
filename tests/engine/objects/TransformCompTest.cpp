/*
 * Checks how transforms of nested objects combine into world poses, how they link to a parent
 * transform and to a space, and how a pose between two steps is drawn. The tests build small
 * object trees with the factory, set local poses by hand and compare the results with values
 * worked out in advance. The drawing tests keep a step pose, change the local pose and read the
 * draw pose at a chosen drawAlpha. That value is static and shared by the transforms, so those
 * tests put it back to 1 before they end.
 */
#include "support/EngineTest.h"

#include "engine/objects/Factory.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"

#include <cmath>
#include <numbers>

using namespace Engine;

namespace Testing
{

using TransformCompTest = EngineTest;

TEST_F(TransformCompTest, ChildComposesWithARotatedScaledParent)
{
    GameObject* parent = Factory::Instance()->CreateGameObject("parent");
    auto* p = Factory::Instance()->AddComponent<TransformComp>(parent);
    // A child at (1, 0) is scaled by 2 to (2, 0), turned a quarter turn to (0, 2), then moved to
    // (10, 2). Another order of these steps would give another place.
    p->local = {10.0f, 0.0f, 2.0f, 2.0f, std::numbers::pi_v<float> / 2};
    GameObject* child = parent->AddChild(Factory::Instance()->CreateGameObject("child"));
    auto* c = Factory::Instance()->AddComponent<TransformComp>(child);
    c->local.translateX = 1.0f;
    child->AddChild(Factory::Instance()->CreateGameObject("leaf")); // no transform: must not matter
    EXPECT_EQ(c->parent, nullptr) << "the transform came after AddChild";
    // Initialize makes the link that AddChild could not, as the child had no transform yet when it
    // was attached.
    c->Initialize();
    ASSERT_EQ(c->parent, p);

    const Transform2D w = c->GetWorldTransform();
    EXPECT_NEAR(w.translateX, 10.0f, 1e-5f);
    EXPECT_NEAR(w.translateY, 2.0f, 1e-5f);
    EXPECT_EQ(w.scaleX, 2.0f);
    EXPECT_NEAR(w.rotation, std::numbers::pi_v<float> / 2, 1e-6f);

    const Matrix4 m = c->GetWorldMatrix();
    // A quarter turn times scale 2: the first column is (0, 2), the second (-2, 0), and the
    // translation stands in column 3.
    EXPECT_NEAR(m(0, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(m(0, 1), -2.0f, 1e-5f);
    EXPECT_NEAR(m(1, 0), 2.0f, 1e-5f);
    EXPECT_NEAR(m(0, 3), 10.0f, 1e-5f);
    EXPECT_NEAR(m(1, 3), 2.0f, 1e-5f);
    EXPECT_EQ(p->GetWorldTransform(), p->local) << "no parent: world is local";
    delete parent;
}

TEST_F(TransformCompTest, RegistersWithTheSpaceAtTheRootOnly)
{
    Space* space = Factory::Instance()->CreateSpace("s");
    GameObject* a = space->AddChild(Factory::Instance()->CreateGameObject("a"));
    GameObject* b = a->AddChild(Factory::Instance()->CreateGameObject("b"));
    auto* tb = Factory::Instance()->AddComponent<TransformComp>(b);
    GameObject* loose = Factory::Instance()->CreateGameObject("loose");
    auto* tl = Factory::Instance()->AddComponent<TransformComp>(loose);
    // Reaches b two levels down. The object a between them has no transform, so tb is the topmost
    // one of its branch. The loose object has no space above it and is initialized by itself.
    space->Initialize();
    loose->Initialize();
    EXPECT_EQ(tb->space, space);
    EXPECT_EQ(space->transforms.count(tb), 1u);
    EXPECT_EQ(tl->space, nullptr);
    space->Shutdown();
    EXPECT_TRUE(space->transforms.empty());
    delete loose;
    delete space;
}

TEST_F(TransformCompTest, DetachingAnObjectDropsItsTransformParent)
{
    GameObject* parent = Factory::Instance()->CreateGameObject("parent");
    Factory::Instance()->AddComponent<TransformComp>(parent);
    GameObject* child = Factory::Instance()->CreateGameObject("child");
    auto* t = Factory::Instance()->AddComponent<TransformComp>(child);
    // Both transforms exist by now, so AddChild alone makes the link, without Initialize.
    parent->AddChild(child);
    ASSERT_NE(t->parent, nullptr);
    child->SetOwner(nullptr);
    EXPECT_EQ(t->parent, nullptr);
    delete parent;
    // Detached, the child no longer goes with its parent and needs a delete of its own.
    delete child;
}

TEST_F(TransformCompTest, DrawingBlendsTheParentAndTheChildBetweenTheirStepPoses)
{
    GameObject* parent = Factory::Instance()->CreateGameObject("parent");
    auto* p = Factory::Instance()->AddComponent<TransformComp>(parent);
    GameObject* child = parent->AddChild(Factory::Instance()->CreateGameObject("child"));
    auto* c = Factory::Instance()->AddComponent<TransformComp>(child);
    c->Initialize();
    ASSERT_EQ(c->parent, p);
    p->local = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    c->local = {1.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    TransformComp::drawAlpha = 0.25f;
    EXPECT_EQ(c->GetDrawTransform(), c->GetWorldTransform()) << "no step has begun: drawn where it is";
    // The kept pose is the start of the blend, so it has to be taken before the new local poses
    // are set.
    p->KeepStepPose();
    c->KeepStepPose();
    // The step moves the parent right and turns it a quarter turn; the child slides out along it.
    p->local = {0.4f, 0.0f, 1.0f, 1.0f, std::numbers::pi_v<float> / 2};
    c->local = {1.2f, 0.0f, 1.0f, 1.0f, 0.0f};
    // The local poses are blended first and composed afterwards: parent x 0.4 * 0.25 = 0.1, child
    // x 1 + 0.2 * 0.25 = 1.05. Blending the world poses (1, 0) and (0.4, 1.2) instead would give
    // (0.85, 0.3), which cuts across the arc of the turn.
    const Transform2D drawn = c->GetDrawTransform();
    const float turn = std::numbers::pi_v<float> / 8; // a quarter of the quarter turn
    EXPECT_NEAR(drawn.rotation, turn, 1e-6f);
    EXPECT_NEAR(drawn.translateX, 0.1f + 1.05f * std::cos(turn), 1e-5f);
    EXPECT_NEAR(drawn.translateY, 1.05f * std::sin(turn), 1e-5f);
    const Matrix4 m = c->GetDrawMatrix();
    EXPECT_EQ(m.m, TransformComp::MatrixOf(drawn).m);

    TransformComp::drawAlpha = 1.0f;
    EXPECT_EQ(c->GetDrawTransform(), c->GetWorldTransform()) << "at the last step exactly as it is";
    EXPECT_EQ(c->GetDrawMatrix().m, c->GetWorldMatrix().m);
    TransformComp::drawAlpha = 0.0f;
    const Transform2D start = c->GetDrawTransform();
    EXPECT_NEAR(start.translateX, 1.0f, 1e-6f) << "at the step before";
    EXPECT_NEAR(start.rotation, 0.0f, 1e-6f);
    TransformComp::drawAlpha = 1.0f;
    delete parent;
}

TEST_F(TransformCompTest, DrawingTurnsTheShortWayAndNeverSlidesAcrossAJump)
{
    GameObject* object = Factory::Instance()->CreateGameObject("object");
    auto* t = Factory::Instance()->AddComponent<TransformComp>(object);
    const float pi = std::numbers::pi_v<float>;
    // From pi - 0.1 to -pi + 0.1 the short way is 0.2, so half-way is pi, where a plain average
    // would be 0. From 0.2 to 0.4 + 2 pi counts as a turn of 0.2 and gives 0.3. The jump of 28 in
    // x is not blended: the new pose is drawn outright.
    const struct
    {
        const char* name;
        Transform2D from;
        Transform2D to;
        Transform2D half; // drawn at alpha 0.5
    } cases[] = {
        {"a slide", {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}, {0.1f, -0.2f, 1.0f, 1.0f, 0.0f}, {0.05f, -0.1f, 1.0f, 1.0f, 0.0f}},
        {"a zoom", {0.0f, 0.0f, 10.0f, 8.0f, 0.0f}, {0.0f, 0.0f, 12.0f, 9.0f, 0.0f}, {0.0f, 0.0f, 11.0f, 8.5f, 0.0f}},
        {"across the half turn", {0.0f, 0.0f, 1.0f, 1.0f, pi - 0.1f}, {0.0f, 0.0f, 1.0f, 1.0f, -pi + 0.1f},
         {0.0f, 0.0f, 1.0f, 1.0f, pi}},
        {"a whole turn more", {0.0f, 0.0f, 1.0f, 1.0f, 0.2f}, {0.0f, 0.0f, 1.0f, 1.0f, 0.4f + 2.0f * pi},
         {0.0f, 0.0f, 1.0f, 1.0f, 0.3f}},
        {"a respawn's jump", {30.0f, 4.0f, 1.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 1.0f, 1.0f, 0.0f}},
    };
    TransformComp::drawAlpha = 0.5f;
    for (const auto& c : cases)
    {
        t->local = c.from;
        t->KeepStepPose();
        t->local = c.to;
        const Transform2D drawn = t->GetDrawLocal();
        EXPECT_NEAR(drawn.translateX, c.half.translateX, 1e-5f) << c.name;
        EXPECT_NEAR(drawn.translateY, c.half.translateY, 1e-5f) << c.name;
        EXPECT_NEAR(drawn.scaleX, c.half.scaleX, 1e-5f) << c.name;
        EXPECT_NEAR(drawn.scaleY, c.half.scaleY, 1e-5f) << c.name;
        // The remainder brings the difference into -pi to pi, so that angles a whole turn apart,
        // such as pi and -pi, count as equal.
        EXPECT_NEAR(std::remainder(drawn.rotation - c.half.rotation, 2.0f * pi), 0.0f, 1e-5f) << c.name;
    }
    TransformComp::drawAlpha = 1.0f;
    delete object;
}

} // namespace Testing
