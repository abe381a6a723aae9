// Titles and lengths from the music files: what the tags fill and what the
// playlist keeps, files that cannot be read, and the cache between runs
// (changed files, two processes at once, a damaged or unusable cache).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "compiler/readers/PlaylistReaders.h"
#include "compiler/tags/TagCacheLocation.h"
#include "compiler/tags/TaggedTracks.h"
#include "platform/SystemPlatform.h"
#include "support/FakePlatform.h"
#include "support/KeptPages.h"
#include "support/MusicFiles.h"
#include "support/NamedCase.h"
#include "support/RecordedTracks.h"
#include "support/TestFiles.h"

namespace quillora {
namespace {

using testing::kMusicFormats;
using testing::makeMusicFile;
using testing::MusicFormat;
using testing::RecordedTrack;
using testing::RecordedTracks;
using testing::TempFolder;
using testing::writeFile;

// Every generated music file lasts this many seconds, so lengths read from tags compare against
// it; three tracks with one missing, for example, total 2 * kSeconds known seconds.
constexpr int kSeconds = 3;

// Tags that differ by format, so a title shows which file was read: "mp3" gives the joined title
// "Artist mp3 - Title mp3". Album and track number are the same for every format, and the JSON
// test checks them as "Album" and 7.
MediaTags tagsFor(std::string_view format) {
  MediaTags tags;
  tags.artist = "Artist " + std::string(format);
  tags.title = "Title " + std::string(format);
  tags.album = "Album";
  tags.track = 7;
  return tags;
}

// The system's files, with the files read counted.
class CountedFiles final : public MediaFiles {
 public:
  // Holds a reference to the counter, which must outlive this object; the test reads the same
  // atomic after the reads are done.
  explicit CountedFiles(std::atomic<int>& reads) : reads_(reads) {}
  // Stamps pass through uncounted, so checking a file against the cache never adds to the count;
  // only real tag reads do.
  std::optional<FileStamp> stamp(const std::string& path) override { return files_->stamp(path); }
  std::optional<MediaTags> read(const std::string& path) override {
    // Counted before delegating, so a read that fails or finds no music still counts.
    ++reads_;
    return files_->read(path);
  }

 private:
  // Each CountedFiles owns its own system file reader, made when the object is built.
  std::unique_ptr<MediaFiles> files_ = systemMediaFiles();
  std::atomic<int>& reads_;
};

// One small music library for the whole suite: a tagged file of each format,
// an untagged MP3, and files that are no music or no file at all.
class TagsTest : public ::testing::Test {
 protected:
  // Builds the shared library once per test suite that uses this fixture, including the derived
  // fixtures, before any of its tests run.
  static void SetUpTestSuite() {
    library_ = std::make_unique<TempFolder>();
    // One tagged file per entry of kMusicFormats, named by its extension, such as "tagged.flac".
    for (const auto& info : kMusicFormats) {
      const std::string name = "tagged." + std::string(info.extension);
      makeMusicFile(library_->file(name), info.format, kSeconds, tagsFor(info.extension));
    }
    // Has a length but no tags, so its title can only come from the file name.
    makeMusicFile(library_->file("untagged.mp3"), MusicFormat::Mp3, kSeconds, {});
    // Music extensions with no music in them: text bytes, and an empty file.
    writeFile(library_->file("garbage.mp3"), "these are not the bytes of a song\n");
    writeFile(library_->file("empty.ogg"), "");
    // Keeps only the first 60 bytes of a real FLAC file, so it starts like one and breaks off.
    const std::string flac = testing::readFile(library_->file("tagged.flac"));
    writeFile(library_->file("truncated.flac"), flac.substr(0, 60));
    // A folder and a FIFO named like music files; opening the FIFO for reading would block until a
    // writer appears, so the reader must not open it.
    std::filesystem::create_directory(library_->file("folder.mp3"));
    ASSERT_EQ(::mkfifo(library_->file("pipe.mp3").c_str(), 0600), 0);
  }
  // Releases the shared library after the suite's last test.
  static void TearDownTestSuite() { library_.reset(); }

  // The path of `name` inside the library's folder.
  static std::string in(const std::string& name) { return library_->file(name); }

