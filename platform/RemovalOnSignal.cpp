#include "platform/RemovalOnSignal.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace quillora {

namespace {

// The one piece of mutable global state: what the signal handler must remove,
// as plain bytes it can read without locks or allocation. A slot is free at
// kFree and being filled at kFilling; it holds a file once `folder` is a
// descriptor, which is stored last, so the handler never sees half a name.
constexpr int kFree = -1;
constexpr int kFilling = -2;
constexpr int kSlots = 8;  // a run writes one file at a time; tests a few

struct Slot {
  std::atomic<int> folder{kFree};
  char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads slots lock-free");

Slot marked[kSlots];

extern "C" void removeMarkedThenEnd(int signal) {
  const int savedErrno = errno;
  for (Slot& slot : marked) {
    const int folder = slot.folder.load(std::memory_order_acquire);
    if (folder >= 0) ::unlinkat(folder, slot.name, 0);
  }
  errno = savedErrno;
  // SA_RESETHAND has put the default action back; the signal, blocked while
  // the handler runs, ends the process as soon as it returns.
  ::raise(signal);
}

std::vector<int> endingSignals() {
  std::vector<int> signals{SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                           SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
                           SIGXCPU, SIGXFSZ, SIGSYS,  SIGPROF, SIGVTALRM, SIGIO};
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) signals.push_back(number);
  return signals;
}

}  // namespace

RemovalOnSignal::RemovalOnSignal(int folder, std::string_view name) : slot_(-1) {
  if (folder < 0 || name.size() > NAME_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!marked[i].folder.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(marked[i].name, name.data(), name.size());
    marked[i].name[name.size()] = '\0';
    marked[i].folder.store(folder, std::memory_order_release);
    slot_ = i;
    return;
  }
}

RemovalOnSignal::~RemovalOnSignal() {
  if (slot_ >= 0) marked[slot_].folder.store(kFree, std::memory_order_release);
}

void removeMarkedFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = removeMarkedThenEnd;
  action.sa_flags = SA_RESETHAND;
  sigfillset(&action.sa_mask);  // one handler at a time; the rest wait and then end the process
  for (int number : endingSignals()) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    ::sigaction(number, &action, nullptr);
  }
}

}  // namespace quillora
