#include "engine/resources/TextureCover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Engine;

namespace
{

struct CoverCase
{
    const char* name;
    int width;
    int height;
    std::function<bool(int x, int y)> shown; // alpha 255 where true, 0 elsewhere
    bool wholeQuad;                          // no rectangles: the whole quad is drawn
    float mostArea;                          // of the image, when rectangles are given
};

std::vector<unsigned char> Image(const CoverCase& c)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(c.width * c.height) * 4, 200);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            rgba[(static_cast<size_t>(y * c.width + x)) * 4 + 3] = c.shown(x, y) ? 255 : 0;
    return rgba;
}

} // namespace

TEST(TextureCoverTest, TheRectanglesHoldEveryShownTexelAndLeaveTheEmptyPartsOut)
{
    const CoverCase cases[] = {
        {"opaque", 32, 32, [](int, int) { return true; }, true, 1.0f},
        {"nothing shown", 32, 32, [](int, int) { return false; }, true, 1.0f},
        {"hills: the lower half", 64, 64, [](int, int y) { return y >= 32; }, false, 0.6f},
        {"a contour", 128, 32, [](int x, int y) { return y >= 8 + (x % 32) / 2; }, false, 0.85f},
        {"one texel", 64, 64, [](int x, int y) { return x == 40 && y == 10; }, false, 9.0f / 256.0f},
        {"a frame round a hole", 64, 64, [](int x, int y) { return x < 8 || x >= 56 || y < 8 || y >= 56; },
         false, 0.65f},
    };
    for (const CoverCase& c : cases)
    {
        const std::vector<unsigned char> rgba = Image(c);
        const auto rectangles = CoverRectangles(rgba.data(), c.width, c.height);
        if (c.wholeQuad)
        {
            EXPECT_TRUE(rectangles.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(rectangles.empty()) << c.name;
        float area = 0.0f;
        for (const auto& [u0, v0, u1, v1] : rectangles)
        {
            EXPECT_TRUE(0.0f <= u0 && u0 < u1 && u1 <= 1.0f && 0.0f <= v0 && v0 < v1 && v1 <= 1.0f) << c.name;
            area += (u1 - u0) * (v1 - v0);
        }
        EXPECT_LE(area, c.mostArea) << c.name;
        int outside = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                if (!c.shown(x, y))
                    continue;
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(c.width);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.height);
                bool inside = false;
                for (const auto& [u0, v0, u1, v1] : rectangles)
                    inside = inside || (u0 <= u && u <= u1 && v0 <= v && v <= v1);
                outside += inside ? 0 : 1;
            }
        EXPECT_EQ(outside, 0) << c.name << ": shown texels left out";
    }
}

TEST(TextureCoverTest, ATexelNextToACellKeepsThatCellTooForTheSlackAtItsEdge)
{
    // 64 wide: cells of 4 texels. Texel 4 is the first of cell 1; cell 0 is kept for the texel of slack.
    const CoverCase c{"edge", 64, 64, [](int x, int y) { return x == 4 && y == 4; }, false, 1.0f};
    const std::vector<unsigned char> rgba = Image(c);
    const auto rectangles = CoverRectangles(rgba.data(), c.width, c.height);
    ASSERT_FALSE(rectangles.empty());
    float lowestU = 1.0f;
    for (const auto& rectangle : rectangles)
        lowestU = std::min(lowestU, rectangle[0]);
    EXPECT_FLOAT_EQ(lowestU, 0.0f);
}
