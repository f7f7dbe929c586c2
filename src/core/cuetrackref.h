#pragma once

#include <QString>
#include <optional>

namespace bw::core {

// An album's track as a playlist entry: the path of the CUE sheet that describes it, "#", and the
// track's number ("/music/专辑.cue#3"). Everything that passes entries on (the list, the
// controller, the players' roads) carries it as it carries a path; the audio player and the list's
// display read the sheet. No file is named so: a ".cue#3" extension is no media anyone plays.
struct CueTrackRef {
    QString sheet;
    int track = 0;
};

// The sheet and track of an entry's text, or nothing for any other text.
std::optional<CueTrackRef> ParseCueTrackRef(const QString& text);
QString CueTrackRefText(const QString& sheet, int track);

} // namespace bw::core
