/*
 * Drops and moves boxes in small XML scenes and checks what the engine reports and allows while
 * they touch. Recorders are added to objects after loading; during Step they append starts and
 * ends to the shared deliveries list, which SetUp clears, and then call the test's hook. Hooks try
 * what a handler may do, such as destroying or teleporting bodies, adding components or leaving
 * work for after the step. The last tests set speeds by hand and check the bounce restitution, in
 * part by calling the listener directly. A recorder must be in place before the step whose
 * contacts it should hear.
 */
#include "PhysicsFixture.h"

#include "engine/events/EventHandler.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SetTransformEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/BounceSettings.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/CollisionEndedEvent.h"
#include "engine/physics/CollisionStartedEvent.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/IAfterStep.h"
#include "engine/physics/PhysicsLink.h"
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
// Holds copies of the names, so it stays valid after the objects are gone. ownIsFixtureB is false
// both for fixture A and for an end that comes without its contact.
struct Delivery
{
    std::string receiver;
    std::string other;
    bool started;
    bool ownIsFixtureB;
};

std::vector<Delivery> deliveries;

/// Records every collision event its object receives; an optional hook runs inside the delivery.
class Recorder : public Component
{
    ENGINE_TYPE(Testing::Recorder, Engine::Component)
  public:
    // Registers at construction, so a recorder hears events without Initialize having run. The
    // handler keeps this address, hence the UnregisterAll in the destructor.
    Recorder()
    {
        EventHandler::Instance()->Register(this, &Recorder::OnStarted);
        EventHandler::Instance()->Register(this, &Recorder::OnEnded);
    }
    ~Recorder() override { EventHandler::Instance()->UnregisterAll(this); }
    void Initialize() override {}
    void Shutdown() override {}
    void OnStarted(const CollisionStartedEvent& e)
    {
        // Recorded before the hook runs, so what the hook sets off comes later in the list. An
        // unset hook is skipped, since calling an empty std::function throws.
        Record(e, true);
        if (onStarted)
            onStarted(e);
    }
    void OnEnded(const CollisionEndedEvent& e)
    {
        Record(e, false);
        if (onEnded)
            onEnded(e);
    }
    template <class E> void Record(const E& e, bool started)
    {
        // An end Box2D destroyed the contact of comes without it (it is freed before the delivery).
        deliveries.push_back({owner->name, e.otherObject->name, started,
                              e.contact && e.ownFixture == e.contact->GetFixtureB()});
    }
    // The hooks capture locals of the tests by reference, so they must not run after those locals
    // are gone.
    std::function<void(const CollisionStartedEvent&)> onStarted;
    std::function<void(const CollisionEndedEvent&)> onEnded;
};

/// Recorders of other types, for objects with more than one (an object holds one component per type).
class SecondRecorder : public Recorder
{
    ENGINE_TYPE(Testing::SecondRecorder, Testing::Recorder)
};
class ThirdRecorder : public Recorder
{
    ENGINE_TYPE(Testing::ThirdRecorder, Testing::Recorder)
};

// Gives the recorder to the object, which owns it from then on. A refused one, such as a second of
// the same type, is freed here and null is returned.
template <class T = Recorder> T* Listen(GameObject* object)
{
    auto* recorder = new T();
    if (!object->AddComponent(recorder))
    {
        delete recorder;
        return nullptr;
    }
    return recorder;
}

// Matches the pair in either direction and keeps the order of delivery, from which a test can see
// who heard first.
std::vector<Delivery> StartedBetween(const std::string& a, const std::string& b)
{
    std::vector<Delivery> found;
    for (const Delivery& d : deliveries)
        if (d.started && ((d.receiver == a && d.other == b) || (d.receiver == b && d.other == a)))
            found.push_back(d);
    return found;
}
} // namespace

class ContactListenerTest : public PhysicsTest
{
  protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        deliveries.clear();
    }
};