  // The tracks of `text`, a playlist of `type` in the library's folder, as
  // they come through the tags.
  std::vector<RecordedTrack> tagged(const std::string& name, const std::string& text,
                                    TagReader& reader) {
    // The playlist is written into the library's folder, so relative entries such as "tagged.mp3"
    // resolve beside it.
    const std::string path = in(name);
    writeFile(path, text);
    SystemPlatform platform;
    const std::unique_ptr<ByteSource> source = platform.openForReading(path);
    RecordedTracks tracks;
    // The reader is picked from the playlist's extension; passing `reader` is what lets the tags
    // fill titles and lengths.
    readTracks(*readerFor(playlistTypeOf(path)), *source, tracks, &reader, path);
    return tracks.tracks;
  }

  std::vector<RecordedTrack> tagged(const std::string& name, const std::string& text) {
    // A reader over the system's files with an empty cache path, made fresh for each call.
    TagReader reader(systemMediaFiles(), "");
    return tagged(name, text, reader);
  }

  // Static, so every test and every helper reaches the same files.
  static std::unique_ptr<TempFolder> library_;
};

std::unique_ptr<TempFolder> TagsTest::library_;

TEST_F(TagsTest, EachFormatFillsTitleAndLength) {
  for (const auto& info : kMusicFormats) {
    const std::string file = "tagged." + std::string(info.extension);
    const MediaTags tags = tagsFor(info.extension);
    // The second field is the playlist line the entry starts on: 1 here, for the single line.
    EXPECT_EQ(tagged("one.m3u", file + "\n"),
              (std::vector<RecordedTrack>{{tags.artist + " - " + tags.title, 1, kSeconds, file}}))
        << file;
  }
}

// A title too long to hold goes on in pieces, never held for the tags: its
// file is not read, and the tracks after it are filled as ever.
TEST_F(TagsTest, LongTitlesPassThroughWhole) {
  const std::string file = "tagged." + std::string(kMusicFormats[0].extension);
  const MediaTags tags = tagsFor(kMusicFormats[0].extension);
  // Three mebibytes of 'x'.
  const std::string longTitle(3 * 1024 * 1024, 'x');
  EXPECT_EQ(tagged("long.m3u", "#EXTINF:-1," + longTitle + "\n" + file + "\n" + file + "\n"),
            (std::vector<RecordedTrack>{{longTitle, 1, kUnknownLength, file},
                                        {tags.artist + " - " + tags.title, 3, kSeconds, file}}));
}

struct FillCase : testing::NamedCase {
  // The playlist's file name, whose extension picks the reader.
  const char* playlist;  // name, in the library's folder
  const char* text;
  RecordedTrack expected;
};

class TagFillTest : public TagsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(TagFillTest, PlaylistWinsWhereItSpeaks) {
  const FillCase& c = GetParam();
  // A file URL names the library's folder where the case writes %s.
  const auto placed = [](std::string text) {
    if (const auto at = text.find("%s"); at != std::string::npos) {
      text.replace(at, 2, library_->path().string());
    }
    return text;
  };
  RecordedTrack expected = c.expected;
  // The expected location is placed too, because the track keeps its URL exactly as written.
  expected.location = placed(expected.location);
  EXPECT_EQ(tagged(c.playlist, placed(c.text)), std::vector<RecordedTrack>{expected});
}

// Tags fill only what the playlist leaves open. A curated title and a length of 200 both stay; a
// length of -1 is filled with kSeconds. A title equal to the file's name, with or without its
// extension, counts as no title and gives way to the tags, while the length of 200 stays. An http
// entry keeps its name and an unknown length.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagFillTest,
    ::testing::Values(FillCase{{"curatedTitleAndLengthKept"},
                               "a.m3u",
                               "#EXTINF:200,Curated\ntagged.mp3\n",
                               {"Curated", 1, 200, "tagged.mp3"}},
                      FillCase{{"curatedTitleKeptUnknownLengthFilled"},
                               "a.m3u",
                               "#EXTINF:-1,Curated\ntagged.mp3\n",
                               {"Curated", 1, kSeconds, "tagged.mp3"}},
                      FillCase{{"fileNameTitleReplaced"},
                               "a.m3u",
                               "#EXTINF:200,tagged\ntagged.ogg\n",
                               {"Artist ogg - Title ogg", 1, 200, "tagged.ogg"}},
                      FillCase{{"fileNameWithExtensionReplaced"},
                               "a.m3u",
                               "#EXTINF:200,tagged.opus\ntagged.opus\n",
                               {"Artist opus - Title opus", 1, 200, "tagged.opus"}},
                      FillCase{{"untaggedKeepsFileNameGetsLength"},
                               "a.m3u",
                               "untagged.mp3\n",
                               {"untagged", 1, kSeconds, "untagged.mp3"}},
                      FillCase{{"fileUrlDecoded"},
                               "a.m3u",
                               "file://localhost%s/t%61gged.flac\n",
                               {"Artist flac - Title flac", 1, kSeconds,
                                "file://localhost%s/t%61gged.flac"}},
                      FillCase{{"urlNeverFetched"},
                               "a.m3u",
                               "http://127.0.0.1:9/tagged.mp3\n",
                               {"tagged", 1, kUnknownLength, "http://127.0.0.1:9/tagged.mp3"}},
                      FillCase{{"xspfTrackWithoutTitle"},
                               "a.xspf",
                               "<playlist xmlns='http://xspf.org/ns/0/'><trackList><track>"
                               "<location>tagged.wav</location></track></trackList></playlist>",
                               {"Artist wav - Title wav", 1, kSeconds, "tagged.wav"}}),
    testing::caseName);

// The tracks of a CUE sheet share one file, whose tags and length are the
// whole album's: they fill nothing.
TEST_F(TagsTest, CueSheetTracksKeepTheirOwnData) {
  // CUE times are minutes:seconds:frames, so track 1 runs from 00:00:00 to 00:01:00, one second.
  // Track 2 has nothing after it to end it.
  const std::string sheet =
      "FILE \"tagged.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
      "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n";
  // Both titles come from the file name, and the lengths from the sheet, not from the tagged file.
  EXPECT_EQ(tagged("album.cue", sheet),
            (std::vector<RecordedTrack>{{"tagged", 2, 1, "tagged.flac"},
                                        {"tagged", 4, kUnknownLength, "tagged.flac"}}));
}

// A file that cannot be read leaves the playlist's data as it was and never
// fails the run; a pipe is never opened (it would wait for a writer).
TEST_F(TagsTest, UnreadableFilesKeepThePlaylistsData) {
  for (const char* file :
       {"garbage.mp3", "empty.ogg", "truncated.flac", "folder.mp3", "pipe.mp3", "missing.mp3"}) {
    // The title is the name without its extension, so "garbage.mp3" gives "garbage".
    const std::string name = std::filesystem::path(file).stem().string();
    // With -1 in the #EXTINF, a failed read leaves kUnknownLength.
    EXPECT_EQ(tagged("bad.m3u", std::string("#EXTINF:-1,") + name + "\n" + file + "\n"),
              (std::vector<RecordedTrack>{{name, 1, kUnknownLength, file}}))
        << file;
  }
}

// With the option off nothing is read; with it on, a playlist whose files
// give nothing makes the very page it makes without tags.
TEST_F(TagsTest, PagesStayByteIdenticalWhenTagsGiveNothing) {
  // One counting reader serves both compilations, so reads made with tags off would show in
  // `reads`.
  std::atomic<int> reads = 0;
  TagReader reader(std::make_unique<CountedFiles>(reads), "");
  SystemPlatform platform;
  const std::filesystem::path data = testing::testDataPath("playlists");
  // Each file in the test data's playlists folder, in both page styles.
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    for (const PageStyle style : {PageStyle::Classic, PageStyle::Modern}) {
      PageSettings settings;
      // Sets every listed color through its member pointer to its fallback value.
      for (const PageColor& color : kPageColors) settings.*color.field = color.fallback;
      settings.style = style;
      settings.listPath = entry.path().string();
      settings.savePath = library_->file("plain.html");
      ASSERT_EQ(
          compilePage(settings, kBriskoFooterStyle, platform, NamedBy::Program, &reader).outcome,
          CompileOutcome::Finished);
      const std::string plain = testing::readFile(settings.savePath);
      // Zero here proves that a reader given to compilePage is not used while settings.tags is
      // false.
      EXPECT_EQ(reads, 0) << "the option is off";
      settings.tags = true;
      settings.savePath = library_->file("tagged.html");
      ASSERT_EQ(
          compilePage(settings, kBriskoFooterStyle, platform, NamedBy::Program, &reader).outcome,
          CompileOutcome::Finished);
      // The tagged page must match the plain one byte for byte.
      EXPECT_EQ(testing::readFile(settings.savePath), plain) << entry.path();
      // Reset so the check on the next plain compilation starts from zero.
      reads = 0;
    }
  }
}

