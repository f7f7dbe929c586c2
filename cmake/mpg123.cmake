# Finds libmpg123, libout123 and libsyn123 for their headers (BW_MPG123_INCLUDE_DIRS) and sets
# BW_MPG123_DEFINES to the run-time names the engine opens them by. They are not linked: the
# engine opens them when the first player is made.
include(${CMAKE_CURRENT_LIST_DIR}/soname.cmake)
pkg_check_modules(BW_MPG123 REQUIRED libmpg123 libout123 libsyn123)
bw_soname_defines(BW_MPG123_DEFINES "${BW_MPG123_LINK_LIBRARIES}" mpg123 out123 syn123)
