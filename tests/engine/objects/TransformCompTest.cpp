/*
 * Checks how a TransformComp finds its parent, combines local values into world values and
 * registers with its space. The objects are built by hand through the factory instead of from a
 * scene file, which lets the tests choose whether a transform is added before or after the object
 * joins its parent. Each test deletes the roots it made.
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
    // Translation x and y, scale x and y, then the rotation in radians, here a quarter turn.
    p->local = {10.0f, 0.0f, 2.0f, 2.0f, std::numbers::pi_v<float> / 2};
    GameObject* child = parent->AddChild(Factory::Instance()->CreateGameObject("child"));
    auto* c = Factory::Instance()->AddComponent<TransformComp>(child);
    c->local.translateX = 1.0f;
    child->AddChild(Factory::Instance()->CreateGameObject("leaf")); // no transform: must not matter
    EXPECT_EQ(c->parent, nullptr) << "the transform came after AddChild";
    // AddChild found no transform on the child to connect, so the link is made here.
    c->Initialize();
    ASSERT_EQ(c->parent, p);

    // The child's local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved
    // by (10, 0) to (10, 2).
    const Transform2D w = c->GetWorldTransform();
    EXPECT_NEAR(w.translateX, 10.0f, 1e-5f);
    EXPECT_NEAR(w.translateY, 2.0f, 1e-5f);
    EXPECT_EQ(w.scaleX, 2.0f);
    EXPECT_NEAR(w.rotation, std::numbers::pi_v<float> / 2, 1e-6f);

    const Matrix4 m = c->GetWorldMatrix();
    // Indices are row, then column. The upper left part is rotation times scale, so m(0, 1) is
    // -sin(90°) * 2 = -2, and column 3 holds the translation.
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
    space->Initialize();
    loose->Initialize();
    // The transform sits two levels down, below an object without one, and still gets the space at
    // the root.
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
    parent->AddChild(child);
    // Here the transform existed before AddChild, so the link is there without Initialize.
    ASSERT_NE(t->parent, nullptr);
    child->SetOwner(nullptr);
    EXPECT_EQ(t->parent, nullptr);
    // After the detach the parent no longer holds the child, so both are deleted separately.
    delete parent;
    delete child;
}

} // namespace Testing