// The modern page counts its totals in a pass of its own: both passes take
// the lengths from the tags, so they agree.
TEST_F(TagsTest, ModernTotalsCountTheLengthsOfTheTags) {
  // Two readable tracks and one missing file.
  writeFile(in("totals.m3u"), "tagged.mp3\ntagged.flac\nmissing.mp3\n");
  SystemPlatform platform;
  TagReader reader(systemMediaFiles(), "");
  PageSettings settings;
  for (const PageColor& color : kPageColors) settings.*color.field = color.fallback;
  settings.style = PageStyle::Modern;
  settings.tags = true;
  settings.listPath = in("totals.m3u");
  settings.savePath = in("totals.html");
  const CompileResult result =
      compilePage(settings, kBriskoFooterStyle, platform, NamedBy::Program, &reader);
  // On failure, the error text is shown.
  ASSERT_EQ(result.outcome, CompileOutcome::Finished) << result.error;
  EXPECT_EQ(result.totals.tracks(), 3u);
  // 2 * kSeconds from the two tagged files; the missing file adds one unknown length instead.
  EXPECT_EQ(result.totals.knownSeconds(), 2 * kSeconds);
  EXPECT_EQ(result.totals.unknownLengths(), 1u);
  EXPECT_NE(testing::readFile(settings.savePath).find("Artist flac - Title flac"),
            std::string::npos);
}

