#pragma once

#include <QStringList>
#include <memory>

namespace bw::platform {
class InstanceChannel;
class InstanceConnection;
} // namespace bw::platform

namespace bw::shell {

class Program;

// The program's entry: a first instance runs the player until it ends; a later one hands
// its arguments to the first and returns at once.
int StartProgram(int argc, char** argv);

// The one orderly shutdown: settings saved, windows hidden, playback stopped, the instance
// lock given up, the playlist saved, then the event loop ends. Runs once.
void ShutDownProgram(Program& program);

// True for the first instance of this user's session.
bool ClaimSingleInstance(platform::InstanceChannel& channel);
// A connection to the running first instance, or null when none answers within a second.
std::unique_ptr<platform::InstanceConnection>
FindRunningInstance(const platform::InstanceChannel& channel);
// A later instance: brings the first to the front and hands over the arguments, made
// absolute against this process's working folder.
void ForwardToRunningInstance(const platform::InstanceChannel& channel,
                              const QStringList& arguments);

} // namespace bw::shell
