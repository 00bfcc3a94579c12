// The sprite-sheet state the character, the torches and the menu animations derive from: read from
// its keys, it lays its sheet into the sprite animation of its machine's owner on entry.
#include "support/EngineTest.h"

#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/AnimationState.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/XMLSerializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;

namespace Testing
{

namespace
{

/// The plainest derived state: what it shows is all the base's.
class Sheet : public AnimationState
{
    ENGINE_TYPE(Testing::Sheet, Engine::AnimationState)
};

class AnimationStateTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Factory::Instance()->RegisterCreator<Sheet>();
    }
    void TearDown() override
    {
        holder.reset();
        EngineTest::TearDown();
    }

    /// An object with a sprite animation and a machine holding one Sheet read from `keys`, initialised.
    Sheet* Read(const std::string& keys)
    {
        object = Factory::Instance()->CreateGameObject("Owner");
        holder.reset(object);
        object->AddComponent(new TransformComp());
        sprite = static_cast<SpriteAnimation*>(object->AddComponent(new SpriteAnimation()));
        auto* machine = static_cast<StateMachine*>(object->AddComponentByType(&StateMachine::typeRecord));
        const std::string text = "<Engine::StateMachine><InitState value=\"Testing::Sheet\"/><States>"
                                 "<Testing::Sheet>" +
                                 keys + "</Testing::Sheet></States></Engine::StateMachine>";
        XMLSerializer reader(ISerializer::Reading);
        EXPECT_TRUE(reader.LoadText(text.data(), text.size()));
        machine->Deserialize(reader);
        auto* state = static_cast<Sheet*>(machine->GetState("Testing::Sheet"));
        if (state)
            state->Initialize();
        return state;
    }

    GameObject* object = nullptr;
    SpriteAnimation* sprite = nullptr;
    std::unique_ptr<GameObject> holder;
};

TEST_F(AnimationStateTest, EnteringLaysItsSheetAndFramesIntoTheOwnersSpriteAnimation)
{
    Sheet* state = Read("<Loop value=\"false\"/><Index value=\"2\"/><Rows value=\"2\"/><Cols value=\"3\"/>"
                        "<Frames><Size value=\"3\"/><Value_0 value=\"0.1\"/><Value_1 value=\"0.2\"/>"
                        "<Value_2 value=\"0.3\"/></Frames>");
    ASSERT_NE(state, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(state->sprite, sprite) << "the owner's sprite animation is found at Initialize";
    sprite->Frame_times = {0.5f, 0.5f, 0.5f};
    state->Enter();
    EXPECT_EQ(sprite->Rows, 2);
    EXPECT_EQ(sprite->Columns, 3);
    EXPECT_EQ(sprite->Frame_times, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(sprite->Index, 2) << "the start index, inside the frames the sprite had";
    EXPECT_FALSE(sprite->Looping);
    EXPECT_TRUE(sprite->Playing);

    std::unique_ptr<IState> copy(state->Clone());
    auto* clone = dynamic_cast<Sheet*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->rows, 2u);
    EXPECT_EQ(clone->cols, 3u);
    EXPECT_EQ(clone->startIndex, 2u);
    EXPECT_FALSE(clone->loop);
    EXPECT_EQ(clone->frameTimes, state->frameTimes);
}

TEST_F(AnimationStateTest, AbsurdCellCountsAndFrameTimesAreRefusedAndSaid)
{
    Sheet* state =
        Read("<Rows value=\"5000\"/><Cols value=\"4\"/>"
             "<Frames><Size value=\"2\"/><Value_0 value=\"-1\"/><Value_1 value=\"0.25\"/></Frames>");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->rows, 0u) << "above the sprite's cell limit: the old value kept";
    EXPECT_EQ(state->cols, 4u);
    EXPECT_EQ(state->frameTimes, (std::vector<float>{0.0f, 0.25f}));
    const std::string log = Log();
    EXPECT_NE(log.find("Animation state Rows 5000 is not a count up to 1024: kept 0"), std::string::npos) << log;
    EXPECT_NE(log.find("Animation state frame time -1 is not a duration: 0 used"), std::string::npos) << log;
}

TEST_F(AnimationStateTest, WithoutASpriteAnimationBesideItTheStateShowsNothing)
{
    object = Factory::Instance()->CreateGameObject("Bare");
    holder.reset(object);
    auto* machine = static_cast<StateMachine*>(object->AddComponentByType(&StateMachine::typeRecord));
    Sheet state;
    state.machine = machine;
    state.rows = 3;
    state.Initialize();
    EXPECT_EQ(state.sprite, nullptr);
    state.Enter(); // nothing to lay the sheet into: no crash, nothing made
    EXPECT_EQ(object->GetComponent<SpriteAnimation>(), nullptr);
}

} // namespace
} // namespace Testing
