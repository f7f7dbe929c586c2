#pragma once

// Shared pieces of the benchmarks: making MPEG files and tags, playing through the engine, the
// least file access a tag needs, and the process's memory.

#include "playback/engine/engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QProcess;
class QTemporaryDir;

namespace bw::bench {

// A 128 kbit/s CBR stereo MP3 of that many seconds in folder, made with sox and lame unless it
// is already there; empty on failure.
QString makeMp3(const QString& folder, double seconds);

// Opens and plays the file to its end through a new engine; wall-clock seconds, or -1.
double playThroughEngine(const QString& path, const engine::OutputSpec& output,
                         engine::Decoding decoding = engine::Decoding::Mpeg);

// Gets a process ready to run the real program offscreen, with folders of its own in home, the
// null outputs paced in real time and the session bus at busAddress, its standard output
// discarded: a player that touches nothing of the desktop's.
void prepareOffscreenProgram(QProcess& program, const QTemporaryDir& home,
                             const QString& busAddress);

// Runs a program to its end; wall-clock seconds, or -1 when it failed.
double runProgram(const QString& program, const QStringList& arguments);

// Writes the whole file; false when any of it could not be written.
bool writeFile(const QString& path, const QByteArray& bytes);

// A 128-byte ID3v1 record ("TAG", title, artist, the rest empty) with the genre byte.
QByteArray id3v1Record(const QByteArray& title, const QByteArray& artist, quint8 genre = 12);
// An ID3v2.3 tag with a UTF-8 title and artist (as version 2.4 taggers write them) and the
// padding taggers leave, as at the start of most files tagged today.
QByteArray id3v2Record(const QByteArray& title, const QByteArray& artist);
// The start of a FLAC file: its marker, a stream information block and a Vorbis comment with
// the title and artist, followed by the padding encoders leave; no audio.
QByteArray flacVorbisRecord(const QByteArray& title, const QByteArray& artist);

// Opens each file, reads its size and last 128 bytes, closes it: the four system calls that are
// the least any reading of a tag costs. Returns how many of them held "TAG" there.
int readTails(const std::vector<QByteArray>& encodedPaths);

// Bytes the allocator has handed out and not taken back.
double heapBytes();

// The value after "--name" in the arguments, or fallback.
double option(const QStringList& arguments, const QString& name, double fallback);
QString option(const QStringList& arguments, const QString& name, const QString& fallback);

} // namespace bw::bench
