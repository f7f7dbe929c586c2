# Finds libzip (PkgConfig::LIBZIP, its header for building) and sets BW_LIBZIP_SONAME to the file
# name the program opens it by at run time (libzip.so.N), read off the library that the
# development link points to.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
list(GET LIBZIP_LINK_LIBRARIES 0 bw_libzip_link)
file(REAL_PATH "${bw_libzip_link}" bw_libzip_file)
get_filename_component(bw_libzip_file "${bw_libzip_file}" NAME)
string(REGEX MATCH "^libzip\\.so\\.[0-9]+" BW_LIBZIP_SONAME "${bw_libzip_file}")
if(NOT BW_LIBZIP_SONAME)
    message(FATAL_ERROR "cannot tell libzip's run-time name from ${bw_libzip_link}")
endif()
