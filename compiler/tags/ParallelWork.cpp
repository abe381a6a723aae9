#include "compiler/tags/ParallelWork.h"

#include <algorithm>

namespace quillora {

ParallelWork::ParallelWork(unsigned helpers) {
  helpers_.reserve(helpers);
  for (unsigned i = 0; i < helpers; ++i) helpers_.emplace_back([this] { help(); });
}

ParallelWork::~ParallelWork() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  helpers_.clear();  // joins
}

void ParallelWork::runItems(std::unique_lock<std::mutex>& lock) {
  while (next_ < count_) {
    const std::size_t item = next_++;
    ++running_;
    lock.unlock();
    (*task_)(item);
    lock.lock();
    --running_;
  }
  if (running_ == 0) done_.notify_all();
}

void ParallelWork::help() {
  std::unique_lock lock(mutex_);
  std::size_t seen = 0;
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || (batch_ != seen && next_ < count_); });
    if (stopping_) return;
    seen = batch_;
    runItems(lock);
  }
}

void ParallelWork::forEach(std::size_t count, const std::function<void(std::size_t)>& task) {
  if (count == 0) return;
  std::unique_lock lock(mutex_);
  task_ = &task;
  count_ = count;
  next_ = 0;
  ++batch_;
  if (count > 1) work_.notify_all();
  runItems(lock);
  done_.wait(lock, [&] { return next_ >= count_ && running_ == 0; });
  task_ = nullptr;
  count_ = 0;
}

unsigned tagReadingHelpers() {
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp(processors, 1u, 4u);
}

}  // namespace quillora