// The built brisko in `folder` with `arguments`; its standard output.
std::string briskoIn(const TempFolder& folder, const std::string& arguments, int& status) {
  // Standard output and errors both go to this file in the folder.
  const std::string out = folder.file(".out");
  // Runs in the folder, without the display variables, with XDG_CONFIG_HOME inside the folder, so
  // no user settings are read. Input is /dev/null. The folder path is single-quoted; `arguments`
  // go in unquoted.
  const std::string command = "cd '" + folder.path().string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                              folder.file(".config") + "' " + QUILLORA_BIN_DIR "/brisko " +
                              arguments + " >" + out + " 2>&1 </dev/null";
  const int result = std::system(command.c_str());
  // The exit code, or -1 when the shell did not exit normally.
  status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return testing::readFile(out);
}

// brisko --tags in a page, in --json and in --check; without it, the JSON
// has none of the tag fields.
TEST_F(TagsTest, BriskoTakesTagsIntoPageJsonAndCheck) {
  TempFolder folder;
  std::filesystem::copy_file(in("tagged.mp3"), folder.file("tagged.mp3"));
  std::filesystem::copy_file(in("garbage.mp3"), folder.file("garbage.mp3"));
  // A tagged file, a garbage file, and a radio URL with a playlist length of 10.
  writeFile(folder.file("list.m3u"),
            "tagged.mp3\ngarbage.mp3\n#EXTINF:10,Radio\nhttp://127.0.0.1:9/x\n");
  int status = -1;

  nlohmann::json json =
      nlohmann::json::parse(briskoIn(folder, "--tags --no-cache --json - list.m3u", status));
  EXPECT_EQ(status, 0);
  const nlohmann::json& tracks = json["playlists"][0]["tracks"];
  // The title and length come from the tags, and the extra tag fields appear along with where each
  // value came from.
  EXPECT_EQ(tracks[0]["title"], "Artist mp3 - Title mp3");
  EXPECT_EQ(tracks[0]["length"], kSeconds);
  EXPECT_EQ(tracks[0]["artist"], "Artist mp3");
  EXPECT_EQ(tracks[0]["album"], "Album");
  EXPECT_EQ(tracks[0]["trackNumber"], 7);
  EXPECT_EQ(tracks[0]["titleFrom"], "tags");
  EXPECT_EQ(tracks[0]["lengthFrom"], "tags");
  // The garbage file keeps its file-name title, with no artist and no length source.
  EXPECT_EQ(tracks[1]["title"], "garbage");
  EXPECT_TRUE(tracks[1]["artist"].is_null());
  EXPECT_EQ(tracks[1]["titleFrom"], "file name");
  EXPECT_TRUE(tracks[1]["lengthFrom"].is_null());
  EXPECT_EQ(tracks[2]["titleFrom"], "playlist");
  EXPECT_EQ(tracks[2]["lengthFrom"], "playlist");
  // 3 from the tags plus 10 from the playlist's #EXTINF for the URL.
  EXPECT_EQ(json["playlists"][0]["totalSeconds"], kSeconds + 10);

  json = nlohmann::json::parse(briskoIn(folder, "--json - list.m3u", status));
  // Without --tags the JSON has no artist key, and the bare entry has no length.
  EXPECT_FALSE(json["playlists"][0]["tracks"][0].contains("artist"));
  EXPECT_TRUE(json["playlists"][0]["tracks"][0]["length"].is_null());

  const std::string check = briskoIn(folder, "--tags --no-cache --check list.m3u", status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(check.find("list.m3u:2: tags cannot be read from \"garbage.mp3\"\n"), std::string::npos)
      << check;
  // A file that was read without trouble is never mentioned.
  EXPECT_EQ(check.find("tagged.mp3"), std::string::npos) << check;

  // A plain run prints nothing and writes list.html beside the playlist.
  EXPECT_EQ(briskoIn(folder, "--tags --no-cache list.m3u", status), "");
  EXPECT_EQ(status, 0);
  EXPECT_NE(testing::readFile(folder.file("list.html")).find("Artist mp3 - Title mp3"),
            std::string::npos);
}

// The cache: an unchanged file is not read again; a changed size or time is.
class TagCacheTest : public TagsTest {
 protected:
  // Copies into the test's own folder, so changes to the files leave the shared library alone. The
  // formats come first, in kMusicFormats order, and garbage last; expectRightTags relies on this
  // order by index.
  void SetUp() override {
    for (const auto& info : kMusicFormats) {
      const std::string name = "tagged." + std::string(info.extension);
      std::filesystem::copy_file(in(name), folder_.file(name));
      files_.push_back(folder_.file(name));
    }
    std::filesystem::copy_file(in("garbage.mp3"), folder_.file("garbage.mp3"));
    files_.push_back(folder_.file("garbage.mp3"));
  }

  // Reads every file through a new reader on the cache; returns the files
  // read rather than taken from the cache.
  int readAll(std::vector<TagRequest>& requests, std::optional<std::string>* warning = nullptr) {
    // A new reader each call, so only the cache file carries anything between calls.
    std::atomic<int> reads = 0;
    TagReader reader(std::make_unique<CountedFiles>(reads), cache_);
    requests.clear();
    // One request per file, with only the path set.
    for (const std::string& file : files_) requests.emplace_back().path = file;
    reader.read(requests);
    // Without a `warning` out-parameter, any warning fails the test.
    const std::optional<std::string> said = reader.takeWarning();
    if (warning != nullptr) {
      *warning = said;
    } else {
      EXPECT_EQ(said, std::nullopt);
    }
    // The count of files actually read rather than taken from the cache.
    return reads;
  }

  void expectRightTags(const std::vector<TagRequest>& requests) {
    for (std::size_t i = 0; i < kMusicFormats.size(); ++i) {
      ASSERT_TRUE(requests[i].tags) << files_[i];
      EXPECT_EQ(requests[i].tags->title, tagsFor(kMusicFormats[i].extension).title);
      EXPECT_EQ(requests[i].tags->seconds, kSeconds);
    }
    // The garbage file sits right after the formats.
    const TagRequest& garbage = requests[kMusicFormats.size()];
    // It exists but yields no tags.
    EXPECT_TRUE(garbage.exists);
    EXPECT_FALSE(garbage.tags) << "garbage is no music";
  }

  TempFolder folder_;
  // Declared after folder_, so folder_ exists when this initializer runs. Its "cache" folder does
  // not exist yet and must be made by the reader.
  std::string cache_ = folder_.file("cache/tags.sqlite");
  std::vector<std::string> files_;
};

TEST_F(TagCacheTest, UnchangedFilesComeFromTheCache) {
  std::vector<TagRequest> requests;
  // The first run reads every file: one per format plus garbage.
  EXPECT_EQ(readAll(requests), static_cast<int>(files_.size()));
  expectRightTags(requests);
  // It names the user's files: its new folder is the user's alone.
  EXPECT_EQ(
      std::filesystem::status(folder_.file("cache")).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_all);
  // The garbage file is not read again either, so a failed read is cached too.
  EXPECT_EQ(readAll(requests), 0);
  expectRightTags(requests);
}

TEST_F(TagCacheTest, ChangedFilesAreReadAgain) {
  std::vector<TagRequest> requests;
  readAll(requests);
  // A new title: the file's size changes.
  MediaTags retitled = tagsFor("mp3");
  // A longer title makes the file larger.
  retitled.title = "A Much Longer Title Than Before";
  testing::tagMusicFile(files_[0], retitled);
  // Only the retitled file is read again.
  EXPECT_EQ(readAll(requests), 1);
  EXPECT_EQ(requests[0].tags->title, retitled.title);
  // The same size, a new time.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, files_[1].c_str(), times, 0), 0);
  EXPECT_EQ(readAll(requests), 1);
  EXPECT_EQ(requests[0].tags->title, retitled.title);
  // File 0 now comes from the cache with its new title.
  EXPECT_EQ(requests[1].tags->title, tagsFor("flac").title);
}

// Two processes fill one cache at once: neither fails nor warns, and the
// cache ends up with every file of both.
TEST_F(TagCacheTest, TwoProcessesWriteAtOnce) {
  // 300 copies; copy i takes format i modulo the number of formats and keeps that format's
  // extension.
  for (int copy = 0; copy < 300; ++copy) {
    const std::string& from = files_[static_cast<std::size_t>(copy) % kMusicFormats.size()];
    const std::string to = folder_.file("copy" + std::to_string(copy) +
                                        std::filesystem::path(from).extension().string());
    std::filesystem::copy_file(from, to);
    files_.push_back(to);
  }
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // In the child.
    if (pid == 0) {
      // Each child reads every file in batches of its own order.
      TagReader reader(systemMediaFiles(), cache_);
      std::vector<TagRequest> batch;
      bool good = true;
      for (std::size_t i = 0; i < files_.size(); ++i) {
        // Child 0 goes forward and child 1 backward, so the two fill the same rows from opposite
        // ends.
        const std::size_t at = child == 0 ? i : files_.size() - 1 - i;
        batch.emplace_back().path = files_[at];
        // Batches of 32, with a last, shorter batch for the remainder.
        if (batch.size() == 32 || i + 1 == files_.size()) {
          reader.read(batch);
          // A request that reports the file as missing fails the child.
          for (const TagRequest& request : batch) good = good && request.exists;
          batch.clear();
        }
      }
      // Any warning, such as the cache being busy or unusable, also fails the child and is printed
      // to stderr.
      if (const auto warning = reader.takeWarning()) {
        std::fprintf(stderr, "child %d: %s\n", child, warning->c_str());
        good = false;
      }
      ::_exit(good ? 0 : 1);
    }
    children.push_back(pid);
  }
  // Waits for both children; each must exit with status 0.
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<TagRequest> requests;
  // Zero reads means every file of both children, all 300 copies included, is now in the cache.
  EXPECT_EQ(readAll(requests), 0);
  expectRightTags(requests);
}

