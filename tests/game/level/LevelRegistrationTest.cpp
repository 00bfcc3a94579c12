/*
 * Checks two contracts between the level components and the engine. The first test looks up a
 * table of type names in the registry, finds the creator entry that holds the same type record,
 * and compares its system and its required components. The second writes a camera checkpoint to
 * XML text, checks the order of the keys, and reads the text back into a new object. They share no
 * state: the first builds its own small systems container, while the second runs on the level
 * fixture.
 */
#include "engine/core/Systems.h"
#include "LevelFixture.h"

#include "engine/core/TypeRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/logic/FollowTransform.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Factory.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/XMLSerializer.h"
#include "game/level/CameraCheckPoint.h"
#include "game/level/CameraController.h"
#include "game/level/Parallax.h"

#include <algorithm>

using namespace Engine;

namespace Testing
{
namespace
{

TEST(LevelRegistrationTest, EveryLevelTypeHasItsCreatorWithItsSystemAndItsDependencies)
{
    // Lives until the end of the test because the loop reads requirements through
    // DependencySystem::Instance().
    Engine::Systems systems;
    systems.Create<Engine::DependencySystem>();
    const struct
    {
        const char* type;
        const char* system;
        // Has to be listed in alphabetical order, since it is compared with a sorted list:
        // Engine::Camera before Engine::TransformComp.
        std::vector<std::string> requires_;
    } table[] = {
        {"Game::CheckPoint", "Engine::LogicManager", {}},
        {"Game::Spike", "Engine::LogicManager", {"Engine::ColliderBox"}},
        {"Game::Fire", "Engine::LogicManager", {"Engine::ColliderBox"}},
        {"Game::FallingRocks", "Engine::LogicManager", {}},
        {"Game::FallPlatform", "Engine::LogicManager", {}},
        {"Game::MovingPlatform", "Engine::LogicManager", {"Engine::Rigidbody"}},
        {"Game::InvertedGravity", "Engine::LogicManager", {"Engine::ColliderBox"}},
        {"Game::Teleporter", "Engine::LogicManager", {"Engine::ColliderBox"}},
        {"Game::CameraController", "Engine::LogicManager", {"Engine::Camera", "Engine::TransformComp"}},
        {"Game::CameraCheckPoint", "Engine::LogicManager", {"Engine::TransformComp"}},
        {"Game::CameraFocusEventSender", "Engine::LogicManager", {"Engine::ColliderBox"}},
        {"Game::Parallax", "Engine::LogicManager", {"Engine::Camera", "Engine::FollowTransform"}},
        {"Game::ReloadSet", "Engine::LogicManager", {}},
        {"Game::CollisionEventHandlerComp", "Engine::LogicManager", {}},
        {"Game::Level1Hack", "Engine::LogicManager", {}},
        {"Game::TorchOff", "Engine::StateMap", {}},
        {"Game::TorchIgnite", "Engine::StateMap", {}},
        {"Game::TorchLighten", "Engine::StateMap", {}},
    };
    for (const auto& row : table)
    {
        const TypeRecord* type = TypeRegistry::Find(row.type);
        ASSERT_NE(type, nullptr) << row.type;
        const auto& entries = CreatorTable::Entries();
        // Entries are matched by the address of the type record, not by name, so the registry and
        // the creator table have to share one record per type.
        const auto entry =
            std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.type == type; });
        ASSERT_NE(entry, entries.end()) << row.type << " has a creator";
        EXPECT_EQ(entry->system->name, row.system) << row.type;
        std::vector<std::string> required;
        // A type may have no requirement list at all; the pointer is then null, required stays
        // empty and matches the {} rows.
        if (const auto* list = DependencySystem::Instance()->Requirements(type))
            for (const TypeRecord* r : *list)
                required.push_back(r->name);
        std::sort(required.begin(), required.end());
        EXPECT_EQ(required, row.requires_) << row.type;
    }
}

// A separate suite name, because googletest does not let TEST and TEST_F share one.
class LevelKeysTest : public LevelTest
{
};

TEST_F(LevelKeysTest, ACameraCheckpointWritesItsKeysInOrderAndReadsThemBack)
{
    Game::CameraCheckPoint original;
    original.sequenceOrder = 4;
    original.lerpMethod = 2;
    original.sizeFactor = {1.5f, 2.0f};
    original.offsetFactor = {0.25f, -0.1f};
    original.setSizeY = false;
    original.bbTime = 0.75f;
    original.boxPath = "Space_1/Box";
    original.controllerPath = "Space_1/Camera";
    XMLSerializer writer(XMLSerializer::Writing);
    original.Serialize(writer);
    const std::string text = writer.ToText();
    const char* keys[] = {"Sequence_order", "Lerp_method", "Size_factor", "Pos_factor",
                          "Offset_factor",  "Set_size_x",  "Set_size_y",  "Set_pos_x",
                          "Set_pos_y",      "BB_time",     "Box_path",    "Controller_path"};
    size_t at = 0;
    for (const char* key : keys)
    {
        // The trailing space makes the whole element name match and expects an attribute to follow
        // it.
        const size_t found = text.find(std::string("<") + key + " ");
        ASSERT_NE(found, std::string::npos) << key;
        // Strictly greater, starting from 0, so even the first key needs some text before it, such
        // as an enclosing element.
        EXPECT_GT(found, at) << key << " comes after the key before it";
        at = found;
    }
    XMLSerializer reader(XMLSerializer::Reading);
    ASSERT_TRUE(reader.LoadText(text.data(), text.size()));
    Game::CameraCheckPoint copy;
    copy.Deserialize(reader);
    EXPECT_EQ(copy.sequenceOrder, 4);
    EXPECT_EQ(copy.lerpMethod, 2);
    // Halfway from 0 to 1 the quadratic blend gives 0.5 * 0.5 = 0.25, where a linear one would
    // give 0.5. This shows that reading the key also selects the function, not just the number.
    EXPECT_FLOAT_EQ(copy.lerp(0.0f, 1.0f, 0.5f), 0.25f) << "the quadratic blend was selected";
    EXPECT_FLOAT_EQ(copy.sizeFactor.y, 2.0f);
    EXPECT_FALSE(copy.setSizeY);
    EXPECT_EQ(copy.controllerPath, "Space_1/Camera");
}

} // namespace
} // namespace Testing
