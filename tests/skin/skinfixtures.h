#pragma once

#include <QByteArray>
#include <QRgb>
#include <QSize>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace bw::skin::test {

using PixelFn = std::function<QRgb(int x, int y)>;

// A Windows bitmap of 1, 4, 8, 24 or 32 bits per pixel, written by hand so every depth can be
// made (palette depths take the colours in order of first use).
QByteArray makeBmp(QSize size, int bits, const PixelFn& pixel);
QByteArray makeBmp(QSize size, int bits, QRgb fill);

// A zip archive of the given entries (name, bytes) at path.
void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries);

// Every file of a folder (name, bytes), for turning a test folder into an archive.
std::vector<std::pair<QString, QByteArray>> folderEntries(const QString& folder,
                                                          const QString& prefix = {});

} // namespace bw::skin::test
