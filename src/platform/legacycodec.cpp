#include "platform/legacycodec.h"

#include <QStringDecoder>
#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace bw::platform {

namespace {

constexpr char kDefaultCodePage[] = "GB18030";
// Big5 with the additions Windows made to it (code page 950), as Traditional Chinese Windows
// writes text files.
constexpr char kBig5CodePage[] = "CP950";
const QByteArray kUtf8Replacement = QByteArrayLiteral("\xEF\xBF\xBD"); // U+FFFD

class Converter {
public:
    Converter(const QByteArray& to, const QByteArray& from)
        : m_cd(::iconv_open(to.constData(), from.constData())) {}
    ~Converter() {
        if (valid())
            ::iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Appends the conversion of `in` to `out`. Input that is invalid, cut short or not
    // representable in the target becomes `replacement`; `skipLength` says how many input bytes
    // the replaced piece spans, given its first byte. With dropCutCharacters, a character cut
    // short at the end of the text, or just before a line end or NUL, is dropped instead: old
    // taggers and editors cut fixed-width fields and lines in the middle of a double-byte
    // character, leaving a lead byte without its trail byte. True when every byte converted
    // (nothing replaced or dropped).
    template <typename SkipLength>
    bool convert(const QByteArray& in, QByteArray& out, const QByteArray& replacement,
                 SkipLength skipLength, bool dropCutCharacters = false) {
        char* inp = const_cast<char*>(in.constData()); // iconv's signature; it never writes there
        size_t inLeft = size_t(in.size());
        bool clean = true;
        while (inLeft > 0) {
            char buf[512];
            char* outp = buf;
            size_t outLeft = sizeof buf;
            const size_t r = ::iconv(m_cd, &inp, &inLeft, &outp, &outLeft);
            const int err = errno;
            out.append(buf, outp - buf);
            if (r != size_t(-1) || err == E2BIG)
                continue;
            clean = false;
            if (err != EILSEQ && err != EINVAL)
                break;
            if (dropCutCharacters && err == EINVAL)
                break; // the text ends inside a character
            if (dropCutCharacters && isCutCharacter(inp, inLeft)) {
                ++inp;
                --inLeft;
                continue;
            }
            out.append(replacement);
            const size_t skip =
                std::min(inLeft, size_t(skipLength(static_cast<unsigned char>(*inp))));
            inp += skip;
            inLeft -= skip;
        }
        return clean;
    }

    // A byte that starts a character right before a line end or NUL.
    static bool isCutCharacter(const char* at, size_t left) {
        const auto lead = static_cast<unsigned char>(*at);
        if (lead < 0x80)
            return false;
        if (left == 1)
            return true;
        const char next = at[1];
        return next == '\r' || next == '\n' || next == '\0';
    }

    // Appends what a stateful encoding needs to return to its initial state.
    void finish(QByteArray& out) {
        char buf[64];
        char* outp = buf;
        size_t outLeft = sizeof buf;
        ::iconv(m_cd, nullptr, nullptr, &outp, &outLeft);
        out.append(buf, outp - buf);
    }

private:
    iconv_t m_cd;
};

int utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

int oneByte(unsigned char) {
    return 1;
}

QString decodeUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding) {
    // The caller has dropped the mark; a second one is text.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// The common characters of both Chinese double-byte code pages, found by decoding their first
// levels: GB2312 0xB0A1-0xD7F9 and Big5 0xA440-0xC67E (all in the Basic Multilingual Plane).
class CommonHanzi {
public:
    CommonHanzi() {
        addLevel("GB2312", 0xB0, 0xD7, [](int lead, int trail) {
            return trail >= 0xA1 && trail <= 0xFE && !(lead == 0xD7 && trail > 0xF9);
        });
        addLevel(kBig5CodePage, 0xA4, 0xC6, [](int lead, int trail) {
            return (trail >= 0x40 && trail <= 0x7E) ||
                   (lead != 0xC6 && trail >= 0xA1 && trail <= 0xFE);
        });
    }
    bool contains(QChar c) const { return m_set.test(c.unicode()); }

private:
    template <typename HasTrail>
    void addLevel(const char* codePage, int firstLead, int lastLead, HasTrail hasTrail) {
        Converter cd("UTF-16LE", codePage);
        if (!cd.valid())
            return;
        for (int lead = firstLead; lead <= lastLead; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (!hasTrail(lead, trail))
                    continue;
                const char pair[] = {char(lead), char(trail)};
                QByteArray utf16;
                if (cd.convert(QByteArray(pair, 2), utf16, "", oneByte) && utf16.size() == 2)
                    m_set.set(std::uint8_t(utf16[0]) | std::uint8_t(utf16[1]) << 8);
            }
        }
    }
    std::bitset<0x10000> m_set;
};

} // namespace

