#pragma once
#include "soundgen/Synth.h"

namespace SoundGen
{

/// The cave level's loop: a low drone in D minor, slow bell notes with their echo off the rock walls,
/// and a soft heartbeat; it joins seamlessly when looped.
Pcm Level2Music();

} // namespace SoundGen
