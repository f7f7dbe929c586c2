#pragma once

#include <mpv/client.h>

namespace bw::video {

// The libmpv entry points the players use. libmpv brings in some two hundred libraries (FFmpeg,
// TLS, speech synthesis...) whose loading and initialisers would cost more than the rest of
// start-up together and tens of megabytes that most sessions, playing only MPEG audio, never
// need; so it is opened on first use instead of being linked.
struct MpvLibrary {
    decltype(&::mpv_create) create;
    decltype(&::mpv_terminate_destroy) terminate_destroy;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_set_option) set_option;
    decltype(&::mpv_set_option_string) set_option_string;
    decltype(&::mpv_observe_property) observe_property;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&::mpv_wait_event) wait_event;
    decltype(&::mpv_command) command;
    decltype(&::mpv_get_property) get_property;
    decltype(&::mpv_get_property_string) get_property_string;
    decltype(&::mpv_set_property) set_property;
    decltype(&::mpv_set_property_string) set_property_string;
    decltype(&::mpv_free) free;
    decltype(&::mpv_error_string) error_string;
};

// Opens libmpv the first time it is asked for (UI thread) and keeps it for the life of the
// process. Null when libmpv or one of its entry points is missing: the players then refuse media
// as they do any file they cannot open.
const MpvLibrary* mpvLibrary();

} // namespace bw::video
