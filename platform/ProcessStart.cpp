#include "platform/ProcessStart.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/RemovalOnSignal.h"

namespace quillora {

namespace {

// Fills the lowest closed descriptor, which is `fd` once those below it are
// open. Without /dev/null (a bare chroot) the root folder holds the place:
// reading or writing it fails, so a message is lost but lands in no file.
void fillStandardDescriptor(int fd) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
  if (::open("/dev/null", O_RDWR) == fd) return;
  ::open("/", O_RDONLY | O_DIRECTORY);
}

}  // namespace

void prepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) fillStandardDescriptor(fd);
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  removeMarkedFilesOnSignals();
}

}  // namespace quillora
