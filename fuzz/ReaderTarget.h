// One playlist reader fed with the fuzzer's bytes: in one piece with large
// buffers, and in small pieces through small buffers. The runs must give the
// same page bytes and the same error, and the page must keep the markup's
// structure with every playlist text escaped.
//
// Expat's place and reason for a file that is not well-formed can depend on
// where its blocks end: junk after the root element fed a byte at a time is
// "junk after document element" on the root's last line, in larger blocks
// "not well-formed (invalid token)" where the token ends. For the readers on
// expat, small blocks must give the same outcome, rows and page, but the
// error may differ; with the same block size, small reads from the source
// and small writes must change nothing at all.
#pragma once

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/readers/PlaylistReader.h"
#include "support/MemoryStreams.h"
#include "support/PageCheck.h"

namespace quillora::fuzz {

struct ReaderRun {
  std::string page;
  bool failed = false;
  std::string error;
  std::uint64_t errorLine = 0;
  std::uint64_t tracks = 0;
};

template <typename Reader>
ReaderRun runReader(std::string_view input, std::size_t lineBuffer, std::size_t chunk,
                    std::size_t writeBuffer) {
  testing::MemorySource raw(std::string(input), chunk);
  testing::StringSink sink;
  LineWriter out(sink, writeBuffer);
  const PageSettings settings = check::coloredSettings();
  PageWriter page(out, settings);
  page.writeHead();
  ReaderRun run;
  try {
    Reader(lineBuffer).read(raw, page);
    page.writeFoot(kBriskoFooterStyle);
  } catch (const PlaylistError& error) {
    run.failed = true;
    run.error = error.what();
    run.errorLine = error.lineNumber();
  }
  run.tracks = page.trackCount();
  out.commit();
  run.page = std::move(sink.bytes);
  // A failed run may stop inside a row whose title was still coming (a long
  // title's cell closes at the next report); such a page is never kept, and
  // its lines written whole are what is checked.
  if (run.failed) run.page.resize(run.page.rfind('\n') + 1);
  return run;
}

enum class Reasons { SameInAnyBlocks, ExpatMayDiffer };

template <typename Reader>
int fuzzReader(const std::uint8_t* data, std::size_t size, check::RowRule rule,
               Reasons reasons = Reasons::SameInAnyBlocks) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const ReaderRun whole = runReader<Reader>(input, 64 * 1024, SIZE_MAX, 64 * 1024);
  const ReaderRun pieces = runReader<Reader>(input, 1 + size % 31, 1 + size % 17, 1 + size % 257);
  const bool sameErrors = reasons == Reasons::SameInAnyBlocks;

  require(whole.failed == pieces.failed, "the outcome depends on the buffer sizes",
          whole.error + " | " + pieces.error);
  require(!sameErrors || (whole.errorLine == pieces.errorLine && whole.error == pieces.error),
          "the error depends on the buffer sizes", whole.error + " | " + pieces.error);
  require(whole.tracks == pieces.tracks, "the track count depends on the buffer sizes");
  require(whole.page == pieces.page, "the page depends on the buffer sizes");
  if (!sameErrors) {
    const ReaderRun trickle = runReader<Reader>(input, 64 * 1024, 1 + size % 17, 1 + size % 257);
    require(whole.failed == trickle.failed && whole.errorLine == trickle.errorLine &&
                whole.error == trickle.error,
            "the error depends on how the file is read", whole.error + " | " + trickle.error);
    require(whole.page == trickle.page, "the page depends on how the file is read");
  }

  if (whole.failed) {
    require(whole.errorLine >= 1, "an error without its line", whole.error);
    const std::string prefix = "playlist line " + std::to_string(whole.errorLine) + ": ";
    require(whole.error.starts_with(prefix) && whole.error.size() > prefix.size(),
            "an error message without line and reason", whole.error);
    require(whole.error.find_first_of("\r\n") == std::string::npos,
            "an error message over several lines", whole.error);
  }
  const check::PageCheck page = check::checkPage(whole.page, check::coloredSettings(),
                                                 kBriskoFooterStyle, rule, !whole.failed);
  require(page.ok(), page.error, whole.page);
  std::uint64_t numbered = 0;
  for (const check::Row& row : page.rows) numbered = std::max(numbered, row.number);
  require(numbered == whole.tracks, "the rows do not match the track count");
  return 0;
}

}  // namespace quillora::fuzz
