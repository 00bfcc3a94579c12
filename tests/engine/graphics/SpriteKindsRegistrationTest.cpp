/*
 * Checks that four kinds of sprite can be created through the factory, that those needing a
 * TransformComp are refused without one, and that all of them survive being saved and loaded. One
 * table of type records drives both tests, so a kind added there is covered by creation and by the
 * round trip.
 */
#include "support/GLSceneTest.h"

#include "engine/graphics/ChainSprite.h"
#include "engine/graphics/ComplexSprite.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"

using namespace Engine;

namespace Testing
{

namespace
{
struct Kind
{
    const TypeRecord* type;
    bool needsTransform;
};
const Kind Kinds[] = {{&MultiMeshSprite::typeRecord, false},
                      {&ChainSprite::typeRecord, false},
                      {&ComplexSprite::typeRecord, true},
                      {&ParticleEmitter::typeRecord, true}};
} // namespace

class SpriteKindsRegistrationTest : public GLSceneTest
{
};

TEST_F(SpriteKindsRegistrationTest, EachKindIsCreatedByNameWithItsDependencies)
{
    for (const Kind& kind : Kinds)
    {
        EXPECT_TRUE(Factory::Instance()->HasCreator(kind.type->name)) << kind.type->name;
        std::unique_ptr<GameObject> bare(Factory::Instance()->CreateGameObject("Bare"));
        // Comparing two truth values covers both sorts in one line: ChainSprite must be added to
        // the bare object, while ComplexSprite must come back null.
        EXPECT_EQ(bare->AddComponentByType(kind.type) != nullptr, !kind.needsTransform)
            << kind.type->name << (kind.needsTransform ? " needs" : " does not need") << " a TransformComp";
        std::unique_ptr<GameObject> placed(Factory::Instance()->CreateGameObject("Placed"));
        Factory::Instance()->AddComponent<TransformComp>(placed.get());
        EXPECT_NE(placed->AddComponentByType(kind.type), nullptr) << kind.type->name;
    }
}

TEST_F(SpriteKindsRegistrationTest, ASavedSetReadsBackEveryKind)
{
    std::unique_ptr<GameObject> holder(Factory::Instance()->CreateGameObject("Holder"));
    GameObject* object = holder->AddChild(Factory::Instance()->CreateGameObject("All"));
    // The transform goes on first, because the kinds that need it would otherwise not be added and
    // the GetComponent calls below would have nothing to return.
    Factory::Instance()->AddComponent<TransformComp>(object);
    for (const Kind& kind : Kinds)
        object->AddComponentByType(kind.type);
    object->GetComponent<ParticleEmitter>()->MaxParticles = 42;
    object->GetComponent<ComplexSprite>()->AdvancedBlendMode = 2;
    ASSERT_TRUE(Factory::Instance()->SaveSet({object}, "./kinds.xml"));

    std::unique_ptr<GameObject> reader(Factory::Instance()->CreateGameObject("Reader"));
    const auto loaded = Factory::Instance()->LoadSet("./kinds.xml", reader.get());
    // Stops the test when nothing was loaded, since the lines below index loaded[0].
    ASSERT_EQ(loaded.size(), 1u);
    for (const Kind& kind : Kinds)
        EXPECT_NE(loaded[0]->GetComponentByType(kind.type), nullptr)
            << kind.type->name << " read back by name";
    EXPECT_EQ(loaded[0]->GetComponent<ParticleEmitter>()->MaxParticles, 42);
    EXPECT_EQ(loaded[0]->GetComponent<ComplexSprite>()->AdvancedBlendMode, 2);
}

} // namespace Testing
