#pragma once

#include "platform/instancechannel.h"

#include <QStringList>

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
// A later instance: brings the first to the front and hands over the arguments, made
// absolute against this process's working folder, waiting up to 10 s for a first instance that
// is still starting. A failure is said on standard error.
platform::InstanceChannel::Handover ForwardToRunningInstance(platform::InstanceChannel& channel,
                                                             const QStringList& arguments);

} // namespace bw::shell
