#pragma once

// The C face of the module that reads ID3v2 texts with TagLib. The program opens the module the
// first time a file without an ID3v1 tag begins with an ID3v2 tag, so TagLib costs nothing at
// start-up and nothing in sessions whose files carry ID3v1 tags. No Qt here.

#include <cstddef>

extern "C" {

// Which text a field is.
enum BwId3v2Field { BW_ID3V2_TITLE = 0, BW_ID3V2_ARTIST = 1, BW_ID3V2_ALBUM = 2 };

// Receives one value of a text frame: UTF-8, or the frame's own bytes when it is ISO-8859-1
// (latin1 non-zero), so that the program can tell old Chinese taggers' bytes apart. A frame with
// several values gives each in turn.
using BwId3v2Sink = void (*)(void* context, int field, int latin1, const char* text,
                             std::size_t length);

// Reads the ID3v2 tag at the start of the bytes (a file's first bytes); non-zero when there is
// one. Never reads past `size`.
int bw_id3v2_read(const char* data, std::size_t size, BwId3v2Sink sink, void* context);
}

// The module's file name, beside the program or in its library folder.
#define BW_ID3V2_MODULE_NAME "libbrindlewaves-id3v2.so"
