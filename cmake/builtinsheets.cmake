# bw_builtin_sheets(<out-var>): the built-in skin sheets as a compiled resource source, set into
# <out-var>. The committed PNGs (resources/skin/, painted by tools/skinart) are unpacked at build
# time by bw_sheetpack into raw RGB32 pixels, which rcc stores uncompressed: the program then
# paints from its read-only data with nothing to decode at start.
find_package(Qt6 REQUIRED COMPONENTS Gui)
set(BW_SHEETS_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
if(NOT TARGET bw_sheetpack)
    add_executable(bw_sheetpack ${BW_SHEETS_ROOT}/tools/sheetpack/main.cpp)
    target_link_libraries(bw_sheetpack PRIVATE Qt6::Gui)
    set_target_properties(bw_sheetpack PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
endif()

function(bw_builtin_sheets out_var)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/builtinsheets)
    file(GLOB pngs CONFIGURE_DEPENDS ${BW_SHEETS_ROOT}/resources/skin/*.png)
    set(source ${dir}/qrc_builtinskin.cpp)
    add_custom_command(
        OUTPUT ${source}
        COMMAND $<TARGET_FILE:bw_sheetpack> ${BW_SHEETS_ROOT}/resources/skin ${dir}
        COMMAND Qt6::rcc --name builtinskin --no-compress -o ${source} ${dir}/builtinskin.qrc
        DEPENDS bw_sheetpack ${pngs}
        COMMENT "Unpacking the built-in skin sheets"
        VERBATIM)
    set(${out_var} ${source} PARENT_SCOPE)
endfunction()
