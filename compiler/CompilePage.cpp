#include "compiler/CompilePage.h"

#include <array>
#include <memory>
#include <new>

#include "compiler/M3uReader.h"
#include "compiler/PageMarkup.h"
#include "compiler/PlaylistText.h"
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

CompileOutcome compilePage(const PageSettings& settings, std::string_view footerStyle,
                           Platform& platform, std::string* failure) {
  for (const ColorCheck& check : kColorChecks) {
    if (settings.*check.field == check.placeholder) {
      platform.messageBox(check.message, "Missing color!", MessageStyle::Exclamation);
      return CompileOutcome::MissingColor;
    }
  }

  const PlaylistType type = playlistTypeOf(settings.listPath);
  const bool pageIsHtml = lastChars(settings.savePath, 4) == "html";
  try {
    std::unique_ptr<ByteSource> playlist = platform.openForReading(settings.listPath);
    std::unique_ptr<ByteSink> pageFile =
        platform.openForReplacing(settings.savePath, Durability::Normal);
    LineWriter out(*pageFile);
    PageWriter page(out, settings);
    page.writeHead();
    if (type == PlaylistType::Unknown) {
      platform.messageBox("Source file MUST be a .pls or .m3u file!", "Wrong File Type!",
                          MessageStyle::Critical);
    } else if (!pageIsHtml) {
      platform.messageBox("Output file MUST be a .html file!", "Wrong File Type!",
                          MessageStyle::Critical);
    } else {
      PlaylistText text(*playlist);
      LineReader lines(text);
      std::uint64_t trackNumber = 0;
      readerFor(type)->read(lines, page, trackNumber);
    }
    page.writeFoot(footerStyle);
    playlist.reset();
    out.commit();
  } catch (const std::exception& error) {
    // FileError and PlaylistError carry their own message; running out of
    // memory on a monstrous line is reported the same way.
    if (failure != nullptr) {
      *failure = dynamic_cast<const std::bad_alloc*>(&error) != nullptr
                     ? std::string("not enough memory to read the playlist")
                     : std::string(error.what());
    }
    return CompileOutcome::Failed;
  }

  platform.messageBox("Done!", "", MessageStyle::Plain);
  return CompileOutcome::Finished;
}

}  // namespace quillora
