// The pose hash: the same poses give the same hash, any moved or turned body another.
#include "engine/physics/PoseHash.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// CreateBody copies what it needs from the definition, so def may go out of scope here. The body
// has no fixtures, as the tests need just its position and angle.
b2Body* AddBody(b2World& world, float x, float y, float angle)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, y);
    def.angle = angle;
    return world.CreateBody(&def);
}
} // namespace

TEST(PoseHashTest, SamePosesSameHashAndEveryChangeShows)
{
    b2World first(b2Vec2(0.0f, -10.0f));
    b2World second(b2Vec2(0.0f, -10.0f));
    for (b2World* world : {&first, &second})
    {
        AddBody(*world, 1.0f, 2.0f, 0.5f);
        AddBody(*world, -3.0f, 0.25f, 0.0f);
    }
    const PoseHash a = PoseHash::Of(&first);
    EXPECT_EQ(a.bodies, 2u);
    EXPECT_EQ(PoseHash::Of(&second).hash, a.hash);

    // Box2D puts a new body at the head of its list, so this is the one added last, at (-3, 0.25)
    // with angle 0. The resets below rely on that.
    b2Body* moved = second.GetBodyList();
    moved->SetTransform(moved->GetPosition() + b2Vec2(0.0f, 1e-6f), moved->GetAngle());
    EXPECT_NE(PoseHash::Of(&second).hash, a.hash) << "a body a millionth higher";
    moved->SetTransform(b2Vec2(-3.0f, 0.25f), 1e-6f);
    EXPECT_NE(PoseHash::Of(&second).hash, a.hash) << "a body turned a little";
    // The same literals as at creation give back the same floats bit for bit, so an exact hash can
    // match again.
    moved->SetTransform(b2Vec2(-3.0f, 0.25f), 0.0f);
    EXPECT_EQ(PoseHash::Of(&second).hash, a.hash) << "put back";
    AddBody(second, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(PoseHash::Of(&second).hash, a.hash) << "one body more";
    EXPECT_EQ(PoseHash::Of(nullptr).bodies, 0u);
    EXPECT_NE(PoseHash::Of(nullptr).hash, a.hash);
}
