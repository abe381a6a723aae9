// Huge inputs: a playlist of one 100 MB line with no line end, a 2 GB
// playlist stream made on the fly (never a file on disk, never held in
// memory), a 10 MB settings file, and the built brisko on a 100 MB line
// under a memory limit. Each must give a correct page or a clean failure,
// with memory bounded: a line is held up to 1 MiB and read in pieces past
// that (only a media line that no #EXTINF line describes is held whole, its
// title being the file name at its end), a long stream of ordinary lines
// takes nothing that grows with it.
//
// These tests carry the CTest label "slow" (ctest -L slow / -LE slow).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "compiler/CompilePage.h"
#include "compiler/PlaylistTotals.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/text/TrackLength.h"
#include "fastcompile/Brisko.h"
#include "settings/SettingsFile.h"
#include "support/ChildProcess.h"
#include "support/FakePlatform.h"
#include "support/MemoryPlatform.h"
#include "support/NamedCase.h"
#include "support/PageCheck.h"
#include "support/RecordedBoxes.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using namespace quillora::testing;

constexpr std::uint64_t kMiB = 1024 * 1024;

// head, then `unit` repeated until `size` bytes in all (the last copy cut
// short), then tail; made as it is read.
class GeneratedSource : public ByteSource {
 public:
  GeneratedSource(std::string head, std::string unit, std::uint64_t size, std::string tail)
      : head_(std::move(head)), unit_(std::move(unit)), tail_(std::move(tail)), size_(size) {
    // A block of whole units, so reads are large copies.
    while (block_.size() < 64 * 1024) block_ += unit_;
  }
  std::size_t read(char* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      std::size_t count = 0;
      if (position_ < head_.size()) {
        count = std::min(size - done, head_.size() - position_);
        std::memcpy(buffer + done, head_.data() + position_, count);
      } else if (position_ < head_.size() + size_) {
        std::uint64_t inBody = position_ - head_.size();
        std::size_t offset = inBody % unit_.size();
        count = static_cast<std::size_t>(
            std::min<std::uint64_t>({size - done, block_.size() - offset, size_ - inBody}));
        std::memcpy(buffer + done, block_.data() + offset, count);
      } else {
        std::uint64_t inTail = position_ - head_.size() - size_;
        if (inTail >= tail_.size()) break;
        count = std::min<std::size_t>(size - done, tail_.size() - inTail);
        std::memcpy(buffer + done, tail_.data() + inTail, count);
      }
      done += count;
      position_ += count;
    }
    return done;
  }

 private:
  std::string head_, unit_, tail_, block_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
};

// A page seen only as it streams past: its size, its first and last bytes.
struct PageTap {
  std::uint64_t bytes = 0;
  std::string first, last;
  void operator()(std::string_view piece) {
    bytes += piece.size();
    if (first.size() < 4096) first.append(piece.substr(0, 4096 - first.size()));
    last.append(piece.substr(piece.size() - std::min<std::size_t>(piece.size(), 4096)));
    if (last.size() > 8192) last.erase(0, last.size() - 4096);
  }
};

PageSettings chosenSettings(std::string list) {
  PageSettings settings = check::coloredSettings();
  settings.listPath = std::move(list);
  settings.savePath = "/memory/page.html";
  return settings;
}

struct StreamRun {
  CompileOutcome outcome;
  std::string failure;
  PageTap page;
  double growthMiB = 0;
  bool measured = false;
  bool oldPageKept = false;  // the page written before the run is there as it was
};

StreamRun compileStream(const PageSettings& settings,
                        std::function<std::unique_ptr<ByteSource>()> playlist) {
  MemoryPlatform platform;
  platform.generated[settings.listPath] = std::move(playlist);
  platform.files[settings.savePath] = "old page";
  platform.keepWrites = false;
  StreamRun run;
  platform.onWrite = [&run](std::string_view piece) { run.page(piece); };
  PeakMemory memory;
  CompileResult result = compilePage(settings, kBriskoFooterStyle, platform);
  run.outcome = result.outcome;
  run.failure = std::move(result.error);
  run.measured = memory.available() && !kAddressSanitizer;
  if (run.measured) run.growthMiB = memory.growthMiB();
  run.oldPageKept = platform.commits.empty() && platform.files[settings.savePath] == "old page";
  EXPECT_EQ(platform.openHandles(), 0);
  return run;
}

