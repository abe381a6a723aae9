#include "platform/TemporaryName.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace quillora {

namespace {

constexpr std::string_view kMark = ".quillora-";
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 6;

// ".", the kept part of the name and the mark: what comes before the letters.
std::string prefixFor(std::string_view name) {
  const std::size_t room = std::max(name.size(), kShortNameRoom);
  std::size_t kept = std::min(name.size(), room - 1 - kMark.size() - kRandomLetters);
  // Never half a UTF-8 character: some file systems refuse such names.
  while (kept > 0 && kept < name.size() &&
         (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
    --kept;
  }
  std::string prefix = ".";
  prefix.append(name.substr(0, kept)).append(kMark);
  return prefix;
}

// Random bytes from the kernel; a mix of the clock, the process and a count
// where it has none to give (EXCL creation catches any clash).
void randomBytes(unsigned char* bytes, std::size_t count) {
  if (::getrandom(bytes, count, GRND_NONBLOCK) == static_cast<ssize_t>(count)) return;
  static std::atomic<std::uint64_t> counter{0};
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^
                      (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                      (static_cast<std::uint64_t>(::getpid()) << 40) ^ counter.fetch_add(1);
  for (std::size_t i = 0; i < count; ++i) {
    mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
    bytes[i] = static_cast<unsigned char>(mix >> 56);
  }
}

}  // namespace

std::string temporaryName(std::string_view name) {
  std::string result = prefixFor(name);
  unsigned char bytes[kRandomLetters];
  randomBytes(bytes, kRandomLetters);
  for (unsigned char byte : bytes) result += kLetters[byte % kLetters.size()];
  return result;
}

bool isTemporaryNameFor(std::string_view candidate, std::string_view name) {
  const std::string prefix = prefixFor(name);
  if (candidate.size() != prefix.size() + kRandomLetters || !candidate.starts_with(prefix)) {
    return false;
  }
  return candidate.substr(prefix.size()).find_first_not_of(kLetters) == std::string_view::npos;
}

bool isTemporaryName(std::string_view candidate) {
  if (!candidate.starts_with('.') || candidate.size() < kMark.size() + kRandomLetters + 1) {
    return false;
  }
  const std::string_view letters = candidate.substr(candidate.size() - kRandomLetters);
  return candidate.substr(candidate.size() - kRandomLetters - kMark.size(), kMark.size()) ==
             kMark &&
         letters.find_first_not_of(kLetters) == std::string_view::npos;
}

}  // namespace quillora
