#pragma once
#include "soundgen/Synth.h"

#include <string>
#include <vector>

namespace SoundGen
{

/// Encodes mono samples as a constant-bit-rate MP3 with an info frame (so decoders trim the
/// encoder's delay and padding and loops join exactly). False, with the reason, on failure.
bool EncodeMp3(const Pcm& pcm, int kbps, std::vector<unsigned char>& out, std::string& error);
/// The same with two channels (the length of `left`; a shorter `right` is padded with silence).
bool EncodeMp3Stereo(const Pcm& left, const Pcm& right, int kbps, std::vector<unsigned char>& out,
                     std::string& error);

/// Encodes and writes to `path` through a temporary file renamed over it, so an old file survives
/// a failed write.
bool WriteMp3(const Pcm& pcm, const std::string& path, std::string& error, int kbps = 96);

} // namespace SoundGen