// The page of a playlist with the one track described by `line`, in memory.
std::string smallPage(const PageSettings& settings, const std::string& playlist) {
  MemoryPlatform platform;
  platform.files[settings.listPath] = playlist;
  EXPECT_EQ(compilePage(settings, kBriskoFooterStyle, platform).outcome, CompileOutcome::Finished);
  return platform.files[settings.savePath];
}

constexpr std::uint64_t kLongLine = 100 * kMiB;
const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_";

struct LongLine : NamedCase {
  const char* list;
  const char* head;  // what comes before the 100 MB of letters
  double maxGrowthMiB;
};

// Memory for a line read in pieces: the 1 MiB held, the buffers, and what the
// allocator keeps.
constexpr double kPiecesGrowthMiB = 8;

class LongLineTest : public ::testing::TestWithParam<LongLine> {};

// One 100 MB line with no line end becomes one title cell of 100 MB.
TEST_P(LongLineTest, OneHundredMegabyteLineWithoutLineEnd) {
  const PageSettings settings = chosenSettings(GetParam().list);
  const std::string head = GetParam().head;
  StreamRun run = compileStream(
      settings, [&] { return std::make_unique<GeneratedSource>(head, kLetters, kLongLine, ""); });
  ASSERT_EQ(run.outcome, CompileOutcome::Finished) << run.failure;

  // The same page as with a one-letter title "a", with 100 MB - 1 more bytes
  // where the "a" stands.
  const std::string small = smallPage(settings, head + "a");
  const std::size_t title = small.find("<td bgcolor=\"#C0C0C0\">a</td>") + 22;
  EXPECT_EQ(run.page.bytes, small.size() + kLongLine - 1);
  EXPECT_EQ(run.page.first.substr(0, title + kLetters.size()), small.substr(0, title) + kLetters);
  const std::string lastLetters = kLetters.substr(0, kLongLine % kLetters.size());
  EXPECT_TRUE(run.page.last.ends_with(lastLetters + small.substr(title + 1)));

  if (run.measured) {
    std::cout << "peak memory growth: " << run.growthMiB << " MiB for a 100 MiB line\n";
    EXPECT_LT(run.growthMiB, GetParam().maxGrowthMiB);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Size, LongLineTest,
    ::testing::Values(
        // Its title, the file name, ends the line: the line is held once, with
        // room for the copy while it grows.
        LongLine{"PlainM3uMediaLine", "/memory/list.m3u", "", 2.0 * kLongLine / kMiB},
        LongLine{"ExtinfTitle", "/memory/list.m3u", "#EXTINF:245,", kPiecesGrowthMiB},
        LongLine{"PlsTitle", "/memory/list.pls", "[playlist]\nTitle1=", kPiecesGrowthMiB}),
    caseName);

TEST(LongLineFailure, A100MegabyteExtinfLineWithoutCommaFailsWithAShortExcerpt) {
  const PageSettings settings = chosenSettings("/memory/list.m3u");
  StreamRun run = compileStream(
      settings, [] { return std::make_unique<GeneratedSource>("#EXTINF:", "x", kLongLine, ""); });
  EXPECT_EQ(run.outcome, CompileOutcome::Failed);
  EXPECT_EQ(run.failure,
            "playlist line 1: the #EXTINF line has no comma before the title: \"#EXTINF:" +
                std::string(52, 'x') + "...\"");
}

TEST(LongLineComment, A100MegabyteCommentLineAddsNoRow) {
  const PageSettings settings = chosenSettings("/memory/list.m3u");
  StreamRun run = compileStream(settings, [] {
    return std::make_unique<GeneratedSource>("#", "#", kLongLine, "\n#EXTINF:5,after\nx.mp3");
  });
  ASSERT_EQ(run.outcome, CompileOutcome::Finished) << run.failure;
  const std::string small = smallPage(settings, "#EXTINF:5,after\nx.mp3");
  EXPECT_EQ(run.page.bytes, small.size());
  if (run.measured) {
    EXPECT_LT(run.growthMiB, kPiecesGrowthMiB);
  }
}

// 2 GiB of ordinary M3U lines, made as they are read: the run keeps none of
// it, so memory stays flat. Under AddressSanitizer, whose memory figures mean
// nothing, a 256 MiB stream checks the same page rules in less time.
TEST(HugeStream, TwoGigabytePlaylistStreamsThroughInBoundedMemory) {
  const std::uint64_t size = kAddressSanitizer ? 256 * kMiB : 2048 * kMiB;
  const std::string track = "#EXTINF:245,Artist - Song & Title\r\nmusic/Song.mp3\r\n";
  const std::uint64_t tracks = size / track.size();
  const PageSettings settings = chosenSettings("/memory/list.m3u");
  StreamRun run = compileStream(settings, [&] {
    return std::make_unique<GeneratedSource>("#EXTM3U\r\n", track, tracks * track.size(), "");
  });
  ASSERT_EQ(run.outcome, CompileOutcome::Finished) << run.failure;

  // Head and first row as for a one-track playlist; the last row numbered
  // `tracks`; then the foot.
  const std::string one = smallPage(settings, "#EXTM3U\r\n" + track);
  const std::string row = "<tr><td bgcolor=\"#000080\"><b><font color=\"#FFFF00\">";
  const std::string foot = one.substr(one.find("</table></center>"));
  EXPECT_EQ(run.page.first.substr(0, one.size() - foot.size()),
            one.substr(0, one.size() - foot.size()));
  const std::string lastRow = row + std::to_string(tracks) +
                              "</font></b></td>\r\n<td bgcolor=\"#C0C0C0\">Artist - Song &amp; "
                              "Title</td>\r\n<td bgcolor=\"#C0C0C0\">4:05</td></tr>\r\n";
  EXPECT_TRUE(run.page.last.ends_with(lastRow + foot));
  // Every row is the one-track row with its own number.
  std::uint64_t numberDigits = 0;
  for (std::uint64_t from = 1; from <= tracks; from *= 10) {
    numberDigits +=
        (std::min(tracks, from * 10 - 1) - from + 1) * (std::to_string(from).size() - 1);
  }
  EXPECT_EQ(run.page.bytes,
            one.size() + (tracks - 1) * (one.size() - foot.size() - one.find(row)) + numberDigits);
  if (run.measured) {
    std::cout << "peak memory growth: " << run.growthMiB << " MiB for a " << size / kMiB
              << " MiB stream\n";
    EXPECT_LT(run.growthMiB, 32.0);
  }
}

// The modern page reads the playlist twice, totals first: memory stays flat
// all the same, and the caption and the last start time add the whole of it.
TEST(HugeStream, ModernPageOfAGigabytePlaylistInBoundedMemory) {
  const std::uint64_t size = kAddressSanitizer ? 128 * kMiB : 1024 * kMiB;
  const std::string track = "#EXTINF:245,Artist - Song & Title\r\nmusic/Song.mp3\r\n";
  const std::uint64_t tracks = size / track.size();
  PageSettings settings = chosenSettings("/memory/list.m3u");
  settings.style = PageStyle::Modern;
  settings.startTimes = true;
  StreamRun run = compileStream(settings, [&] {
    return std::make_unique<GeneratedSource>("#EXTM3U\r\n", track, tracks * track.size(), "");
  });
  ASSERT_EQ(run.outcome, CompileOutcome::Finished) << run.failure;
  const auto seconds = static_cast<std::int64_t>(tracks) * 245;
  EXPECT_NE(run.page.first.find("<caption>" + groupedCount(tracks) + " tracks, total length " +
                                lengthText(seconds) + "</caption>"),
            std::string::npos);
  EXPECT_NE(run.page.last.find("<tr><td>" + std::to_string(tracks) +
                               "</td><td>Artist - Song &amp; Title</td><td>4:05</td><td>" +
                               lengthText(seconds - 245) + "</td></tr>\r\n</tbody>"),
            std::string::npos);
  if (run.measured) {
    std::cout << "peak memory growth: " << run.growthMiB << " MiB for a " << size / kMiB
              << " MiB stream, read twice\n";
    EXPECT_LT(run.growthMiB, 32.0);
  }
}

TEST(LongLineModern, OneHundredMegabyteTitleStreamsThrough) {
  PageSettings settings = chosenSettings("/memory/list.m3u");
  settings.style = PageStyle::Modern;
  StreamRun run = compileStream(settings, [] {
    return std::make_unique<GeneratedSource>("#EXTINF:245,", kLetters, kLongLine, "");
  });
  ASSERT_EQ(run.outcome, CompileOutcome::Finished) << run.failure;
  EXPECT_EQ(run.page.bytes, smallPage(settings, "#EXTINF:245,a").size() + kLongLine - 1);
  if (run.measured) {
    std::cout << "peak memory growth: " << run.growthMiB << " MiB for a 100 MiB title\n";
    EXPECT_LT(run.growthMiB, kPiecesGrowthMiB);
  }
}

// --- The newer formats -------------------------------------------------------

// 100 MB where a format keeps a text or holds a tag. What a reader keeps is
// bounded: a text it would keep fails past 1 MiB, a tag past 4 MiB, both
// with the line where they start, and the old page stays. A text that is not
// kept streams past, as does a CUE line past what its keyword takes.
struct HugeText : NamedCase {
  const char* list;
  const char* head;     // before the 100 MB of letters
  const char* tail;     // after them
  std::string failure;  // empty when the page is made
  double maxGrowthMiB;
};

class HugeTextTest : public ::testing::TestWithParam<HugeText> {};

TEST_P(HugeTextTest, GivesAPageOrFailsCleanlyInBoundedMemory) {
  const PageSettings settings = chosenSettings(GetParam().list);
  const std::string head = GetParam().head, tail = GetParam().tail;
  StreamRun run = compileStream(
      settings, [&] { return std::make_unique<GeneratedSource>(head, kLetters, kLongLine, tail); });
  if (GetParam().failure.empty()) {
    ASSERT_EQ(run.outcome, CompileOutcome::Finished) << run.failure;
    EXPECT_EQ(run.page.bytes, smallPage(settings, head + tail).size());
  } else {
    EXPECT_EQ(run.outcome, CompileOutcome::Failed);
    EXPECT_EQ(run.failure, GetParam().failure);
    EXPECT_TRUE(run.oldPageKept);
  }
  if (run.measured) {
    std::cout << "peak memory growth: " << run.growthMiB << " MiB\n";
    EXPECT_LT(run.growthMiB, GetParam().maxGrowthMiB);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Size, HugeTextTest,
    ::testing::Values(
        HugeText{"xspfTitle", "/memory/list.xspf", "<playlist><trackList><track>\n<title>",
                 "</title></track></trackList></playlist>",
                 "playlist line 2: the text of <title> is longer than 1 MiB", 8},
        HugeText{"xspfAnnotationPassesBy", "/memory/list.xspf",
                 "<playlist><trackList><track><title>t</title>\n<annotation>",
                 "</annotation></track></trackList></playlist>", "", 8},
        HugeText{"wplAttribute", "/memory/list.wpl", "<smil><body><seq>\n<media src=\"",
                 "\"/></seq></body></smil>",
                 "playlist line 2: a tag or other markup longer than 4 MiB", 24},
        HugeText{"b4sName", "/memory/list.b4s", "<WinampXML><playlist>\n<entry><Name>",
                 "</Name></entry></playlist></WinampXML>",
                 "playlist line 2: the text of <Name> is longer than 1 MiB", 8},
        HugeText{"asxTitle", "/memory/list.asx", "<asx><entry>\n<title>", "</title></entry></asx>",
                 "playlist line 2: the text of <title> is longer than 1 MiB", 8},
        HugeText{"asxTag", "/memory/list.asx", "<asx>\n<entry x=\"", "\"></entry></asx>",
                 "playlist line 2: a tag longer than 4 MiB", 24},
        HugeText{"asxStrayTextPassesBy", "/memory/list.asx", "<asx><entry>\n",
                 "<title>t</title></entry></asx>", "", 8},
        HugeText{"cueTitle", "/memory/list.cue", "TRACK 01 AUDIO\nTITLE \"", "\"",
                 "playlist line 2: the TITLE is longer than 1 MiB", kPiecesGrowthMiB},
        HugeText{"cueRestAfterTheQuotedTitle", "/memory/list.cue", "TRACK 01 AUDIO\nTITLE \"t\" ",
                 "", "", kPiecesGrowthMiB},
        HugeText{"cueRemark", "/memory/list.cue", "TRACK 01 AUDIO\nTITLE t\nREM ",
                 "\nINDEX 01 0:0:0", "", kPiecesGrowthMiB}),
    caseName);

// An XSPF of 1,000,000 tracks, made as it is read: a page of 1,000,000 rows
// in flat memory.
TEST(HugeXspf, AMillionTracksInBoundedMemory) {
  constexpr std::uint64_t kTracks = 1'000'000;
  const std::string track =
      "<track><location>file:///music/a%20song.mp3</location><creator>Artist &amp; Band"
      "</creator><title>Song</title><duration>245000</duration></track>\n";
  const std::string head = "<?xml version=\"1.0\"?>\n<playlist><trackList>\n";
  const std::string tail = "</trackList></playlist>\n";
  const PageSettings settings = chosenSettings("/memory/list.xspf");
  StreamRun run = compileStream(settings, [&] {
    return std::make_unique<GeneratedSource>(head, track, kTracks * track.size(), tail);
  });
  ASSERT_EQ(run.outcome, CompileOutcome::Finished) << run.failure;
  const std::string one = smallPage(settings, head + track + tail);
  const std::string foot = one.substr(one.find("</table></center>"));
  const std::string lastRow = "<tr><td bgcolor=\"#000080\"><b><font color=\"#FFFF00\">" +
                              std::to_string(kTracks) +
                              "</font></b></td>\r\n<td bgcolor=\"#C0C0C0\">Artist &amp; Band - "
                              "Song</td>\r\n<td bgcolor=\"#C0C0C0\">4:05</td></tr>\r\n";
  EXPECT_TRUE(run.page.last.ends_with(lastRow + foot));
  if (run.measured) {
    std::cout << "peak memory growth: " << run.growthMiB << " MiB for a million tracks\n";
    EXPECT_LT(run.growthMiB, 8.0);
  }
}

// --- A 10 MB settings file ---------------------------------------------------

constexpr std::size_t kSettingsSize = 10 * 1000 * 1000;

TEST(HugeSettings, TenMegabytesOfRepeatedLinesReadInBoundedMemory) {
  TempFolder folder;
  SettingsValues last = check::coloredSettingsValues(folder / "list.m3u", folder / "page.html");
  last.page.tableAlign = "right";
  SettingsValues other = last;
  other.page.bgColor = "#FFFFFF";
  other.page.tableAlign = "left";
  std::string text;
  while (text.size() < kSettingsSize) text += settingsText(other);
  text += settingsText(last);
  writeFile(folder / "Quillora.cfg", text);
  writeFile(folder / "list.m3u", "#EXTINF:5,Only\nx.mp3\n");

  FakePlatform platform;
  platform.folder = folder.path();
  PeakMemory memory;
  SettingsValues read;
  EXPECT_TRUE(readSettings(platform, folder / "Quillora.cfg", read, SwatchLines::Apply).complete());
  EXPECT_EQ(read, last);
  if (memory.available() && !kAddressSanitizer) {
    EXPECT_LT(memory.growthMiB(), 8.0);
  }

  std::vector<std::string> explained;
  FakeBoxes boxes;
  EXPECT_EQ(runBrisko(platform, boxes, [&](std::string_view why) { explained.emplace_back(why); }),
            BriskoExit::Finished);
  EXPECT_TRUE(explained.empty());
}

TEST(HugeSettings, OneTenMegabyteColourLineReachesThePageEscaped) {
  TempFolder folder;
  std::string colour;
  while (colour.size() < kSettingsSize) colour += "#00\"><script>x</script>&";
  std::string text = "list" + (folder / "list.pls") + "\r\nsave" + (folder / "page.html") +
                     "\r\nback" + colour +
                     "\r\ntext#F0F0F0\r\ntabl#C0C0C0\r\nhigh#000080\r\n"
                     "hlte#FFFF00\r\nali0True\r\n";
  writeFile(folder / "Quillora.cfg", text);
  writeFile(folder / "list.pls", "[playlist]\nTitle1=One\nLength1=61\n");
  FakePlatform platform;
  platform.folder = folder.path();
  std::vector<std::string> explained;
  FakeBoxes boxes;
  ASSERT_EQ(runBrisko(platform, boxes, [&](std::string_view why) { explained.emplace_back(why); }),
            BriskoExit::Finished);
  SettingsValues values;
  ASSERT_TRUE(
      readSettings(platform, folder / "Quillora.cfg", values, SwatchLines::Skip).complete());
  EXPECT_EQ(values.page.bgColor, colour);
  const auto check = check::checkPage(quillora::testing::readFile(folder / "page.html"),
                                      values.page, kBriskoFooterStyle, check::RowRule::Pls);
  EXPECT_TRUE(check.ok()) << check.error;
}

TEST(HugeSettings, TenMegabytesOfBinaryFailCleanly) {
  TempFolder folder;
  std::string bytes(kSettingsSize, '\0');
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (char& c : bytes) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    c = static_cast<char>(state >> 56);
  }
  writeFile(folder / "Quillora.cfg", bytes);
  FakePlatform platform;
  platform.folder = folder.path();
  std::vector<std::string> explained;
  FakeBoxes boxes;
  EXPECT_EQ(runBrisko(platform, boxes, [&](std::string_view why) { explained.emplace_back(why); }),
            BriskoExit::Failed);
  ASSERT_EQ(explained.size(), 1u);
  EXPECT_TRUE(explained[0].starts_with("settings: \"" + (folder / "Quillora.cfg") + "\", line "))
      << explained[0];
}

// --- The built brisko on a 100 MB line under a memory limit ------------------

// A playlist file: head, 100 MB of letters, tail.
void writeLongLinePlaylist(const std::string& path, const std::string& head,
                           const std::string& tail) {
  std::ofstream out(path, std::ios::binary);
  out << head;
  std::string block;
  while (block.size() < 64 * 1024) block += kLetters;
  for (std::uint64_t written = 0; written < kLongLine; written += block.size()) {
    out.write(block.data(), static_cast<std::streamsize>(
                                std::min<std::uint64_t>(block.size(), kLongLine - written)));
  }
  out << tail;
}

bool sameFiles(const std::string& a, const std::string& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  std::string one(1 << 20, '\0'), two(1 << 20, '\0');
  while (first && second) {
    first.read(one.data(), static_cast<std::streamsize>(one.size()));
    second.read(two.data(), static_cast<std::streamsize>(two.size()));
    if (first.gcount() != second.gcount() ||
        one.compare(0, static_cast<std::size_t>(first.gcount()), two, 0,
                    static_cast<std::size_t>(second.gcount())) != 0) {
      return false;
    }
  }
  return first.eof() && second.eof();
}

// Less address space than brisko takes with the line held once.
constexpr unsigned long kMemoryLimit = 48 * kMiB;

struct LimitedRun {
  ChildEnd end;
  std::string out, err, page, json;
};

struct LimitedFormat : NamedCase {
  const char* list;  // its file name
  const char* head;
  const char* tail;
  bool held;  // the line is held whole: under the limit the run fails
};

class MemoryLimitTest : public ::testing::TestWithParam<LimitedFormat> {
 protected:
  void SetUp() override {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more than any limit";
    std::filesystem::copy_file(std::filesystem::path(QUILLORA_BIN_DIR) / "brisko",
                               program_ / "brisko");
    list_ = folder_ / GetParam().list;
    writeLongLinePlaylist(list_, GetParam().head, GetParam().tail);
  }

  // Runs brisko with `options` and the playlist; its page and JSON go into
  // `into`, which holds an old page before.
  LimitedRun run(std::vector<std::string> options, const std::string& into,
                 std::optional<unsigned long> memoryLimit) {
    std::filesystem::create_directories(into);
    writeFile(into + "/page.html", "old page");
    for (std::string& option : options) {
      if (option == "PAGE") option = into + "/page.html";
      if (option == "JSON") option = into + "/list.json";
    }
    ChildSetup setup;
    setup.program = program_ / "brisko";
    setup.arguments = options;
    setup.arguments.push_back(list_);
    setup.streams[1] = StandardStream::file(into + "/out");
    setup.streams[2] = StandardStream::file(into + "/err");
    setup.memoryLimit = memoryLimit;
    LimitedRun done;
    done.end = runChild(setup, std::chrono::seconds(120));
    done.out = readFile(into + "/out");
    done.err = readFile(into + "/err");
    done.page = into + "/page.html";
    done.json = into + "/list.json";
    return done;
  }

  TempFolder program_, folder_, runs_;
  std::string list_;
};

// Each mode under a limit gives what it gives without one, byte for byte;
// a line that must be held fails with the reason, never an abort, and the
// old page stays.
TEST_P(MemoryLimitTest, EveryModeGivesTheSameResultUnderAMemoryLimit) {
  const std::vector<std::vector<std::string>> modes{
      {"-o", "PAGE"},
      {"--style", "modern", "--start-times", "-o", "PAGE"},
      {"--json", "JSON", "-o", "PAGE"},
      {"--check"}};
  int count = 0;
  for (const std::vector<std::string>& mode : modes) {
    const std::string name = std::to_string(++count);
    const LimitedRun limited = run(mode, runs_ / ("limited" + name), kMemoryLimit);
    SCOPED_TRACE(mode[0] + " " + mode.back() + ": " + limited.err);
    ASSERT_TRUE(limited.end.exited) << "killed by signal " << limited.end.signal;
    const bool makesPage = mode.back() == "PAGE";
    if (GetParam().held) {
      EXPECT_EQ(limited.end.exitStatus, 1);
      EXPECT_NE((limited.out + limited.err).find("not enough memory"), std::string::npos);
      if (makesPage) {
        EXPECT_EQ(readFile(limited.page), "old page");
      }
      continue;
    }
    const LimitedRun free = run(mode, runs_ / ("free" + name), std::nullopt);
    EXPECT_EQ(limited.end.exitStatus, free.end.exitStatus);
    EXPECT_EQ(limited.out.substr(0, 4096), free.out.substr(0, 4096));
    EXPECT_EQ(limited.err.substr(0, 4096), free.err.substr(0, 4096));
    if (makesPage) {
      EXPECT_EQ(free.end.exitStatus, 0);
      EXPECT_TRUE(sameFiles(limited.page, free.page));
    }
    if (mode[0] == "--json") {
      EXPECT_TRUE(sameFiles(limited.json, free.json));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Size, MemoryLimitTest,
    ::testing::Values(
        LimitedFormat{"m3uTitle", "list.m3u", "#EXTM3U\n#EXTINF:245,",
                      "\nhttp://example.com/a.mp3\n", false},
        LimitedFormat{"m3uLocation", "list.m3u", "#EXTM3U\n#EXTINF:245,Title\n/music/", "  \n",
                      false},
        LimitedFormat{"plsTitle", "list.pls",
                      "[playlist]\nNumberOfEntries=1\nFile1=http://example.com/a.mp3\nTitle1=",
                      "\nLength1=245\n", false},
        LimitedFormat{"cueRestOfTitleLine", "list.cue",
                      "FILE \"http://example.com/a.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"t\" ",
                      "\nINDEX 01 00:00:00\n", false},
        LimitedFormat{"xspfAnnotation", "list.xspf",
                      "<playlist><trackList><track><title>t</title>\n<annotation>",
                      "</annotation></track></trackList></playlist>", false},
        LimitedFormat{"m3uPlainMediaLineIsHeld", "list.m3u", "", "\n", true}),
    caseName);

}  // namespace
}  // namespace quillora
