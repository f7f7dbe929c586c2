# bw_engine's sources, also compiled by fuzz/. Only the QObject front uses Qt; the decoding core
# builds without it. The decoders of other formats need libsndfile's and FFmpeg's headers,
# which the fuzz targets do without.
set(BW_ENGINE_QT_SOURCES
    engine.h engine.cpp notification.h
)
set(BW_ENGINE_CORE_SOURCES
    errors.h equalizer.h streamdecoder.h filesource.h filesource.cpp
    decoder.h decoder.cpp output.h output.cpp pcm.h pcm.cpp resampler.h resampler.cpp
    stretchdecoder.h stretchdecoder.cpp
    floatstage.h floatstage.cpp audiosniff.h audiosniff.cpp mp4reader.h mp4reader.cpp
    mpg123library.h mpg123library.cpp
)
set(BW_ENGINE_CODEC_SOURCES
    codeclibraries.h codeclibraries.cpp
    sndfiledecoder.h sndfiledecoder.cpp aacdecoder.h aacdecoder.cpp
    libavdecoder.h libavdecoder.cpp
    otheraudio.h otheraudio.cpp
)
set(BW_ENGINE_SOURCES ${BW_ENGINE_QT_SOURCES} ${BW_ENGINE_CORE_SOURCES} ${BW_ENGINE_CODEC_SOURCES})
