// What both programs do first, before anything opens a file or writes a
// message.
#pragma once

namespace quillora {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no file opened later takes the place of a standard stream and gets
// the program's messages. Ignores SIGPIPE and SIGXFSZ, so that a message into
// a closed pipe or a write past the file size limit fails like any other
// write (EPIPE, EFBIG) instead of ending the process. Has the signals that
// end the process remove the temporary files it has named.
void prepareProcess();

}  // namespace quillora
