/*
 * Checks ClassifyMedia against a table of local paths and network addresses, and expects both the
 * media kind and whether the text counts as a stream.
 */
#include "common/printers.h"
#include "core/mediakind.h"

#include <gtest/gtest.h>

using namespace bw::core;

TEST(ClassifyMedia, KindsByExtensionAndAddress) {
    // The rows show that extensions match in any case (MP1, M3U8, WAV) and that surrounding spaces
    // are trimmed. Quoted text is not unquoted and stays Unsupported. Every address with a scheme
    // is a stream, and rtsp and pnm addresses are Real whatever extension they end in.
    const struct {
        const char* text;
        MediaKind kind;
        bool stream;
    } cases[] = {
        {"/m/a.mp3", MediaKind::Mpeg, false},
        {"/m/a.MP1", MediaKind::Mpeg, false},
        {"/m/a.mpga", MediaKind::Mpeg, false},
        {"/m/a.rmvb", MediaKind::Real, false},
        {"/m/a.m3u", MediaKind::Playlist, false},
        {"/m/a.M3U8", MediaKind::Playlist, false},
        {"/m/a.pls", MediaKind::Playlist, false},
        {"/m/a.ogg", MediaKind::Other, false},
        {"/m/a.WAV", MediaKind::Other, false},
        {"/m/a.txt", MediaKind::Unsupported, false},
        {"/m/noextension", MediaKind::Unsupported, false},
        {"\"/m/a.mp3\"", MediaKind::Unsupported, false},
        {"/m/a.m", MediaKind::Unsupported, false}, // "*.m;" is no pattern, though "*.m" starts some
        {"http://h.example/live.rm", MediaKind::Real, true},
        {"rtsp://h.example/live", MediaKind::Real, true},
        {"pnm://h.example/x.mp3", MediaKind::Real, true},
        {"http://h.example/x.mp3", MediaKind::Other, true},
        {"http://h.example/x.r", MediaKind::Real,
         true}, // ".r" occurs inside ".ra" of the Real list
        {"  /m/a.mp3  ", MediaKind::Mpeg, false},
    };
    for (const auto& c : cases) {
        const MediaClass m = ClassifyMedia(QString::fromUtf8(c.text));
        // One loop runs every row, so the streamed text names the row that failed.
        EXPECT_EQ(m.kind, c.kind) << c.text;
        EXPECT_EQ(m.isStream, c.stream) << c.text;
    }
}
