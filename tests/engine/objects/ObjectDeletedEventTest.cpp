// A holder of pointers to components forgets one when that component or the object it is on goes.
#include "TestComponents.h"
#include "support/EngineTest.h"

#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"

using namespace Engine;

namespace Testing
{

class ObjectDeletedEventTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterProbeCreators();
    }
};

TEST_F(ObjectDeletedEventTest, APointerIsForgottenWithItsComponentOrItsObjectAndKeptOtherwise)
{
    // Two objects with one probe each, so that a matching deletion can be told apart from an
    // unrelated one.
    GameObject* first = Factory::Instance()->CreateGameObject("First");
    GameObject* second = Factory::Instance()->CreateGameObject("Second");
    Probe* a = Factory::Instance()->AddComponent<Probe>(first);
    Probe* b = Factory::Instance()->AddComponent<Probe>(second);
    ASSERT_TRUE(a && b);
    Probe* held = a;
    // The events are built by hand and nothing has been deleted yet. Forget can therefore be tried
    // several times on live objects, and held changes only when the event concerns it.
    ObjectDeletedEvent(second).Forget(held);
    EXPECT_EQ(held, a) << "another object went";
    ObjectDeletedEvent(b).Forget(held);
    EXPECT_EQ(held, a) << "another component went";
    ObjectDeletedEvent(first).Forget(held);
    EXPECT_EQ(held, nullptr) << "its object went";
    // The previous step cleared held, so it needs a new target before the component case can be
    // tested.
    held = b;
    ObjectDeletedEvent(b).Forget(held);
    EXPECT_EQ(held, nullptr) << "the component itself went";
    Probe* none = nullptr;
    // Forget also has to accept a pointer that is already null and leave it so.
    ObjectDeletedEvent(first).Forget(none);
    EXPECT_EQ(none, nullptr);
    Factory::Instance()->DestroyNow(first);
    Factory::Instance()->DestroyNow(second);
}

} // namespace Testing
