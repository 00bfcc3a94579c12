/*
 * Turns float samples into constant-bitrate MP3 data with LAME, in memory or as a file. The mono
 * and stereo entry points share Encode, which sets up the encoder, feeds it blocks, flushes it and
 * finally fills in the info frame at the front. Failures return false with a message in `error`.
 * WriteMp3 encodes completely before it touches the disk.
 */
#include "soundgen/Mp3Writer.h"

#include <lame.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace SoundGen
{

namespace
{
// Lets unique_ptr close the encoder on every return path of Encode, early failures included.
struct LameDeleter
{
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

// One encoder for both layouts: `right` null encodes `left` as mono.
bool Encode(const Pcm& left, const Pcm* right, int kbps, std::vector<unsigned char>& out, std::string& error)
{
    out.clear();
    // The left channel sets the sample rate and length for both: a shorter right channel is padded
    // with silence, a longer one is cut off.
    const Pcm& pcm = left;
    const std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame)
    {
        error = "the encoder could not start";
        return false;
    }
    lame_set_in_samplerate(lame.get(), pcm.sampleRate);
    lame_set_out_samplerate(lame.get(), pcm.sampleRate);
    lame_set_num_channels(lame.get(), right ? 2 : 1);
    lame_set_mode(lame.get(), right ? STEREO : MONO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // An automatic ID3 tag could sit ahead of the first frame, and the info frame is later copied
    // over the very start of `out`.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0)
    {
        error = "the encoder refused the settings";
        return false;
    }

    constexpr size_t Block = 8192;
    std::vector<float> clamped(Block);
    std::vector<float> clampedRight(Block);
    // LAME's worst case for one call, 1.25 bytes per sample plus 7200: 17440 bytes for a block of
    // 8192.
    std::vector<unsigned char> chunk(Block * 5 / 4 + 7200);
    for (size_t at = 0; at < pcm.samples.size(); at += Block)
    {
        const size_t n = std::min(Block, pcm.samples.size() - at);
        for (size_t i = 0; i < n; ++i)
        {
            clamped[i] = std::clamp(pcm.samples[at + i], -1.0f, 1.0f);
            if (right)
                clampedRight[i] =
                    at + i < right->samples.size() ? std::clamp(right->samples[at + i], -1.0f, 1.0f) : 0.0f;
        }
        // Zero is a normal result, as LAME holds samples back until it can complete a frame; only
        // negative values are errors.
        const int written =
            lame_encode_buffer_ieee_float(lame.get(), clamped.data(), right ? clampedRight.data() : nullptr,
                                          int(n), chunk.data(), int(chunk.size()));
        if (written < 0)
        {
            error = "encoding failed";
            return false;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + written);
    }
    // Drains the samples LAME still holds; without it the end of the sound would be missing.
    const int tail = lame_encode_flush(lame.get(), chunk.data(), int(chunk.size()));
    if (tail < 0)
    {
        error = "encoding failed";
        return false;
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + tail);

    // The first frame was reserved for the info frame, which is known only now.
    std::vector<unsigned char> tag(4096);
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(tag.begin(), tag.begin() + long(tagSize), out.begin());
    return true;
}
} // namespace

bool EncodeMp3(const Pcm& pcm, int kbps, std::vector<unsigned char>& out, std::string& error)
{
    return Encode(pcm, nullptr, kbps, out, error);
}

bool EncodeMp3Stereo(const Pcm& left, const Pcm& right, int kbps, std::vector<unsigned char>& out,
                     std::string& error)
{
    return Encode(left, &right, kbps, out, error);
}

bool WriteMp3(const Pcm& pcm, const std::string& path, std::string& error, int kbps)
{
    std::vector<unsigned char> bytes;
    if (!EncodeMp3(pcm, kbps, bytes, error))
        return false;
    // Written beside the target and renamed at the end, so a failed write leaves an existing file
    // at `path` as it was.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushed before the check so that errors in buffered data show up in the stream state.
        file.flush();
        if (!file)
        {
            error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code)
    {
        error = "cannot replace " + path + ": " + code.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace SoundGen
