#include "engine/events/EventHandler.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace Engine;

namespace
{

class Ping : public Event
{
    ENGINE_TYPE(Testing::Ping, Event)
};

class Pong : public Event
{
    ENGINE_TYPE(Testing::Pong, Event)
};

std::vector<std::string> calls;

struct Listener
{
    explicit Listener(std::string name) : name(std::move(name)) {}
    std::string name;
    std::function<void()> onPing;
    bool deleteSelf = false;
    void First(const Ping&)
    {
        calls.push_back(name + ".first");
        if (onPing)
            onPing();
        if (deleteSelf)
        {
            // An object deleting itself from inside its own handler.
            EventHandler::Instance()->UnregisterAll(this);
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
    EventHandler& events = *EventHandler::Instance();
};

TEST_F(EventHandlerTest, NobodyListening)
{
    events.Broadcast(Pong());
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventHandlerTest, TargetedDeliveryReachesEveryHandlerOfThatObjectInOrder)
{
    Listener a("a"), b("b");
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
    events.Unregister<Listener, Ping>(&a, &Listener::First);
    events.Broadcast(Ping());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(events.HandlerCount(&Ping::typeRecord), 0u);
}

TEST_F(EventHandlerTest, HandlersMayChangeTheListDuringItsDispatch)
{
    Listener a("a"), b("b"), c("c");
    auto* late = new Listener("late");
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
    late->deleteSelf = true;
    events.Broadcast(Ping());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.first", "late.first"}));
    EXPECT_EQ(events.HandlerCount(&Ping::typeRecord), 1u);
}

} // namespace
