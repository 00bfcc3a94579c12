#include "Poses.h"

#include <algorithm>
#include <cmath>

namespace Artgen::Poses
{

Pose Idle(double t)
{
    const double breath = std::sin(Tau * t);
    Pose pose;
    pose.squash = 1.0 - 0.03 * breath;
    pose.wings[0] = 0.15 + 0.06 * breath;
    pose.wings[1] = -0.1 - 0.04 * breath;
    pose.headTilt = 0.03 * breath;
    pose.crestSway = 0.05 * breath;
    pose.legs[0] = {0.12, 0.15};
    pose.legs[1] = {-0.1, 0.1};
    // Blinks on the last quarter of the cycle.
    pose.blink = t >= 0.75 ? 1.0 : 0.0;
    return pose;
}

Pose Run(double t)
{
    const double phase = Tau * t;
    Pose pose;
    pose.lean = 0.22;
    for (int i = 0; i < 2; ++i)
    {
        const double p = phase + Pi * i;
        pose.legs[i].swing = 0.8 * std::sin(p);
        // The leg swinging forwards folds to clear the ground; the leg pushing back stays straight.
        pose.legs[i].bend = 0.2 + 1.4 * std::max(0.0, std::cos(p));
        pose.wings[i] = 0.25 - 0.95 * std::sin(p);
    }
    // Both feet leave the ground briefly as the legs pass each other.
    pose.lift = 2.5 * std::max(0.0, std::cos(2.0 * phase));
    pose.headTilt = -0.1 + 0.05 * std::cos(2.0 * phase);
    pose.crestSway = 0.15 + 0.12 * std::cos(2.0 * phase);
    pose.tailSway = 0.12 * std::sin(2.0 * phase);
    pose.squash = 1.0 + 0.035 * std::cos(2.0 * phase);
    return pose;
}

Pose FluteRun(double t)
{
    Pose pose = Run(t);
    pose.flute = true;
    pose.lean = 0.12;
    pose.headTilt = -0.02 + 0.05 * std::cos(2.0 * Tau * t);
    pose.blink = 0.0;
    return pose;
}

Pose Dance(double t)
{
    const double phase = Tau * t;
    Pose pose;
    const double beat = std::sin(2.0 * phase);
    pose.lift = 6.0 * std::max(0.0, beat);
    pose.squash = 1.0 - 0.07 * std::cos(2.0 * phase);
    pose.lean = 0.26 * std::sin(phase);
    pose.headTilt = 0.18 * std::sin(phase + 0.6);
    pose.crestSway = 0.3 * std::sin(phase + 1.2);
    pose.tailSway = 0.25 * std::sin(phase + 0.3);
    // Wings flap out front and back in turn, legs step in place in turn.
    pose.wings[0] = 1.45 + 0.6 * std::sin(phase);
    pose.wings[1] = -1.45 + 0.6 * std::sin(phase);
    for (int i = 0; i < 2; ++i)
    {
        const double step = std::max(0.0, std::sin(phase + Pi * i));
        pose.legs[i] = {0.1 + 0.5 * step - 0.15 * i, 0.1 + 1.3 * step};
    }
    return pose;
}

} // namespace Artgen::Poses
