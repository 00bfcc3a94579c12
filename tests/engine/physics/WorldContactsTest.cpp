#include "PhysicsFixture.h"

#include "engine/events/EventHandler.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/IAtContactUpdate.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <functional>

using namespace Engine;
using namespace Testing::PhysicsXml;

namespace Testing
{

namespace
{
constexpr int Frames = 6;
constexpr float Lift = 0.3f;

/// Moves a box up in place, in its body's frame, as a handler reshaping a fixture does.
void LiftBox(b2Fixture* box)
{
    auto* polygon = static_cast<b2PolygonShape*>(box->GetShape());
    polygon->m_centroid.y += Lift;
    for (int i = 0; i < polygon->m_count; ++i)
        polygon->m_vertices[i].y += Lift;
}

b2PolygonShape Box(float halfWidth, float halfHeight)
{
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight);
    return shape;
}

/// The scene: a weightless body with a solid box and a sensor box of the same size, at rest; then,
/// in the order asked, a large sensor zone around it and a ceiling just above the solid box (within
/// Box2D's box margins, so that their contact exists before they touch). When the sensor begins to
/// touch the zone, the solid box is lifted into the ceiling; the frame the box and the ceiling begin to
/// touch says whether the ceiling's contact was brought up to date before or after the lift.
struct Layout
{
    bool zoneFirst;
};

/// The same scene in Box2D alone, the lift made inside Box2D's own begin callback: the reference.
class BareLift : public b2ContactListener
{
  public:
    explicit BareLift(const Layout& layout) : world(b2Vec2(0.0f, -9.8f))
    {
        world.SetContactListener(this);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0.0f;
        mover = world.CreateBody(&def);
        const b2PolygonShape shape = Box(0.5f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 0.5f;
        fixture.friction = 0.2f;
        box = mover->CreateFixture(&fixture);
        fixture.isSensor = true;
        sensor = mover->CreateFixture(&fixture);
        for (int i = 0; i < 2; ++i)
            Step();
        if (layout.zoneFirst)
        {
            AddZone();
            AddCeiling();
        }
        else
        {
            AddCeiling();
            AddZone();
        }
    }
    void BeginContact(b2Contact* contact) override
    {
        const b2Fixture* a = contact->GetFixtureA();
        const b2Fixture* b = contact->GetFixtureB();
        if ((a == sensor && b == zone) || (a == zone && b == sensor))
            LiftBox(box);
        if ((a == box && b == ceiling) || (a == ceiling && b == box))
            touchedAt = frame;
    }
    void Step()
    {
        ++frame;
        world.Step(1.0f / 60.0f, 16, 4);
    }
    int TouchFrame()
    {
        for (int i = 0; i < Frames && touchedAt < 0; ++i)
            Step();
        return touchedAt;
    }

  private:
    b2Fixture* AddStatic(const b2PolygonShape& shape, float y, bool isSensor)
    {
        b2BodyDef def;
        def.position.Set(0.0f, y);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 0.5f;
        fixture.friction = 0.2f;
        fixture.isSensor = isSensor;
        return world.CreateBody(&def)->CreateFixture(&fixture);
    }
    void AddZone() { zone = AddStatic(Box(2.0f, 2.0f), 0.0f, true); }
    void AddCeiling() { ceiling = AddStatic(Box(0.5f, 0.5f), 1.05f, false); }

    b2World world;
    b2Body* mover = nullptr;
    b2Fixture* box = nullptr;
    b2Fixture* sensor = nullptr;
    b2Fixture* zone = nullptr;
    b2Fixture* ceiling = nullptr;
    int frame = 0;
    int touchedAt = -1;
};

/// The mover's handler in the engine: lifts the box at the contact update when the sensor enters the
/// zone, and writes down the frame the box begins to touch the ceiling.
class Lifter : public Component, public IAtContactUpdate
{
    ENGINE_TYPE(Testing::Lifter, Engine::Component)
  public:
    Lifter() { EventHandler::Instance()->Register(this, &Lifter::OnStarted); }
    ~Lifter() override { EventHandler::Instance()->UnregisterAll(this); }
    void Initialize() override {}
    void Shutdown() override {}
    void OnStarted(const CollisionStartedEvent& e)
    {
        if (e.ownFixture == sensor && e.otherObject == zone)
            PhysicsManager::Instance()->GetWorld()->AtContactUpdate(e.contact, this);
        if (e.ownFixture == box && e.otherObject == ceiling)
            touchedAt = *frame;
    }
    void AtContactUpdate() override { LiftBox(box); }

