/*
 * Builds test fixtures: Windows BMP files of any palette or true-colour depth written byte by
 * byte, zip archives made through libzip, and a folder's files listed as archive entries. makeBmp
 * serialises pixel rows bottom-up after a 14-byte file header, a 40-byte info header and a palette
 * sized for the depth. writeZip feeds entries to ZipWriter, which writes the archive only when
 * close succeeds and otherwise discards it. folderEntries produces exactly the entry list writeZip
 * takes, so a fixture folder can become an archive.
 */
#include "skinfixtures.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <zip.h>

namespace bw::skin::test {

namespace {

// Little-endian, low byte first, as BMP headers store their fields.
void put16(QByteArray& out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Writes the low four bytes little-endian: 0x12345678 becomes 78 56 34 12.
void put32(QByteArray& out, qint64 value) {
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

class ZipWriter {
public:
    explicit ZipWriter(const QString& path) {
        int error = 0;
        // ZIP_TRUNCATE replaces any archive already at the path instead of adding to it.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!m_zip)
            throw std::runtime_error("zip_open failed");
    }
    ~ZipWriter() {
        // Reached with a live handle only if close never succeeded, for example after a throw in
        // add, so nothing half-written is kept.
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void add(const QString& name, const QByteArray& bytes) {
        m_kept.push_back(bytes); // libzip reads the buffer only when the archive is closed
        zip_source_t* source =
            zip_source_buffer(m_zip, m_kept.back().constData(), zip_uint64_t(bytes.size()), 0);
        if (!source)
            throw std::runtime_error("zip_source_buffer failed");
        if (zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // When zip_file_add fails, the source still belongs to the caller and must be freed
            // here.
            zip_source_free(source);
            throw std::runtime_error("zip_file_add failed");
        }
    }
    void close() {
        if (zip_close(m_zip) != 0)
            throw std::runtime_error("zip_close failed");
        // Once zip_close succeeds the handle is gone, and clearing it stops the destructor from
        // discarding it.
        m_zip = nullptr;
    }

private:
    zip_t* m_zip = nullptr;
    // Keeps each entry's bytes alive until close. When the vector grows, QByteArray elements move
    // their buffers rather than copying, so the pointers given to libzip stay valid.
    std::vector<QByteArray> m_kept;
};

} // namespace

QByteArray makeBmp(QSize size, int bits, const PixelFn& pixel) {
    const int w = size.width();
    const int h = size.height();
    std::vector<QRgb> palette;
    auto paletteIndex = [&](QRgb rgb) {
        // Alpha is masked off, so colours differing only in alpha share one palette entry.
        rgb &= 0xffffff;
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (palette[i] == rgb)
                return int(i);
        palette.push_back(rgb);
        return int(palette.size() - 1);
    };
    // Rows are padded to four bytes: 9 pixels at 1 bit take 4 bytes, and at 24 bits 27 bytes
    // become 28.
    const int rowBytes = ((w * bits + 31) / 32) * 4;
    QByteArray rows;
    // Because rows are written bottom-up, the first pixel looked up is (0, h - 1), and palette
    // order follows that scan.
    for (int y = h - 1; y >= 0; --y) { // bottom-up
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb rgb = pixel(x, y);
            if (bits >= 24) {
                // At 32 bits each pixel takes four bytes and the fourth is left zero.
                const int at = x * (bits / 8);
                row[at] = char(qBlue(rgb));
                row[at + 1] = char(qGreen(rgb));
                row[at + 2] = char(qRed(rgb));
            } else {
                const int index = paletteIndex(rgb);
                const int bitPos = x * bits;
                // Pixels fill each byte from the high bits down: at 4 bits, x 0 shifts by 4 and x
                // 1 by 0.
                const int shift = 8 - bits - (bitPos % 8);
                row[bitPos / 8] = char(uchar(row[bitPos / 8]) | (index << shift));
            }
        }
        rows += row;
    }
    const int colors = bits >= 24 ? 0 : (1 << bits);
    // Checked only after all rows, so an overfull palette throws rather than returning a file.
    if (int(palette.size()) > colors && bits < 24)
        throw std::runtime_error("too many colours for the depth");
    // For 8 bits, 14 + 40 + 256 * 4 gives pixel data at byte 1078; true-colour depths have no
    // palette and start at 54.
    const int offset = 14 + 40 + colors * 4;
    QByteArray out("BM");
    put32(out, offset + rows.size());
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, w);
    put32(out, h);
    put16(out, 1);
    put16(out, bits);
    put32(out, 0); // BI_RGB
    put32(out, rows.size());
    put32(out, 2835);
    put32(out, 2835);
    put32(out, colors);
    put32(out, 0);
    for (int i = 0; i < colors; ++i)
        put32(out, i < int(palette.size()) ? qint64(palette[std::size_t(i)]) : 0);
    return out + rows;
}

QByteArray makeBmp(QSize size, int bits, QRgb fill) {
    return makeBmp(size, bits, [fill](int, int) { return fill; });
}

void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries) {
    ZipWriter writer(path);
    for (const auto& [name, bytes] : entries)
        writer.add(name, bytes);
    writer.close();
}

std::vector<std::pair<QString, QByteArray>> folderEntries(const QString& folder,
                                                          const QString& prefix) {
    std::vector<std::pair<QString, QByteArray>> entries;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read fixture");
        entries.emplace_back(prefix + name, file.readAll());
    }
    return entries;
}

} // namespace bw::skin::test
