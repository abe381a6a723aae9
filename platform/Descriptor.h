// Ownership of a file descriptor.
#pragma once

#include <unistd.h>

namespace quillora {

// Owns a file descriptor and closes it on every path.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) adopt(other.release());
    return *this;
  }
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  // Closes now and reports the result, for callers that must know it.
  int close() {
    int result = fd_ < 0 ? 0 : ::close(fd_);
    fd_ = -1;
    return result;
  }
  void adopt(int fd) {
    reset();
    fd_ = fd;
  }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

}  // namespace quillora