// Breaks a cache file: `how` is given the path of a cache that holds tags.
struct DamageCase : testing::NamedCase {
  // A captureless lambda, converted to this function pointer.
  void (*damage)(const std::string& path);
};

class DamagedCacheTest : public TagCacheTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedCacheTest, IsSetAsideAndBegunAnew) {
  std::vector<TagRequest> requests;
  // First fills a valid cache.
  readAll(requests);
  GetParam().damage(cache_);
  std::optional<std::string> warning;
  // After the damage, every file is read again and a warning names the damage.
  EXPECT_EQ(readAll(requests, &warning), static_cast<int>(files_.size()));
  expectRightTags(requests);
  ASSERT_TRUE(warning);
  EXPECT_NE(warning->find("damaged"), std::string::npos) << *warning;
  // The damaged file is kept beside the new cache under this name.
  EXPECT_TRUE(std::filesystem::exists(cache_ + ".damaged"));
  // The new cache holds what was read.
  EXPECT_EQ(readAll(requests), 0);
  expectRightTags(requests);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedCacheTest,
                         ::testing::Values(DamageCase{{"noDatabaseAtAll"},
                                                      [](const std::string& path) {
                                                        // 8192 bytes of 'x', where a database is expected.
                                                        writeFile(path, std::string(8192, 'x'));
                                                      }},
                                           DamageCase{{"tablePagesOverwritten"},
                                                      [](const std::string& path) {
                                                        std::string bytes = testing::readFile(path);
                                                        // ASSERT works inside a function returning void; the
                                                        // cache needs a second page to damage.
                                                        ASSERT_GE(bytes.size(), 8192u);
                                                        // The first page (the header and the
                                                        // schema) stays.
                                                        for (std::size_t i = 4096; i < bytes.size();
                                                             ++i)
                                                          bytes[i] = '\xA5';
                                                        // Keeps the first 4096 bytes and overwrites the rest
                                                        // with one repeated byte.
                                                        writeFile(path, bytes);
                                                      }}),
                         testing::caseName);

