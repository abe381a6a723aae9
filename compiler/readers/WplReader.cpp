/*
 * Describes WPL to the shared XML reader: each <media> under smil/body/seq is a track whose fields
 * come only from its attributes, and the name comes from the <title> in <head>.
 */
#include "compiler/readers/WplReader.h"

namespace quillora {

namespace {

constexpr std::string_view kTrackPath[] = {"smil", "body", "seq", "media"};
// Names match in any letter case, and of a repeated field only the first counts.
constexpr XmlFieldName kMediaAttributes[] = {
    {"trackArtist", TrackField::Artist},
    {"trackTitle", TrackField::Title},
    {"duration", TrackField::Duration},
    {"src", TrackField::Location},
};
constexpr std::string_view kNamePath[] = {"smil", "head", "title"};

constexpr XmlPlaylistFormat kWpl{
    .notThisFormat = "not a WPL playlist",
    .trackPath = kTrackPath,
    .childFields = {},
    .attributeFields = kMediaAttributes,
    .locationPrefix = {},
    .namePath = kNamePath,
    .nameAttribute = {},
};

}  // namespace

WplReader::WplReader(std::size_t blockSize) : XmlPlaylistReader(kWpl, blockSize) {}

}  // namespace quillora
