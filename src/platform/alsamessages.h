#pragma once

namespace bw::platform {

// libasound prints its complaints (no sound card, an unknown PCM) straight to standard error
// unless it is given a handler, and the players probe for a device on every machine, one without
// sound among them: the player says itself when no output works. From the first call on, those
// messages are dropped, or printed when BRINDLEWAVES_LOG=debug. Does nothing where libasound is
// not installed. Free of Qt, like SharedLibrary; any thread may call it.
void quietAlsaMessages();

} // namespace bw::platform
