// Drawing allocates nothing per frame once its buffers have grown: a stroke drawn over 600 frames a second
// time (sampling, the preview rebuilt and uploaded every frame, the glow) calls operator new not once.
#include "DrawingFixture.h"
#include "support/AllocationCounter.h"

#include "engine/core/Console.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/resources/Mesh.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"
#include "game/drawing/PreviewLine.h"

#include <cmath>

using namespace Engine;
using namespace Testing::DrawingXml;

namespace Testing
{

class PreviewAllocationTest : public DrawingTest
{
  protected:
    bool UsesOpenGL() const override { return true; }

    static Vec2 PathPoint(int frame, int frames)
    {
        const float t = static_cast<float>(frame) / static_cast<float>(frames - 1);
        return {-4.0f + 8.0f * t, 1.0f + 0.8f * std::sin(6.2831853f * 3.0f * t)};
    }

    /// Draws one stroke over `frames` frames; returns the number of frames in which operator new ran
    /// (the first frame, which starts the stroke, is not counted).
    int DrawCounted(int frames, long long& total)
    {
        MoveTo(PathPoint(0, frames));
        Press();
        Frame();
        int framesWithAllocations = 0;
        total = 0;
        for (int i = 1; i < frames; ++i)
        {
            MoveTo(PathPoint(i, frames));
            AllocationCounter::Start();
            Frame();
            const long long allocations = AllocationCounter::Stop();
            total += allocations;
            framesWithAllocations += allocations > 0 ? 1 : 0;
        }
        Release();
        Frame();
        return framesWithAllocations;
    }
};

TEST_F(PreviewAllocationTest, ASecondStrokeOfSixHundredFramesAllocatesNothing)
{
#if OREMBA_COUNT_ALLOCATIONS
    Load(MainCamera() + Ground(-2.0f) + Player(-4.5f, -1.5f, Brushes(true, false, false)));
    Frame(5);
    long long firstTotal = 0;
    const int firstFrames = DrawCounted(600, firstTotal);
    ASSERT_EQ(Manager()->strokes.size(), 1u) << "the stroke was drawn whole";
    EXPECT_LT(firstFrames, 40) << "growing buffers allocate now and then, not every frame (" << firstTotal
                               << " allocations in " << firstFrames << " frames)";
    Manager()->EraseAll();
    Frame(3);
    // The test's own capture of the console keeps every line in memory; the game's console only buffers
    // a frame's lines. Stop capturing while counting.
    Console::EndCapture();
    long long secondTotal = 0;
    const int secondFrames = DrawCounted(600, secondTotal);
    Console::BeginCapture();
    ASSERT_EQ(Manager()->strokes.size(), 1u);
    EXPECT_EQ(secondTotal, 0) << secondFrames << " of 599 frames allocated";
    EXPECT_GT(Game::PreviewLine::Sprite()->mesh->indexCount, 6u * 100u)
        << "the preview held the whole stroke";
#else
    GTEST_SKIP() << "allocation counting is off under the address sanitizer";
#endif
}

} // namespace Testing
