# How a folder of src/ becomes a library. Sources are found by pattern, so a new file needs no entry anywhere.

set(NOTAVIO_STANDARD_HEADERS
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <span> <string>
    <string_view> <unordered_map> <variant> <vector>)

# notavio_add_layer(NAME [QT] [PIXEL_WORK] [USES library...]) makes notavio_NAME from the current folder.
# QT marks the layers that see Qt; PIXEL_WORK those that are too slow to be tested without optimisation.
function(notavio_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "QT;PIXEL_WORK" "" "USES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h *.qrc)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources MATCHES "\\.cpp")
        file(CONFIGURE OUTPUT empty.cpp CONTENT "")
        list(APPEND sources ${CMAKE_CURRENT_BINARY_DIR}/empty.cpp)
    endif()

    set(target notavio_${name})
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${layer_USES})
    target_precompile_headers(${target} PRIVATE ${NOTAVIO_STANDARD_HEADERS})

    if(layer_QT)
        set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
        target_precompile_headers(${target} PRIVATE <QApplication> <QDialog> <QPainter> <QtEvents> <QAction>)
    endif()
    if(layer_PIXEL_WORK AND NOTAVIO_QUICK)
        target_compile_options(${target} PRIVATE -O1)
    endif()
endfunction()
