# bw_equalizer's sources, also compiled by fuzz/.
set(BW_EQUALIZER_SOURCES
    eqmodel.cpp
    eqfile.cpp
    equalizermodel.cpp
)