    b2Fixture* box = nullptr;
    b2Fixture* sensor = nullptr;
    GameObject* zone = nullptr;
    GameObject* ceiling = nullptr;
    const int* frame = nullptr;
    int touchedAt = -1;
};
} // namespace

class WorldContactsTest : public PhysicsTest
{
  protected:
    GameObject* AddStatic(const b2PolygonShape& shape, float y, bool isSensor)
    {
        b2BodyDef def;
        def.position.Set(0.0f, y);
        GameObject* object = World().CreateBodyObject(Transform2D{}, shape, def);
        if (object && isSensor)
            object->GetComponent<Rigidbody>()->body->GetFixtureList()->SetSensor(true);
        return object;
    }
    Engine::World& World() { return *PhysicsManager::Instance()->GetWorld(); }
    void Advance()
    {
        ++frame;
        Step();
    }
    int frame = 0;
};

class WorldContactUpdateTest : public WorldContactsTest, public testing::WithParamInterface<Layout>
{
};

TEST_P(WorldContactUpdateTest, AShapeChangedAtAContactUpdateActsWhereBox2DWouldHaveSeenItInsideItsCallback)
{
    const Layout layout = GetParam();
    BareLift bare(layout);
    const int expected = bare.TouchFrame();
    ASSERT_GE(expected, 0) << "the lifted box touches the ceiling";

    LoadScene(SceneXml(SpaceXml("Space_1", "")));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    const b2PolygonShape shape = Box(0.5f, 0.5f);
    GameObject* mover = World().CreateBodyObject(Transform2D{}, shape, def);
    ASSERT_NE(mover, nullptr);
    b2Body* body = mover->GetComponent<Rigidbody>()->body;
    body->SetGravityScale(0.0f);
    auto* lifter = new Lifter();
    ASSERT_TRUE(mover->AddComponent(lifter));
    lifter->box = body->GetFixtureList();
    b2FixtureDef sensor;
    sensor.shape = &shape;
    sensor.density = 0.5f;
    sensor.friction = 0.2f;
    sensor.isSensor = true;
    lifter->sensor = World().CreateFixture(body, sensor);
    lifter->frame = &frame;
    for (int i = 0; i < 2; ++i)
        Advance();
    if (layout.zoneFirst)
    {
        lifter->zone = AddStatic(Box(2.0f, 2.0f), 0.0f, true);
        lifter->ceiling = AddStatic(Box(0.5f, 0.5f), 1.05f, false);
    }
    else
    {
        lifter->ceiling = AddStatic(Box(0.5f, 0.5f), 1.05f, false);
        lifter->zone = AddStatic(Box(2.0f, 2.0f), 0.0f, true);
    }
    for (int i = 0; i < Frames && lifter->touchedAt < 0; ++i)
        Advance();
    EXPECT_EQ(lifter->touchedAt, expected);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, WorldContactUpdateTest, testing::Values(Layout{true}, Layout{false}),
                         [](const testing::TestParamInfo<Layout>& info)
                         { return info.param.zoneFirst ? "ZoneFirst" : "CeilingFirst"; });

TEST(WorldContactOrders, TheTwoLayoutsTouchInDifferentFrames)
{
    // The layouts above are worth both only if the lift comes before the ceiling's update in one and
    // after it in the other.
    BareLift zoneFirst(Layout{true});
    BareLift ceilingFirst(Layout{false});
    EXPECT_NE(zoneFirst.TouchFrame(), ceilingFirst.TouchFrame());
}

} // namespace Testing
