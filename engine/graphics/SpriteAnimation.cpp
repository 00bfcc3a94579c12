/*
 * Steps a sheet animation through its frame times, turns the current frame number into texture
 * coordinates, and draws that cell or saves and loads the settings. Render and SpriteBatch::Submit
 * both call Advance first and CurrentCell after it, so the cell drawn is the one just reached.
 * Advance, AdvanceUndrawn and CellChangesAfter share the single step in Play, which works on
 * whatever index, time and playing flag it is handed; that is what lets a prediction run on
 * copies. Loading depends on order, since the frame times may be sized from Rows and Columns.
 */
#include "engine/graphics/SpriteAnimation.h"

#include "engine/core/Console.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/RenderState.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"

#include "engine/serialization/CheckedKind.h"
#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::SpriteAnimation, Engine::GraphicsManager);
ENGINE_REGISTER_DEPENDENCY(Engine::SpriteAnimation, Engine::TransformComp);

namespace
{
// Keys of list entries, counted from Index_0. Readers and writers both build them here, so a
// change of format would leave lists saved earlier unread.
std::string Entry(size_t i)
{
    return "Index_" + std::to_string(i);
}

/// A number of rows or columns, 0 to MaxCells.
const CheckedKind<int32_t> CellCount([](int32_t cells)
                                     { return cells >= 0 && cells <= SpriteAnimation::MaxCells; },
                                     "Sprite animation",
                                     "a count from 0 to " + std::to_string(SpriteAnimation::MaxCells));
} // namespace

// The atlas program is set after the base class has run, so it is the one that stays; if it can't
// be loaded, the program already there is kept. SpriteBatch finds the batched form of an animation
// by this program's name.
void SpriteAnimation::Initialize()
{
    Sprite::Initialize();
    if (auto atlas = ResourceReference::CachedOrLoaded<Engine::ProgramShader>(AtlasProgramPath))
        ProgramShader = atlas;
}

void SpriteAnimation::Advance(float seconds)
{
    // The first step in a new pass restarts the count, so AdvancesIn answers for the latest pass
    // alone. Steps are counted even when playback is stopped.
    if (advancedPass != RenderComp::DrawPass())
    {
        advancedPass = RenderComp::DrawPass();
        advancesInPass = 0;
    }
    ++advancesInPass;
    Play(seconds, Index, Time_passed, Playing);
}

// Moves at most one frame per call and carries the surplus time over. With frame times 0.1 and
// 0.2, index 0 and 0.08 passed, a step of 0.05 gives 0.13: index becomes 1 with 0.03 left. A long
// step therefore catches up over later calls, not in one jump.
void SpriteAnimation::Play(float seconds, int32_t& index, float& timePassed, bool& playing) const
{
    if (Frame_times.empty() || !playing)
        return;
    const int32_t count = static_cast<int32_t>(Frame_times.size());
    // Code may have set any Index: playback only ever reads a frame time that exists.
    index = std::clamp(index, 0, count - 1);
    timePassed += seconds;
    // Strictly less, so a frame time of 0 ends its frame on every step.
    if (timePassed < Frame_times[static_cast<size_t>(index)])
        return;
    timePassed -= Frame_times[static_cast<size_t>(index)];
    ++index;
    if (index >= count)
    {
        if (Looping)
            index = 0;
        else
        {
            // Stopping holds the last frame; index must come back into range because it has
            // already moved past the end.
            playing = false;
            index = count - 1;
        }
    }
}

// Runs the steps on copies, so asking changes nothing. Only the end point is compared: three steps
// that take a looping three-frame animation once round give false.
bool SpriteAnimation::CellChangesAfter(float seconds, int times) const
{
    int32_t index = Index;
    float timePassed = Time_passed;
    bool playing = Playing;
    for (int i = 0; i < times; ++i)
        Play(seconds, index, timePassed, playing);
    return index != Index;
}

// Calls Play directly instead of Advance, so these steps don't count towards a drawing pass.
void SpriteAnimation::AdvanceUndrawn(float seconds, int times)
{
    for (int i = 0; i < times; ++i)
        Play(seconds, Index, Time_passed, Playing);
}

// With 2 rows, 4 columns and Index 5, the cell is column 1, row 1: start (0.25, 0.5), end (0.5,
// 1). Play_reverse mirrors the number instead, 8 - 5 - 1 = 2, giving column 2, row 0; Index itself
// still counts upwards.
void SpriteAnimation::CurrentCell(Vec2& start, Vec2& end) const
{
    const int32_t cells = Rows * Columns;
    int32_t n = Play_reverse ? cells - Index - 1 : Index;
    // An index past the sheet shows its nearest cell instead of sampling beyond the texture.
    n = std::clamp(n, 0, std::max(cells - 1, 0));
    const int32_t c = Columns > 0 ? n % Columns : 0;
    const int32_t r = Columns > 0 ? n / Columns : 0;
    // At least 1, so an empty sheet yields the whole texture instead of a division by zero.
    const float columns = static_cast<float>(std::max(Columns, 1));
    const float rows = static_cast<float>(std::max(Rows, 1));
    start = {static_cast<float>(c) / columns, static_cast<float>(r) / rows};
    end = {static_cast<float>(c + 1) / columns, static_cast<float>(r + 1) / rows};
}

