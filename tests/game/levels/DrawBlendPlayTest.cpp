// Drawing between the last two steps, on the Prologue played by a script on the virtual clock: at 60
// frames a second every frame is drawn exactly as without the blending; at 144 the character and the
// camera following it are drawn between their step poses, moving on smoothly, and the simulation is
// the same as without the blending.
#include "support/Playthrough.h"

#include "engine/graphics/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PoseHash.h"
#include "engine/window/FrameRateController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

using Testing::Playthrough;

namespace
{

constexpr const char* Prologue = "./data/Scenes/Prologue.xml";

void Mix(uint64_t& digest, const void* bytes, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        digest = (digest ^ p[i]) * 1099511628211ull;
}

void MixTree(uint64_t& digest, const Engine::GameObject& object)
{
    if (const auto* transform = object.GetComponent<Engine::TransformComp>())
    {
        const Engine::Matrix4 m = transform->GetDrawMatrix();
        Mix(digest, m.m.data(), sizeof(float) * m.m.size());
    }
    for (const Engine::GameObject* child : object.children)
        MixTree(digest, *child);
}

/// A fingerprint, bit for bit, of what the renderers are given this frame: the model matrix of every
/// object (walked in the scene's order) and the view of every camera.
uint64_t DrawnDigest()
{
    uint64_t digest = 14695981039346656037ull;
    for (const Engine::Space* space : Engine::Scene::Instance()->spaces)
    {
        MixTree(digest, *space);
        for (const Engine::Camera* camera : space->cameras)
            if (camera->owner)
            {
                const Engine::Matrix4 view = camera->GetViewProjection();
                Mix(digest, view.m.data(), sizeof(float) * view.m.size());
            }
    }
    return digest;
}

/// The Prologue at 60 frames a second: its opening cutscene, then a run right with a jump; the digest
/// of what is drawn after every frame.
std::vector<uint64_t> DrawnAtSixty(bool interpolate)
{
    Playthrough play(Prologue);
    Engine::FrameRateController::Instance()->interpolate = interpolate;
    std::vector<uint64_t> digests;
    const auto frames = [&](int count)
    {
        const int until = play.FrameCount() + count;
        play.RunUntil(
            [&]
            {
                digests.push_back(DrawnDigest());
                return play.FrameCount() >= until;
            },
            count + 1);
    };
    EXPECT_TRUE(play.RunUntil(
        [&]
        {
            digests.push_back(DrawnDigest());
            return !play.Scripted() && !play.LevelEnding();
        },
        1500));
    play.Press(Playthrough::Right);
    frames(60);
    play.Press(Playthrough::Jump);
    frames(20);
    play.Release(Playthrough::Jump);
    frames(90);
    play.Release(Playthrough::Right);
    Engine::FrameRateController::Instance()->interpolate = true;
    return digests;
}

struct Pose
{
    float from = 0.0f; // the step pose kept when the last step began
    float to = 0.0f;   // the pose the last step left
    float drawn = 0.0f;
};

Pose XOf(const Engine::TransformComp& t)
{
    return {t.stepPose.translateX, t.local.translateX, t.GetDrawTransform().translateX};
}

} // namespace

TEST(DrawBlend, AtSixtyFramesASecondEveryFrameIsDrawnExactlyAsWithoutBlending)
{
    const std::vector<uint64_t> blended = DrawnAtSixty(true);
    const std::vector<uint64_t> plain = DrawnAtSixty(false);
    ASSERT_GT(blended.size(), 900u);
    ASSERT_EQ(blended.size(), plain.size());
    size_t differ = 0;
    size_t first = 0;
    for (size_t i = 0; i < blended.size(); ++i)
        if (blended[i] != plain[i] && differ++ == 0)
            first = i;
    EXPECT_EQ(differ, 0u) << "of " << blended.size() << " frames, the first that differs is " << first;
    std::vector<uint64_t> distinct = blended;
    std::sort(distinct.begin(), distinct.end());
    const auto pictures = std::unique(distinct.begin(), distinct.end()) - distinct.begin();
    std::printf("[ figures  ] 60 fps: %zu frames, %td different pictures, %zu differ without blending\n",
                blended.size(), pictures, differ);
    EXPECT_GT(pictures, 150) << "the picture moves (the cutscene, the run)";
}