TEST_F(ContactListenerTest, SensorContactReachesBothObjectsBodyBFirst)
{
    LoadScene(
        SceneXml(SpaceXml("Space_1", Ground() +
                                         ObjectXml("Zone", TransformXml(0, 1.5f) + RigidbodyXml(true) +
                                                               Boxes(BoxEntry(0, 0, 4, 1, 0, 1, true))) +
                                         Crate("Box", 0, 3))));
    Listen(Find("Space_1/Zone"));
    Listen(Find("Space_1/Box"));
    // The box falls from 3 through the sensor at 1.5 and comes to rest on the ground, so one run
    // gives a contact with each.
    Step(120);
    const auto zone = StartedBetween("Zone", "Box");
    ASSERT_EQ(zone.size(), 2u) << "one event for each of the two objects";
    EXPECT_TRUE(zone[0].ownIsFixtureB) << "the object of fixture B hears first";
    EXPECT_FALSE(zone[1].ownIsFixtureB);
    EXPECT_NE(zone[0].receiver, zone[1].receiver);
    EXPECT_EQ(StartedBetween("Box", "Ground").size(), 1u) << "only the box listens on the ground contact";
    EXPECT_NEAR(BodyOf("Space_1/Box")->body->GetPosition().y, 0.5f, 0.02f) << "the box rests on the ground";
}

TEST_F(ContactListenerTest, ListeningComponentsHearInComponentOrderAndOneAddedMeanwhileWaits)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Ground() + Crate("Box", 0, 3))));
    GameObject* box = Find("Space_1/Box");
    std::vector<std::string> heard;
    Recorder* first = Listen(box);
    Recorder* second = Listen<SecondRecorder>(box);
    ASSERT_TRUE(first && second);
    first->onStarted = [&](const CollisionStartedEvent&)
    {
        heard.push_back("first");
        if (!Listen<ThirdRecorder>(box)) // joins the object's components during the delivery
            heard.push_back("third refused");
    };
    second->onStarted = [&](const CollisionStartedEvent&) { heard.push_back("second"); };
    Step(120);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(StartedBetween("Box", "Ground").size(), 2u) << "the component added meanwhile hears nothing yet";
    // The crate brings three components of its own and the recorders make six, so the third really
    // was added.
    EXPECT_EQ(box->components.size(), 6u);
}

TEST_F(ContactListenerTest, TwoFixturePairsTouchingGiveTwoEventsPerObject)
{
    LoadScene(SceneXml(
        SpaceXml("Space_1", ObjectXml("Base", TransformXml(0, 0) + RigidbodyXml(true) +
                                                  Boxes(BoxEntry(-2, 0, 1, 1) + BoxEntry(2, 0, 1, 1))) +
                                ObjectXml("Top", TransformXml(0, 1.2f) + RigidbodyXml(false) +
                                                     Boxes(BoxEntry(-2, 0, 1, 1) + BoxEntry(2, 0, 1, 1))))));
    Listen(Find("Space_1/Base"));
    Listen(Find("Space_1/Top"));
    Step(60);
    // The boxes at x -2 and 2 of one object land on their counterparts: two contacts with two
    // objects each, four events. Events count fixture pairs, not bodies.
    const auto started = StartedBetween("Base", "Top");
    EXPECT_EQ(
        std::count_if(started.begin(), started.end(), [](const Delivery& d) { return d.receiver == "Base"; }),
        2);
    EXPECT_EQ(
        std::count_if(started.begin(), started.end(), [](const Delivery& d) { return d.receiver == "Top"; }),
        2);
}

TEST_F(ContactListenerTest, DestroyingATouchingBodyEndsTheContactForBoth)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Ground() + Crate("Box", 0, 0.5f))));
    Listen(Find("Space_1/Ground"));
    Listen(Find("Space_1/Box"));
    Step(5);
    deliveries.clear();
    // Outside a step the body is destroyed at once, so both ends have been delivered when Destroy
    // returns. The list was cleared first to drop the starts.
    BodyOf("Space_1/Box")->Destroy();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_FALSE(deliveries[0].started);
    EXPECT_FALSE(deliveries[1].started);
}

