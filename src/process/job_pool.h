#ifndef YULE_PROCESS_JOB_POOL_H_
#define YULE_PROCESS_JOB_POOL_H_

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace yule {

// Runs independent jobs on a few threads of its own while the caller goes on,
// with at most a few jobs waiting, so that the work a job holds stays small.
// The first exception a job throws comes back from the next Submit or from
// Wait, and the jobs still waiting are dropped. Where no thread can be
// started, jobs run in Submit itself.
class JobPool {
 public:
  explicit JobPool(unsigned threads);
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;
  ~JobPool();

  void Submit(std::function<void()> job);
  // Returns once every job submitted has run.
  void Wait();

  // The threads worth starting beside the machine's own on this computer.
  static unsigned HelperThreads();

 private:
  void Work();
  void RethrowFailure();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  std::size_t running_ = 0;
  std::size_t capacity_;
  bool closing_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace yule

#endif  // YULE_PROCESS_JOB_POOL_H_
