// A few threads that share out the items of a batch: the tag reading's
// stamps and file reads, which wait on the disk more than on the processor.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillora {

class ParallelWork {
 public:
  // `helpers` threads besides the caller's own.
  explicit ParallelWork(unsigned helpers);
  ~ParallelWork();
  ParallelWork(const ParallelWork&) = delete;
  ParallelWork& operator=(const ParallelWork&) = delete;

  // Calls task(i) for every i below `count`, on the helpers and the calling
  // thread, and returns once every call has returned. `task` must not throw.
  void forEach(std::size_t count, const std::function<void(std::size_t)>& task);

 private:
  void help();
  // Runs items of the current batch until none is left.
  void runItems(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable work_;  // a batch is there, or the end
  std::condition_variable done_;  // the last item of a batch is done
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  std::size_t running_ = 0;
  std::size_t batch_ = 0;  // counts the batches, so a helper takes each once
  bool stopping_ = false;
  std::vector<std::jthread> helpers_;
};

// The helpers for reading tags: a few, as reading music files waits on the
// disk; one on a machine that has one processor.
unsigned tagReadingHelpers();

}  // namespace quillora
