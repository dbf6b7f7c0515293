#include "process/job_pool.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace yule {

JobPool::JobPool(unsigned threads) : capacity_(2 * threads) {
  // Short of threads (system_error) or of memory for one or for the list
  // (bad_alloc): fewer threads, or none, and the jobs still run. Either
  // escaping would leave the threads started so far running, and end the
  // process.
  try {
    for (unsigned i = 0; i < threads; ++i)
      threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
}

JobPool::~JobPool() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    jobs_.clear();
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

unsigned JobPool::HelperThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 0u, 0u, 4u);
}

void JobPool::Submit(std::function<void()> job) {
  if (threads_.empty()) {
    job();
    return;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.size() < capacity_ || failure_; });
  RethrowFailure();
  jobs_.push_back(std::move(job));
  changed_.notify_all();
}

void JobPool::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(
      lock, [this] { return (jobs_.empty() && running_ == 0) || failure_; });
  RethrowFailure();
}

void JobPool::RethrowFailure() {
  if (!failure_) return;
  jobs_.clear();
  std::rethrow_exception(std::exchange(failure_, nullptr));
}

void JobPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    if (closing_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    ++running_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    --running_;
    if (failure && !failure_) failure_ = failure;
    changed_.notify_all();
  }
}

}  // namespace yule