// A cache that cannot be made: the files are read, once warned.
TEST_F(TagCacheTest, UnusableCacheIsSkippedWithOneWarning) {
  // A regular file where the cache's parent folder must go, so that folder cannot be created.
  writeFile(folder_.file("plain"), "a file, not a folder");
  cache_ = folder_.file("plain/cache/tags.sqlite");
  std::vector<TagRequest> requests;
  std::optional<std::string> warning;
  // Every file is still read, and a single warning says the cache cannot be used.
  EXPECT_EQ(readAll(requests, &warning), static_cast<int>(files_.size()));
  expectRightTags(requests);
  ASSERT_TRUE(warning);
  EXPECT_NE(warning->find("cannot be used"), std::string::npos) << *warning;
}

TEST_F(TagCacheTest, ReadOnlyCacheFolderIsSkipped) {
  // Root would write anyway, so the case would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string folder = folder_.file("locked");
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0500);
  cache_ = folder + "/tags.sqlite";
  std::vector<TagRequest> requests;
  std::optional<std::string> warning;
  EXPECT_EQ(readAll(requests, &warning), static_cast<int>(files_.size()));
  expectRightTags(requests);
  // Any warning will do here; its wording is not checked.
  EXPECT_TRUE(warning);
  ::chmod(folder.c_str(), 0700);
}

