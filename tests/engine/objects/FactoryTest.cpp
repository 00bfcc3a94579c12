/*
 * Checks how the object factory creates, queues, deletes and saves game objects. Destroy puts an
 * object on the pendingDestroy list, and a later Update deletes what is queued and sends an
 * ObjectDeletedEvent, which small listener structs record. DestroyNow skips the wait. The tests
 * work on the shared Factory and EventHandler instances, so a listener living on a test's stack
 * has to be unregistered before the test returns. Objects that never go through the factory's
 * deletion are deleted by hand.
 */
#include "TestComponents.h"
#include "support/EngineTest.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/Factory.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"

using namespace Engine;

namespace Testing
{

class FactoryTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        // The base set-up runs first, so the creators are registered on top of whatever it
        // prepares.
        EngineTest::SetUp();
        RegisterProbeCreators();
    }
};

struct Deletions
{
    // The pointers are kept for comparison only. By the time a test reads them the objects are
    // gone, so they must not be dereferenced.
    std::vector<IBase*> seen;
    void OnDeleted(const ObjectDeletedEvent& e) { seen.push_back(e.object); }
};

TEST_F(FactoryTest, UnknownTypesThrowTheFactoryText)
{
    try
    {
        // Reaching the line after this call means nothing was thrown, so FAIL ends the test there.
        Factory::Instance()->Create("Engine::Nothing", "x");
        FAIL() << "no exception";
    }
    catch (const MissingCreator& error)
    {
        EXPECT_STREQ(error.what(), "Object Creator not found!");
    }
}

