#pragma once

// Error codes of notification 66. The binding gives a text to the ranges -214..-200 (input),
// -401/-400 (the engine itself) and -514..-500 (output), so every code lives in one of them.

namespace bw::engine::error {

// Input: the file and its stream.
inline constexpr int FileNotFound = -201;
inline constexpr int FileUnreadable = -202; // no permission, or not a regular file
inline constexpr int FileEmpty = -203;
inline constexpr int NotMpegAudio = -204;
inline constexpr int Truncated = -205; // the stream ends before its first whole frame
inline constexpr int ReadFailed = -206;
inline constexpr int DecodeFailed = -210;
inline constexpr int UnsupportedFormat = -211; // cannot be converted to the output's format

// The engine itself.
inline constexpr int Internal = -400;
inline constexpr int OutOfMemory = -401;

// Output.
inline constexpr int DeviceOpenFailed = -500;
inline constexpr int DeviceWriteFailed = -501;
inline constexpr int WavFileFailed = -502;

} // namespace bw::engine::error
