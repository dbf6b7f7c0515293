#!/usr/bin/env bash
# Measures every frame's work (bench/frame_bench.cpp) against its budget on
# the original machine, yule-render's GIF, MP4 and WebM renders of the
# default show against real time, their sizes and their memory, and the real
# time the window keeps (bench/window_pace_bench.cpp); prints the figures and
# writes them to bench/README.md.
#
# Usage: bench/report.sh [BUILD_DIR]   (default: build-bench, a Release build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
jobs=6

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DYULE_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target yule_bench yule-render >/dev/null
build="$(cd "$build" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

frame_benchmarks='^BM_(Flip|Clear|Copy|Zoom|Outline|Pen|Banner|Snow|RenderLetter|Box|DrawGlobe|Fade|DacTo|PageTo|ScaleTo|RectTo|SharpScale)'
"$build/yule_bench" --benchmark_filter="$frame_benchmarks" \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_format=json >"$work/frames.json" \
  2>"$work/bench.err"
(cd "$root/data" && "$build/yule_bench" --benchmark_filter='^BM_Pace' \
  --benchmark_format=json >"$work/pace.json" 2>>"$work/bench.err")

# yule-convert's converters, each on an input of the size people give it.
"$build/yule_bench" --benchmark_filter='^BM_(Picture|Texture|Font|Letter)' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/convert.json" 2>>"$work/bench.err"

# The contact sheet of the default show, as --preview writes it.
"$build/yule_bench" --benchmark_filter='^BM_ContactSheet' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/preview.json" 2>>"$work/bench.err"

