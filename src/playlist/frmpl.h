#pragma once

#include "playlist/clist.h"
#include "shell/windowplace.h"

#include <QWidget>

namespace bw::shell {
class Program;
}

namespace bw::playlist {

// The playlist window. It hosts the playlist and carries it between runs in Demo.m3u.
class frmPL : public QWidget {
    Q_OBJECT

public:
    explicit frmPL(shell::Program& program);

    cList& Mp3List() { return m_list; }
    const cList& Mp3List() const { return m_list; }

    bool sShowNumbers() const { return m_showNumbers; }
    void setSShowNumbers(bool on) { m_showNumbers = on; }

    shell::WindowPlace place() const { return m_place; }
    void setPlace(const shell::WindowPlace& place) { m_place = place; }

    // Asks for an M3U file and replaces the playlist with its entries.
    void mM3uLoad();
    // Asks for a file name and saves the playlist there as M3U.
    void mM3uSave();

    // Saves the playlist to Demo.m3u; the last step of the window's life.
    void unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void saveDefaultPlaylist();

    shell::Program& m_program;
    cList m_list;
    shell::WindowPlace m_place;
    bool m_showNumbers = false;
};

} // namespace bw::playlist
