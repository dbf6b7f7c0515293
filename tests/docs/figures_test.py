#!/usr/bin/env python3
"""Checks every figure the README, the man pages and bench/README.md state
against what makes it: a constant of the code, a table bench/report.sh
wrote, the last output of web/test/budgets.mjs, or a real render.

Usage: figures_test.py SOURCE_DIR BUILD_DIR
"""
import pathlib
import re
import subprocess
import sys
import tempfile

source = pathlib.Path(sys.argv[1]).resolve()
build = pathlib.Path(sys.argv[2]).resolve()
failures = []


def read(name):
    return (source / name).read_text(encoding="utf-8")


def one(pattern, name, text=None):
    """The first group of `pattern`'s only match in file `name`."""
    text = read(name) if text is None else text
    found = re.findall(pattern, text, re.S)
    if len(found) != 1:
        failures.append(f"{name}: {len(found)} matches of {pattern!r}")
        return None
    return found[0]


def same(what, stated, measured):
    if stated != measured:
        failures.append(f"{what}: the text says {stated!r}, "
                        f"the source {measured!r}")


# Figures of the text against the constants of the code that make them.
CONSTANTS = [
    ("README.md", r"at (\d+) a minute", "src/scenes2d/letter_autoplay.cpp",
     r"kWordsPerMinute = (\d+);"),
    ("README.md", r"at least (\d+) s, at most \d+ s",
     "src/scenes2d/letter_autoplay.cpp", r"kShortestPage = (\d+) \* kSecond"),
    ("README.md", r"at least \d+ s, at most (\d+) s",
     "src/scenes2d/letter_autoplay.cpp", r"kLongestPage = (\d+) \* kSecond"),
    ("README.md", r"`--page-seconds N` for a\s+fixed time, 1 to (\d+)",
     "src/hosts/render/render_options.h", r"kMaxPageSeconds = (\d+);"),
    ("README.md", r"closing text, held (\d+) s",
     "src/hosts/render/render_options.h", r"finale_hold = (\d+) \* kSecond"),
    ("README.md", r"`--finale-seconds N`, 0 to (\d+)",
     "src/hosts/render/render_options.h", r"kMaxFinaleSeconds = (\d+);"),
    ("README.md", r"first line \(up to (\d+) characters\)",
     "src/names/title_limits.h", r"kBannerTitleLimit = (\d+);"),
    ("README.md", r"on its second \(up to (\d+)\)", "src/names/title_limits.h",
     r"kGreetingTitleLimit = (\d+);"),
    ("docs/man/yule.6", r"first line \(up to (\d+) characters\)",
     "src/names/title_limits.h", r"kBannerTitleLimit = (\d+);"),
    ("docs/man/yule.6", r"on its second \(up to (\d+)\)",
     "src/names/title_limits.h", r"kGreetingTitleLimit = (\d+);"),
    ("README.md", r"in any case, up to (\d+) MB each", "web/yule-page.js",
     r"kMaxFileBytes = (\d+) << 20;"),
    ("README.md", r"buttons fade out after (\d+) s", "web/yule-page.js",
     r"kIdleMs = (\d+)000;"),
    ("docs/man/yule-render.1", r"after (\d+) emulated minutes",
     "src/hosts/render/render_options.h", r"time_limit = (\d+) \* 60 \*"),
    ("README.md", r"`yule-NNN\.png` \((\d+)x", "src/hosts/window/screenshot.h",
     r"kScreenshotScaleX = (\d+);"),
    ("README.md", r"`yule-NNN\.png` \(\d+x(\d+)", "src/hosts/window/screenshot.h",
     r"kScreenshotScaleY = (\d+);"),
]
# The screenshot's size is stated in pixels, the code's as the scale of
# 320x200.
SCALES = {"kScreenshotScaleX": 320, "kScreenshotScaleY": 200}
for doc, doc_pattern, code, code_pattern in CONSTANTS:
    measured = one(code_pattern, code)
    scale = SCALES.get(code_pattern.split(" ")[0])
    if scale and measured:
        measured = str(scale * int(measured))
    same(f"{doc} /{doc_pattern}/", one(doc_pattern, doc), measured)

