# Finds libzip (PkgConfig::LIBZIP, its header for building) and sets BW_LIBZIP_SONAME to the file
# name the program opens it by at run time (libzip.so.N).
include(${CMAKE_CURRENT_LIST_DIR}/soname.cmake)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
list(GET LIBZIP_LINK_LIBRARIES 0 bw_libzip_link)
bw_soname(BW_LIBZIP_SONAME "${bw_libzip_link}")
