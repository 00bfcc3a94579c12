/*
 * Turns a pose into joint positions and paints a bird from them, back to front. Layout works
 * upwards from the legs, which set the hip height, through the body to the head and flute.
 * DrawCharacter and FluteBell both use it, so the reported flute end matches the picture.
 * Positions are in rig units with y up, the ground at zero and the bird facing +x; the painter
 * maps them to pixels.
 */
#include "Character.h"

#include "Painter.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace Artgen
{

namespace
{

constexpr double Thigh = 14.0;
constexpr double Shin = 14.0;
constexpr double HipSpread = 3.0;
constexpr double InkWidth = 2.3;

const Color Plumage = Palette::Plum;
const Color PlumageShade = Hex(0x3a1f4f);
const Color PlumageLight = Palette::PlumLight;
const Color Belly = Palette::Cream;
const Color BellyShade = Hex(0xf4d2d8);
const Color Leg = Palette::Beak;
const Color LegShade = Palette::BeakDark;

struct LegJoints
{
    Vec2 knee;
    Vec2 foot;
    Vec2 toe;      // tip of the long front toe
    Vec2 innerToe; // tip of the short front toe
    Vec2 heel;     // tip of the back toe
};

// Unit vector at an angle from straight down: 0 gives (0, -1), and positive angles swing forwards
// to +x.
Vec2 Down(double angle)
{
    return {std::sin(angle), -std::cos(angle)};
}

// A positive bend folds the shin backwards. With swing 0.5 and bend 0.8 the shin is at -0.3, so
// the toe angle is 0.15 - 0.105 = 0.045, almost level. The heel keeps a fixed direction whatever
// the shin does.
LegJoints SolveLeg(Vec2 hip, const LegPose& leg)
{
    const Vec2 knee = hip + Down(leg.swing) * Thigh;
    const double shinAngle = leg.swing - leg.bend;
    const Vec2 foot = knee + Down(shinAngle) * Shin;
    // Toes follow a shin swung forwards but stay nearly flat under a shin pushing back.
    const double toeAngle = 0.15 + (shinAngle > 0.0 ? shinAngle : 0.35 * shinAngle);
    const Vec2 toe = FromAngle(toeAngle) * 7.5;
    return {knee, foot, foot + toe, foot + Rotated(toe, 0.55) * 0.8, foot + FromAngle(Pi - 0.1) * 3.4};
}

// Height of the hip above the lowest point of a foot.
double Reach(const LegPose& leg)
{
    // The hip sits at the origin, so points below it have negative heights and the lowest one is
    // negated. A straight vertical leg gives 14 + 14 = 28.
    const LegJoints j = SolveLeg({}, leg);
    return -std::min({j.foot.y, j.toe.y, j.innerToe.y, j.heel.y});
}

void DrawLeg(Painter& pen, Vec2 hip, const LegPose& leg, bool back)
{
    const LegJoints j = SolveLeg(hip, leg);
    const Color fill = back ? LegShade : Leg;
    const Shape foot = Union(pen.Capsule(j.foot, j.toe, 2.4),
                             Union(pen.Capsule(j.foot, j.innerToe, 2.1), pen.Capsule(j.foot, j.heel, 2.1)));
    // Joined into one shape so that no outline is drawn across the knee or ankle.
    pen.Paint(Union(pen.Capsule(hip, j.knee, 2.5), Union(pen.Capsule(j.knee, j.foot, 2.2), foot)), fill);
}

// A wing drawn as a feathered arm from the shoulder to its tip.
void DrawWing(Painter& pen, Vec2 shoulder, Vec2 tip, bool back)
{
    const Vec2 dir = Normalized(tip - shoulder);
    const Color fill = back ? PlumageShade : Plumage;
    const Shape arm = pen.Tapered(shoulder, tip, 6.5, 3.6);
    // The feathers start 2 units before the tip so that they overlap the arm and leave no gap.
    const Shape fingers = Union(pen.Feather(tip - dir * 2.0, tip + Rotated(dir, 0.35) * 7.5, 2.6),
                                pen.Feather(tip - dir * 2.0, tip + Rotated(dir, -0.25) * 8.5, 2.6));
    const Shape wing = Union(arm, fingers);
    pen.Paint(wing, fill);
    pen.PaintClipped(wing, pen.Capsule(shoulder + Rotated(dir, Pi / 2.0) * 2.0, tip, 1.6),
                     back ? Plumage : PlumageLight);
}

// Positions of the main joints for a pose, in rig units.
struct Skeleton
{
    Vec2 hip;
    double bodyAngle;
    Vec2 bodyCentre;
    Vec2 headCentre;
    double headAngle;
    Vec2 shoulder;
    Vec2 fluteStart;
    Vec2 fluteDir;
    Vec2 fluteEnd;

    // The squash scales local height before the rotation, so a leaning body flattens along its own
    // axis. The hip is the fixed point.
    Vec2 Body(Vec2 local, double squash) const { return hip + Rotated(local * Vec2{1.0, squash}, bodyAngle); }
    Vec2 Head(Vec2 local) const { return headCentre + Rotated(local, headAngle); }
};

Skeleton Layout(const Pose& pose)
{
    Skeleton f;
    // The longer reach sets the height, so neither leg's reach goes below the ground. With reaches
    // of 28 and 25 and no lift, the hip is at 28 and the shorter leg ends 3 units up.
    f.hip = {0.0, std::max(Reach(pose.legs[0]), Reach(pose.legs[1])) + pose.lift};
    // Angles grow anticlockwise, so a positive lean is negated to tip the body forwards. The head
    // tilt adds to it: lean 0.2 and tilt 0.1 put the head at -0.3.
    f.bodyAngle = -pose.lean;
    f.bodyCentre = f.Body({0.0, 17.0}, pose.squash);
    f.headCentre = f.Body({6.0, 47.0}, pose.squash);
    f.headAngle = f.bodyAngle - pose.headTilt;
    f.shoulder = f.Body({-1.0, 25.0}, pose.squash);
    // The flute leaves the beak forwards and down.
    f.fluteStart = f.Head({20.0, -6.0});
    f.fluteDir = FromAngle(f.headAngle - 0.62);
    f.fluteEnd = f.fluteStart + f.fluteDir * 40.0;
    return f;
}

} // namespace

// The result is in rig units relative to the ground point, not in pixels, and is computed even
// when the pose has no flute.
Vec2 FluteBell(const Pose& pose)
{
    return Layout(pose).fluteEnd;
}

void DrawCharacter(Canvas& canvas, Vec2 groundPixels, double pixelsPerUnit, const Pose& pose)
{
    Painter pen(canvas, groundPixels, pixelsPerUnit);
    pen.SetOutline(Palette::Ink, InkWidth);

    const Skeleton f = Layout(pose);
    const Vec2 hip = f.hip;
    const auto body = [&](Vec2 local) { return f.Body(local, pose.squash); };
    const auto head = [&](Vec2 local) { return f.Head(local); };
    const double bodyAngle = f.bodyAngle;
    const double headAngle = f.headAngle;
    const Vec2 bodyCentre = f.bodyCentre;
    // Only the height is squashed, matching what Body does to the centre, so the torso's size and
    // position change together.
    const Vec2 bodyRadii{20.0, 23.0 * pose.squash};
    const Vec2 headCentre = f.headCentre;
    const Vec2 shoulder = f.shoulder;
    const Vec2 fluteStart = f.fluteStart;
    const Vec2 fluteDir = f.fluteDir;
    const Vec2 fluteEnd = f.fluteEnd;

    // With a flute both wings hold it and the pose's wing angles are ignored: the grips lie 18 and
    // 31.2 units along its 40. Otherwise the tip is 19 units from the shoulder.
    const auto wingTip = [&](int i)
    {
        if (pose.flute)
        {
            const Vec2 grip = Lerp(fluteStart, fluteEnd, i == 0 ? 0.45 : 0.78);
            return grip + Vec2{0.0, 1.5};
        }
        return shoulder + Rotated(Down(pose.wings[i]), bodyAngle) * 19.0;
    };

    DrawWing(pen, shoulder + Vec2{-2.0, 1.0}, wingTip(1), true);
    DrawLeg(pen, hip + Rotated(Vec2{-HipSpread, 0.0}, bodyAngle), pose.legs[1], true);
    DrawLeg(pen, hip + Rotated(Vec2{HipSpread, 0.0}, bodyAngle), pose.legs[0], false);

    // Tail feathers fan out behind the body; every won feather adds a long plume in a brush's hue,
    // drawn under the plain ones.
    const Vec2 tailRoot = body({-14.0, 6.0});
    const Palette::Hue plumes[3] = {Palette::Rigid, Palette::Chain, Palette::Bouncy};
    // The clamp keeps the index within the three plume colours, whatever count the pose carries.
    for (int i = 0; i < std::clamp(pose.feathers, 0, 3); ++i)
    {
        const double a = Pi + 0.45 - 0.36 * i + bodyAngle + pose.tailSway * 1.3;
        const Vec2 tip = tailRoot + FromAngle(a) * (27.0 - 1.5 * i);
        const Shape plume = pen.Feather(tailRoot, tip, 5.0);
        pen.Paint(plume, plumes[i].base);
        pen.PaintClipped(plume, pen.Circle(tip, 7.0), plumes[i].light);
    }
    for (int i = 0; i < 3; ++i)
    {
        const double a = Pi + 0.15 - 0.32 * i + bodyAngle + pose.tailSway;
        const double length = 17.0 - 2.5 * i;
        pen.Paint(pen.Feather(tailRoot, tailRoot + FromAngle(a) * length, 4.2),
                  i == 1 ? PlumageLight : PlumageShade);
    }

    const Shape torso = pen.Ellipse(bodyCentre, bodyRadii, bodyAngle);
    pen.Paint(torso, Plumage);
    pen.PaintClipped(torso, pen.Ellipse(body({8.0, 12.0}), Vec2{14.0, 17.5 * pose.squash}, bodyAngle), Belly);
    pen.PaintClipped(torso, pen.Ellipse(body({10.0, 4.0}), Vec2{12.0, 9.0}, bodyAngle), BellyShade);
    pen.PaintClipped(torso, pen.Ellipse(body({-9.0, 30.0}), Vec2{6.0, 4.0}, bodyAngle + 0.6), PlumageLight);

    // Crest: three feathers swept back from the crown.
    const Vec2 crown = head({-3.0, 13.0});
    const Color crestColours[3] = {Palette::Rose, Palette::Mauve, Palette::Blush};
    for (int i = 0; i < 3; ++i)
    {
        // Later feathers lean further back and sway more, by factors of 1, 1.4 and 1.8.
        const double a = headAngle + Pi / 2.0 + 0.25 + 0.38 * i + pose.crestSway * (1.0 + 0.4 * i);
        const double length = 19.0 - 3.0 * i;
        const Vec2 tip = crown + FromAngle(a) * length;
        const Shape feather = pen.Feather(crown, tip, 3.8);
        pen.Paint(feather, crestColours[i]);
        pen.PaintClipped(feather, pen.Circle(tip, 5.5), Palette::Cream);
    }

    const Shape skull = pen.Circle(headCentre, 17.0);
    pen.Paint(skull, Plumage);
    pen.PaintClipped(skull, pen.Ellipse(head({7.0, -4.0}), Vec2{10.0, 9.0}, headAngle), Belly);
    pen.PaintClipped(skull, pen.Ellipse(head({-6.0, 8.0}), Vec2{6.0, 3.5}, headAngle + 0.5), PlumageLight);

    // Eye, with the lid closing from the top when blinking.
    const Vec2 eye = head({6.5, 4.0});
    // The height shrinks about the eye's centre, from 6.4 open to 3.52 at half blink. From 0.95 on
    // it would be under 1 unit, so a plain line is drawn instead.
    const Vec2 eyeRadii{5.2, 6.4 * (1.0 - 0.9 * pose.blink)};
    if (pose.blink < 0.95)
    {
        pen.SetOutline(Palette::Ink, 1.6);
        const Shape white = pen.Ellipse(eye, eyeRadii, headAngle);
        pen.Paint(white, Palette::White);
        const double pupil = pose.startled ? 2.0 : 3.3;
        pen.PaintClipped(white, pen.Circle(eye + Rotated(Vec2{1.6, -0.4}, headAngle), pupil), Palette::Ink);
        pen.PaintClipped(white, pen.Circle(eye + Rotated(Vec2{2.7, 1.6}, headAngle), 1.2), Palette::White);
        // The pen keeps the last outline set, so without this the beak, flute and near wing would
        // get the eye's thinner one.
        pen.SetOutline(Palette::Ink, InkWidth);
    }
    else
    {
        pen.PaintFlat(pen.Capsule(eye + Rotated(Vec2{-4.5, 0.0}, headAngle),
                                  eye + Rotated(Vec2{4.5, 0.0}, headAngle), 1.2),
                      Palette::Ink);
    }
    pen.PaintFlat(pen.Circle(head({3.0, -6.0}), 3.0), Palette::Blush.WithAlpha(0.75), 1.5);

    const Shape beak = pen.Polygon({head({12.0, 3.5}), head({26.0, -2.5}), head({12.0, -6.5})});
    pen.Paint(beak, Palette::Beak);
    pen.PaintClipped(beak, pen.Polygon({head({12.0, -1.5}), head({26.0, -2.5}), head({12.0, -6.5})}),
                     Palette::BeakDark);

    if (pose.flute)
    {
        // The flared end runs 1.5 units past fluteEnd, so the point FluteBell returns lies just
        // inside the mouth.
        const Shape pipe = Union(pen.Capsule(fluteStart, fluteEnd, 2.7),
                                 pen.Tapered(fluteEnd - fluteDir * 6.0, fluteEnd + fluteDir * 1.5, 2.8, 4.6));
        pen.Paint(pipe, Palette::Wood);
        pen.PaintClipped(pipe, pen.Capsule(fluteStart + Vec2{0.0, 1.2}, fluteEnd + Vec2{0.0, 1.2}, 0.9),
                         Palette::Horizon);
        for (int i = 0; i < 4; ++i)
        {
            pen.PaintFlat(pen.Circle(Lerp(fluteStart, fluteEnd, 0.22 + 0.13 * i), 1.1), Palette::WoodDark);
        }
    }
    // Painted last so that the near wing covers the body and the flute it holds.
    DrawWing(pen, shoulder, wingTip(0), false);
}

} // namespace Artgen