std::optional<QString> decodeBig5(const QByteArray& bytes) {
    Converter cd("UTF-8", kBig5CodePage);
    QByteArray utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    if (!cd.valid() || !cd.convert(bytes, utf8, kUtf8Replacement, oneByte))
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

QByteArray encodeBig5(const QString& text) {
    Converter cd(kBig5CodePage, "UTF-8");
    QByteArray out;
    cd.convert(text.toUtf8(), out, "?", utf8SequenceLength);
    return out;
}

qsizetype commonHanziCount(QStringView text) {
    static const CommonHanzi common;
    return std::count_if(text.begin(), text.end(),
                         [](QChar c) { return c.unicode() >= 0x80 && common.contains(c); });
}

QByteArray legacyCodePageName() {
    const QByteArray wanted = qgetenv("BRINDLEWAVES_CODEPAGE").trimmed();
    if (!wanted.isEmpty() && Converter("UTF-8", wanted).valid() &&
        Converter(wanted, "UTF-8").valid())
        return wanted;
    return kDefaultCodePage;
}

bool isValidUtf8(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        char32_t smallest;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, smallest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, smallest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        if (n - i < len)
            return false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = b[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

QString decodeLegacy(const QByteArray& bytes) {
    Converter cd("UTF-8", legacyCodePageName());
    QByteArray utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    cd.convert(bytes, utf8, kUtf8Replacement, oneByte, true);
    return QString::fromUtf8(utf8);
}

QByteArray encodeLegacy(const QString& text) {
    Converter cd(legacyCodePageName(), "UTF-8");
    QByteArray out;
    cd.convert(text.toUtf8(), out, "?", utf8SequenceLength);
    cd.finish(out);
    return out;
}

QByteArray encodeLegacyFixed(const QString& text, int width) {
    QByteArray out;
    if (width <= 0)
        return out;
    // One character at a time, so the cut falls between characters whatever the code page.
    Converter cd(legacyCodePageName(), "UTF-8");
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size();) {
        const int len = utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        QByteArray piece;
        cd.convert(utf8.mid(i, len), piece, "?", utf8SequenceLength);
        if (out.size() + piece.size() > width)
            break;
        out += piece;
        i += len;
    }
    return out;
}

QString decodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes.mid(2), QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes.mid(2), QStringConverter::Utf16BE);
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return decodeLegacy(bytes);
}

QString decodeTextFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF") || bytes.size() < 2)
        return decodeText(bytes);
    // The zero bytes of the first few hundred characters: Latin and CJK punctuation of UTF-16
    // put them in the high byte of most characters.
    const qsizetype looked = std::min<qsizetype>(bytes.size() & ~qsizetype(1), 1024);
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < looked; i += 2) {
        evenZeros += bytes[i] == '\0';
        oddZeros += bytes[i + 1] == '\0';
    }
    const qsizetype pairs = looked / 2;
    // (A few characters, such as 一 U+4E00, have a zero low byte.)
    if (oddZeros * 3 >= pairs && evenZeros * 4 < oddZeros)
        return decodeUtf16(bytes, QStringConverter::Utf16LE);
    if (evenZeros * 3 >= pairs && oddZeros * 4 < evenZeros)
        return decodeUtf16(bytes, QStringConverter::Utf16BE);
    return decodeText(bytes);
}

QString decodeTextFileOrBig5(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF") || bytes.contains('\0') || isValidUtf8(bytes))
        return decodeTextFile(bytes);
    const QString legacy = decodeLegacy(bytes);
    const QByteArray codePage = legacyCodePageName().toUpper();
    if (!codePage.startsWith("GB") && !codePage.endsWith("936") && codePage != "EUC-CN")
        return legacy;
    // GB18030 or Big5? Nearly every Big5 byte pair is a valid GBK pair too, so validity cannot
    // pick Big5; and the byte ranges overlap in the common characters of both. What differs is
    // what comes out: text read in the wrong code page turns into rare characters, kana and
    // symbols. So Big5 when the bytes are valid Big5 and read as more common Chinese characters
    // (GB2312's or Big5's first level) than they do as GB18030; a tie stays GB18030, the code
    // page of most files.
    const std::optional<QString> big5 = decodeBig5(bytes);
    if (big5 && commonHanziCount(*big5) > commonHanziCount(legacy))
        return *big5;
    return legacy;
}

} // namespace bw::platform
