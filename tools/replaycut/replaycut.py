#!/usr/bin/env python3
"""Cuts a recording short: the first FRAMES frames of IN, the window closed in the last of them.

    python3 tools/replaycut/replaycut.py IN FRAMES OUT [--hash HEX]

The recording's pose hash is of its end, so a long run that ends on the title menu says little about
the level before it; cuts at points inside the level make recordings whose hashes witness the level.
The cut's hash is not known until a build plays it: without --hash the file carries 0, and a replay
of it (oremba --replay OUT) prints the hash that build reaches, to be written in with --hash by the
build taken as the reference. The format is the one docs/REPLAYS.md describes.
"""
import argparse
import struct
import sys

CLOSE = 10


def fnv1a(data):
    value = 0xcbf29ce484222325
    for byte in data:
        value ^= byte
        value = (value * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return value


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    lines = []
    at = 0
    for _ in range(8):
        end = data.index(b"\n", at)
        lines.append(data[at:end].decode())
        at = end + 1
    body = data[at:]
    version = int(lines[0].split()[1])
    frames = int(lines[5].split()[1])
    offsets = []
    pos = 0
    for _ in range(frames):
        offsets.append(pos)
        count = struct.unpack_from("<H", body, pos)[0]
        pos += 14 + 17 * count
    steps = body[pos:pos + frames] if version == 2 else bytes([1] * frames)
    return lines, body, offsets, pos, steps


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("frames", type=int)
    parser.add_argument("target")
    parser.add_argument("--hash", default="0" * 16)
    options = parser.parse_args()
    lines, body, offsets, end, steps = read(options.source)
    keep = options.frames
    if keep < 1 or keep > len(offsets):
        sys.exit("the recording has %d frames" % len(offsets))
    frames = bytearray()
    for i in range(keep):
        start = offsets[i]
        stop = offsets[i + 1] if i + 1 < len(offsets) else end
        frame = bytearray(body[start:stop])
        if i == keep - 1:
            count = struct.unpack_from("<H", frame, 0)[0]
            struct.pack_into("<H", frame, 0, count + 1)
            frame += struct.pack("<BIfii", CLOSE, 0, 0.0, 0, 0)
        frames += frame
    kept_steps = bytes(steps[:keep])
    version = 2 if any(s != 1 for s in kept_steps) else 1
    if version == 2:
        frames += kept_steps
    header = ["OREMBA-REPLAY %d" % version] + lines[1:5] + [
        "frames %d" % keep, "hash %s" % options.hash.lower(), "body %d %016x" % (len(frames), fnv1a(bytes(frames)))]
    with open(options.target, "wb") as f:
        f.write(("\n".join(header) + "\n").encode() + bytes(frames))


if __name__ == "__main__":
    main()
