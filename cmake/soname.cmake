# bw_soname(<out-var> <development-link>): the file name a library is opened by at run time
# (libNAME.so.N), read off the library that its development link (libNAME.so) points to. For
# libraries the program opens on first use instead of linking them.
function(bw_soname out_var link)
    file(REAL_PATH "${link}" real)
    get_filename_component(real "${real}" NAME)
    string(REGEX MATCH "^.+\\.so\\.[0-9]+" soname "${real}")
    if(NOT soname)
        message(FATAL_ERROR "cannot tell the run-time name of ${link}")
    endif()
    set(${out_var} "${soname}" PARENT_SCOPE)
endfunction()
