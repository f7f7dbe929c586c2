#pragma once

// The C face of the module that reads tags with TagLib: ID3v2 (in MPEG, FLAC, TTA, WAV and AIFF
// files), Vorbis comments (Ogg Vorbis, Opus, FLAC, Ogg FLAC), MP4 atoms, APE tags (APE, WavPack,
// Musepack, TTA and MPEG files), ASF attributes and RIFF INFO. The program opens the module the
// first time a file needs it, so TagLib costs nothing at start-up and nothing in sessions whose
// files carry only ID3v1 tags. No Qt here. ID3v1 is the program's own: it is not given here.

#include <cstddef>

extern "C" {

// Which text a value is. The loudness fields are given as the tag writes them ("-6.20 dB",
// "0.988", an R128 gain as an integer of 1/256 dB); the program reads the numbers.
enum BwTagField {
    BW_TAG_TITLE = 0,
    BW_TAG_ARTIST = 1,
    BW_TAG_ALBUM = 2,
    BW_TAG_TRACK_GAIN = 3, // REPLAYGAIN_TRACK_GAIN
    BW_TAG_TRACK_PEAK = 4, // REPLAYGAIN_TRACK_PEAK
    BW_TAG_ALBUM_GAIN = 5, // REPLAYGAIN_ALBUM_GAIN
    BW_TAG_ALBUM_PEAK = 6, // REPLAYGAIN_ALBUM_PEAK
    BW_TAG_R128_TRACK = 7, // R128_TRACK_GAIN of Opus files
    BW_TAG_R128_ALBUM = 8, // R128_ALBUM_GAIN
    // Only from bw_tags_read_with, when asked for: the words of the song as the tag holds them
    // (ID3v2 USLT, Vorbis LYRICS or UNSYNCEDLYRICS, MP4 \251lyr, APE Lyrics), and ID3v2 SYLT
    // lines timed in milliseconds, given as LRC text: a line "[mm:ss.xx]words" each, a line of
    // syllables with the time of each ("<mm:ss.xx>") before it.
    BW_TAG_LYRICS = 9,
    BW_TAG_TIMED_LYRICS = 10,
};
#define BW_TAG_FIELD_COUNT 11

// Which tag a value comes from.
enum BwTagKind {
    BW_TAG_ID3V2 = 0,
    BW_TAG_VORBIS = 1,
    BW_TAG_MP4 = 2,
    BW_TAG_APE = 3,
    BW_TAG_ASF = 4,
    BW_TAG_RIFF_INFO = 5,
};
#define BW_TAG_KIND_COUNT 6

// How a value's bytes are to be read.
enum BwTagEncoding {
    BW_TAG_UTF8 = 0,
    // Declared ISO-8859-1 (an ID3v2 frame): the frame's own bytes, one a character, so that the
    // program can tell old Chinese taggers' code page apart.
    BW_TAG_LATIN1 = 1,
    // Eight-bit bytes whose encoding the format does not say (RIFF INFO).
    BW_TAG_UNDECLARED = 2,
};

// Where the module reads a file's bytes: `size` bytes, of which `read` copies up to `length`
// from `offset` into `buffer`, giving the count copied (0 at the end) or a negative number on an
// error. The program serves what it has already read from memory.
struct BwTagSource {
    void* context;
    unsigned long long size;
    long long (*read)(void* context, unsigned long long offset, char* buffer, std::size_t length);
};

// Receives one value: a tag of the file gives its values in turn, the tags in the order the
// format ranks them (its own tag first). A field with several values gives each.
using BwTagSink = void (*)(void* context, int kind, int field, int encoding, const char* text,
                           std::size_t length);

// Reads the tags of the file the source holds, told by its content; non-zero when the content
// is a kind the module knows. Reads only through the source.
int bw_tags_read(const BwTagSource* source, BwTagSink sink, void* context);

// What bw_tags_read_with gives besides what bw_tags_read gives, as bits.
#define BW_TAG_WANT_LYRICS 1u
// bw_tags_read, with more values when `what` asks for them. A module of old has only
// bw_tags_read: a program that finds no bw_tags_read_with does without the extra values.
int bw_tags_read_with(const BwTagSource* source, BwTagSink sink, void* context, unsigned what);
}

// The module's file name, beside the program or in its library folder.
#define BW_TAGS_MODULE_NAME "libbrindlewaves-tags.so"
