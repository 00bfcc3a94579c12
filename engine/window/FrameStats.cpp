/*
 * Gathers frame durations, step counts and per-slot work times, and turns them into one line of
 * text. AddFrame and AddWork only append or accumulate; means, sums and the percentile are
 * computed from that data when asked for. Seconds go in and milliseconds come out, except for the
 * wall time. Reset empties everything for another run.
 */
#include "engine/window/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace Engine
{

FrameStats::FrameStats()
{
    // An hour at 60 frames per second before the list grows during play.
    frameTimes.reserve(216000);
}

void FrameStats::Reset()
{
    systems = {};
    // Clearing keeps the vector's capacity, so the constructor's reservation still serves the next
    // run.
    frameTimes.clear();
    steps = 0;
}

void FrameStats::AddWork(Slot slot, double seconds)
{
    System& s = systems[slot];
    ++s.count;
    s.total += seconds;
    s.max = std::max(s.max, seconds);
}

void FrameStats::AddFrame(double seconds, int frameSteps)
{
    frameTimes.push_back(static_cast<float>(seconds));
    // A negative count adds nothing; cast unclamped, it would wrap to a huge unsigned number.
    steps += static_cast<uint64_t>(std::max(frameSteps, 0));
}

double FrameStats::WallSeconds() const
{
    double sum = 0.0;
    for (float t : frameTimes)
        sum += t;
    return sum;
}

double FrameStats::MeanMs(Slot slot) const
{
    const System& s = systems[slot];
    // The mean is per AddWork call, not per frame; a slot without calls gives 0 instead of
    // dividing by zero.
    return s.count ? s.total / static_cast<double>(s.count) * 1000.0 : 0.0;
}

double FrameStats::AverageFrameMs() const
{
    if (frameTimes.empty())
        return 0.0;
    double sum = 0.0;
    for (float t : frameTimes)
        sum += t;
    return sum / static_cast<double>(frameTimes.size()) * 1000.0;
}

double FrameStats::Percentile99Ms() const
{
    if (frameTimes.empty())
        return 0.0;
    std::vector<float> sorted = frameTimes;
    // Nearest rank: the smallest value at or above 99 percent of the frames.
    const size_t rank = (sorted.size() * 99 + 99) / 100;
    // With 200 frames the rank is 19899 / 100 = 198, so index 197; a single frame gives rank 1,
    // index 0.
    const size_t index = std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
    return static_cast<double>(sorted[index]) * 1000.0;
}

const char* FrameStats::SlotName(Slot slot)
{
    // Indexed by Slot, so the order must match the enum.
    static const char* const names[SlotCount] = {"Factory",         "WindowManager", "InputManager",
                                                 "MenuManager",     "LogicManager",  "PhysicsManager",
                                                 "GraphicsManager", "AudioManager"};
    return names[slot];
}

std::string FrameStats::Line() const
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "Frame stats: frames=%llu avg_ms=%.2f p99_ms=%.2f |",
                  static_cast<unsigned long long>(Frames()), AverageFrameMs(), Percentile99Ms());
    std::string line = buffer;
    for (size_t i = 0; i < SlotCount; ++i)
    {
        const auto slot = static_cast<Slot>(i);
        std::snprintf(buffer, sizeof buffer, " %s=%.2f/%.2f", SlotName(slot), MeanMs(slot), MaxMs(slot));
        line += buffer;
    }
    std::snprintf(buffer, sizeof buffer, " | steps=%llu wall_s=%.2f", static_cast<unsigned long long>(steps),
                  WallSeconds());
    return line + buffer;
}

} // namespace Engine