TEST_F(ContactListenerTest, HandlersMayDestroyAndTeleportBodiesDuringTheStep)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Ground() + Crate("Box", 0, 1) + Crate("Other", 5, 1))));
    Recorder* ground = Listen(Find("Space_1/Ground"));
    Rigidbody* box = BodyOf("Space_1/Box");
    Rigidbody* other = BodyOf("Space_1/Other");
    World* world = PhysicsManager::Instance()->GetWorld();
    int calls = 0;
    ground->onStarted = [&](const CollisionStartedEvent& e)
    {
        ++calls;
        if (e.otherObject->name == "Box")
        {
            // Box2D's world is locked here: these requests are deferred to the end of the step.
            box->Destroy();
            Transform2D up;
            up.translateX = 5;
            up.translateY = 20;
            EventHandler::Instance()->SendTo(SetTransformEvent(up), other);
            // Creation cannot be put off like the two requests above, since the caller expects a
            // body back; under the lock it gives null.
            b2PolygonShape shape;
            shape.SetAsBox(1, 1);
            EXPECT_EQ(world->CreateBodyObject(up, shape, b2BodyDef()), nullptr);
        }
    };
    Step(60);
    EXPECT_GE(calls, 1);
    // The Rigidbody component outlives its Box2D body and shows the loss as a null pointer. Ground
    // and Other are the two bodies left.
    EXPECT_EQ(box->body, nullptr);
    EXPECT_EQ(world->LiveBodyCount(), 2u);
    // Lifted to 20, the crate falls only a few metres in the rest of the 60 steps; without the
    // teleport it would lie near 0.5.
    EXPECT_GT(other->body->GetPosition().y, 10.0f) << "the teleport was applied after the step";
}

TEST_F(ContactListenerTest, HandlersRunOutsideBox2DWithTheSpeedsTheContactWasSeenWith)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Ground() + Crate("Box", 0, 3))));
    Recorder* box = Listen(Find("Space_1/Box"));
    const World* world = PhysicsManager::Instance()->GetWorld();
    int heard = 0;
    // The results start out as the opposite of what is expected, so that values nobody wrote
    // cannot pass.
    bool insideBox2D = true;
    bool deferred = false;
    Vec2 own;
    Vec2 other{1.0f, 1.0f};
    box->onStarted = [&](const CollisionStartedEvent& e)
    {
        if (e.otherObject->name != "Ground")
            return;
        ++heard;
        // Two different locks: Box2D's own is open again, because events are handed out after
        // b2World::Step, while the engine's World still holds changes back until its own step is
        // done.
        insideBox2D = world->GetB2World()->IsLocked();
        deferred = world->IsLocked();
        // The event carries the speeds from when the contact began. By now the solver has stopped
        // the fall, so the body's present velocity would no longer tell the impact speed.
        own = e.ownVelocity;
        other = e.otherVelocity;
    };
    Step(120);
    ASSERT_EQ(heard, 1);
    EXPECT_FALSE(insideBox2D) << "the handler ran inside b2World::Step";
    EXPECT_TRUE(deferred) << "what a handler asks of the world still waits for the end of the step";
    // A fall of 2.5 m: some 7 m/s down when the contact began, the ground still.
    EXPECT_LT(own.y, -6.0f);
    EXPECT_FLOAT_EQ(other.x, 0.0f);
    EXPECT_FLOAT_EQ(other.y, 0.0f);
}

// lift is the height in metres above the resting place; contactKept says whether the end event
// should still carry its contact.
struct EndCase
{
    float lift;
    bool contactKept;
};

class ContactEndTest : public ContactListenerTest, public testing::WithParamInterface<EndCase>
{
};

TEST_P(ContactEndTest, AnEndedContactComesWithItsContactUnlessBox2DDestroyedIt)
{
    const EndCase c = GetParam();
    LoadScene(SceneXml(SpaceXml("Space_1", Ground() + Crate("Box", 0, 0.5f))));
    Recorder* box = Listen(Find("Space_1/Box"));
    ASSERT_NE(box, nullptr);
    Step(5);
    int ended = 0;
    bool withContact = !c.contactKept;
    box->onEnded = [&](const CollisionEndedEvent& e)
    {
        if (e.otherObject->name != "Ground")
            return;
        ++ended;
        withContact = e.contact != nullptr;
        if (e.contact)
        {
            EXPECT_TRUE(e.ownFixture == e.contact->GetFixtureA() || e.ownFixture == e.contact->GetFixtureB());
        }
    };
    b2Body* body = BodyOf("Space_1/Box")->body;
    // At 0.05 the padded bounding boxes of Box2D's broad phase still overlap, so the contact lives
    // on without touching. At 5 they do not, and the contact is destroyed. One step of gravity
    // drops the box by about 0.003 m, too little to land again.
    ASSERT_TRUE(PhysicsManager::Instance()->GetWorld()->SetBodyTransform(body, {0.0f, 0.5f + c.lift}, 0.0f));
    Step(1);
    // The hook refers to locals of this test; taking it off keeps later ends, such as those from
    // removing the scene, away from them.
    box->onEnded = nullptr;
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(withContact, c.contactKept);
}

