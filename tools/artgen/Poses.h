#pragma once

#include "Character.h"

// The character's animation cycles as poses over a normalised time t in [0, 1): frame i of n is t = i / n,
// so every cycle loops without a seam.
namespace Artgen::Poses
{

Pose Idle(double t);
Pose Run(double t);
Pose FluteRun(double t);
Pose Dance(double t);

} // namespace Artgen::Poses
