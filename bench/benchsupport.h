#pragma once

// Shared pieces of the engine benchmarks: making the MPEG file, playing it through the engine.

#include "playback/engine/engine.h"

#include <QString>
#include <QStringList>

namespace bw::bench {

// A 128 kbit/s CBR stereo MP3 of that many seconds in folder, made with sox and lame unless it
// is already there; empty on failure.
QString makeMp3(const QString& folder, double seconds);

// Opens and plays the file to its end through a new engine; wall-clock seconds, or -1.
double playThroughEngine(const QString& path, const engine::OutputSpec& output);

// Runs a program to its end; wall-clock seconds, or -1 when it failed.
double runProgram(const QString& program, const QStringList& arguments);

// The value after "--name" in the arguments, or fallback.
double option(const QStringList& arguments, const QString& name, double fallback);
QString option(const QStringList& arguments, const QString& name, const QString& fallback);

} // namespace bw::bench