// Lifted a little the shapes part but the contact stays; lifted far Box2D destroys the contact.
INSTANTIATE_TEST_SUITE_P(Lifts, ContactEndTest, testing::Values(EndCase{0.05f, true}, EndCase{5.0f, false}),
                         [](const testing::TestParamInfo<EndCase>& info)
                         { return info.param.contactKept ? "ALittle" : "Far"; });

/// Work a handler leaves for after the step: writes down its name and what it found when it ran.
class LeftWork : public IAfterStep
{
  public:
    // The log is held by reference and must outlive this object. The world is given a bare
    // address, so the object itself has to live until its work has run or is forgotten.
    LeftWork(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void AfterStep() override
    {
        const World* world = PhysicsManager::Instance()->GetWorld();
        log.push_back(name + (world->GetB2World()->IsLocked() ? " inside Box2D" : "") +
                      (world->IsLocked() ? ", changes deferred" : ", changes at once"));
        if (then)
            then();
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> then;
};

TEST_F(ContactListenerTest, WorkLeftForAfterTheStepRunsOnceEachInOrderOutsideBox2D)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Ground() + Crate("Box", 0, 1) + Crate("Other", 5, 1))));
    Recorder* ground = Listen(Find("Space_1/Ground"));
    Rigidbody* box = BodyOf("Space_1/Box");
    World* world = PhysicsManager::Instance()->GetWorld();
    std::vector<std::string> log;
    LeftWork first("first", log), second("second", log), dropped("dropped", log);
    // What the first does of the world waits for the end of the step, as it would inside it.
    first.then = [&] { box->Destroy(); };
    bool asked = false;
    ground->onStarted = [&](const CollisionStartedEvent& e)
    {
        // The ground hears of the other crate too, and asked keeps the requests to a single round.
        if (asked || e.otherObject->name != "Box")
            return;
        asked = true;
        world->AfterStep(&first);
        world->AfterStep(&dropped);
        world->AfterStep(&second);
        // Asking again neither runs the work twice nor moves it back: first keeps its place ahead
        // of second. The forgotten one must leave no entry in the log.
        world->AfterStep(&first);
        world->ForgetAfterStep(&dropped);
        EXPECT_TRUE(log.empty()) << "work left for after the step ran inside it";
    };
    Step(60);
    ASSERT_TRUE(asked);
    EXPECT_EQ(log, (std::vector<std::string>{"first, changes deferred", "second, changes deferred"}));
    EXPECT_EQ(box->body, nullptr) << "the destruction the work asked for was applied after it";
    log.clear();
    world->AfterStep(&second);
    EXPECT_EQ(log, (std::vector<std::string>{"second, changes at once"})) << "outside a step it runs now";
}

TEST_F(ContactListenerTest, BounceNumbersFollowTheBounceSettings)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Ground() + Crate("Line", 0, 5) + Crate("Rock", 10, 5))));
    // At 9.8 m/s² a rise of 15 m starts at sqrt(2 * 9.8 * 15) = 17.146 m/s, and a fall of 1 m ends
    // at 4.427 m/s, negative for down.
    EXPECT_NEAR(BounceSettings::MaxUpSpeed(), 17.146f, 1e-3f);
    EXPECT_NEAR(BounceSettings::MinDownSpeed(), -4.427f, 1e-3f);
    b2Fixture* line = BodyOf("Space_1/Line")->body->GetFixtureList();
    b2Fixture* rock = BodyOf("Space_1/Rock")->body->GetFixtureList();
    b2Fixture* ground = BodyOf("Space_1/Ground")->body->GetFixtureList();
    // No step runs in this test: BounceRestitution works from the velocities the bodies have at
    // the call, so they are set before each case.
    line->GetBody()->SetLinearVelocity(b2Vec2(0, -10));
    EXPECT_NEAR(ContactListener::BounceRestitution(line, ground), 0.521f, 5e-4f);
    line->GetBody()->SetLinearVelocity(b2Vec2(0, 0));
    rock->GetBody()->SetLinearVelocity(b2Vec2(0, -20));
    EXPECT_NEAR(ContactListener::BounceRestitution(line, rock), 0.00255f, 1e-5f);
    BounceSettings::Set(3.0f, -1.0f, 1.0f);
    EXPECT_NEAR(BounceSettings::MaxUpSpeed(), 17.146f, 1e-3f) << "a negative height is refused";
}

