// A body made from the definition of another has all of the first one's settings.
#include "engine/physics/BodyCopy.h"

#include <gtest/gtest.h>

using namespace Engine;

// Apart from awake, the settings below differ from Box2D's defaults, so one that DefinitionOf left
// out would show up as a default value in the copy.
TEST(BodyCopyTest, ABodyMadeFromTheDefinitionOfAnotherMatchesItInEverySetting)
{
    b2World world({0.0f, -10.0f});
    b2BodyDef first;
    first.type = b2_kinematicBody;
    first.position = {3.0f, -2.0f};
    first.angle = 0.75f;
    first.linearVelocity = {1.5f, -4.0f};
    first.angularVelocity = 2.5f;
    first.linearDamping = 0.3f;
    first.angularDamping = 0.6f;
    first.allowSleep = false;
    first.awake = true;
    first.fixedRotation = true;
    first.bullet = true;
    first.enabled = false;
    first.gravityScale = -0.5f;
    const b2Body& original = *world.CreateBody(&first);

    // The definition is a value of its own. The copy is made from it in the same world, which owns
    // both bodies and frees them when it goes out of scope.
    const b2BodyDef def = BodyCopy::DefinitionOf(original);
    const b2Body& copy = *world.CreateBody(&def);
    EXPECT_EQ(copy.GetType(), b2_kinematicBody);
    EXPECT_EQ(copy.GetPosition(), original.GetPosition());
    // Exact comparison works here because the numbers are handed on, not recalculated.
    EXPECT_EQ(copy.GetAngle(), 0.75f);
    EXPECT_EQ(copy.GetLinearVelocity(), original.GetLinearVelocity());
    EXPECT_EQ(copy.GetAngularVelocity(), 2.5f);
    EXPECT_EQ(copy.GetLinearDamping(), 0.3f);
    EXPECT_EQ(copy.GetAngularDamping(), 0.6f);
    EXPECT_FALSE(copy.IsSleepingAllowed());
    EXPECT_TRUE(copy.IsAwake());
    EXPECT_TRUE(copy.IsFixedRotation());
    EXPECT_TRUE(copy.IsBullet());
    EXPECT_FALSE(copy.IsEnabled());
    EXPECT_EQ(copy.GetGravityScale(), -0.5f);
}
