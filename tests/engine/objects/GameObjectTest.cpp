/*
 * Checks a game object's component rules, child hierarchy, saving, deletion events and cloning.
 * Each test starts with a fresh object named "Hero", which the fixture deletes afterwards.
 * Components are added by type record or through the factory, and a refused addition shows up as a
 * null result. Tests that give the object away or destroy it early must set the fixture's pointer
 * to null, or it would be deleted twice.
 */
#include "TestComponents.h"
#include "support/EngineTest.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/XMLSerializer.h"

using namespace Engine;

namespace Testing
{

class GameObjectTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterProbeCreators();
        object = Factory::Instance()->CreateGameObject("Hero");
    }
    void TearDown() override
    {
        // A null pointer is fine here, since deleting null does nothing. The object goes before
        // the base class tears down the engine it was created in.
        delete object;
        EngineTest::TearDown();
    }
    GameObject* object = nullptr;
};

TEST_F(GameObjectTest, ComponentsNeedTheirDependenciesAndAreUniquePerType)
{
    EXPECT_EQ(object->AddComponentByType(&NeedsTransform::typeRecord), nullptr) << "no transform yet";
    ASSERT_NE(Factory::Instance()->AddComponent<TransformComp>(object), nullptr);
    EXPECT_EQ(Factory::Instance()->AddComponent<TransformComp>(object), nullptr) << "a second transform";
    EXPECT_NE(object->AddComponentByType(&NeedsTransform::typeRecord), nullptr);
    // NeedsTwo requires both NeedsTransform and Probe. The first is present by now, so only Probe
    // stands in the way, and the same call succeeds once it is added.
    EXPECT_EQ(object->AddComponentByType(&NeedsTwo::typeRecord), nullptr) << "Probe still missing";
    EXPECT_NE(object->AddComponentByType(&Probe::typeRecord), nullptr);
    EXPECT_NE(object->AddComponentByType(&NeedsTwo::typeRecord), nullptr);
    // The four are TransformComp, NeedsTransform, Probe and NeedsTwo. Refused attempts leave
    // nothing behind in the list.
    EXPECT_EQ(object->components.size(), 4u);
    EXPECT_EQ(object->AddComponentByType(&GameObject::typeRecord), nullptr)
        << "a game object is no component";
}

TEST_F(GameObjectTest, ATypeWithoutEntryReportsItsBaseChainAndIsAccepted)
{
    Console::BeginCapture();
    // The object has no transform at this point. A dependency taken over from the base type would
    // therefore make this call return null.
    EXPECT_NE(object->AddComponentByType(&DerivedWithoutEntry::typeRecord), nullptr)
        << "its base needs a transform, but entries are not inherited";
    const std::string log = Console::EndCapture();
    EXPECT_NE(log.find("Type Testing::DerivedWithoutEntry has no dependencies."), std::string::npos) << log;
}

TEST_F(GameObjectTest, ADerivedComponentDoesNotSatisfyADependencyOnItsBase)
{
    Factory::Instance()->AddComponent<TransformComp>(object);
    object->AddComponentByType(&DerivedWithoutEntry::typeRecord);
    // With Probe in place, the missing exact NeedsTransform is the only reason left for NeedsTwo
    // to be refused.
    object->AddComponentByType(&Probe::typeRecord);
    EXPECT_EQ(object->AddComponentByType(&NeedsTwo::typeRecord), nullptr);
    // By default GetComponent matches the exact type. Passing true also accepts derived types, so
    // DerivedWithoutEntry is returned.
    EXPECT_NE(object->GetComponent<NeedsTransform>(true), nullptr)
        << "but it is found when derived types count";
    EXPECT_EQ(object->GetComponent<NeedsTransform>(), nullptr);
}

TEST_F(GameObjectTest, WritingSkipsAChildThatIsNotSavedAndGoesOn)
{
    for (const char* n : {"a", "b", "c", "d"})
        object->AddChild(Factory::Instance()->CreateGameObject(n));
    // Two neighbours are switched off so that a loop that stops at the first unsaved child, or
    // mishandles two in a row, would fail on the checks for "c" or "d".
    object->children[1]->saveEnabled = false;
    object->children[2]->saveEnabled = false;
    XMLSerializer writer(XMLSerializer::Writing);
    object->Serialize(writer);
    const std::string text = writer.ToText();
    // The quotes are part of the search text, because a bare letter would also match inside tag
    // names.
    EXPECT_NE(text.find("\"a\""), std::string::npos);
    EXPECT_EQ(text.find("\"b\""), std::string::npos);
    EXPECT_EQ(text.find("\"c\""), std::string::npos);
    EXPECT_NE(text.find("\"d\""), std::string::npos) << "a saved child after unsaved ones is kept";
}

