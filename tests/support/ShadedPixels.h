#pragma once
#include <functional>

namespace Testing
{

/// The driver's count of fragment shader invocations while `draw` runs (a software rasteriser such as
/// llvmpipe counts every pixel of every 4 x 4 block a triangle touches, whatever the depth test then
/// keeps); negative when the driver cannot count them.
double ShadedPixels(const std::function<void()>& draw);

} // namespace Testing
