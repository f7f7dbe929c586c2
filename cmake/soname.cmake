# bw_soname(<out-var> <development-link>): the file name a library is opened by at run time
# (libNAME.so.N), read off the library that its development link (libNAME.so) points to. For
# libraries the program opens on first use instead of linking them. Each library's file is
# listed in the global property BW_OPENED_LIBRARIES, for the package's dependencies.
function(bw_soname out_var link)
    file(REAL_PATH "${link}" file)
    get_filename_component(real "${file}" NAME)
    string(REGEX MATCH "^.+\\.so\\.[0-9]+" soname "${real}")
    if(NOT soname)
        message(FATAL_ERROR "cannot tell the run-time name of ${link}")
    endif()
    get_property(opened GLOBAL PROPERTY BW_OPENED_LIBRARIES)
    if(NOT file IN_LIST opened)
        set_property(GLOBAL APPEND PROPERTY BW_OPENED_LIBRARIES "${file}")
    endif()
    set(${out_var} "${soname}" PARENT_SCOPE)
endfunction()

# bw_soname_defines(<out-var> <links> <name>...): for each libNAME.so among the links (a
# pkg-config *_LINK_LIBRARIES list), the definition BW_LIBNAME_SONAME="libNAME.so.N".
function(bw_soname_defines out_var links)
    set(defines "")
    foreach(name ${ARGN})
        set(link "")
        foreach(candidate ${links})
            get_filename_component(file "${candidate}" NAME)
            if(file STREQUAL "lib${name}.so")
                set(link "${candidate}")
            endif()
        endforeach()
        if(NOT link)
            message(FATAL_ERROR "lib${name}.so not among ${links}")
        endif()
        bw_soname(soname "${link}")
        string(TOUPPER "${name}" upper)
        list(APPEND defines "BW_LIB${upper}_SONAME=\"${soname}\"")
    endforeach()
    set(${out_var} "${defines}" PARENT_SCOPE)
endfunction()
