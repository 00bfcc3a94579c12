// Objects made in code for display: unsaved, with a transform, attached where they are wanted, and
// deleted at once with a line naming them when a component cannot be made.
#include "TestComponents.h"
#include "support/EngineTest.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/Factory.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/objects/UnsavedObject.h"

#include <algorithm>
#include <vector>

using namespace Engine;

namespace Testing
{

class UnsavedObjectTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The factory needs a creator for Probe before Make<Probe> can work; the second test takes
        // it away again to force the failure.
        RegisterProbeCreators();
    }
};

TEST_F(UnsavedObjectTest, MadeObjectsAreUnsavedAndPlacedByATransformUnderTheirParent)
{
    GameObject* parent = Factory::Instance()->CreateGameObject("Parent");
    auto* parentTransform = Factory::Instance()->AddComponent<TransformComp>(parent);
    GameObject* bare = UnsavedObject::Create("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->name, "Bare");
    EXPECT_FALSE(bare->saveEnabled);
    ASSERT_NE(bare->GetComponent<TransformComp>(), nullptr);
    EXPECT_EQ(bare->GetComponent<TransformComp>()->local, Transform2D{});

    GameObject* holder = UnsavedObject::Make("Holder", "Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->saveEnabled);
    EXPECT_NE(holder->GetComponent<TransformComp>(), nullptr);

    // The first text names the object, the second is what a failure line in the log calls the
    // piece.
    Probe* probe = UnsavedObject::Make<Probe>("Piece", "Probe piece");
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(probe->owner, nullptr);
    EXPECT_EQ(probe->owner->name, "Piece");
    EXPECT_FALSE(probe->owner->saveEnabled);
    EXPECT_EQ(probe->owner->owner, nullptr) << "not under anything before it is attached";
    EXPECT_EQ(probe->initialized, 0);
    // Make leaves the probe uninitialized and without a parent. Attach sees to both, and the new
    // object's transform is linked to the parent's on the way.
    UnsavedObject::Attach(parent, probe);
    EXPECT_EQ(probe->owner->owner, parent);
    EXPECT_EQ(probe->initialized, 1);
    EXPECT_EQ(probe->owner->GetComponent<TransformComp>()->parent, parentTransform);
    Factory::Instance()->DestroyNow(parent);
    Factory::Instance()->DestroyNow(bare);
    Factory::Instance()->DestroyNow(holder);
}

TEST_F(UnsavedObjectTest, AComponentThatCannotBeMadeIsNamedAndItsObjectDeletedAtOnce)
{
    struct Deletions
    {
        std::vector<const TypeRecord*> types;
        // Keeps the type, not the object, because the object is gone by the time the list is read.
        void OnDeleted(const ObjectDeletedEvent& e) { types.push_back(e.object->GetType()); }
    } deletions;
    EventHandler::Instance()->Register(&deletions, &Deletions::OnDeleted);
    // Without its creator the component cannot be made, though the object itself still can, which
    // leaves an object to clean up.
    Factory::Instance()->UnregisterCreator<Probe>();
    Console::BeginCapture();
    Probe* probe = UnsavedObject::Make<Probe>("Piece", "Probe piece");
    const std::string log = Console::EndCapture();
    // The listener is a local of this test, so the handler must let go of its address before the
    // scope ends.
    EventHandler::Instance()->UnregisterAll(&deletions);
    EXPECT_EQ(probe, nullptr);
    EXPECT_NE(log.find("Probe piece not made: Object Creator not found!"), std::string::npos) << log;
    // Searches the list instead of comparing it whole, since other deletions may be announced as
    // well. No update runs while the listener is registered, so the object was deleted inside Make
    // itself.
    EXPECT_NE(std::find(deletions.types.begin(), deletions.types.end(), &GameObject::typeRecord),
              deletions.types.end())
        << "the half-made object does not linger";
}

} // namespace Testing