TEST_F(ContactListenerTest, BouncyLineFallingOnGroundBouncesBackWithTheBounceRestitution)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Ground() + Crate("Line", 0, 0.55f))));
    b2Body* line = BodyOf("Space_1/Line")->body;
    ContactListener& listener = PhysicsManager::Instance()->GetContactListener();
    listener.AddBouncyBody(line);
    // At 10 m/s the box covers 0.17 m in a step, more than the 0.05 m it is above its resting
    // height, so three steps are enough to catch the bounce.
    line->SetLinearVelocity(b2Vec2(0, -10));
    float highest = -100.0f;
    for (int i = 0; i < 3; ++i)
    {
        Step(1);
        // The maximum is kept because gravity takes 0.16 m/s off the upward speed with each step
        // after the bounce; the tolerance of 0.25 covers one such step.
        highest = std::max(highest, line->GetLinearVelocity().y);
    }
    // 0.521 of the impact speed (10 m/s plus one step of gravity).
    EXPECT_NEAR(highest, 0.521f * (10.0f + 9.8f / 60.0f), 0.25f);
    listener.RemoveBouncyBody(line);
    // Removing a body that is no longer listed does nothing.
    listener.RemoveBouncyBody(line);
    EXPECT_TRUE(listener.BouncyBodies().empty());
}

TEST_F(ContactListenerTest, PreSolveSetsTheRestitutionOnlyWhenTheRulesSaySo)
{
    LoadScene(SceneXml(SpaceXml("Space_1", Ground() + Crate("Line", 0, 0.5f) + Crate("Rock", 0, 1.5f))));
    // Box2D creates contacts while stepping, so without this the list searched below would be
    // empty.
    Step(10);
    b2Body* line = BodyOf("Space_1/Line")->body;
    b2Body* rock = BodyOf("Space_1/Rock")->body;
    b2Body* ground = BodyOf("Space_1/Ground")->body;
    ContactListener& listener = PhysicsManager::Instance()->GetContactListener();
    listener.AddBouncyBody(line);
    b2Contact* onGround = nullptr;
    b2Contact* underRock = nullptr;
    for (b2Contact* c = PhysicsManager::Instance()->GetWorld()->GetB2World()->GetContactList(); c;
         c = c->GetNext())
    {
        const b2Body* a = c->GetFixtureA()->GetBody();
        const b2Body* b = c->GetFixtureB()->GetBody();
        if ((a == line && b == ground) || (a == ground && b == line))
            onGround = c;
        if ((a == line && b == rock) || (a == rock && b == line))
            underRock = c;
    }
    ASSERT_NE(onGround, nullptr);
    ASSERT_NE(underRock, nullptr);
    line->SetLinearVelocity(b2Vec2(0, 0));
    rock->SetLinearVelocity(b2Vec2(0, -20));
    // A known start value: if PreSolve applied the bounce rule to this contact, another number
    // would replace the 0.
    onGround->SetRestitution(0.0f);
    listener.PreSolve(onGround, nullptr);
    EXPECT_FLOAT_EQ(onGround->GetRestitution(), 0.0f)
        << "a line at rest on static ground keeps Box2D's restitution";
    // Called by hand like the one before, so the speeds just set still hold; a step in between
    // would let the solver change them.
    listener.PreSolve(underRock, nullptr);
    EXPECT_NEAR(underRock->GetRestitution(), 0.00255f, 1e-5f) << "a dynamic box landing at 20 m/s";
    listener.RemoveBouncyBody(line);
}

} // namespace Testing