TEST_F(GameObjectTest, ShutdownIgnoresTheFlagButInitializeDoesNot)
{
    auto* probe = static_cast<Probe*>(object->AddComponentByType(&Probe::typeRecord));
    // While the object is disabled, Initialize does not reach the probe, so its counter stays 0.
    // Shutdown still does, so that counter becomes 1.
    object->SetEnabled(false);
    object->Initialize();
    object->Shutdown();
    EXPECT_EQ(probe->initialized, 0);
    EXPECT_EQ(probe->shutdowns, 1);
}

struct DeletionLog
{
    std::vector<std::string> names;
    // The name is copied during the event, while the object can still be read. Keeping the pointer
    // instead would leave nothing valid to look at after the deletion.
    void OnDeleted(const ObjectDeletedEvent& e) { names.push_back(e.object->name); }
};

TEST_F(GameObjectTest, DeletingAParentAnnouncesEveryChildAtOnce)
{
    GameObject* child = object->AddChild(Factory::Instance()->CreateGameObject("child"));
    child->AddChild(Factory::Instance()->CreateGameObject("grandchild"));
    DeletionLog log;
    EventHandler::Instance()->Register<DeletionLog, ObjectDeletedEvent>(&log, &DeletionLog::OnDeleted);
    Factory::Instance()->DestroyNow(object);
    // DestroyNow has already deleted the object, so TearDown must not do it again.
    object = nullptr;
    EventHandler::Instance()->Unregister<DeletionLog, ObjectDeletedEvent>(&log, &DeletionLog::OnDeleted);
    // The order runs from the top down: the parent is announced first, then its child, then the
    // grandchild.
    EXPECT_EQ(log.names, (std::vector<std::string>{"Hero", "child", "grandchild"}));
}

TEST_F(GameObjectTest, AnObjectCannotBecomeItsOwnDescendant)
{
    GameObject* child = object->AddChild(Factory::Instance()->CreateGameObject("child"));
    // The object already owns child, so accepting this would close a loop of owners. The call
    // returns null, and the existing link from child to object stays as it was.
    EXPECT_EQ(child->AddChild(object), nullptr);
    EXPECT_EQ(object->AddChild(object), nullptr);
    EXPECT_EQ(child->owner, object);
}

TEST_F(GameObjectTest, CloneCopiesComponentsAndChildrenDeeply)
{
    auto* t = Factory::Instance()->AddComponent<TransformComp>(object);
    t->local.translateX = 4.0f;
    GameObject* child = object->AddChild(Factory::Instance()->CreateGameObject("child"));
    Factory::Instance()->AddComponent<TransformComp>(child);
    GameObject* parent = Factory::Instance()->CreateGameObject("parent");
    // Giving the original an owner makes it possible to check that the copy is attached to the
    // same one.
    parent->AddChild(object);

    GameObject* copy = object->CloneObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner, parent);
    EXPECT_EQ(copy->name, "Hero");
    ASSERT_NE(copy->GetComponent<TransformComp>(), nullptr);
    EXPECT_EQ(copy->GetComponent<TransformComp>()->local.translateX, 4.0f);
    ASSERT_EQ(copy->children.size(), 1u);
    EXPECT_NE(copy->children[0], child);
    // The child's transform must point at the transform of the copied parent. A link carried over
    // unchanged would still lead into the original hierarchy.
    EXPECT_EQ(copy->children[0]->GetComponent<TransformComp>()->parent, copy->GetComponent<TransformComp>());
    delete parent; // owns object and its copy
    object = nullptr;
}

// A child's copy must not pass through the list being copied: the list would grow (and move) under
// the loop going over it.
TEST_F(GameObjectTest, CloneOfAnObjectWithManyChildrenCopiesEachChildOnceAndLeavesTheOriginal)
{
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    for (const std::string& childName : names)
        object->AddChild(Factory::Instance()->CreateGameObject(childName));
    // This asks for the spare capacity to be dropped, so that a child appended to this list during
    // the copy would most likely move its storage.
    object->children.shrink_to_fit();
    const std::vector<GameObject*> before = object->children;

    // The original has no owner here, so the copy has none either and the test must free it
    // itself.
    std::unique_ptr<GameObject> copy(object->CloneObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(object->children, before) << "the original keeps its children, in order";
    ASSERT_EQ(copy->children.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(copy->children[i]->name, names[i]) << i;
        EXPECT_EQ(copy->children[i]->owner, copy.get()) << i;
        // A count of 0 shows that the copied child is a new object and not one of the original
        // pointers.
        EXPECT_EQ(std::count(before.begin(), before.end(), copy->children[i]), 0) << i;
    }
}

} // namespace Testing
