// The character's deaths as level pieces ask for them: one kill, by kind.
#include "PlayerGame.h"

#include "engine/app/Application.h"
#include "engine/objects/Scene.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

namespace Testing
{
using namespace Level;

namespace
{
// One row of the case table: the death to ask for, and whether the character should play its death
// animation or respawn straight away.
struct KillCase
{
    const char* name;
    Game::Death death;
    bool animated;
};

class KillKind : public PlayerGame, public ::testing::WithParamInterface<KillCase>
{
};
} // namespace

TEST_P(KillKind, AnInstantKillRespawnsAtTheCharactersNextUpdateAndAnAnimatedOnePlaysTheDeathFirst)
{
    const KillCase& c = GetParam();
    Load(StaticBox("Ground", 0, -0.5f, 40, 1) + Player(0, 0.45f));
    // Both are sampled in the kill's own frame, because by the end of the run an instant death has
    // already been undone by the respawn.
    bool deadAfterKill = false;
    std::string stateAfterKill;
    // The kill comes at frame 20 of 40, so the character has time to settle on the ground first
    // and the remaining frames show what the death leads to.
    Play(
        40,
        [&](int f)
        {
            if (f == 20)
                Controller()->Kill(c.death);
        },
        [&](int f)
        {
            if (f == 20)
            {
                deadAfterKill = Controller()->Dead();
                stateAfterKill = CurrentState();
            }
        });
    if (c.animated)
    {
        EXPECT_TRUE(deadAfterKill) << c.name;
        // The run has to stop while the animation is still under way, so these checks depend on
        // how few frames follow the kill.
        EXPECT_NE(app->state, Engine::Application::Reload) << c.name << ": no respawn while the death plays";
        EXPECT_EQ(Controller()->Respawns(), 0u) << c.name;
        EXPECT_TRUE(Controller()->Dead() && Controller()->Dying()) << c.name;
        EXPECT_EQ(CurrentState(), "Game::PlayerAnimDie") << c.name;
    }
    else
    {
        EXPECT_EQ(app->state, Engine::Application::Reload) << c.name << ": the level restarts";
        EXPECT_EQ(Engine::Scene::Instance()->nextPath, levelPath) << c.name;
        EXPECT_EQ(Controller()->Respawns(), 1u) << c.name;
        EXPECT_FALSE(Controller()->Dead() || Controller()->Dying()) << c.name;
        EXPECT_NE(stateAfterKill, "Game::PlayerAnimDie") << c.name << ": without the death animation";
    }
}

// The lambda puts the case names into the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, KillKind,
                         ::testing::Values(KillCase{"Instant", Game::Death::Instant, false},
                                           KillCase{"Animated", Game::Death::Animated, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace Testing
