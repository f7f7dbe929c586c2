#include "playback/controller.h"

#include "playlist/clist.h"
#include "shell/program.h"

namespace bw::playback {

Controller::Controller(shell::Program& program) : m_program(program) {}

void Controller::PlayCurrent() {
    playlist::cList& list = m_program.playlist();
    if (list.ListCount() == 0)
        return;
    if (list.CurrentIndex() < 0)
        list.setCurrentIndex(0);
    m_program.values().PlaylistCurrentIndex = list.CurrentIndex();
    m_currentItem = list.List(list.CurrentIndex());
    const MediaClass media = ClassifyMedia(m_currentItem);
    m_currentKind = media.kind;
    m_isStream = media.isStream;
}

void Controller::StopPlayback(bool /*hideVideo*/) {}

} // namespace bw::playback
