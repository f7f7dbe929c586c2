#include "video/mpvoptions.h"

namespace bw::video {

MpvOutputChoice outputChoiceFromEnvironment(bool haveWindow) {
    return {qEnvironmentVariable("BRINDLEWAVES_VIDEO"), qEnvironmentVariable("BRINDLEWAVES_AUDIO"),
            haveWindow};
}

bool drawsIntoWindow(const MpvOutputChoice& choice) {
    return choice.haveWindow && choice.videoSwitch.trimmed().compare(u"null", Qt::CaseInsensitive);
}

QList<MpvOption> mpvOptions(const MpvOutputChoice& choice) {
    QList<MpvOption> options{
        // The program owns its windows, keys, clicks, screen saver and title display.
        {"config", "no"},
        {"terminal", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"input-cursor", "no"},    // otherwise mpv swallows the clicks meant for the window
        {"cursor-autohide", "no"}, // the video window hides the pointer, in full screen only
        {"osd-level", "0"},
        {"stop-screensaver", "no"},
        {"load-scripts", "no"},
        // mpv's built-in scripts each run a Lua interpreter on a thread of their own (the
        // statistics overlay and the console draw through libass); the program shows no OSD.
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"ytdl", "no"},
        // An audio file's cover art is not a picture to show: the clip size stays 0.
        {"audio-display", "no"},
        {"idle", "yes"},
        {"keep-open", "no"},
        {"hr-seek", "yes"},
        {"audio-client-name", "brindlewaves"},
    };

    if (drawsIntoWindow(choice)) {
        // gpu-sw lets the GPU output run on a software renderer (as under Xvfb);
        // x11 is the fallback when no GL context can be had at all.
        options.append(MpvOption{"vo", "gpu,x11"});
        options.append(MpvOption{"gpu-sw", "yes"});
    } else {
        options.append(MpvOption{"vo", "null"});
    }

    const QString audio = choice.audioSwitch.trimmed();
    if (!audio.compare(u"null", Qt::CaseInsensitive) ||
        audio.startsWith(u"wav:", Qt::CaseInsensitive)) {
        // The engine alone writes the WAV file; a hosted player discards its sound in real time.
        options.append(MpvOption{"ao", "null"});
    } else {
        // A device when there is one, else discard in real time so playback still runs.
        options.append(MpvOption{"ao", "pulse,alsa,null"});
    }
    // Whenever the null output is used: its default buffer makes seeks land early and files
    // end early by a few tenths of a second.
    options.append(MpvOption{"ao-null-buffer", "0.02"});
    return options;
}

} // namespace bw::video
