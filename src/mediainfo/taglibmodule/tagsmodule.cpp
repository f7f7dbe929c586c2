#include "mediainfo/taglibmodule/tagsmodule.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tiostream.h>
#include <taglib/trueaudiofile.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>
#include <vector>

namespace {

// The most one read hands TagLib. A tag's texts come before its pictures in every tagger's
// layout: a tag cut here keeps them, and a picture of megabytes is not read for a title.
constexpr unsigned long kMostReadBytes = 256 * 1024;

// The source as TagLib's stream: read-only, every read through the program's function.
class SourceStream final : public TagLib::IOStream {
public:
    explicit SourceStream(const BwTagSource& source)
        : m_source(source), m_size(long(std::min<unsigned long long>(
                                source.size, std::numeric_limits<long>::max() / 2))) {}

    TagLib::FileName name() const override { return ""; }
    TagLib::ByteVector readBlock(unsigned long length) override {
        if (m_position >= m_size)
            return {};
        length =
            std::min({length, kMostReadBytes, static_cast<unsigned long>(m_size - m_position)});
        TagLib::ByteVector bytes(static_cast<unsigned>(length), 0);
        const long long got =
            length == 0
                ? 0
                : m_source.read(m_source.context, static_cast<unsigned long long>(m_position),
                                bytes.data(), length);
        if (got <= 0)
            return {};
        bytes.resize(static_cast<unsigned>(std::min(got, static_cast<long long>(length))));
        m_position += long(bytes.size());
        return bytes;
    }
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position from) override {
        const long base = from == Beginning ? 0 : from == Current ? m_position : m_size;
        // Damaged sizes ask for any offset: it stays within what a long holds.
        const long limit = std::numeric_limits<long>::max() / 2;
        m_position = std::clamp(offset, -limit, limit) + base;
        m_position = std::clamp(m_position, 0L, limit);
    }
    long tell() const override { return m_position; }
    long length() override { return m_size; }
    void truncate(long) override {}

    // The bytes at offset, fewer at the end.
    TagLib::ByteVector peek(long offset, unsigned long length) {
        seek(offset, Beginning);
        return readBlock(length);
    }

private:
    const BwTagSource& m_source;
    long m_size;
    long m_position = 0;
};

// The key each tag names the three fields by.
struct FieldKey {
    const char* key;
    BwTagField field;
};
using FieldKeys = std::array<FieldKey, 3>;
constexpr FieldKeys kId3v2Keys{
    {{"TIT2", BW_TAG_TITLE}, {"TPE1", BW_TAG_ARTIST}, {"TALB", BW_TAG_ALBUM}}};
// Vorbis comments and APE items alike.
constexpr FieldKeys kNamedKeys{
    {{"TITLE", BW_TAG_TITLE}, {"ARTIST", BW_TAG_ARTIST}, {"ALBUM", BW_TAG_ALBUM}}};
constexpr FieldKeys kMp4Keys{
    {{"\251nam", BW_TAG_TITLE}, {"\251ART", BW_TAG_ARTIST}, {"\251alb", BW_TAG_ALBUM}}};
constexpr FieldKeys kInfoKeys{
    {{"INAM", BW_TAG_TITLE}, {"IART", BW_TAG_ARTIST}, {"IPRD", BW_TAG_ALBUM}}};

// The loudness values bear the same names in every tag that holds them (ID3v2 user texts,
// Vorbis comments, APE items, MP4 freeform atoms); taggers write them in either case.
constexpr FieldKey kLoudnessKeys[] = {
    {"REPLAYGAIN_TRACK_GAIN", BW_TAG_TRACK_GAIN}, {"REPLAYGAIN_TRACK_PEAK", BW_TAG_TRACK_PEAK},
    {"REPLAYGAIN_ALBUM_GAIN", BW_TAG_ALBUM_GAIN}, {"REPLAYGAIN_ALBUM_PEAK", BW_TAG_ALBUM_PEAK},
    {"R128_TRACK_GAIN", BW_TAG_R128_TRACK},       {"R128_ALBUM_GAIN", BW_TAG_R128_ALBUM},
};

const FieldKey* loudnessKey(const TagLib::String& name) {
    const TagLib::String upper = name.upper();
    for (const FieldKey& key : kLoudnessKeys) {
        if (upper == key.key)
            return &key;
    }
    return nullptr;
}

