// Times compilePage end to end on real playlist files, in each page style,
// side by side with the I/O floor: reading the same playlist once and writing
// a file of the page's size with plain buffered I/O and nothing else. The
// modern page reads the playlist twice (its totals first), which shows in
// its ratio. Each iteration runs both, in
// alternating order, so the two see the same machine and the same caches.
//
// Own flags (before Google Benchmark's):
//   --playlist_dir=DIR  take the playlists from DIR (missing ones are written
//                       there); default: a temporary folder, removed at the end
//   --summary=FILE      also write the results as tab-separated lines: format,
//                       tracks, line end, then compile and floor seconds and
//                       their ratio for the median and for the fastest
//                       iteration, then the page's bytes and the page style
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/PlaylistGenerator.h"
#include "compiler/CompilePage.h"
#include "compiler/pages/PageMarkup.h"
#include "platform/SystemPlatform.h"

namespace {

namespace fs = std::filesystem;
using namespace quillora;
using namespace quillora::bench;

struct Result {
  double compileSeconds = 0;  // median of the iterations
  double floorSeconds = 0;    // median of the iterations
  double fastestCompile = 0;  // fastest iteration
  double fastestFloor = 0;    // fastest iteration
  std::uintmax_t pageBytes = 0;
  std::uintmax_t playlistBytes = 0;
};

// Filled by each benchmark's latest (and so its measured) run.
std::map<std::string, Result>& results() {
  static std::map<std::string, Result> all;
  return all;
}

fs::path workFolder;

// Every standard playlist in each page style, the two styles side by side.
std::vector<std::pair<PlaylistKind, PageStyle>> measured() {
  std::vector<std::pair<PlaylistKind, PageStyle>> all;
  for (const auto& kind : standardPlaylists()) {
    for (PageStyle style : {PageStyle::Classic, PageStyle::Modern}) all.emplace_back(kind, style);
  }
  return all;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The I/O floor: read the playlist, write `pageBytes` bytes; stdio only.
double runFloor(const std::string& playlist, const std::string& output, std::uintmax_t pageBytes,
                std::vector<char>& buffer) {
  const auto start = std::chrono::steady_clock::now();
  std::FILE* in = std::fopen(playlist.c_str(), "rb");
  if (in == nullptr) return -1;
  while (std::fread(buffer.data(), 1, buffer.size(), in) != 0) {
  }
  std::fclose(in);
  std::FILE* out = std::fopen(output.c_str(), "wb");
  if (out == nullptr) return -1;
  for (std::uintmax_t left = pageBytes; left != 0;) {
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uintmax_t>(left, buffer.size()));
    if (std::fwrite(buffer.data(), 1, count, out) != count) break;
    left -= count;
  }
  if (std::fclose(out) != 0) return -1;
  return secondsSince(start);
}

std::string resultName(const PlaylistKind& kind, PageStyle style) {
  return playlistFileName(kind) + "/" + std::string(kPageStyleNames[static_cast<int>(style)]);
}

void compileVersusFloor(benchmark::State& state, PlaylistKind kind, PageStyle style) {
  const std::string name = playlistFileName(kind);
  const fs::path playlist = workFolder / name;
  const fs::path page = workFolder / ("page-" + name + ".html");
  const fs::path floorFile = workFolder / ("floor-" + name + ".out");

  PageSettings settings;
  settings.listPath = playlist.string();
  settings.savePath = page.string();
  settings.bgColor = "#000000";
  settings.textColor = "#F0F0F0";
  settings.hlColor = "#3A7BD5";
  settings.hltextColor = "#FFFFFF";
  settings.tableColor = "#C4E1A9";
  settings.tableAlign = "center";
  settings.style = style;
  settings.startTimes = style == PageStyle::Modern;
  SystemPlatform platform;
  std::string failure;

  auto compile = [&]() -> double {
    const auto start = std::chrono::steady_clock::now();
    CompileResult result = compilePage(settings, kBriskoFooterStyle, platform);
    const double seconds = secondsSince(start);
    failure = std::move(result.error);
    return result.outcome == CompileOutcome::Finished ? seconds : -1;
  };

  // One run outside the clock gives the page size and warms the caches.
  if (compile() < 0) {
    state.SkipWithError(("compile failed: " + failure).c_str());
    return;
  }
  Result result;
  result.pageBytes = fs::file_size(page);
  result.playlistBytes = fs::file_size(playlist);
  std::vector<char> buffer(64 * 1024, 'x');
  auto floorRun = [&] {
    return runFloor(settings.listPath, floorFile.string(), result.pageBytes, buffer);
  };

  std::vector<double> compileTimes, floorTimes;
  bool floorFirst = true;
  for (auto _ : state) {
    double floorSeconds, compileSeconds;
    if (floorFirst) {
      floorSeconds = floorRun();
      compileSeconds = compile();
    } else {
      compileSeconds = compile();
      floorSeconds = floorRun();
    }
    floorFirst = !floorFirst;
    if (compileSeconds < 0 || floorSeconds < 0) {
      state.SkipWithError(compileSeconds < 0 ? ("compile failed: " + failure).c_str()
                                             : "floor I/O failed");
      break;
    }
    state.SetIterationTime(compileSeconds);
    compileTimes.push_back(compileSeconds);
    floorTimes.push_back(floorSeconds);
  }
  std::error_code ignored;
  fs::remove(page, ignored);
  fs::remove(floorFile, ignored);
  if (compileTimes.empty()) return;

  result.compileSeconds = median(compileTimes);
  result.floorSeconds = median(floorTimes);
  result.fastestCompile = *std::min_element(compileTimes.begin(), compileTimes.end());
  result.fastestFloor = *std::min_element(floorTimes.begin(), floorTimes.end());
  results()[resultName(kind, style)] = result;

  state.SetBytesProcessed(static_cast<std::int64_t>(result.pageBytes * state.iterations()));
  state.counters["floor_ms"] = result.floorSeconds * 1e3;
  state.counters["median_ms"] = result.compileSeconds * 1e3;
  state.counters["x_floor"] = result.compileSeconds / result.floorSeconds;
}

// Takes "--name=value" out of the arguments; false when it is not there.
bool takeFlag(int& argc, char** argv, std::string_view name, std::string& value) {
  const std::string prefix = "--" + std::string(name) + "=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
      value = argv[i] + prefix.size();
      std::copy(argv + i + 1, argv + argc + 1, argv + i);
      --argc;
      return true;
    }
  }
  return false;
}

