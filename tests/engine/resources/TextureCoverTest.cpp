/*
 * Tests the functions that turn an image's alpha into rectangles in texture coordinates, on images
 * made in memory and without any GL. Two opposite promises are checked: a cover may take in too
 * much but must not miss a shown texel, while opaque rectangles may miss some texels but must not
 * take in one that is not fully opaque. Each test builds an RGBA array from a function of x and y,
 * asks for the rectangles and compares them with the same function texel by texel. An empty cover
 * means that the whole quad is drawn.
 */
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
    // Colour bytes are 200 everywhere, hidden texels included, so only alpha can tell them apart.
    // Alpha is the fourth byte of a texel: in an image 32 wide, texel (1, 2) has it at (2 * 32 +
    // 1) * 4 + 3 = 263.
    std::vector<unsigned char> rgba(static_cast<size_t>(c.width * c.height) * 4, 200);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            rgba[(static_cast<size_t>(y * c.width + x)) * 4 + 3] = c.shown(x, y) ? 255 : 0;
    return rgba;
}

} // namespace

TEST(TextureCoverTest, TheRectanglesHoldEveryShownTexelAndLeaveTheEmptyPartsOut)
{
    // The area limits leave room for whole cells. The lower half may take 0.6 instead of 0.5. A 64
    // x 64 image has 16 x 16 = 256 cells, so 9 / 256 allows the single texel's cell and its eight
    // neighbours. The frame shows 1792 of 4096 texels, about 0.44, and may take 0.65.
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
        // An image that shows nothing gives the same empty list as an opaque one, so the caller
        // cannot tell the two apart from the result.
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
            // Overlapping rectangles are counted twice here, so the limit also holds down how much
            // they overlap.
            area += (u1 - u0) * (v1 - v0);
        }
        EXPECT_LE(area, c.mostArea) << c.name;
        int outside = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                if (!c.shown(x, y))
                    continue;
                // A texel is tested at its centre: column 40 of 64 gives u = 40.5 / 64, about
                // 0.633. This keeps the test away from cell edges, which lie between texels.
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(c.width);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.height);
                bool inside = false;
                for (const auto& [u0, v0, u1, v1] : rectangles)
                    inside = inside || (u0 <= u && u <= u1 && v0 <= v && v <= v1);
                // Misses are counted rather than reported one by one, so a failing case gives a
                // single message.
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
    // Starts at the right edge and can only fall. Keeping cell 1 alone would leave it at 4 / 64 =
    // 0.0625; reaching 0 proves that cell 0 is kept as well.
    float lowestU = 1.0f;
    for (const auto& rectangle : rectangles)
        lowestU = std::min(lowestU, rectangle[0]);
    EXPECT_FLOAT_EQ(lowestU, 0.0f);
}

namespace
{
/// An RGBA image whose alpha is `alpha(x, y)`.
std::vector<unsigned char> AlphaImage(int width, int height, const std::function<int(int x, int y)>& alpha)
{
    // `alpha` has to return 0 to 255, since the cast to a byte would wrap other values.
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height) * 4, 90);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba[(static_cast<size_t>(y * width + x)) * 4 + 3] = static_cast<unsigned char>(alpha(x, y));
    return rgba;
}

/// Whether texel (x, y) of a width x height image lies inside one of the rectangles.
bool Inside(const std::vector<std::array<float, 4>>& rectangles, int x, int y, int width, int height)
{
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    // The right and bottom edges do not belong to a rectangle, so a point on an edge shared by two
    // neighbours is inside just one of them. With no rectangles the answer is false.
    return std::any_of(rectangles.begin(), rectangles.end(), [&](const std::array<float, 4>& r)
                       { return u >= r[0] && u < r[2] && v >= r[1] && v < r[3]; });
}
} // namespace