// "[mm:ss.xx]" or "<mm:ss.xx>" of a time in milliseconds; minutes past 99 keep all digits.
std::string lrcTime(unsigned ms, char open, char close) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%02u:%02u.%02u%c", open, ms / 60000, ms / 1000 % 60,
                  ms / 10 % 100, close);
    return text;
}

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// A SYLT frame's lines as LRC text, in the bytes of the frame's encoding (UTF-8 or its own
// Latin-1 bytes). Taggers write either a line an entry, or a syllable an entry with a line break
// before (or after) the syllables that begin (or end) a line; the latter become one line each,
// timed by its first syllable, with each syllable's time before it.
std::string lrcOfSylt(const TagLib::ID3v2::SynchronizedLyricsFrame& frame, bool utf8) {
    struct Entry {
        unsigned ms;
        std::string text;
        bool breakBefore, breakAfter;
    };
    std::vector<Entry> entries;
    bool someBreak = false, someWhole = false;
    for (const auto& synched : frame.synchedText()) {
        std::string text = synched.text.to8Bit(utf8);
        Entry e{synched.time,
                {},
                !text.empty() && isLineBreak(text.front()),
                !text.empty() && isLineBreak(text.back())};
        for (const char c : text) {
            if (!isLineBreak(c) && c != '\0')
                e.text += c;
        }
        (e.breakBefore || e.breakAfter ? someBreak : someWhole) = true;
        entries.push_back(std::move(e));
    }
    std::string lrc;
    // Breaks at every entry, or at none: a line an entry.
    if (!someBreak || !someWhole) {
        for (const Entry& e : entries)
            lrc += lrcTime(e.ms, '[', ']') + e.text + "\r\n";
        return lrc;
    }
    bool lineOpen = false;
    for (const Entry& e : entries) {
        if (e.breakBefore && lineOpen) {
            lrc += "\r\n";
            lineOpen = false;
        }
        if (!lineOpen)
            lrc += lrcTime(e.ms, '[', ']');
        lrc += lrcTime(e.ms, '<', '>') + e.text;
        lineOpen = true;
        if (e.breakAfter) {
            lrc += "\r\n";
            lineOpen = false;
        }
    }
    if (lineOpen)
        lrc += "\r\n";
    return lrc;
}

class Giver {
public:
    Giver(BwTagSink sink, void* context, bool lyrics)
        : m_sink(sink), m_context(context), m_lyrics(lyrics) {}

    void give(BwTagKind kind, BwTagField field, const TagLib::String& value,
              BwTagEncoding encoding = BW_TAG_UTF8) {
        // Latin-1 and undeclared bytes as the tag holds them: one byte a character.
        const std::string bytes = value.to8Bit(encoding == BW_TAG_UTF8);
        giveBytes(kind, field, bytes, encoding);
    }
    void giveBytes(BwTagKind kind, BwTagField field, const std::string& bytes,
                   BwTagEncoding encoding) {
        if (!bytes.empty())
            m_sink(m_context, kind, field, encoding, bytes.data(), bytes.size());
    }
    void give(BwTagKind kind, BwTagField field, const TagLib::StringList& values,
              BwTagEncoding encoding = BW_TAG_UTF8) {
        for (const TagLib::String& value : values)
            give(kind, field, value, encoding);
    }

