# bw_platform's and bw_sharedlibrary's sources, also compiled by fuzz/. The file group needs only
# Qt Core, so the fuzz targets take it without the desktop services of the rest.
set(BW_PLATFORM_FILE_SOURCES
    atomicfile.cpp
    legacycodec.cpp
    fileprobe.cpp
    textclean.cpp
)
set(BW_PLATFORM_SERVICE_SOURCES
    registrystore.cpp
    appfolder.cpp
    mimeapps.cpp
    clock.cpp
    compositing.cpp
    environment.cpp
    heaparenas.cpp
    keychords.cpp
    messagelog.cpp
    instancechannel.cpp
    messagebox.cpp
    mprisservice.cpp
    outputvolume.cpp
    screen.cpp
    screensaver.cpp
    terminationsignals.cpp
    dialogs.cpp
    qtdialogs.cpp
)
set(BW_PLATFORM_SOURCES ${BW_PLATFORM_FILE_SOURCES} ${BW_PLATFORM_SERVICE_SOURCES})

set(BW_SHAREDLIBRARY_SOURCES sharedlibrary.h sharedlibrary.cpp alsamessages.h alsamessages.cpp)
