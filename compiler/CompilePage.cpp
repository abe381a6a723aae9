#include "compiler/CompilePage.h"

#include <array>
#include <memory>
#include <new>

#include "compiler/M3uReader.h"
#include "compiler/PageMarkup.h"
#include "compiler/PlsReader.h"

namespace quillora {

namespace {

struct ColorCheck {
  const std::string PageSettings::*field;
  std::string_view placeholder;
  std::string_view message;
};

constexpr std::array<ColorCheck, 5> kColorChecks{{
    {&PageSettings::bgColor, kBackgroundPlaceholder, "Please enter a Background color!"},
    {&PageSettings::textColor, kTextPlaceholder, "Please enter a Text color!"},
    {&PageSettings::hlColor, kHighlightPlaceholder, "Please enter a Highlight color!"},
    {&PageSettings::hltextColor, kHighlightTextPlaceholder, "Please enter a Highlight Text color!"},
    {&PageSettings::tableColor, kTablePlaceholder, "Please enter a Table color!"},
}};

std::string_view lastChars(std::string_view text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

std::unique_ptr<PlaylistReader> readerFor(PlaylistType type) {
  if (type == PlaylistType::M3u) return std::make_unique<M3uReader>();
  return std::make_unique<PlsReader>();
}

}  // namespace

PlaylistType playlistTypeOf(std::string_view listPath) {
  std::string_view listExt = lastChars(listPath, 3);
  if (listExt == "m3u" || lastChars(listPath, 4) == "m3u8") return PlaylistType::M3u;
  if (listExt == "pls") return PlaylistType::Pls;
  return PlaylistType::Unknown;
}

CompileResult compilePage(const PageSettings& settings, std::string_view footerStyle,
                          Platform& platform) {
  // How far the run has come, for the user's reason if it fails.
  FailurePoint reached = FailurePoint::OpeningPlaylist;
  for (const ColorCheck& check : kColorChecks) {
    if (settings.*check.field == check.placeholder) {
      platform.messageBox(check.message, "Missing color!", MessageStyle::Exclamation);
      return {CompileOutcome::MissingColor, {}};
    }
  }

  const PlaylistType type = playlistTypeOf(settings.listPath);
  const bool pageIsHtml = lastChars(settings.savePath, 4) == "html";
  try {
    std::unique_ptr<ByteSource> playlist = platform.openForReading(settings.listPath);
    reached = FailurePoint::OpeningPage;
    std::unique_ptr<ByteSink> pageFile =
        platform.openForReplacing(settings.savePath, Durability::Normal);
    reached = FailurePoint::Making;
    // Every write also stamps the file's times in the file system's journal:
    // a big page costs the system less in fewer, larger writes.
    constexpr std::size_t kPageBlock = 512 * 1024;
    LineWriter out(*pageFile, kPageBlock);
    PageWriter page(out, settings);
    page.writeHead();
    if (type == PlaylistType::Unknown) {
      platform.messageBox("Source file MUST be a .pls or .m3u file!", "Wrong File Type!",
                          MessageStyle::Critical);
    } else if (!pageIsHtml) {
      platform.messageBox("Output file MUST be a .html file!", "Wrong File Type!",
                          MessageStyle::Critical);
    } else {
      readerFor(type)->read(*playlist, page);
    }
    page.writeFoot(footerStyle);
    playlist.reset();
    out.commit();
  } catch (const std::exception& error) {
    // FileError and PlaylistError carry their own message; running out of
    // memory on a monstrous line is reported the same way.
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    if (outOfMemory) reached = FailurePoint::Memory;
    if (dynamic_cast<const PlaylistError*>(&error) != nullptr) reached = FailurePoint::PlaylistLine;
    return {CompileOutcome::Failed,
            outOfMemory ? "not enough memory to read the playlist" : error.what(), reached};
  }

  platform.messageBox(kDoneText, "", MessageStyle::Plain);
  return {CompileOutcome::Finished, {}};
}

}  // namespace quillora