    void id3v2(const TagLib::ID3v2::Tag* tag) {
        if (!tag)
            return;
        for (const auto& [id, field] : kId3v2Keys) {
            const auto frames = tag->frameListMap().find(id);
            if (frames == tag->frameListMap().end() || frames->second.isEmpty())
                continue;
            const TagLib::ID3v2::Frame* frame = frames->second.front();
            const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame);
            if (!text) {
                give(BW_TAG_ID3V2, field, frame->toString());
                continue;
            }
            give(BW_TAG_ID3V2, field, text->fieldList(),
                 text->textEncoding() == TagLib::String::Latin1 ? BW_TAG_LATIN1 : BW_TAG_UTF8);
        }
        // User texts: the description names the value, the first text after it holds it.
        for (const TagLib::ID3v2::Frame* frame : tag->frameList("TXXX")) {
            const auto* user =
                dynamic_cast<const TagLib::ID3v2::UserTextIdentificationFrame*>(frame);
            if (!user)
                continue;
            const TagLib::StringList fields = user->fieldList();
            if (const FieldKey* key = loudnessKey(user->description()); key && fields.size() > 1)
                give(BW_TAG_ID3V2, key->field, fields[1]);
        }
        if (m_lyrics)
            id3v2Lyrics(*tag);
    }

    // The first SYLT frame of lyrics timed in milliseconds (frames timed in MPEG frames cannot
    // be timed without the stream), and the first USLT frame.
    void id3v2Lyrics(const TagLib::ID3v2::Tag& tag) {
        using TagLib::ID3v2::SynchronizedLyricsFrame;
        for (const TagLib::ID3v2::Frame* frame : tag.frameList("SYLT")) {
            const auto* sylt = dynamic_cast<const SynchronizedLyricsFrame*>(frame);
            if (!sylt || sylt->timestampFormat() != SynchronizedLyricsFrame::AbsoluteMilliseconds ||
                (sylt->type() != SynchronizedLyricsFrame::Lyrics &&
                 sylt->type() != SynchronizedLyricsFrame::Other))
                continue;
            const bool latin1 = sylt->textEncoding() == TagLib::String::Latin1;
            giveBytes(BW_TAG_ID3V2, BW_TAG_TIMED_LYRICS, lrcOfSylt(*sylt, !latin1),
                      latin1 ? BW_TAG_LATIN1 : BW_TAG_UTF8);
            break;
        }
        for (const TagLib::ID3v2::Frame* frame : tag.frameList("USLT")) {
            const auto* uslt = dynamic_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame);
            if (!uslt || uslt->text().isEmpty())
                continue;
            give(BW_TAG_ID3V2, BW_TAG_LYRICS, uslt->text(),
                 uslt->textEncoding() == TagLib::String::Latin1 ? BW_TAG_LATIN1 : BW_TAG_UTF8);
            break;
        }
    }

    void xiph(const TagLib::Ogg::XiphComment* comment) {
        if (!comment)
            return;
        const TagLib::Ogg::FieldListMap& fields = comment->fieldListMap();
        for (const auto& [key, field] : kNamedKeys) {
            if (const auto it = fields.find(key); it != fields.end())
                give(BW_TAG_VORBIS, field, it->second);
        }
        for (const auto& [name, values] : fields) {
            if (const FieldKey* key = loudnessKey(name); key && !values.isEmpty())
                give(BW_TAG_VORBIS, key->field, values.front());
        }
        if (!m_lyrics)
            return;
        for (const char* key : {"LYRICS", "UNSYNCEDLYRICS"}) {
            if (const auto it = fields.find(key); it != fields.end() && !it->second.isEmpty()) {
                give(BW_TAG_VORBIS, BW_TAG_LYRICS, it->second.front());
                break;
            }
        }
    }

    void ape(const TagLib::APE::Tag* tag) {
        if (!tag)
            return;
        const TagLib::APE::ItemListMap& items = tag->itemListMap();
        for (const auto& [key, field] : kNamedKeys) {
            const auto it = items.find(key);
            if (it != items.end() && it->second.type() == TagLib::APE::Item::Text)
                give(BW_TAG_APE, field, it->second.values());
        }
        for (const auto& [name, item] : items) {
            const FieldKey* key = loudnessKey(name);
            if (key && item.type() == TagLib::APE::Item::Text && !item.values().isEmpty())
                give(BW_TAG_APE, key->field, item.values().front());
        }
        // TagLib keeps APE keys in capitals.
        if (const auto it = items.find("LYRICS");
            m_lyrics && it != items.end() && it->second.type() == TagLib::APE::Item::Text)
            give(BW_TAG_APE, BW_TAG_LYRICS, it->second.values().toString("\n"));
    }

    void mp4(const TagLib::MP4::Tag* tag) {
        if (!tag)
            return;
        for (const auto& [key, field] : kMp4Keys) {
            const TagLib::MP4::Item item = tag->item(TagLib::String(key, TagLib::String::Latin1));
            if (item.isValid())
                give(BW_TAG_MP4, field, item.toStringList());
        }
        // Freeform atoms, "----:com.apple.iTunes:replaygain_track_gain": the name after the
        // last colon.
        for (const auto& [name, item] : tag->itemMap()) {
            if (!name.startsWith("----:"))
                continue;
            const int colon = name.rfind(":");
            const FieldKey* key = loudnessKey(name.substr(unsigned(colon + 1)));
            const TagLib::StringList values = item.toStringList();
            if (key && !values.isEmpty())
                give(BW_TAG_MP4, key->field, values.front());
        }
        if (!m_lyrics)
            return;
        const TagLib::MP4::Item words =
            tag->item(TagLib::String("\251lyr", TagLib::String::Latin1));
        if (words.isValid() && !words.toStringList().isEmpty())
            give(BW_TAG_MP4, BW_TAG_LYRICS, words.toStringList().front());
    }

    void asf(const TagLib::ASF::Tag* tag) {
        if (!tag)
            return;
        give(BW_TAG_ASF, BW_TAG_TITLE, tag->title());
        give(BW_TAG_ASF, BW_TAG_ARTIST, tag->artist());
        for (const TagLib::ASF::Attribute& album : tag->attribute("WM/AlbumTitle"))
            give(BW_TAG_ASF, BW_TAG_ALBUM, album.toString());
    }

    void info(const TagLib::RIFF::Info::Tag* tag) {
        if (!tag)
            return;
        const TagLib::RIFF::Info::FieldListMap fields = tag->fieldListMap();
        for (const auto& [id, field] : kInfoKeys) {
            if (const auto it = fields.find(id); it != fields.end())
                give(BW_TAG_RIFF_INFO, field, it->second, BW_TAG_UNDECLARED);
        }
    }

