#include "render/video_sink.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/frame_image.h"

extern char** environ;

namespace yule {
namespace {

// A program that dies must give an error, not end this process by SIGPIPE:
// the signal is held off around a write and a pending one is taken.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipe_set_);
    sigaddset(&pipe_set_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set_, &saved_);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;
  ~SigpipeGuard() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      sigtimedwait(&pipe_set_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }

 private:
  sigset_t pipe_set_;
  sigset_t saved_;
};

}  // namespace

std::vector<std::string> VideoSink::Arguments(const std::string& program,
                                              const std::filesystem::path& path,
                                              Format format) {
  std::vector<std::string> args = {
      program,         "-hide_banner", "-loglevel",   "error",
      "-nostdin",      "-y",           "-f",          "rawvideo",
      "-pixel_format", "rgb24",        "-video_size", "640x480",
      "-framerate",    "70",           "-i",          "pipe:0"};
  if (format == Format::kMp4) {
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "medium", "-crf",
                             "18", "-pix_fmt", "yuv420p", "-movflags",
                             "+faststart", "-f", "mp4"});
  } else {
    args.insert(args.end(),
                {"-c:v", "libvpx-vp9", "-crf", "30", "-b:v", "0", "-row-mt",
                 "1", "-pix_fmt", "yuv420p", "-f", "webm"});
  }
  // "file:" keeps a name with a colon or a leading dash a plain file name.
  args.push_back("file:" + path.string());
  return args;
}

VideoSink::VideoSink(const std::filesystem::path& path, Format format,
                     const std::string& program)
    : program_(program), rgb_(OutputSize{}.width() * OutputSize{}.height() * 3) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw RenderError{"cannot make a pipe to " + program + ": " +
                      std::strerror(errno)};
  }
  std::vector<std::string> args = Arguments(program, path, format);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  // Standard output carries the closing text; the program keeps off it.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid_, program.c_str(), &actions, nullptr,
                                   argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (spawned != 0) {
    close(fds[1]);
    pid_ = -1;
    throw RenderError{
        "cannot run " + program + " (" + std::strerror(spawned) +
        "); video output needs the ffmpeg program installed and on PATH"};
  }
  pipe_ = fds[1];
}

VideoSink::~VideoSink() {
  // Unfinished: stop the program rather than let it complete a file.
  if (pid_ > 0) kill(pid_, SIGTERM);
  Reap();
}

void VideoSink::Write(const Frame& frame, std::string_view) {
  if (frame.changed || frames_ == 0) {
    ScaleToRgb(frame.pixels, ExpandPalette(frame.dac), OutputSize{}, rgb_);
  }
  WriteAll(rgb_.data(), rgb_.size());
  ++frames_;
}

void VideoSink::Finish(Nanos) {
  const int status = Reap();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw RenderError{program_ + " failed to write the video (status " +
                      std::to_string(status) + ")"};
  }
}

void VideoSink::WriteAll(const std::uint8_t* data, std::size_t size) {
  SigpipeGuard guard;
  while (size > 0) {
    const ssize_t written = write(pipe_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      throw RenderError{program_ +
                        " stopped taking frames: " + std::strerror(errno)};
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

int VideoSink::Reap() {
  if (pipe_ >= 0) {
    close(pipe_);
    pipe_ = -1;
  }
  int status = 0;
  if (pid_ > 0) {
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  return status;
}

}  // namespace yule
