# bw_skin's sources, also compiled by fuzz/. The load group is what loading a skin runs (fuzz/
# builds it with the built-in sheets' generated source); the rest paints and shows a loaded skin.
set(BW_SKIN_LOAD_SOURCES
    builtinsheets.cpp
    loadedskin.cpp
    skinfiles.cpp
    ziplibrary.cpp
    skinloader.cpp
)
set(BW_SKIN_PAINT_SOURCES
    skinmenu.cpp
    clientimage.cpp
    painting.cpp
    skinfonts.cpp
    programicon.cpp
)
set(BW_SKIN_SOURCES ${BW_SKIN_LOAD_SOURCES} ${BW_SKIN_PAINT_SOURCES})
