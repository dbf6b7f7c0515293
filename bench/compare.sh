#!/usr/bin/env bash
# Sets every output of yule-render beside the tools a person would use
# instead, on the same frames, on this machine, in one run: the GIF against
# gifsicle -O3 of it and against ffmpeg's own GIF of the frames; the MP4 and
# the WebM against ffmpeg with the same encoder settings (time, size, and
# PSNR against the frames, picture by picture); the PNG folder against
# ffmpeg writing the same frames as PNG. Medians of RUNS runs (3 by default).
# Prints a table and writes it to bench/compare.md.
#
# Usage: bench/compare.sh [BUILD_DIR] [RUNS]   (default: build-bench)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-3}"
for tool in ffmpeg gifsicle; do
  command -v "$tool" >/dev/null ||
    { echo "compare.sh needs $tool (Debian package $tool)" >&2; exit 69; }
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  >/dev/null
cmake --build "$build" -j"$(nproc)" --target yule-render >/dev/null
render="$(cd "$build" && pwd)/yule-render"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# timed NAME OUTPUT COMMAND...: the median wall and CPU seconds of RUNS runs
# and the output's size, as one line of results.txt.
timed() {
  local name="$1" output="$2"
  shift 2
  local walls=() cpus=()
  for ((i = 0; i < runs; i++)); do
    rm -rf "$output"
    /usr/bin/time -f "%e %U %S" -o time.txt "$@" >/dev/null 2>>tools.log
    read -r wall user system <time.txt
    walls+=("$wall")
    cpus+=("$(echo "$user + $system" | bc)")
  done
  local size
  size="$(du -sb "$output" | cut -f1)"
  echo "$name $(printf '%s\n' "${walls[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")" \
    "$(printf '%s\n' "${cpus[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p") $size" \
    >>results.txt
}

# PSNR of a video against the frames it was made of, picture by picture in
# order, in the RGB that ffmpeg decodes to.
psnr() {
  ffmpeg -nostdin -v error -i "$1" -fps_mode passthrough -f rawvideo \
    -pix_fmt rgb24 - | /usr/bin/python3 -c '
import sys, numpy, PIL.Image
names = [l.split("\t")[3] for l in open("frames/frames.tsv").read().splitlines()[1:]]
squares, count = 0.0, 0
for name in names:
    data = sys.stdin.buffer.read(640 * 480 * 3)
    if len(data) < 640 * 480 * 3: break
    got = numpy.frombuffer(data, numpy.uint8).astype(numpy.int32)
    want = numpy.asarray(PIL.Image.open("big/" + name).convert("RGB"), numpy.int32)
    squares += float(((got - want.reshape(-1)) ** 2).sum())
    count += got.size
print(f"{10 * numpy.log10(255 ** 2 * count / squares):.2f}" if squares else "inf")'
}

data="$root/data"
timed ours.gif show.gif "$render" --quiet --data "$data" show.gif
timed ours.frames frames "$render" --quiet --data "$data" frames/
timed ours.mp4 show.mp4 "$render" --quiet --data "$data" show.mp4
timed ours.webm show.webm "$render" --quiet --data "$data" show.webm

# The same frames for ffmpeg, at 640x480 as yule-render enlarges them (each
# pixel two columns wide, row y of the output showing row y * 200 / 480), each
# for as long as the screen showed it.
/usr/bin/python3 - <<'PYTHON'
import os, PIL.Image
rows = [l.split("\t") for l in open("frames/frames.tsv").read().splitlines()[1:]]
os.mkdir("big")
with open("frames.ffconcat", "w") as out:
    out.write("ffconcat version 1.0\n")
    for i, (refresh, time_us, scene, name) in enumerate(rows):
        small = PIL.Image.open("frames/" + name)
        big = PIL.Image.new("P", (640, 480))
        big.putpalette(small.getpalette())
        for y in range(480):
            row = small.crop((0, y * 200 // 480, 320, y * 200 // 480 + 1))
            big.paste(row.resize((640, 1), PIL.Image.NEAREST), (0, y))
        big.save("big/" + name)
        end = int(rows[i + 1][1]) if i + 1 < len(rows) else int(time_us) + 14268
        out.write(f"file big/{name}\nduration {(end - int(time_us)) / 1e6:.6f}\n")
PYTHON
ff=(ffmpeg -nostdin -v error -y)
timed gifsicle-O3.gif best.gif gifsicle -O3 show.gif -o best.gif
timed ffmpeg+gifsicle.gif ff.gif sh -c "${ff[*]} -f concat -safe 0 -i frames.ffconcat \
  -lavfi 'split[a][b];[a]palettegen=max_colors=256:stats_mode=full[p];[b][p]paletteuse=dither=none' \
  -f gif ff-raw.gif && gifsicle -O3 ff-raw.gif -o ff.gif"
timed ffmpeg.frames ff-frames sh -c "mkdir -p ff-frames && ${ff[*]} -f concat -safe 0 \
  -i frames.ffconcat -vf scale=320:200:flags=neighbor -fps_mode passthrough \
  ff-frames/%06d.png"
# The encoders as yule-render sets them, on the same frames.
timed ffmpeg.mp4 ff.mp4 "${ff[@]}" -f concat -safe 0 -i frames.ffconcat -fps_mode passthrough \
  -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p -movflags +faststart ff.mp4
timed ffmpeg.webm ff.webm "${ff[@]}" -f concat -safe 0 -i frames.ffconcat -fps_mode passthrough \
  -c:v libvpx-vp9 -deadline realtime -cpu-used 6 -tune-content screen -crf 34 \
  -b:v 0 -row-mt 1 -tile-columns 1 -pix_fmt yuv420p ff.webm
for video in show.mp4 ff.mp4 show.webm ff.webm; do
  echo "$video $(psnr "$video")" >>psnr.txt
done
# A GIF keeps centiseconds, so neither holds every refresh's picture: how
# many pictures each kept.
for gif in show.gif ff.gif; do
  echo "$gif $(ffprobe -v error -count_frames -select_streams v:0 \
    -show_entries stream=nb_read_frames -of csv=p=0 "$gif")" >>pictures.txt
done

python3 - "$root/bench/compare.md" "$runs" "$(nproc)" "$(uptime)" <<'PYTHON'
import sys
md, runs, cores, uptime = sys.argv[1:5]
r = {n: (float(w), float(c), int(s)) for n, w, c, s in
     (l.split() for l in open("results.txt"))}
q = dict(l.split() for l in open("psnr.txt"))
p = dict(l.split() for l in open("pictures.txt"))
pairs = [("GIF", "ours.gif", "gifsicle-O3.gif", None, None),
         ("GIF", "ours.gif", "ffmpeg+gifsicle.gif", None, None),
         ("PNG folder", "ours.frames", "ffmpeg.frames", None, None),
         ("MP4", "ours.mp4", "ffmpeg.mp4", "show.mp4", "ff.mp4"),
         ("WebM", "ours.webm", "ffmpeg.webm", "show.webm", "ff.webm")]
out = ["# Against the tools\n",
       "Written by `bench/compare.sh`: medians of " + runs + " runs on " + cores +
       " cores, in one run; load: " + uptime.split("load average:")[-1].strip() +
       ". The tools start from yule-render's own frames, so their time leaves "
       "out the show that made them. PSNR is against those frames.\n",
       "| Output | Ours: wall / CPU / size / PSNR | Tool | Tool: wall / CPU / size / PSNR |",
       "|---|---|---|---|"]
for kind, a, b, qa, qb in pairs:
    def cell(name, video):
        w, c, s = r[name]
        return f"{w:.2f} s / {c:.2f} s / {s:,} B" + (f" / {q[video]} dB" if video else "")
    out.append(f"| {kind} | {cell(a, qa)} | {b} | {cell(b, qb)} |")
out.append(f"\nOur GIF holds {p['show.gif']} pictures, each exactly as the "
           f"screen showed it; ffmpeg's, with one palette for the whole show, "
           f"{p['ff.gif']}, in that palette's colours.")
text = "\n".join(out) + "\n"
open(md, "w").write(text)
print(text)
PYTHON