TEST(DrawBlend, AtOneHundredFortyFourTheCharacterAndItsCameraAreDrawnBetweenTheirStepsSmoothly)
{
    Playthrough play(Prologue);
    play.SetFrameRate(144);
    ASSERT_TRUE(play.RunUntil([&] { return !play.Scripted() && !play.LevelEnding(); }, 1200));
    play.Frames(60);
    Engine::TransformComp* body = play.PlayerObject()->GetComponent<Engine::TransformComp>();
    ASSERT_NE(body, nullptr);
    Engine::Camera* camera = Engine::Scene::Instance()->mainCamera;
    ASSERT_TRUE(camera && camera->transform);
    play.Press(Playthrough::Right);
    play.Frames(30); // up to running speed
    std::vector<float> drawn;
    int between = 0;
    int frames = 0;
    float behind = 0.0f; // how far the drawn character lies behind its last step, at most
    const bool ran = play.RunUntil(
        [&]
        {
            const Pose player = XOf(*body);
            const Pose view = XOf(*camera->transform);
            const float alpha = Engine::TransformComp::drawAlpha;
            EXPECT_GE(player.drawn, std::min(player.from, player.to) - 1e-5f) << "frame " << frames;
            EXPECT_LE(player.drawn, std::max(player.from, player.to) + 1e-5f) << "frame " << frames;
            EXPECT_GE(view.drawn, std::min(view.from, view.to) - 1e-5f) << "frame " << frames;
            EXPECT_LE(view.drawn, std::max(view.from, view.to) + 1e-5f) << "frame " << frames;
            // The character against its camera: the blend of where it stood against the camera at the
            // two steps, so the drawing never shifts it against the view.
            const float against = (player.from - view.from) + alpha * ((player.to - view.to) - (player.from - view.from));
            EXPECT_NEAR(player.drawn - view.drawn, against, 1e-4f) << "frame " << frames;
            // The view the renderers are given is the camera's drawn pose too.
            const Engine::Transform2D eye = camera->transform->GetDrawLocal();
            EXPECT_NEAR(camera->GetViewProjection()(0, 3), (2.0f / eye.scaleX) * -eye.translateX, 1e-5f)
                << "frame " << frames;
            between += alpha > 0.0f && alpha < 1.0f ? 1 : 0;
            behind = std::max(behind, player.to - player.drawn);
            drawn.push_back(player.drawn);
            return ++frames >= 144;
        },
        200);
    play.Release(Playthrough::Right);
    ASSERT_TRUE(ran);
    ASSERT_EQ(drawn.size(), 144u);
    // Running right at a steady speed: every frame draws the character further right, by about the
    // same way (1/144 s of running), never standing still for a frame and then leaping.
    std::vector<float> moves;
    for (size_t i = 1; i < drawn.size(); ++i)
        moves.push_back(drawn[i] - drawn[i - 1]);
    const auto [least, most] = std::minmax_element(moves.begin(), moves.end());
    const float mean = (drawn.back() - drawn.front()) / static_cast<float>(moves.size());
    std::printf("[ figures  ] 144 fps: %d of %d frames between steps, the drawn character moves %.5f to %.5f m a "
                "frame (mean %.5f), at most %.4f m behind its last step\n",
                between, frames, *least, *most, mean, behind);
    EXPECT_GT(between, 100) << "most frames lie between two steps";
    EXPECT_GT(mean, 0.0f);
    EXPECT_GT(*least, 0.5f * mean) << "monotone and smooth";
    EXPECT_LT(*most, 1.5f * mean) << "smooth: no leap of a whole step";
}

TEST(DrawBlend, AtOneHundredFortyFourTheSimulationIsTheSameWithoutBlending)
{
    std::vector<uint64_t> hashes[2];
    for (int blend = 0; blend < 2; ++blend)
    {
        Playthrough play(Prologue);
        play.SetFrameRate(144);
        Engine::FrameRateController::Instance()->interpolate = blend == 1;
        std::vector<uint64_t>& poses = hashes[blend];
        const auto step = [&]
        {
            play.Frames(1);
            poses.push_back(Engine::PoseHash::OfPhysicsWorld().hash);
        };
        for (int i = 0; i < 1500 && (play.Scripted() || play.LevelEnding()); ++i)
            step();
        play.Press(Playthrough::Right);
        for (int i = 0; i < 60; ++i)
            step();
        play.Press(Playthrough::Jump);
        for (int i = 0; i < 20; ++i)
            step();
        play.Release(Playthrough::Jump);
        for (int i = 0; i < 60; ++i)
            step();
        Engine::FrameRateController::Instance()->interpolate = true;
    }
    ASSERT_GT(hashes[1].size(), 700u);
    EXPECT_EQ(hashes[0], hashes[1]);
}
