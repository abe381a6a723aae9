/*
 * Describes the B4S format to the shared XML playlist reader: each WinampXML/playlist/entry is a
 * track, its Name and Length children give title and duration, its Playstring attribute the
 * location with "file:" as prefix, and the playlist element's label attribute names the playlist.
 */
#include "compiler/readers/B4sReader.h"

namespace quillora {

namespace {

constexpr std::string_view kTrackPath[] = {"WinampXML", "playlist", "entry"};
constexpr XmlFieldName kEntryElements[] = {
    {"Name", TrackField::Title},
    {"Length", TrackField::Duration},
};
constexpr XmlFieldName kEntryAttributes[] = {{"Playstring", TrackField::Location}};
constexpr std::string_view kNamePath[] = {"WinampXML", "playlist"};

constexpr XmlPlaylistFormat kB4s{
    .notThisFormat = "not a B4S playlist",
    .trackPath = kTrackPath,
    .childFields = kEntryElements,
    .attributeFields = kEntryAttributes,
    .locationPrefix = "file:",
    .namePath = kNamePath,
    .nameAttribute = "label",
};

}  // namespace

B4sReader::B4sReader(std::size_t blockSize) : XmlPlaylistReader(kB4s, blockSize) {}

}  // namespace quillora
