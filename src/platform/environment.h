#pragma once

#include <QString>

namespace bw::platform {

// Replaces every %NAME% naming a set environment variable with its value; unknown names and a
// lone "%" stay as they are.
QString expandEnvironmentStrings(const QString& text);

struct OsVersion {
    int major = 0;
    int minor = 0;
};

// The system version the program reasons about. The player's feature switches were written
// against the 5.x numbering; this platform has all of their features, so it reports 5.1.
OsVersion reportedOsVersion();

// Before the application object exists: the windows go to X11 (XWayland under a Wayland
// session) unless the user chose a platform. Skinned windows place themselves and the video
// players draw into X11 windows, neither of which a Wayland client may do.
void preferX11WindowSystem();

// Before the application object exists: Qt's own event loop rather than GLib's, unless the user
// chose. Nothing in the program runs on GLib's loop (its dialogs are Qt's own), and Qt's loop
// wakes for a timer at about two thirds of the cost, which a word sweep pays 25 times a second.
void preferQtEventLoop();

} // namespace bw::platform
