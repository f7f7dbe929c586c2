# bw_mediainfo's sources, also compiled by fuzz/.
set(BW_MEDIAINFO_SOURCES
    id3v1.cpp
    tags.cpp
    mpeginfo.cpp
)