# The README's claim on the render's speed, against bench/report.sh's table.
gif_speed = one(r"\n\| gif \| [^|]+ \| [^|]+ \| (\d+)x \|", "bench/README.md")
if gif_speed is not None and "well over a hundred times faster" in read(
        "README.md") and int(gif_speed) <= 100:
    failures.append(f"README.md: 'well over a hundred times faster', "
                    f"bench/README.md: {gif_speed}x")

# The page's budgets, against the last output of web/test/budgets.mjs.
budgets = read("web/test/budgets.txt")
site = re.search(r"site: (\d+) KB, (\d+) KB gzip'd \(budget (\d+) KB\)",
                 budgets)
first = re.search(r"first frame after the click: (\d+) ms \(budget (\d+) ms\)",
                  budgets)
cpu = re.search(r"the first 10 s: ([\d.]+ %); the letter, 10 s: ([\d.]+ %)",
                budgets)
clock = re.search(r"clock after ([\d.]+) s: emulated minus real ([\d.-]+) ms; "
                  r"asleep, at most ([\d.]+) ms ahead; woken at most ([\d.]+) "
                  r"ms late \(one refresh: ([\d.]+) ms\)", budgets)
readme = read("README.md")
if not (site and first and cpu and clock):
    failures.append("web/test/budgets.txt: not the output of budgets.mjs")
else:
    rows = [
        f"| site under {site[3]} KB gzip'd, data included "
        f"| {site[1]} KB, {site[2]} KB gzip'd |",
        f"| first frame within {first[2]} ms of the start click "
        f"| {first[1]} ms |",
        f"{cpu[1]} over the first 10 s, {cpu[2]} in the letter",
        f"one refresh ({clock[5]} ms) | {clock[2]} ms ahead after {clock[1]} "
        f"s",
        f"at most {clock[3]} ms ahead and woken at most {clock[4]} ms late",
    ]
    for row in rows:
        if row not in readme:
            failures.append(f"README.md: lacks budgets.mjs's {row!r}")


# Real renders: the summary line the man page shows, the sizes of
# bench/README.md's "What a person gets" and the README's picture sizes.
def render(*args):
    run = subprocess.run([str(build / "yule-render"), *args],
                         cwd=source / "data", capture_output=True, text=True)
    if run.returncode != 0:
        failures.append(f"yule-render {' '.join(args)}: {run.stderr}")
        return ""
    return run.stderr.strip()


with tempfile.TemporaryDirectory() as folder:
    out = pathlib.Path(folder)
    gif = render(str(out / "show.gif"))
    small = render("--scale", "1", str(out / "small.gif"))
    video = render("--to", "1", str(out / "show.mp4"))
    small_video = render("--to", "1", "--scale", "1", str(out / "small.mp4"))
gif = gif.replace(str(out / "show.gif"), "show.gif")
man_line = one(r"\.EX\n(yule\\-render: wrote show\.gif [^\n]*)\n",
               "docs/man/yule-render.1")
if man_line is not None:
    same("yule-render(1)'s summary line", man_line.replace("\\-", "-"), gif)


def size_of(line):
    found = re.search(r"\(([\d.]+ [KM]B), (\d+x\d+),", line)
    return found.groups() if found else (None, None)


bench = read("bench/README.md")
for command, line in [("show.gif", gif), ("--scale 1 show.gif", small)]:
    stated = re.search(rf"\| `{re.escape(command)}` \| ([\d.]+ MB) \|", bench)
    same(f"bench/README.md's {command}", stated and stated[1],
         size_of(line)[0])
for command, line in [("show.gif", gif), ("--scale 1 show.gif", small),
                      ("--scale 1 show.mp4", small_video)]:
    stated = re.search(rf"\| `{re.escape(command)}` \| (\d+x\d+)", readme)
    same(f"README.md's {command}", stated and stated[1], size_of(line)[1])
stated = re.search(r"\| `show\.mp4` \([^)]*\) \| (\d+x\d+)", readme)
same("README.md's show.mp4", stated and stated[1], size_of(video)[1])

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
