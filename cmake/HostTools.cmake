# The programs that run at build time (zbdata, tticon, pirvo3_make_startfon)
# and make the data set, the icons and pirvo3's menu picture.
#
# TT_HOST_BUILD_DIR names a finished build tree of this source whose tools a
# second build runs instead of its own. The sanitized build uses it: the same
# tools give the same files, and a sanitized zbdata takes thirty times as long
# to draw the data set. The tools are still built there when a test runs them.
set(TT_HOST_BUILD_DIR "" CACHE PATH
    "A finished build tree whose build-time tools this build runs instead of its own")

# tt_host_tool(<target> <path in a build tree>): sets TT_TOOL_<target> to
# the program to run and TT_TOOL_<target>_DEPENDS to what a step running it
# depends on.
function(tt_host_tool target path)
  if(TT_HOST_BUILD_DIR)
    set(exe ${TT_HOST_BUILD_DIR}/${path})
    if(NOT EXISTS ${exe})
      message(FATAL_ERROR "TT_HOST_BUILD_DIR has no ${path}: build ${target} there first")
    endif()
    set(TT_TOOL_${target} ${exe} PARENT_SCOPE)
    set(TT_TOOL_${target}_DEPENDS ${exe} PARENT_SCOPE)
  else()
    set(TT_TOOL_${target} $<TARGET_FILE:${target}> PARENT_SCOPE)
    set(TT_TOOL_${target}_DEPENDS ${target} PARENT_SCOPE)
  endif()
endfunction()
