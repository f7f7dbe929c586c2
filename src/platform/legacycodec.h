#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace bw::platform {

// Text in files from the old Windows world (ID3v1 fields, M3U, LRC, .ceq, pledit.txt) comes in
// the legacy code page, in UTF-8 or, with a byte-order mark, in UTF-16. The legacy code page is
// GB18030 (a superset of the double-byte Chinese code page) unless the environment variable
// BRINDLEWAVES_CODEPAGE names another iconv encoding; an unknown name falls back to GB18030.

// Decodes text of unknown origin: UTF-8, UTF-16 LE or UTF-16 BE when a byte-order mark says so
// (the mark is dropped), UTF-8 when the bytes are valid UTF-8, otherwise the legacy code page.
QString decodeText(const QByteArray& bytes);
// A whole text file (lyrics): as decodeText, and UTF-16 without a byte-order mark as well, told
// by its zero bytes in every other place (no other text holds a NUL byte).
QString decodeTextFile(const QByteArray& bytes);
// A whole text file that may come from a Traditional Chinese system (CUE sheets, lyrics): as
// decodeTextFile, except that bytes of no Unicode form are read as Big5 when they are valid Big5
// and read as more common Chinese characters than they do in the legacy code page (a tie keeps
// the legacy code page). Big5 is looked for only while the legacy code page is a GB one.
QString decodeTextFileOrBig5(const QByteArray& bytes);

// The legacy code page both ways. Bytes that are not valid in it decode to U+FFFD, except a
// character cut short at the end of the text or of a line (a lead byte without its trail byte,
// as fixed-width fields cut by old taggers end), which is dropped; characters it cannot hold
// encode to "?".
QString decodeLegacy(const QByteArray& bytes);
QByteArray encodeLegacy(const QString& text);

// encodeLegacy cut to at most `width` bytes at a character boundary, so a fixed-width field
// never ends in half a double-byte or four-byte character.
QByteArray encodeLegacyFixed(const QString& text, int width);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequences.
bool isValidUtf8(const QByteArray& bytes);

// Big5 as Windows writes it (code page 950), for sheets made on Traditional Chinese systems.
// nullopt unless every byte belongs to a valid Big5 character (a cut character at the end too).
std::optional<QString> decodeBig5(const QByteArray& bytes);
// Characters Big5 cannot hold encode to "?".
QByteArray encodeBig5(const QString& text);

// How many characters of the text are common Chinese characters: GB2312's first level (the 3755
// most used simplified ones) or Big5's first level (the 5401 most used traditional ones). Text
// read in the wrong double-byte code page comes out as rare characters, kana and symbols instead.
qsizetype commonHanziCount(QStringView text);

// The iconv name of the legacy code page in use (BRINDLEWAVES_CODEPAGE or GB18030).
QByteArray legacyCodePageName();

} // namespace bw::platform
