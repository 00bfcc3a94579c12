/*
 * Tests event delivery to registered member functions, both to everyone and to a single object,
 * and above all what happens when handlers change the listener list while it is being walked.
 * Listeners append their name and method to one shared log, and the tests compare that log with
 * the expected order. The rules checked are that handlers run in the order of registration, a
 * removed handler is not called even if its turn was still to come, and an added one waits for the
 * next dispatch. An object may even delete itself in its own handler once it has unregistered.
 */
#include "engine/core/Systems.h"
#include "engine/events/EventHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <string>
#include <vector>

using namespace Engine;

namespace
{

// Carries no data; its type record alone selects the handlers. Pong exists as a second type, to
// show that handlers of one event do not count for another.
class Ping : public Event
{
    ENGINE_TYPE(Testing::Ping, Event)
};

class Pong : public Event
{
    ENGINE_TYPE(Testing::Pong, Event)
};

// The log shared by all listeners. The fixture clears it before each test, and tests clear it
// between dispatches to look at one at a time.
std::vector<std::string> calls;

// A listener with two handlers for the same event, so that order and removal can be checked within
// one object as well as between objects. First can also run a test's callback or delete the
// listener.
struct Listener
{
    explicit Listener(std::string name) : name(std::move(name)) {}
    std::string name;
    std::function<void()> onPing;
    bool deleteSelf = false;
    void First(const Ping&)
    {
        // Logged before the callback and the deletion, because `name` is gone once the object has
        // deleted itself.
        calls.push_back(name + ".first");
        if (onPing)
            onPing();
        if (deleteSelf)
        {
            // An object deleting itself from inside its own handler.
            EventHandler::Instance()->UnregisterAll(this);
            // Only listeners made with new may set deleteSelf. Nothing after this line may touch a
            // member.
            delete this;
        }
    }
    void Second(const Ping&) { calls.push_back(name + ".second"); }
};

class EventHandlerTest : public ::testing::Test
{
  protected:
    void SetUp() override { calls.clear(); }
    void TearDown() override { EventHandler::Instance()->Shutdown(); }
    // Must stay declared before `events`, which refers to the handler this list creates and owns;
    // members are initialised in the order of declaration.
    Systems systems;
    EventHandler& events = systems.Create<EventHandler>();
};

TEST_F(EventHandlerTest, NobodyListening)
{
    events.Broadcast(Pong());
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventHandlerTest, TargetedDeliveryReachesEveryHandlerOfThatObjectInOrder)
{
    Listener a("a"), b("b");
    // The handlers of a are registered around the one of b. Delivery to a must skip b and keep a's
    // order, while the broadcast shows all three as they were registered.
    events.Register<Listener, Ping>(&a, &Listener::First);
    events.Register<Listener, Ping>(&b, &Listener::First);
    events.Register<Listener, Ping>(&a, &Listener::Second);
    events.SendTo(Ping(), &a);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "a.second"}));
    calls.clear();
    events.Broadcast(Ping());
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "b.first", "a.second"}));
}

TEST_F(EventHandlerTest, UnregisterRemovesOneHandlerOfTheObjectAndIsIdempotent)
{
    Listener a("a");
    events.Register<Listener, Ping>(&a, &Listener::First);
    events.Unregister<Listener, Ping>(&a, &Listener::First);
    // The second call finds nothing to remove and must change nothing.
    events.Unregister<Listener, Ping>(&a, &Listener::First);
    events.Broadcast(Ping());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(events.HandlerCount(&Ping::typeRecord), 0u);
}

TEST_F(EventHandlerTest, HandlersMayChangeTheListDuringItsDispatch)
{
    Listener a("a"), b("b"), c("c");
    auto* late = new Listener("late");
    // Runs inside the broadcast, as the first of three handlers. It takes out b, which is still to
    // come, adds late and removes a itself, so this dispatch logs only a.first and c.first.
    a.onPing = [&]
    {
        events.Unregister<Listener, Ping>(&b, &Listener::First); // not yet reached
        events.Register<Listener, Ping>(late, &Listener::First); // joins from the next dispatch
        events.Unregister<Listener, Ping>(&a, &Listener::First); // itself
    };
    events.Register<Listener, Ping>(&a, &Listener::First);
    events.Register<Listener, Ping>(&b, &Listener::First);
    events.Register<Listener, Ping>(&c, &Listener::First);
    events.Broadcast(Ping());
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "c.first"}));
    calls.clear();
    // The list is now c, then late. Late logs its call, unregisters and deletes itself during the
    // broadcast, which leaves c as the one handler counted below.
    late->deleteSelf = true;
    events.Broadcast(Ping());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.first", "late.first"}));
    EXPECT_EQ(events.HandlerCount(&Ping::typeRecord), 1u);
}