void SpriteAnimation::Render(const Matrix4& matrix)
{
    const auto program = ProgramShader.lock();
    const auto texture = Texture.lock();
    // Leaves before Advance, so an animation that can't be drawn also stands still. Submit
    // likewise doesn't advance one whose texture is gone.
    if (!program || !texture || !mesh || !mesh->HasGeometry() || Rows <= 0 || Columns <= 0)
        return;
    Advance(static_cast<float>(FrameRateController::Instance()->stepTime));
    Vec2 start;
    Vec2 end;
    CurrentCell(start, end);
    RenderState::ApplyBlend(*this);
    RenderState::UseProgram(*program);
    RenderState::BindMesh(*mesh);
    program->SetMatrix("MVP", matrix);
    RenderState::BindTexture0(*texture);
    program->SetInt("texture_sample", 0);
    program->SetVec2("start_pos", start);
    program->SetVec2("end_pos", end);
    program->SetColor("inside_color", Color);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr);
    // Inside a pass the mesh and program stay bound for the next draw; outside one, they are
    // released here.
    if (!RenderState::InPass())
    {
        mesh->Unbind();
        glUseProgram(0);
    }
}

void SpriteAnimation::ReadFrameTimes(ISerializer& serializer, const char* key)
{
    ISerializer* group = serializer.GetChild(key);
    if (!group)
        return;
    // Preset to the present size, so a group without Frame_count keeps the length of the list.
    int32_t count = static_cast<int32_t>(Frame_times.size());
    group->ReadInt("Frame_count", &count);
    // The sign is tested first because the cast would turn a negative count into a huge one.
    if (count < 0 || static_cast<uint32_t>(count) > ISerializer::MaxListSize)
    {
        Console::Out() << "Frame_count " << count
                       << " is not a usable number of frames: the frame times are kept\n";
        return;
    }
    if (count == 0)
    {
        // For 2 rows and 4 columns this makes eight zero times, so playback moves on with every
        // step.
        Frame_times.assign(static_cast<size_t>(Rows) * static_cast<size_t>(Columns), 0.0f);
        return;
    }
    std::vector<float> times(static_cast<size_t>(count), 0.0f);
    for (size_t i = 0; i < times.size(); ++i)
    {
        // An entry missing from the data keeps its earlier time, or 0 where the list has grown.
        if (i < Frame_times.size())
            times[i] = Frame_times[i];
        group->ReadFloat(Entry(i).c_str(), &times[i]);
        // A negative time would add to the time passed when Play subtracts it.
        times[i] = std::max(times[i], 0.0f);
    }
    Frame_times.swap(times);
}

void SpriteAnimation::Describe(PropertyVisitor& visitor)
{
    // Built once and shared by all animations: they hold member functions, and the object is
    // passed separately as *this.
    static const MemberProperty<SpriteAnimation> atlas(
        &SpriteAnimation::ReadAtlas, &SpriteAnimation::WriteAtlas, &SpriteAnimation::CopyAtlas);
    static const MemberProperty<SpriteAnimation> frameTimes(&SpriteAnimation::ReadFrameTimes,
                                                            &SpriteAnimation::WriteFrameTimes,
                                                            &SpriteAnimation::CopyFrameTimes);
    Sprite::Describe(visitor);
    visitor.Value("Rows", Rows, CellCount);
    visitor.Value("Columns", Columns, CellCount);
    visitor.Value("Index", Index);
    visitor.Value("Time_passed", Time_passed);
    visitor.Value("Animation_speed", Animation_speed);
    visitor.Value("Playing", Playing);
    visitor.Value("Looping", Looping);
    visitor.Value("Play_reverse", Play_reverse);
    visitor.Custom("Atlas_indices", *this, atlas);
    // Read after Rows and Columns: a count of 0 means one zero time for every cell.
    visitor.Custom("Frame_times", *this, frameTimes);
}

void SpriteAnimation::ReadAtlas(ISerializer& serializer, const char* key)
{
    if (ISerializer* group = serializer.GetChild(key))
        for (size_t i = 0; i < ISerializer::MaxListSize; ++i)
        {
            // Reads only ever store finite numbers, so a NaN left in place means the entry is absent.
            Vec2 point{std::numeric_limits<float>::quiet_NaN(), 0.0f};
            group->ReadVec2(Entry(i).c_str(), &point);
            if (std::isnan(point.x))
                break;
            Atlas_indices.push_back(point);
        }
}

// No count is written: ReadAtlas stops at the first missing entry, so the keys must run on without
// a gap.
void SpriteAnimation::WriteAtlas(ISerializer& serializer, const char* key)
{
    ISerializer* atlas = serializer.CreateChild(key);
    for (size_t i = 0; i < Atlas_indices.size(); ++i)
        atlas->WriteVec2(Entry(i).c_str(), &Atlas_indices[i]);
    serializer.CloseChild(atlas);
}

void SpriteAnimation::CopyAtlas(const SpriteAnimation& from)
{
    Atlas_indices = from.Atlas_indices;
}

// Unlike the atlas list, this one stores its length, which ReadFrameTimes needs to size the new
// list before reading entries.
void SpriteAnimation::WriteFrameTimes(ISerializer& serializer, const char* key)
{
    ISerializer* times = serializer.CreateChild(key);
    const int32_t count = static_cast<int32_t>(Frame_times.size());
    times->WriteInt("Frame_count", &count);
    for (size_t i = 0; i < Frame_times.size(); ++i)
        times->WriteFloat(Entry(i).c_str(), &Frame_times[i]);
    serializer.CloseChild(times);
}

void SpriteAnimation::CopyFrameTimes(const SpriteAnimation& from)
{
    Frame_times = from.Frame_times;
}

} // namespace Engine