private:
    BwTagSink m_sink;
    void* m_context;
    bool m_lyrics;
};

// RIFF INFO texts name no encoding: Windows wrote its code page, other tools UTF-8. They reach
// the program byte for byte, which tells the two apart.
class BytesAsLatin1 final : public TagLib::RIFF::Info::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        // The field ends at its first NUL.
        const int nul = data.find('\0');
        return TagLib::String(nul < 0 ? data : data.mid(0, unsigned(nul)), TagLib::String::Latin1);
    }
};

enum class Container {
    Unknown,
    Mpeg,
    Flac,
    OggVorbis,
    OggOpus,
    OggFlac,
    Wav,
    Aiff,
    Mp4,
    Ape,
    WavPack,
    Musepack,
    TrueAudio,
    Asf,
};

bool startsWith(const TagLib::ByteVector& bytes, const char* magic, unsigned at = 0) {
    return bytes.containsAt(TagLib::ByteVector(magic, unsigned(std::strlen(magic))), at);
}

// Streams told by the bytes at their start (at an offset for MP4's "ftyp" box).
struct Magic {
    const char* bytes;
    unsigned at;
    Container container;
};
constexpr Magic kMagics[] = {
    {"fLaC", 0, Container::Flac},
    {"TTA1", 0, Container::TrueAudio},
    {"MAC ", 0, Container::Ape},
    {"MPCK", 0, Container::Musepack},
    {"MP+", 0, Container::Musepack},
    {"wvpk", 0, Container::WavPack},
    {"ftyp", 4, Container::Mp4},
    {"\x30\x26\xB2\x75\x8E\x66\xCF\x11", 0, Container::Asf}, // the ASF header object's GUID
};

Container byMagic(const TagLib::ByteVector& bytes) {
    for (const Magic& magic : kMagics) {
        if (startsWith(bytes, magic.bytes, magic.at))
            return magic.container;
    }
    return Container::Unknown;
}

// The kind of file, told by its first bytes, as the extension may be wrong.
Container detect(SourceStream& stream) {
    const TagLib::ByteVector head = stream.peek(0, 64);
    if (startsWith(head, "ID3") && head.size() >= 10) {
        // Seven bits a byte; a footer adds ten more.
        long end = 10 + (head[5] & 0x10 ? 10 : 0);
        for (int i = 6; i < 10; ++i)
            end += long(head[i] & 0x7f) << (7 * (9 - i));
        // Behind it a FLAC, TTA, APE or Musepack stream, or else MPEG audio.
        const Container after = byMagic(stream.peek(end, 4));
        const bool taggedInFront = after == Container::Flac || after == Container::TrueAudio ||
                                   after == Container::Ape || after == Container::Musepack;
        return taggedInFront ? after : Container::Mpeg;
    }
    if (startsWith(head, "OggS") && head.size() > 27) {
        // The first packet begins after the page's segment table.
        const unsigned packet = 27 + static_cast<unsigned char>(head[26]);
        const TagLib::ByteVector first = stream.peek(long(packet), 8);
        if (startsWith(first, "\x01vorbis"))
            return Container::OggVorbis;
        if (startsWith(first, "OpusHead"))
            return Container::OggOpus;
        if (startsWith(first, "\x7f"
                              "FLAC"))
            return Container::OggFlac;
        return Container::Unknown;
    }
    if (startsWith(head, "RIFF") && startsWith(head, "WAVE", 8))
        return Container::Wav;
    if (startsWith(head, "FORM") && (startsWith(head, "AIFF", 8) || startsWith(head, "AIFC", 8)))
        return Container::Aiff;
    if (const Container known = byMagic(head); known != Container::Unknown)
        return known;
    // MPEG audio begins with a frame's sync bits.
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
        (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0)
        return Container::Mpeg;
    return Container::Unknown;
}

