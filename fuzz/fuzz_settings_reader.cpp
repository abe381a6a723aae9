// libFuzzer target: the settings file reader over an in-memory file, in both
// swatch modes (quillora applies rgb1..rgb5, brisko skips them), whole and in
// small pieces, and the writer's round trip of whatever was read.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "settings/SettingsFile.h"
#include "support/MemoryStreams.h"

namespace {

using namespace quillora;
using quillora::fuzz::require;

struct Read {
  SettingsReadResult result;
  SettingsValues values;
};

Read readFrom(std::string_view input, std::size_t chunk, SwatchLines mode) {
  testing::MemorySource source(std::string(input), chunk);
  Read read;
  read.result = readSettings(source, read.values, mode);
  return read;
}

bool sameResult(const SettingsReadResult& a, const SettingsReadResult& b) {
  return a.status == b.status && a.lineNumber == b.lineNumber && a.message == b.message;
}

void checkRoundTrip(const SettingsValues& values) {
  const std::string text = settingsText(values);
  std::size_t lines = 0;
  // Counts CR LF pairs only; a bare LF or CR adds nothing, so the bound below is on lines the
  // writer ended properly.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  require(lines >= 15 && lines <= kSettingsKeys.size() && text.ends_with("\r\n"),
          "the writer does not give 15 to 17 CR LF lines", text);
  // The first LF in the text must be the LF of the first CR LF pair.
  require(text.find('\n') == text.find("\r\n") + 1, "a bare line end in the written file", text);
  // Read back in Apply mode, so the swatch lines the writer emitted are applied and can be
  // compared.
  Read back = readFrom(text, SIZE_MAX, SwatchLines::Apply);
  require(back.result.complete(), "a written file does not read back", back.result.message);
  require(back.values == values, "a written file reads back to other values", text);
  // Saving the values that were read back must reproduce the first text byte for byte, so repeated
  // saves never drift.
  require(settingsText(back.values) == text, "a second save is not byte-identical", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Both modes read the input in one piece first; these whole reads are the reference for the
  // piecewise reads and the checks that follow.
  const Read apply = readFrom(input, SIZE_MAX, SwatchLines::Apply);
  const Read skip = readFrom(input, SIZE_MAX, SwatchLines::Skip);

  // The line end and buffer boundaries change nothing.
  for (SwatchLines mode : {SwatchLines::Apply, SwatchLines::Skip}) {
    const Read& whole = mode == SwatchLines::Apply ? apply : skip;
    // The piece size comes from the input's length: 20 bytes give 1 + 20 % 7 = 7 bytes per read,
    // so line ends and keys get split across reads.
    const Read pieces = readFrom(input, 1 + size % 7, mode);
    require(sameResult(whole.result, pieces.result), "the result depends on the read sizes",
            whole.result.message + " | " + pieces.result.message);
    require(whole.values == pieces.values, "the values depend on the read sizes");
  }

  // Skipping the swatch lines leaves the swatches alone and cannot fail on them.
  require(skip.values.swatches == SettingsValues{}.swatches, "brisko's read changed a swatch");
  // Skip mode ignores the swatch lines, so it can never stop with BadSwatch.
  require(skip.result.status != SettingsReadStatus::BadSwatch, "brisko's read failed on a swatch");
  // Only a complete Apply read binds Skip mode; Apply's values are then copied with Skip's
  // swatches so that only the other fields are compared.
  if (apply.result.complete()) {
    require(skip.result.complete(), "brisko stops where quillora reads on");
    SettingsValues expected = apply.values;
    expected.swatches = skip.values.swatches;
    require(expected == skip.values, "the two modes disagree beyond the swatches");
  }

  for (const Read* read : {&apply, &skip}) {
    const SettingsReadResult& result = read->result;
    // Both incomplete results and complete ones must agree with the status field.
    require(result.complete() == (result.status == SettingsReadStatus::Complete),
            "complete() disagrees with the status");
    if (!result.complete()) {
      require(!result.message.empty(), "a stopped read without a message");
      require(result.message.find_first_of("\r\n") == std::string::npos,
              "a message over several lines", result.message);
    }
    // The Empty status is allowed only for an input of zero bytes.
    require(result.status != SettingsReadStatus::Empty || size == 0,
            "a file with bytes read as empty");
    // An in-memory source opens and reads without error, so neither of these statuses may appear.
    require(result.status != SettingsReadStatus::ReadFailed &&
                result.status != SettingsReadStatus::CannotOpen,
            "a memory file failed to read");
    // Every text key's member pointer is checked, so no value can carry a line end that would
    // split the written file.
    for (const SettingsKey& key : kSettingsKeys) {
      if (key.kind != SettingsKey::Kind::Text) continue;
      require((read->values.page.*key.text).find_first_of("\r\n") == std::string::npos,
              "a value holds a line end");
    }
    const std::string& align = read->values.page.tableAlign;
    require(align.empty() || std::find(kTableAlignments.begin(), kTableAlignments.end(), align) !=
                                 kTableAlignments.end(),
            "an alignment that is none of the three", align);
    // The round trip also runs on values from reads that stopped early, so whatever partial state
    // a read leaves must save and reload.
    checkRoundTrip(read->values);
  }
  return 0;
}