struct CachePlaceCase : testing::NamedCase {
  // Whether the platform reports the program's folder as writable.
  bool programFolderWritable;
  const char* xdgCacheHome;  // null: unset
  const char* expected;
};

class TagCachePlaceTest : public ::testing::TestWithParam<CachePlaceCase> {};

TEST_P(TagCachePlaceTest, FollowsTheSettingsLayout) {
  const CachePlaceCase& c = GetParam();
  testing::FakePlatform platform;
  // A fixed program folder and home, so the expected paths are exact.
  platform.folder = "/opt/quillora";
  platform.home = "/home/ann";
  platform.foldersWritable = c.programFolderWritable;
  if (c.xdgCacheHome != nullptr) platform.environmentValues["XDG_CACHE_HOME"] = c.xdgCacheHome;
  EXPECT_EQ(tagCachePath(platform), c.expected);
}

// A writable program folder puts the cache beside the settings and ignores XDG_CACHE_HOME. An
// installed run joins "quillora/tags.sqlite" to XDG_CACHE_HOME without doubling its trailing
// slash. Unset, the cache goes under the home's ".cache". A relative value counts as unset.
INSTANTIATE_TEST_SUITE_P(Cases, TagCachePlaceTest,
                         ::testing::Values(CachePlaceCase{{"portableBesideTheSettings"},
                                                          true,
                                                          "/x",
                                                          "/opt/quillora/Quillora-tags.sqlite"},
                                           CachePlaceCase{{"installedInXdgCacheHome"},
                                                          false,
                                                          "/var/cache/ann/",
                                                          "/var/cache/ann/quillora/tags.sqlite"},
                                           CachePlaceCase{{"installedHomeCache"},
                                                          false,
                                                          nullptr,
                                                          "/home/ann/.cache/quillora/tags.sqlite"},
                                           CachePlaceCase{{"relativeXdgCacheHomeIsUnset"},
                                                          false,
                                                          "cache",
                                                          "/home/ann/.cache/quillora/tags.sqlite"}),
                         testing::caseName);

}  // namespace
}  // namespace quillora
