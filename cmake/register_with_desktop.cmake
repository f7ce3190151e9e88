# Run by the installation: tells the desktop about the new file type and its program. A package that is being staged
# does that itself when it is installed.

if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
execute_process(COMMAND update-mime-database ${CMAKE_INSTALL_PREFIX}/share/mime OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND update-desktop-database ${CMAKE_INSTALL_PREFIX}/share/applications OUTPUT_QUIET ERROR_QUIET)