TEST_F(FactoryTest, DestroyQueuesOnceAndDeletesAtTheNextUpdateLastFirst)
{
    GameObject* a = Factory::Instance()->CreateGameObject("a");
    GameObject* b = Factory::Instance()->CreateGameObject("b");
    Console::BeginCapture();
    Factory::Instance()->Destroy(a);
    Factory::Instance()->Destroy(a);
    Factory::Instance()->Destroy(b);
    const std::string log = Console::Captured();
    // The search resumes one character past the last match, so each log line counts once. The
    // trailing space in the text keeps a longer name starting with "a" from matching.
    size_t lines = 0;
    for (size_t at = log.find("Destroying object a "); at != std::string::npos;
         at = log.find("Destroying object a ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << "the line is written on every call";
    EXPECT_EQ(Factory::Instance()->pendingDestroy.size(), 2u) << "but the object is queued once";
    EXPECT_FALSE(a->IsEnabled());

    Deletions deletions;
    EventHandler::Instance()->Register<Deletions, ObjectDeletedEvent>(&deletions, &Deletions::OnDeleted);
    Factory::Instance()->Update();
    EventHandler::Instance()->Unregister<Deletions, ObjectDeletedEvent>(&deletions, &Deletions::OnDeleted);
    Console::EndCapture();
    // The queue held a, then b, and the deletion takes the last entry first, so b is announced
    // before a. The second Destroy(a) adds no second event.
    EXPECT_EQ(deletions.seen, (std::vector<IBase*>{b, a}));
    EXPECT_TRUE(Factory::Instance()->pendingDestroy.empty());
}

TEST_F(FactoryTest, AQueuedChildDeletedWithItsParentIsNotDeletedAgain)
{
    GameObject* parent = Factory::Instance()->CreateGameObject("parent");
    GameObject* child = parent->AddChild(Factory::Instance()->CreateGameObject("child"));
    Factory::Instance()->Destroy(child); // queued but still attached
    Factory::Instance()->DestroyNow(parent);
    // Deleting the parent also deletes the attached child, so the child's entry must leave the
    // queue with it. Otherwise the next Update would work on a dangling pointer.
    EXPECT_TRUE(Factory::Instance()->pendingDestroy.empty());
    Deletions deletions;
    EventHandler::Instance()->Register<Deletions, ObjectDeletedEvent>(&deletions, &Deletions::OnDeleted);
    Factory::Instance()->Update();
    EventHandler::Instance()->Unregister<Deletions, ObjectDeletedEvent>(&deletions, &Deletions::OnDeleted);
    EXPECT_TRUE(deletions.seen.empty()) << "the child went with its parent and is not deleted again";
}

struct Requeue
{
    GameObject* next = nullptr;
    void OnDeleted(const ObjectDeletedEvent&)
    {
        // The exchange clears next before Destroy is called, so the object is queued by the first
        // event only. The event for that object itself then finds null and does nothing.
        if (next)
            Factory::Instance()->Destroy(std::exchange(next, nullptr));
    }
};

TEST_F(FactoryTest, ObjectsQueuedDuringTheDeletionPassGoInTheSamePass)
{
    // "late" exists but is not queued yet. Deleting "first" fires the event that queues it while
    // Update is still running, and the empty queue afterwards shows that one Update handled both.
    Requeue requeue{Factory::Instance()->CreateGameObject("late")};
    EventHandler::Instance()->Register<Requeue, ObjectDeletedEvent>(&requeue, &Requeue::OnDeleted);
    Factory::Instance()->Destroy(Factory::Instance()->CreateGameObject("first"));
    Factory::Instance()->Update();
    EventHandler::Instance()->Unregister<Requeue, ObjectDeletedEvent>(&requeue, &Requeue::OnDeleted);
    EXPECT_TRUE(Factory::Instance()->pendingDestroy.empty());
}

TEST_F(FactoryTest, ADestroyedComponentIsShutDownDetachedAndStillAliveUntilTheUpdate)
{
    GameObject* object = Factory::Instance()->CreateGameObject("o");
    auto* probe = static_cast<Probe*>(object->AddComponentByType(&Probe::typeRecord));
    probe->Destroy();
    // Reading the probe here is valid because Destroy only shuts it down, detaches it and queues
    // it. The memory stays until Update.
    EXPECT_EQ(probe->shutdowns, 1);
    EXPECT_EQ(probe->owner, nullptr);
    EXPECT_TRUE(object->components.empty());
    EXPECT_EQ(Factory::Instance()->pendingDestroy.back(), probe);
    Factory::Instance()->Update();
    // The object itself was never queued, and the probe no longer belongs to it, so this delete
    // does not touch the probe a second time.
    delete object;
}

TEST_F(FactoryTest, RegisteringATypeAgainReplacesItsCreator)
{
    const size_t before = Factory::Instance()->creators.size();
    Factory::Instance()->RegisterCreator<Probe>();
    // SetUp already registered a creator for Probe, so registering it again must leave the count
    // unchanged.
    EXPECT_EQ(Factory::Instance()->creators.size(), before);
    Factory::Instance()->UnregisterCreator<Probe>();
    EXPECT_FALSE(Factory::Instance()->HasCreator("Testing::Probe"));
}

TEST_F(FactoryTest, SetsSaveRootsOnlyAndLoadBack)
{
    GameObject* parent = Factory::Instance()->CreateGameObject("parent");
    GameObject* child = parent->AddChild(Factory::Instance()->CreateGameObject("child"));
    auto* probe = static_cast<Probe*>(child->AddComponentByType(&Probe::typeRecord));
    probe->value = 2.5f;
    // Both objects are passed in, but child has an owner, so it is saved as part of parent and not
    // as a second root.
    ASSERT_TRUE(Factory::Instance()->SaveSet({parent, child}, "./set.xml"));
    const std::string text = ScratchDirectory::Read("./set.xml");
    // rfind looks backwards from the first Children tag. Equal positions mean that just one game
    // object opens before that point.
    EXPECT_EQ(text.find("<Engine::GameObject>"), text.rfind("<Engine::GameObject>", text.find("<Children>")))
        << "the child is written inside its parent only:\n"
        << text;

    GameObject* holder = Factory::Instance()->CreateGameObject("holder");
    const auto loaded = Factory::Instance()->LoadSet("./set.xml", holder);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->owner, holder);
    ASSERT_EQ(loaded[0]->children.size(), 1u);
    EXPECT_EQ(loaded[0]->children[0]->GetComponent<Probe>()->value, 2.5f);
    // The loaded objects were attached to holder, so they are deleted with it.
    delete holder;
    delete parent;
}

TEST_F(FactoryTest, SetFilesWithoutASetOrUnreadable)
{
    // Well-formed XML without a Set element gives an empty result, while XML that cannot be parsed
    // throws.
    scratch->Write("noset.xml", "<root><Other/></root>");
    EXPECT_TRUE(Factory::Instance()->LoadSet("./noset.xml", nullptr).empty());
    scratch->Write("broken.xml", "<root><Set>");
    try
    {
        Factory::Instance()->LoadSet("./broken.xml", nullptr);
        FAIL() << "no exception for an unreadable set file";
    }
    catch (const UnreadableFile& error)
    {
        EXPECT_STREQ(error.what(), "Failed to read XML!");
    }
}

} // namespace Testing
