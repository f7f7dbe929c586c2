# Finds libsndfile, libfaad and FFmpeg's libraries for their headers (BW_CODECS_INCLUDE_DIRS)
# and sets BW_CODECS_DEFINES to the run-time names the engine opens them by. They are not linked:
# the engine opens libsndfile for the first FLAC, Vorbis, Opus or PCM file, libfaad for the first
# AAC file in MP4, FFmpeg for the first other audio file.
include(${CMAKE_CURRENT_LIST_DIR}/soname.cmake)
pkg_check_modules(BW_CODECS REQUIRED sndfile faad2 libavformat libavcodec libavutil libswresample)
bw_soname_defines(BW_CODECS_DEFINES "${BW_CODECS_LINK_LIBRARIES}"
    sndfile faad avformat avcodec avutil swresample)
