// The character's animation states join the state map under their type names.
#include "support/EngineTest.h"

#include "engine/logic/StateMap.h"
#include "engine/objects/Factory.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace Testing
{

namespace
{
using PlayerStatesTest = EngineTest;

TEST_F(PlayerStatesTest, TheStateMapRegistersAndNamesThePlayerStates)
{
    StateMap* map = StateMap::Instance();
    map->Initialize();
    // Each name is looked up in two places, since the factory's creators and the map's own name
    // list are separate records and a state could be missing from just one of them.
    for (const char* name :
         {"Game::PlayerAnimIdle", "Game::PlayerAnimRun", "Game::PlayerAnimJump", "Game::PlayerAnimDie",
          "Game::PlayerAnimDanceIdle", "Game::PlayerAnimDanceRun", "Game::PlayerAnimDanceJump",
          "Game::PlayerAnimBeginLevel", "Game::PlayerAnimCelebration", "Game::PlayerAnimGota"})
    {
        EXPECT_TRUE(Factory::Instance()->HasCreator(name)) << name;
        EXPECT_NE(std::find(map->stateTypeNames.begin(), map->stateTypeNames.end(), name),
                  map->stateTypeNames.end())
            << name;
    }
    EXPECT_EQ(map->GetName(), "System");
    // Shutdown has to undo both records: the whole name list must be empty, and one state stands
    // in for the others in the factory check.
    map->Shutdown();
    EXPECT_TRUE(map->stateTypeNames.empty());
    EXPECT_FALSE(Factory::Instance()->HasCreator("Game::PlayerAnimIdle"));
}

} // namespace
} // namespace Testing
