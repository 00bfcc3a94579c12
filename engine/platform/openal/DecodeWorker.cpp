/*
 * Runs one lazily started thread that turns queued decoders into samples. Add appends a job under
 * the mutex and wakes Run, which goes round the jobs and has DecodeSlice append one slice to each
 * target per turn, so a long sound does not hold up the others. The mutex guards the job list and
 * the stopping flag; decoding happens outside it.
 */
#include "engine/platform/openal/DecodeWorker.h"

#include <vector>

namespace Engine
{

namespace
{
constexpr size_t SliceFrames = 16384;
}

DecodeWorker::~DecodeWorker()
{
    {
        // Set under the lock so that Run cannot miss the wake-up between testing its condition and
        // going to sleep.
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void DecodeWorker::Add(std::unique_ptr<Mp3Decoder> decoder, std::shared_ptr<DecodedSound> target,
                       int64_t maxFrames)
{
    {
        const std::lock_guard lock(mutex);
        jobs.push_back(Job{std::move(decoder), std::move(target), maxFrames, 0});
        if (!thread.joinable())
            thread = std::thread([this] { Run(); });
    }
    wake.notify_one();
}

void DecodeWorker::Run()
{
    std::vector<int16_t> slice(SliceFrames);
    std::unique_lock lock(mutex);
    while (true)
    {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping)
            return;
        // Jobs are only added at the back and only removed here, so an iterator stays valid while
        // the lock is released for the decoding itself.
        for (auto it = jobs.begin(); it != jobs.end() && !stopping;)
        {
            lock.unlock();
            const bool done = DecodeSlice(*it, slice);
            lock.lock();
            it = done ? jobs.erase(it) : std::next(it);
        }
    }
}

bool DecodeWorker::DecodeSlice(Job& job, std::vector<int16_t>& slice)
{
    if (job.target->IsCancelled())
        return true;
    const size_t got = job.decoder->Read(slice.data(), slice.size());
    // With room for 10000 frames and a full slice of 16384, 10000 are kept and the job ends as too
    // long.
    const size_t room = size_t(job.maxFrames - job.decoded);
    const size_t kept = got < room ? got : room;
    job.target->Append(slice.data(), kept);
    job.decoded += int64_t(kept);
    // A short read means the stream ended or failed, so only a full slice kept whole earns another
    // turn.
    if (got == slice.size() && kept == got)
        return false;

    std::string problem;
    if (kept < got)
        problem = "is too long; only its beginning plays";
    else if (job.decoder->Failed())
        problem = "is damaged after " + std::to_string(job.decoded / job.target->SampleRate()) +
                  " s; only that part plays (" + job.decoder->FailureText() + ")";
    else if (job.decoder->AnnouncedLength() > 0 && job.decoded < job.decoder->AnnouncedLength() * 9 / 10)
        problem = "ends early, it may be truncated";
    job.target->Finish(std::move(problem));
    return true;
}

} // namespace Engine
