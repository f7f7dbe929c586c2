#pragma once

namespace bw::shell {

class Program;

// Reads the settings file once at start and hands every value to the window or program
// value that uses it; an unreadable file is set aside and the defaults apply.
void LoadSettings(Program& program);
// Writes every setting back and stores the settings file, replacing it only when complete.
void SaveSettings(Program& program);
// Writes the settings store as it stands (what the program changed in it directly, such as the
// file associations), without gathering the windows' values first.
void WriteSettingsFile(Program& program);

} // namespace bw::shell