// Audio properties are never read: they would scan audio no title needs.
constexpr bool kNoProperties = false;

// The Vorbis comment of an Ogg stream.
template <typename OggFile>
void giveXiph(SourceStream& stream, Giver& giver) {
    OggFile file(&stream, kNoProperties);
    giver.xiph(file.isValid() ? file.tag() : nullptr);
}

// The APE tag of a format that keeps one at its end.
template <typename ApeFile>
void giveApe(SourceStream& stream, Giver& giver) {
    stream.seek(0, TagLib::IOStream::Beginning);
    ApeFile file(&stream, kNoProperties);
    giver.ape(file.isValid() && file.hasAPETag() ? file.APETag() : nullptr);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int bw_tags_read(const BwTagSource* source,
                                                                   BwTagSink sink, void* context) {
    return bw_tags_read_with(source, sink, context, 0);
}

extern "C" __attribute__((visibility("default"))) int
bw_tags_read_with(const BwTagSource* source, BwTagSink sink, void* context, unsigned what) {
    if (!source || !source->read || !sink)
        return 0;
    static const BytesAsLatin1 infoBytes;
    static const bool infoHandlerSet =
        (TagLib::RIFF::Info::Tag::setStringHandler(&infoBytes), true);
    (void)infoHandlerSet;

    SourceStream stream(*source);
    Giver giver(sink, context, (what & BW_TAG_WANT_LYRICS) != 0);
    TagLib::ID3v2::FrameFactory* frames = TagLib::ID3v2::FrameFactory::instance();
    const Container container = detect(stream);
    // TagLib's readers begin where the stream stands, as a file freshly opened does.
    stream.seek(0, TagLib::IOStream::Beginning);
    switch (container) {
    case Container::Unknown:
        return 0;
    case Container::Mpeg: {
        TagLib::MPEG::File file(&stream, frames, kNoProperties);
        if (file.isValid()) {
            giver.id3v2(file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr);
            giver.ape(file.hasAPETag() ? file.APETag() : nullptr);
        }
        break;
    }
    case Container::Flac: {
        TagLib::FLAC::File file(&stream, frames, kNoProperties);
        if (file.isValid()) {
            giver.xiph(file.hasXiphComment() ? file.xiphComment() : nullptr);
            giver.id3v2(file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr);
        }
        break;
    }
    case Container::OggVorbis:
        giveXiph<TagLib::Ogg::Vorbis::File>(stream, giver);
        break;
    case Container::OggOpus:
        giveXiph<TagLib::Ogg::Opus::File>(stream, giver);
        break;
    case Container::OggFlac:
        giveXiph<TagLib::Ogg::FLAC::File>(stream, giver);
        break;
    case Container::Wav: {
        TagLib::RIFF::WAV::File file(&stream, kNoProperties);
        if (file.isValid()) {
            giver.id3v2(file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr);
            giver.info(file.hasInfoTag() ? file.InfoTag() : nullptr);
        }
        break;
    }
    case Container::Aiff: {
        TagLib::RIFF::AIFF::File file(&stream, kNoProperties);
        giver.id3v2(file.isValid() && file.hasID3v2Tag() ? file.tag() : nullptr);
        break;
    }
    case Container::Mp4: {
        TagLib::MP4::File file(&stream, kNoProperties);
        giver.mp4(file.isValid() ? file.tag() : nullptr);
        break;
    }
    case Container::Ape:
        giveApe<TagLib::APE::File>(stream, giver);
        break;
    case Container::WavPack:
        giveApe<TagLib::WavPack::File>(stream, giver);
        break;
    case Container::Musepack:
        giveApe<TagLib::MPC::File>(stream, giver);
        break;
    case Container::TrueAudio: {
        TagLib::TrueAudio::File file(&stream, frames, kNoProperties);
        giver.id3v2(file.isValid() && file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr);
        // TagLib reads no APE tag in a TTA file, though encoders write one at its end: the
        // APE reader finds it there in any file.
        giveApe<TagLib::APE::File>(stream, giver);
        break;
    }
    case Container::Asf: {
        TagLib::ASF::File file(&stream, kNoProperties);
        giver.asf(file.isValid() ? file.tag() : nullptr);
        break;
    }
    }
    return 1;
}
