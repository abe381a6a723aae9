// The text of a playlist on its way to the reader. For a sink that looks for
// faults (TrackSink::looksForFaults) it goes line by line: each line is shown
// to the sink, then handed to the reader with "\n" for whatever ended it, and
// the next is read only when the reader asks for more. So the sink sees a
// line before the reader reports anything of it, and the reader counts the
// lines as in the file. For any other sink the bytes pass untouched.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "compiler/readers/TrackSink.h"
#include "compiler/text/LineReader.h"
#include "platform/Files.h"

namespace quillora {

class ShownLines : public ByteSource {
 public:
  ShownLines(ByteSource& text, TrackSink& tracks);
  std::size_t read(char* buffer, std::size_t size) override;

 private:
  bool nextLine();

  ByteSource& text_;
  TrackSink& tracks_;
  std::optional<LineReader> lines_;  // only for a sink that looks for faults
  std::string_view line_;            // what is left of the line being handed out
  bool pending_ = false;             // a line, or its "\n", is still to be handed out
};

}  // namespace quillora