# One render of each kind: wall and CPU seconds, peak memory, size. The
# range to 22 s shows whether memory grows with the length of the show. The
# letter turns a page every 4 s, as it did when the size goals were set (by
# default a page stays for its reading time, which makes the show longer).
render() {
  local name="$1"
  shift
  (cd "$root/data" && /usr/bin/time -f "%e %U %S %M" -o "$work/$name.time" \
    "$build/yule-render" --quiet --page-seconds 4 "$@" "$work/$name")
  echo "$name $(cat "$work/$name.time") $(stat -c %s "$work/$name")"
}
{
  render show.gif
  render half.gif --to 22
  render show.mp4
  render half.mp4 --to 22
  render show.webm
  render half.webm --to 22
} >"$work/renders.txt"
# The sizes a person gets: the default show as yule-render writes it, each
# letter page left for its reading time.
for output in show.gif "--scale 1 show.gif" show.mp4 show.webm \
    "--scale 1 show.mp4"; do
  read -ra words <<<"$output"
  target="$work/default-${words[*]: -1}"
  [[ ${#words[@]} -gt 1 ]] && target="$work/default-s1-${words[*]: -1}"
  (cd "$root/data" && "$build/yule-render" --quiet "${words[@]:0:${#words[@]}-1}" \
    "$target")
  echo "$output $(stat -c %s "$target")"
done >"$work/sizes.txt"
gifsicle_size=""
if command -v gifsicle >/dev/null; then
  gifsicle -O3 "$work/show.gif" -o "$work/show-O3.gif" 2>/dev/null
  gifsicle_size="$(stat -c %s "$work/show-O3.gif")"
fi

python3 - "$work" "$root/bench/README.md" "$gifsicle_size" \
  "$(nproc)" "$(uptime)" <<'PYTHON'
import json, sys

work, readme, gifsicle_size, cores, uptime = sys.argv[1:6]
REFRESH_US = 800 * 449 / 25.175  # 14268.1 us
TICK_US = 65536 / 1.193182       # 54925.4 us
GOAL = 0.5                       # per cent of the budget
# The work of a timer tick is measured against a tick, the rest against a
# refresh.
TICK_WORK = ("BM_SnowFrame", "BM_FadeStep")

data = json.load(open(f"{work}/frames.json"))
context = data["context"]
rows = []
for run in data["benchmarks"]:
    if run.get("aggregate_name") != "median":
        continue
    name = run["run_name"]
    scale = {"ns": 1e-3, "us": 1, "ms": 1e3}[run["time_unit"]]
    median_us = run["real_time"] * scale
    tick = name.startswith(TICK_WORK)
    budget = TICK_US if tick else REFRESH_US
    share = 100 * median_us / budget
    rows.append((name, median_us, "tick" if tick else "refresh", share))

# Show length: the GIF's delays, in centiseconds.
def gif_length(path):
    d = open(path, "rb").read()
    total, p = 0, 13 + ((3 << ((d[10] & 7) + 1)) if d[10] & 0x80 else 0)
    while p < len(d) and d[p] != 0x3B:
        if d[p] == 0x21:
            if d[p + 1] == 0xF9:
                total += d[p + 4] | d[p + 5] << 8
            p += 2
        else:
            flags = d[p + 9]
            p += 10 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0) + 1
        while d[p]:
            p += d[p] + 1
        p += 1
    return total / 100

converts = []
for run in json.load(open(f"{work}/convert.json"))["benchmarks"]:
    if run.get("aggregate_name") == "median" and "error_occurred" not in run:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[run["time_unit"]]
        converts.append((run["run_name"], run["real_time"] * scale))

sheet_ms = next(
    run["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[run["time_unit"]]
    for run in json.load(open(f"{work}/preview.json"))["benchmarks"]
    if run.get("aggregate_name") == "median")

length = {"show": gif_length(f"{work}/show.gif"),
          "half": gif_length(f"{work}/half.gif")}
renders = {}
for line in open(f"{work}/renders.txt"):
    name, wall, user, system, kib, size = line.split()
    renders[name] = dict(wall=float(wall), cpu=float(user) + float(system),
                         kib=int(kib), size=int(size))

OLD_GIF_O3 = 7248422  # gifsicle -O3 of the GIF that the giflib writer made
OLD_WEBM = 3300000
goals = {"gif": (100, OLD_GIF_O3), "mp4": (20, None), "webm": (10, OLD_WEBM)}

out = []
out.append("# Benchmarks\n")
out.append("Written by `bench/report.sh` (a Release build of `yule_bench` and "
           "`yule-render`):\n\n```sh\nbench/report.sh [BUILD_DIR]\n```\n")
out.append(f"Measured on {cores} cores, {context.get('num_cpus')} CPUs at "
           f"{context.get('mhz_per_cpu')} MHz; load: "
           f"{uptime.split('load average:')[-1].strip()}. The machine is "
           "shared, so figures vary from run to run.\n")
if context.get("library_build_type") == "debug":
    out.append("Debian's libbenchmark was built as DEBUG and warns so: that "
               "affects its own bookkeeping between iterations, not the "
               "code measured, which is built in Release.\n")
out.append("## Every frame's work\n")
out.append(f"Medians of 5 runs against the frame's budget on the original "
           f"machine: a refresh is {REFRESH_US / 1000:.2f} ms, a timer tick "
           f"{TICK_US / 1000:.1f} ms. Goal: below {GOAL} % of it.\n")
out.append("| Work | Median | Budget | Share | Goal |")
out.append("|---|---:|---|---:|---|")
for name, median_us, budget, share in rows:
    met = "met" if share < GOAL else "not met"
    out.append(f"| {name[3:]} | {median_us:.2f} us | {budget} | "
               f"{share:.3f} % | {met} |")
out.append("")
out.append("## yule-render, the default show\n")
out.append(f"The show lasts {length['show']:.2f} s of emulated time with "
           "its letter paged every 4 s (`--page-seconds 4`, as when the size "
           "goals were set; by default each page stays for its reading "
           f"time) (the half: {length['half']:.2f} s). Speed is emulated "
           "time per wall "
           "second; CPU counts every thread.\n")
out.append("| Output | Wall | CPU | Speed | Goal | Size | Size goal | "
           "Peak memory (half show) |")
out.append("|---|---:|---:|---:|---|---:|---|---:|")
for kind in ("gif", "mp4", "webm"):
    full, half = renders[f"show.{kind}"], renders[f"half.{kind}"]
    speed = length["show"] / full["wall"]
    min_speed, max_size = goals[kind]
    speed_goal = f">= {min_speed}x: {'met' if speed >= min_speed else 'not met'}"
    size_goal = "-"
    if max_size:
        size_goal = (f"<= {max_size:,}: "
                     f"{'met' if full['size'] <= max_size else 'not met'}")
    out.append(f"| {kind} | {full['wall']:.2f} s | {full['cpu']:.2f} s | "
               f"{speed:.0f}x | {speed_goal} | {full['size']:,} | "
               f"{size_goal} | {full['kib'] / 1024:.1f} MB "
               f"({half['kib'] / 1024:.1f} MB) |")
out.append("")
out.append("PageToPixels at 4 x 4 writes 4 MB of texels (1280 x 800) a frame "
           "and runs at the speed of memory.\n")
out.append("## What a person gets\n")
out.append("The default show as `yule-render` writes it, each page of the "
           "letter left for its reading time:\n")
out.append("| Output | Size |")
out.append("|---|---:|")
for line in open(f"{work}/sizes.txt"):
    *command, size = line.split()
    out.append(f"| `{' '.join(command)}` | {int(size) / 1048576:.1f} MB |")
out.append("")
out.append("## The window's real time\n")
out.append("Scenes on the window's machine side, on SDL's dummy video driver "
           "and the steady clock, once each: real seconds per emulated "
           "second, and the emulated clock's largest distance ahead of and "
           "behind real time at a refresh. Measured, not asserted: the tests "
           "drive the same code on a clock of their own.\n")
out.append("| Scene | Real per emulated | Ahead | Behind | Rebases |")
out.append("|---|---:|---:|---:|---:|")
for run in json.load(open(f"{work}/pace.json"))["benchmarks"]:
    name = run["name"].split("/")[0][len("BM_Pace"):]
    out.append(f"| {name} | {run['real_per_emulated']:.4f} | "
               f"{run['lead_ms']:.2f} ms | {run['lag_ms']:.2f} ms | "
               f"{int(run['rebases'])} |")
out.append("")
if gifsicle_size:
    out.append(f"`gifsicle -O3` makes {int(gifsicle_size):,} bytes of this "
               f"GIF; of the GIF that the giflib writer made before, "
               f"{OLD_GIF_O3:,}.\n")
out.append("## The contact sheet\n")
out.append(f"`yule-render --preview` of the default show, the median of 5 "
           f"runs: {sheet_ms:.0f} ms to play the whole show headless, keep "
           f"its six frames and write the PNG. Goal: under a second, "
           f"{'met' if sheet_ms < 1000 else 'not met'}.\n")
out.append("## yule-convert\n")
out.append("Medians of 3 runs; each decodes, converts and reports, but writes "
           "nothing. The photo is 12 megapixels, the map 2048x1024, the "
           "one-line letter the 4 MiB the converter takes at most.\n")
out.append("| Conversion | Median |")
out.append("|---|---:|")
for name, median_ms in converts:
    out.append(f"| {name[3:]} | {median_ms:.1f} ms |")
out.append("")
text = "\n".join(out)
open(readme, "w").write(text)
print(text)
PYTHON
