# Which folder of zubbatik may include which. The layers run one way:
#
#   shell -> screens -> modes -> core -> (persist, engine) -> platform
#
# and png (the PNG writer) and platform/sdl (the window backend) sit beside
# them for the shell alone. A folder may include its own headers and those
# of the folders named in its ZB_USES_<folder>; nothing else. Each layer's
# library sees only these folders through its include root
# (zubbatik/CMakeLists.txt), and tests/check_layers.cmake reads every
# include of the sources and fails on one against this table.
#
# The test programs, benchmarks and fuzz targets stand above every layer;
# the data builder (tools/zbdata) uses the formats below the modes.

set(ZB_LAYERS platform platform/sdl png engine persist core modes screens shell)

set(ZB_USES_platform "")
set(ZB_USES_platform/sdl platform)
set(ZB_USES_png "")
set(ZB_USES_engine platform)
set(ZB_USES_persist engine platform)
set(ZB_USES_core persist engine platform)
set(ZB_USES_modes core persist engine platform)
set(ZB_USES_screens modes core persist engine platform)
set(ZB_USES_shell screens modes core persist engine platform platform/sdl png)

# Outside zubbatik/: the data builder.
set(ZB_USES_tools/zbdata modes engine platform png)

# Only the window backend includes SDL.
set(ZB_SDL_FOLDER platform/sdl)

# Folders of zubbatik/ that are no layer: they may include any layer.
set(ZB_ABOVE_LAYERS tests bench fuzz)
