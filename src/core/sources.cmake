# bw_core's sources, also compiled by fuzz/. The settings class is apart: it needs the platform's
# registry store and environment, which the helpers on Qt Core alone do not.
set(BW_CORE_REGISTRY_SOURCES
    cregistry.cpp
    fileassociations.cpp
)
set(BW_CORE_HELPER_SOURCES
    cuetrackref.cpp
    mediaformats.cpp
    mediakind.cpp
    programvalues.cpp
    texthelpers.cpp
    valueconversion.cpp
)
# The window layout model is the program's alone.
set(BW_CORE_SOURCES ${BW_CORE_REGISTRY_SOURCES} ${BW_CORE_HELPER_SOURCES} layoutmodel.cpp)
