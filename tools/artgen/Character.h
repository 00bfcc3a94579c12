#pragma once

#include "Canvas.h"

namespace Artgen
{

// The player character: a small round feathered bird-like runner. Every animation sheet draws it through
// this one rig so that all of them share its proportions, colours and outline.
struct LegPose
{
    double swing = 0.0; // thigh angle from hanging straight down, radians, positive forwards
    double bend = 0.1;  // knee bend, radians, positive folds the shin backwards
};

struct Pose
{
    double lean = 0.0;              // body tilt, radians, positive forwards
    double squash = 1.0;            // body height factor (below 1 squashes, above stretches)
    double lift = 0.0;              // height of the lowest foot above the ground
    LegPose legs[2];                // front leg, back leg
    double wings[2] = {0.15, -0.1}; // front and back wing angles from hanging down, positive forwards
    double headTilt = 0.0;          // radians, positive nods forwards
    double blink = 0.0;             // 0 eye open, 1 closed
    double crestSway = 0.0;         // radians the crest swings backwards
    double tailSway = 0.0;
    bool flute = false;    // both wings hold a flute at the beak
    bool startled = false; // wide eye and small pupil
    int feathers = 0;      // won feathers (0 to 3), worn as long bright plumes in the tail
};

// Character height in rig units from the ground to the top of its crest.
constexpr double CharacterHeight = 108.0;

// Draws the character facing right with its ground point (between the feet) at groundPixels.
void DrawCharacter(Canvas& canvas, Vec2 groundPixels, double pixelsPerUnit, const Pose& pose);

// Where the flute's bell is for a pose, in rig units from the ground point (y up).
Vec2 FluteBell(const Pose& pose);

} // namespace Artgen
