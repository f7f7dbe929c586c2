#pragma once

namespace bw::platform {

// Keeps Qt's notes that a platform plugin cannot do something asked in passing ("This plugin
// does not support raise()" on a screen without a window system) off standard error: they are
// no news to the user, and are printed only when BRINDLEWAVES_LOG=debug. Every other message is
// printed as Qt prints it. For the program's start, not for tests.
void installQuietMessageHandler();

} // namespace bw::platform
