# qm_report_size(<target>): prints the size of a shipped program after each build.
function(qm_report_size target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}> -P ${CMAKE_SOURCE_DIR}/cmake/ReportSize.cmake
    VERBATIM)
endfunction()
