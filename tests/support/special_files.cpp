#include "support/special_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace yule::testing {

bool MakeNullDevice(const std::filesystem::path& path) {
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool MakeBlockDevice(const std::filesystem::path& path) {
  // The first loop device's numbers; nothing ever opens it.
  return mknod(path.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;
}

bool MakeSocket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.string().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound =
      fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address),
                      sizeof address) == 0;
  if (fd >= 0) close(fd);
  return bound;
}

std::filesystem::path UnwritableFolder(const std::filesystem::path& scratch) {
  if (geteuid() == 0) return "/sys";
  const std::filesystem::path locked = scratch / "locked";
  std::filesystem::create_directory(locked);
  chmod(locked.c_str(), 0555);
  return locked;
}

FifoReader::FifoReader(const std::filesystem::path& path) {
  if (mkfifo(path.c_str(), 0666) != 0) return;
  // A reader first, so that the own write end opens at once.
  read_end_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  own_write_end_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (read_end_ < 0 || own_write_end_ < 0) return;
  fcntl(read_end_, F_SETFL, fcntl(read_end_, F_GETFL) & ~O_NONBLOCK);
  reader_ = std::thread([this] {
    char buffer[65536];
    for (ssize_t n; (n = read(read_end_, buffer, sizeof buffer)) > 0;) {
      bytes_.append(buffer, static_cast<std::size_t>(n));
    }
  });
}

std::string FifoReader::Collect() {
  if (own_write_end_ >= 0) close(own_write_end_);
  own_write_end_ = -1;
  if (reader_.joinable()) reader_.join();
  return bytes_;
}

FifoReader::~FifoReader() {
  Collect();
  if (read_end_ >= 0) close(read_end_);
}

ScopedTmpdir::ScopedTmpdir(const std::filesystem::path& folder) {
  if (const char* previous = getenv("TMPDIR")) previous_ = previous;
  setenv("TMPDIR", folder.c_str(), 1);
}

ScopedTmpdir::~ScopedTmpdir() {
  if (previous_) {
    setenv("TMPDIR", previous_->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

namespace {

std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

[[noreturn]] void ExecPiped(const std::filesystem::path& dir,
                            const std::filesystem::path& program,
                            const std::vector<std::string>& args,
                            const int out[2], const int err[2]) {
  if (chdir(dir.c_str()) != 0 || dup2(out[1], 1) != 1 || dup2(err[1], 2) != 2) {
    _exit(126);
  }
  for (const int fd : {out[0], out[1], err[0], err[1]}) close(fd);
  std::vector<char*> argv;
  const std::string name = program.string();
  argv.push_back(const_cast<char*>(name.c_str()));
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  execv(name.c_str(), argv.data());
  _exit(127);
}

}  // namespace

PipedRun RunPiped(const std::filesystem::path& dir,
                  const std::filesystem::path& program,
                  const std::vector<std::string>& args) {
  PipedRun run;
  int out[2];
  int err[2];
  if (pipe(out) != 0) return run;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  const pid_t pid = fork();
  if (pid == 0) ExecPiped(dir, program, args, out, err);
  close(out[1]);
  close(err[1]);
  // Standard error is small: read after the output's end.
  run.out = ReadToEnd(out[0]);
  run.err = ReadToEnd(err[0]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) {
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return run;
}

}  // namespace yule::testing
