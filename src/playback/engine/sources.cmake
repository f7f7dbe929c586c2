# bw_engine's sources, also compiled by fuzz/. Only the QObject front uses Qt; the decoding core
# builds without it.
set(BW_ENGINE_QT_SOURCES
    engine.h engine.cpp notification.h
)
set(BW_ENGINE_CORE_SOURCES
    errors.h equalizer.h
    decoder.h decoder.cpp output.h output.cpp pcm.h pcm.cpp resampler.h resampler.cpp
    mpg123library.h mpg123library.cpp
)
set(BW_ENGINE_SOURCES ${BW_ENGINE_QT_SOURCES} ${BW_ENGINE_CORE_SOURCES})
