#pragma once
#include <array>
#include <cstddef>

namespace Engine
{

/// A 4x4 float matrix stored row by row (m[row * 4 + column]); shaders receive it transposed.
struct Matrix4
{
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator()(int row, int column) { return m[static_cast<size_t>(row * 4 + column)]; }
    float operator()(int row, int column) const { return m[static_cast<size_t>(row * 4 + column)]; }

    static Matrix4 Identity() { return {}; }

    Matrix4 operator*(const Matrix4& o) const
    {
        Matrix4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += (*this)(i, k) * o(k, j);
                r(i, j) = sum;
            }
        return r;
    }
};

} // namespace Engine
