#pragma once

#include "windows/skinnedwindow.h"
#include "windows/windowcontext.h"

namespace bw::playlist {

class cList;

// The playlist window. It shows the program's playlist and carries it between runs in Demo.m3u.
class frmPL : public windows::SkinnedWindow {
    Q_OBJECT

public:
    // owner: the main window, which keeps this one above it.
    frmPL(const windows::WindowContext& context, QWidget* owner);

    cList& Mp3List();
    const cList& Mp3List() const;

    bool sShowNumbers() const { return m_showNumbers; }
    void setSShowNumbers(bool on) { m_showNumbers = on; }

    // Asks for an M3U file and replaces the playlist with its entries.
    void mM3uLoad();
    // Asks for a file name and saves the playlist there as M3U.
    void mM3uSave();

    // Saves the playlist to Demo.m3u; the last step of the window's life.
    void unload();

Q_SIGNALS:
    // The user closed the window: it is hidden, and the main window's switch follows.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void saveDefaultPlaylist();

    const windows::WindowContext& m_context;
    bool m_showNumbers = false;
};

} // namespace bw::playlist
