/*
 * Describes XSPF to the shared XML reader: each <track> under playlist/trackList takes its fields
 * from child elements, and the top-level <title> names the playlist.
 */
#include "compiler/readers/XspfReader.h"

namespace quillora {

namespace {

constexpr std::string_view kTrackPath[] = {"playlist", "trackList", "track"};
// Only children right inside <track> count, and the first of repeats, such as several <location>s.
constexpr XmlFieldName kTrackElements[] = {
    {"creator", TrackField::Artist},
    {"title", TrackField::Title},
    {"duration", TrackField::Duration},
    {"location", TrackField::Location},
};
constexpr std::string_view kNamePath[] = {"playlist", "title"};

constexpr XmlPlaylistFormat kXspf{
    .notThisFormat = "not an XSPF playlist",
    .trackPath = kTrackPath,
    .childFields = kTrackElements,
    .attributeFields = {},
    .locationPrefix = {},
    .namePath = kNamePath,
    .nameAttribute = {},
};

}  // namespace

XspfReader::XspfReader(std::size_t blockSize) : XmlPlaylistReader(kXspf, blockSize) {}

}  // namespace quillora
