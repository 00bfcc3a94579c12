#pragma once
#include <cstdint>

namespace Engine
{

/// The blend equations and blend factors that render components name by index in scene files, in the
/// order of the OpenGL tables. An index outside a table is refused where it is read.
class BlendTables
{
  public:
    static constexpr int32_t EquationCount = 5;
    static constexpr int32_t FactorCount = 19;

    static bool IsEquation(int32_t index) { return index >= 0 && index < EquationCount; }
    static bool IsFactor(int32_t index) { return index >= 0 && index < FactorCount; }
    /// The GL enum of the entry; an index outside the table gives GL_FUNC_ADD.
    static unsigned Equation(int32_t index);
    /// The GL enum of the entry; an index outside the table gives GL_ONE.
    static unsigned Factor(int32_t index);
};

} // namespace Engine
