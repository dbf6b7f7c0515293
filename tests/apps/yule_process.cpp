#include "apps/yule_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "frame/frame_image.h"
#include "hosts/window/view_layout.h"
#include "platform/front_end.h"
#include "sequence/run_show.h"
#include "support/default_signals.h"

namespace yule::testing {

bool CommandSucceeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool WaitFor(const std::function<bool()>& done, milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(100));
  }
  return true;
}

std::optional<std::string> MissingDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) return "no DISPLAY";
  if (!CommandSucceeds("xdpyinfo")) return "cannot open the X display";
  if (!CommandSucceeds("command -v xdotool")) return "no xdotool";
  return std::nullopt;
}

bool WindowManagerRunning() {
  // The root names the manager's check window, which must still be there.
  const std::string mark =
      CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK");
  const std::size_t id = mark.find("# 0x");
  if (id == std::string::npos) return false;
  const std::string window = mark.substr(id + 2, mark.find('\n', id) - id - 2);
  return CommandSucceeds("xprop -id " + window + " _NET_SUPPORTING_WM_CHECK");
}

YuleProcess::YuleProcess(const std::filesystem::path& dir, bool closed_streams,
                         const std::vector<std::string>& args) {
  const std::string binary = std::string(YULE_BINARY_DIR) + "/yule";
  std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  const std::string out = (output_.path() / "out").string();
  const std::string err = (output_.path() / "err").string();
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(dir.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
        !std::freopen(err.c_str(), "w", stderr)) {
      _exit(127);
    }
    if (closed_streams) {
      close(STDIN_FILENO);
      close(STDOUT_FILENO);
    }
    unsetenv("SDL_VIDEODRIVER");
    // The tests' signals mean what they say, kept so through exec.
    const DefaultSignals defaults;
    // Under the sanitizers, the system's display libraries leave blocks
    // behind at exit that are not ours to free; the show's own code is
    // checked for leaks by the in-process tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options =
        std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
}

YuleProcess::~YuleProcess() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> YuleProcess::Wait(milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ =
          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return status_;
}

std::string YuleProcess::FindWindow(milliseconds timeout) {
  std::string found;
  WaitFor(
      [&] {
        if (Wait(milliseconds(0))) return true;
        const std::string ids =
            CommandOutput("xdotool search --all --onlyvisible --pid " +
                          std::to_string(pid_) + " --name '^yule$'");
        found = ids.substr(0, ids.find('\n'));
        return !found.empty();
      },
      timeout);
  return found;
}

void SendKeys(const std::string& window, const std::string& keys) {
  CommandSucceeds("xdotool windowfocus " + window);
  CommandSucceeds("xdotool key --clearmodifiers " + keys);
}

RgbImage FrameRgb(const Page& pixels, const PaletteTable& dac) {
  RgbImage rgb(kPageSize * 3, '\0');
  for (int i = 0; i < kPageSize; ++i) {
    for (int c = 0; c < 3; ++c) {
      rgb[3 * i + c] =
          static_cast<char>(ExpandComponent(dac[3 * pixels[i] + c]));
    }
  }
  return rgb;
}

std::map<RgbImage, Nanos> HeadlessPictures(const std::filesystem::path& dir,
                                           int seconds) {
  TestMachine machine(dir);
  std::map<RgbImage, Nanos> pictures;
  machine.front_end.set_frame_observer([&](const Frame& frame) {
    if (frame.changed()) {
      pictures.emplace(FrameRgb(frame.picture.pixels, frame.picture.dac),
                       frame.time);
    }
  });
  machine.front_end.ScheduleKey(seconds * kSecond, BiosKey::Plain(27));
  EXPECT_EQ(RunShow(*machine.platform), 0);
  return pictures;
}

std::optional<Grab> GrabWindow(const std::string& window) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "grab.ppm";
  if (!CommandSucceeds("import -window " + window +
                       " -depth 8 ppm:" + file.string())) {
    return std::nullopt;
  }
  const std::string bytes = ReadFile(file);
  std::istringstream header(bytes);
  std::string magic;
  int max = 0;
  Grab grab;
  header >> magic >> grab.width >> grab.height >> max;
  if (magic != "P6" || max != 255 || grab.width <= 0 || grab.height <= 0) {
    return std::nullopt;
  }
  const std::size_t size =
      static_cast<std::size_t>(grab.width) * grab.height * 3;
  const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
  if (bytes.size() < start + size) return std::nullopt;
  grab.rgb = bytes.substr(start, size);
  return grab;
}

RgbImage ShrinkGrab(const Grab& grab) {
  const ViewLayout layout = ViewLayout::Fit(grab.width, grab.height);
  RgbImage rgb(kPageSize * 3, '\0');
  for (int y = 0; y < kScreenHeight; ++y) {
    const int row =
        layout.y + (2 * y + 1) * layout.height / (2 * kScreenHeight);
    for (int x = 0; x < kScreenWidth; ++x) {
      const int column =
          layout.x + (2 * x + 1) * layout.width / (2 * kScreenWidth);
      const std::size_t at =
          (static_cast<std::size_t>(row) * grab.width + column) * 3;
      rgb.replace((y * kScreenWidth + x) * 3, 3, grab.rgb, at, 3);
    }
  }
  return rgb;
}

bool BarsAreBlack(const Grab& grab) {
  const ViewLayout layout = ViewLayout::Fit(grab.width, grab.height);
  for (int y = 0; y < grab.height; ++y) {
    for (int x = 0; x < grab.width; ++x) {
      if (x >= layout.x && x < layout.x + layout.width && y >= layout.y &&
          y < layout.y + layout.height) {
        continue;
      }
      const std::size_t at = (static_cast<std::size_t>(y) * grab.width + x) * 3;
      if (grab.rgb.compare(at, 3, "\0\0\0", 3) != 0) return false;
    }
  }
  return true;
}

bool IsOneColour(const RgbImage& rgb) {
  for (std::size_t i = 3; i < rgb.size(); i += 3) {
    if (rgb.compare(i, 3, rgb, 0, 3) != 0) return false;
  }
  return true;
}

}  // namespace yule::testing