void printTable(std::FILE* out) {
  std::fprintf(out, "\n%-32s %8s %8s %23s %23s %15s %10s\n", "", "", "", "median of iterations",
               "fastest iteration", "", "");
  std::fprintf(out, "%-32s %8s %8s %11s %11s %11s %11s %7s %7s %10s\n", "playlist/style", "list MB",
               "page MB", "compile ms", "floor ms", "compile ms", "floor ms", "ratio", "ratio",
               "page MB/s");
  for (const auto& [kind, style] : measured()) {
    auto found = results().find(resultName(kind, style));
    if (found == results().end()) continue;
    const Result& r = found->second;
    std::fprintf(out, "%-32s %8.2f %8.2f %11.3f %11.3f %11.3f %11.3f %7.2f %7.2f %10.1f\n",
                 found->first.c_str(), static_cast<double>(r.playlistBytes) / 1e6,
                 static_cast<double>(r.pageBytes) / 1e6, r.compileSeconds * 1e3,
                 r.floorSeconds * 1e3, r.fastestCompile * 1e3, r.fastestFloor * 1e3,
                 r.compileSeconds / r.floorSeconds, r.fastestCompile / r.fastestFloor,
                 static_cast<double>(r.pageBytes) / 1e6 / r.compileSeconds);
  }
}

bool writeSummary(const std::string& path) {
  std::ofstream out(path);
  for (const auto& [kind, style] : measured()) {
    auto found = results().find(resultName(kind, style));
    if (found == results().end()) continue;
    const Result& r = found->second;
    out << formatName(kind.format) << '\t' << kind.tracks << '\t' << lineEndingName(kind.lineEnding)
        << '\t' << r.compileSeconds << '\t' << r.floorSeconds << '\t'
        << r.compileSeconds / r.floorSeconds << '\t' << r.fastestCompile << '\t' << r.fastestFloor
        << '\t' << r.fastestCompile / r.fastestFloor << '\t' << r.pageBytes << '\t'
        << kPageStyleNames[static_cast<int>(style)] << '\n';
  }
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  std::string playlistDir, summary;
  const bool ownFolder = !takeFlag(argc, argv, "playlist_dir", playlistDir);
  takeFlag(argc, argv, "summary", summary);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  std::error_code error;
  if (ownFolder) {
    std::string pattern = (fs::temp_directory_path() / "quillora-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    workFolder = pattern;
  } else {
    workFolder = playlistDir;
    fs::create_directories(workFolder, error);
  }

  for (const auto& kind : standardPlaylists()) {
    const fs::path path = workFolder / playlistFileName(kind);
    try {
      if (ownFolder || !fs::exists(path)) writePlaylist(kind, path.string());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  for (const auto& [kind, style] : measured()) {
    auto* bench = benchmark::RegisterBenchmark(
        ("compile_vs_floor/" + resultName(kind, style)).c_str(), compileVersusFloor, kind, style);
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
    // A million tracks take a good part of a second: a fixed count gives a
    // steady median without a warm-up estimate. The XML formats take
    // longer, and fewer pairs keep the run within minutes.
    const bool xml = kind.format == PlaylistFormat::Xspf || kind.format == PlaylistFormat::Wpl ||
                     kind.format == PlaylistFormat::Asx || kind.format == PlaylistFormat::B4s;
    if (kind.tracks >= 1'000'000) bench->Iterations(xml ? 7 : 15);
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable(stdout);
  int status = 0;
  if (!summary.empty() && !writeSummary(summary)) {
    std::fprintf(stderr, "cannot write %s\n", summary.c_str());
    status = 1;
  }
  if (ownFolder) fs::remove_all(workFolder, error);
  return status;
}
