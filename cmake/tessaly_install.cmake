# What installing and packaging need before the folders are read: the install folders, the
# version header every program includes, and the folder of the installed extras (desktop
# entry, metainfo, icons, manual pages, completion, Debian package).
include(GNUInstallDirs)

configure_file(${CMAKE_CURRENT_LIST_DIR}/tessaly_version.h.in ${CMAKE_BINARY_DIR}/generated/tessaly_version.h
               @ONLY)
add_library(tessaly_version INTERFACE)
target_include_directories(tessaly_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

# The program's icon at every size of the hicolor theme, drawn in resources/.
set(TESSALY_THEME_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)

add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)
