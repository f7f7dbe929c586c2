/*
 * Reads the title, artist and album frames of an ID3v2 tag from an in-memory byte buffer with
 * TagLib and passes each value to the caller's sink. bw_id3v2_read wraps the bytes in a stream,
 * opens them as an MPEG file, and asks giveFrame for TIT2, TPE1 and TALB in turn. giveFrame takes
 * the first frame of each id, and give hands over its values as UTF-8 or as Latin-1 bytes.
 */
#include "mediainfo/taglibmodule/id3v2module.h"

#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>

namespace {

void give(BwId3v2Sink sink, void* context, int field, const TagLib::String& value, bool latin1) {
    // Latin-1 as the frame holds it: one byte per character.
    const std::string bytes = value.to8Bit(!latin1);
    sink(context, field, latin1 ? 1 : 0, bytes.data(), bytes.size());
}

void giveFrame(const TagLib::ID3v2::Tag& tag, const char* id, int field, BwId3v2Sink sink,
               void* context) {
    const TagLib::ID3v2::FrameList& frames = tag.frameListMap()[id];
    if (frames.isEmpty())
        return;
    // Only the first frame of an id counts; a frame of another kind is given as UTF-8 through
    // toString.
    const auto* frame = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    if (!frame) {
        give(sink, context, field, frames.front()->toString(), false);
        return;
    }
    const bool latin1 = frame->textEncoding() == TagLib::String::Latin1;
    for (const TagLib::String& value : frame->fieldList())
        give(sink, context, field, value, latin1);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
bw_id3v2_read(const char* data, std::size_t size, BwId3v2Sink sink, void* context) {
    TagLib::ByteVector bytes(data, static_cast<unsigned>(size));
    TagLib::ByteVectorStream stream(bytes);
    // No audio properties: they would scan audio the bytes do not hold.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    // Returns 0 without calling the sink when the bytes do not parse or hold no ID3v2 tag.
    if (!file.isValid() || !file.hasID3v2Tag())
        return 0;
    const TagLib::ID3v2::Tag& tag = *file.ID3v2Tag();
    giveFrame(tag, "TIT2", BW_ID3V2_TITLE, sink, context);
    giveFrame(tag, "TPE1", BW_ID3V2_ARTIST, sink, context);
    giveFrame(tag, "TALB", BW_ID3V2_ALBUM, sink, context);
    // Returns 1 even when none of the three frames exist; Id3v2FromHead then finds every text
    // empty and reports no tag.
    return 1;
}