TEST(TextureCoverTest, OpaqueRectanglesHoldOnlyFullyOpaqueTexelsAndMostOfThem)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        std::function<int(int, int)> alpha;
        float leastShare; // of the opaque texels, the rectangles hold at least this much
    };
    // The ridge runs from row 40 down to row 72 and back every 64 columns. Above the soft-edged
    // band alpha reaches at most 31 * 8 = 248, so no texel there is opaque. In the last case alpha
    // 254 is one short of opaque, and that single texel must stay outside.
    const Case cases[] = {
        {"hills: opaque below a ridge that rises and falls", 256, 128,
         [](int x, int y) { return y >= 40 + (x % 64 < 32 ? x % 64 : 64 - x % 64) ? 255 : 0; }, 0.8f},
        {"a band with a soft edge above it", 128, 64, [](int, int y) { return y >= 32 ? 255 : y * 8; }, 0.9f},
        {"wholly opaque", 64, 64, [](int, int) { return 255; }, 1.0f},
        {"one translucent texel in the middle of an opaque image", 64, 64,
         [](int x, int y) { return x == 31 && y == 31 ? 254 : 255; }, 0.7f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> rgba = AlphaImage(c.width, c.height, c.alpha);
        const auto rectangles = OpaqueRectangles(rgba.data(), c.width, c.height);
        int opaque = 0;
        int held = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const bool inside = Inside(rectangles, x, y, c.width, c.height);
                // One wrong texel ends the test at once. Past this line each texel inside is
                // opaque, so `held` is a part of `opaque` and the share below cannot exceed 1.
                ASSERT_FALSE(inside && c.alpha(x, y) != 255) << "texel " << x << ", " << y << " is not opaque";
                opaque += c.alpha(x, y) == 255;
                held += inside;
            }
        EXPECT_GE(static_cast<float>(held), c.leastShare * static_cast<float>(opaque));
        // Without this limit, a result of very many tiny rectangles would pass the share check
        // too.
        EXPECT_LE(rectangles.size(), 16u) << "a few large rectangles, not many small ones";
    }
}

TEST(TextureCoverTest, AnImageWithoutOpaqueTexelsHasNoOpaqueRectangles)
{
    // x + y is at most 62 here, so alpha never comes near 255.
    const std::vector<unsigned char> rgba = AlphaImage(32, 32, [](int x, int y) { return (x + y) % 255; });
    EXPECT_TRUE(OpaqueRectangles(rgba.data(), 32, 32).empty());
    // A null image is accepted and gives no rectangles.
    EXPECT_TRUE(OpaqueRectangles(nullptr, 32, 32).empty());
}

// The cover is shared by all cells of a sheet, so it must hold the union of their pictures. The
// squares start at x = 2, 5, 8 and 11, which together fill columns 2 to 14 of rows 6 to 9. Asking
// for 3 cells across 64 texels leaves a remainder, and the result is then empty.
TEST(TextureCoverTest, ASheetCoverHoldsWhatAnyCellShowsInACellsOwnCoordinates)
{
    // Four cells side by side, 16 x 16 each: cell n shows a 4 x 4 square at (2 + 3n, 6).
    const int cell = 16;
    const std::vector<unsigned char> rgba = AlphaImage(4 * cell, cell,
                                                       [&](int x, int y)
                                                       {
                                                           const int n = x / cell;
                                                           const int cx = x % cell;
                                                           return cx >= 2 + 3 * n && cx < 6 + 3 * n && y >= 6 &&
                                                                          y < 10
                                                                      ? 255
                                                                      : 0;
                                                       });
    const auto rectangles = SheetCoverRectangles(rgba.data(), 4 * cell, cell, 1, 4);
    ASSERT_FALSE(rectangles.empty());
    for (int n = 0; n < 4; ++n)
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
            {
                // Looks the texel up in the full sheet, where cell n starts at column 16 * n, but
                // tests it below at its place within the cell.
                if (rgba[(static_cast<size_t>(y * 4 * cell + n * cell + x)) * 4 + 3] != 0)
                {
                    EXPECT_TRUE(Inside(rectangles, x, y, cell, cell)) << "cell " << n << " texel " << x << ", " << y;
                }
            }
    // What no cell shows stays out: the top rows and the right edge of a cell.
    EXPECT_FALSE(Inside(rectangles, 15, 0, cell, cell));
    EXPECT_FALSE(Inside(rectangles, 0, 15, cell, cell));
    // Cells of unequal sizes are left whole.
    EXPECT_TRUE(SheetCoverRectangles(rgba.data(), 4 * cell, cell, 1, 3).empty());
}

TEST(TextureCoverTest, AFaintCoverLeavesOutTexelsOfNoMoreThanTheLeastAlpha)
{
    // A glow: faint all over, strong in the middle.
    const std::vector<unsigned char> rgba =
        AlphaImage(64, 64, [](int x, int y) { return x >= 24 && x < 40 && y >= 24 && y < 40 ? 200 : 10; });
    EXPECT_TRUE(CoverRectangles(rgba.data(), 64, 64).empty()) << "every texel shows a little";
    // The last argument is the greatest alpha still treated as hidden. With 16, the faint 10 drops
    // out and the 200 in the middle stays; without it, even 10 counts as shown.
    const auto faint = CoverRectangles(rgba.data(), 64, 64, 16);
    ASSERT_FALSE(faint.empty());
    EXPECT_TRUE(Inside(faint, 32, 32, 64, 64));
    // Texel (2, 2) lies far from the strong square, which starts at 24, so a cell kept for slack
    // cannot reach it.
    EXPECT_FALSE(Inside(faint, 2, 2, 64, 64));
}
