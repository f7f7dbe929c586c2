# bw_playlist's sources, also compiled by fuzz/.
set(BW_PLAYLIST_SOURCES
    clist.cpp
    cuesheet.cpp
    cuetracks.cpp
    m3ufile.cpp
    playlistfile.cpp
    plsfile.cpp
)