TEST_F(EventHandlerTest, TargetedDeliveryKeepsItsOrderWhileTheListenersGrowAndShrinkUnderIt)
{
    Listener a("a"), b("b");
    std::vector<std::unique_ptr<Listener>> crowd;
    a.onPing = [&]
    {
        // Enough new listeners to make the index grow, a third handler of a, and b's handler gone.
        for (int i = 0; i < 200; ++i)
        {
            crowd.push_back(std::make_unique<Listener>("crowd"));
            events.Register<Listener, Ping>(crowd.back().get(), &Listener::First);
        }
        events.Register<Listener, Ping>(&a, &Listener::Second);
        events.Unregister<Listener, Ping>(&b, &Listener::First);
        // Makes the callback run once only; otherwise the second delivery to a would add another
        // 200 listeners. It stays the last statement because it drops the function that is
        // running.
        a.onPing = nullptr;
    };
    events.Register<Listener, Ping>(&a, &Listener::First);
    events.Register<Listener, Ping>(&b, &Listener::First);
    events.Register<Listener, Ping>(&a, &Listener::Second);
    events.SendTo(Ping(), &a);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "a.second"})) << "the added handler waits";
    calls.clear();
    // The handler added during the first delivery now takes part, after the two older ones.
    events.SendTo(Ping(), &a);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "a.second", "a.second"}));
    calls.clear();
    events.SendTo(Ping(), &b);
    EXPECT_TRUE(calls.empty()) << "b's handler was removed";
    // Three handlers at the start, plus 200 from the crowd and one more for a, less the one of b:
    // 203.
    EXPECT_EQ(events.HandlerCount(&Ping::typeRecord), 203u);
}

TEST_F(EventHandlerTest, AnObjectTellsWhetherItListens)
{
    Listener a("a"), b("b");
    EXPECT_FALSE(events.HasHandlers(&Ping::typeRecord));
    events.Register<Listener, Ping>(&a, &Listener::First);
    events.Register<Listener, Ping>(&a, &Listener::Second);
    EXPECT_TRUE(events.HasHandlers(&Ping::typeRecord));
    EXPECT_TRUE(events.Listens(&Ping::typeRecord, &a));
    EXPECT_FALSE(events.Listens(&Ping::typeRecord, &b));
    // Asks for the other event type: a listens to Ping only, so the answer depends on both the
    // type and the object.
    EXPECT_FALSE(events.Listens(&Pong::typeRecord, &a));
    events.Unregister<Listener, Ping>(&a, &Listener::First);
    EXPECT_TRUE(events.Listens(&Ping::typeRecord, &a)) << "one handler of a is left";
    events.UnregisterAll(&a);
    EXPECT_FALSE(events.Listens(&Ping::typeRecord, &a));
    EXPECT_FALSE(events.HasHandlers(&Ping::typeRecord));
}

TEST_F(EventHandlerTest, AnObjectDeletingItselfInsideItsTargetedDeliveryHearsNothingMore)
{
    auto* doomed = new Listener("doomed");
    Listener other("other");
    doomed->deleteSelf = true;
    // The handlers of doomed stand on both sides of the one of other. After the first deletes the
    // object, the second must not be called, as its object no longer exists.
    events.Register<Listener, Ping>(doomed, &Listener::First);
    events.Register<Listener, Ping>(&other, &Listener::First);
    events.Register<Listener, Ping>(doomed, &Listener::Second);
    events.SendTo(Ping(), doomed);
    EXPECT_EQ(calls, (std::vector<std::string>{"doomed.first"}));
    calls.clear();
    events.Broadcast(Ping());
    EXPECT_EQ(calls, (std::vector<std::string>{"other.first"}));
    // Both handlers of doomed are gone, including the one never reached, and only that of other is
    // left.
    EXPECT_EQ(events.HandlerCount(&Ping::typeRecord), 1u);
}

} // namespace
