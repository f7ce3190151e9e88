# Language level, warnings, and the tools that shorten a build.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON) # Debian's Qt asks for it.

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
if(NOTAVIO_QUICK)
    set(CMAKE_CXX_FLAGS_DEBUG "-g1 -D_GLIBCXX_ASSERTIONS")
endif()

# Recognition compares computed values with thresholds, so every machine has to round alike.
add_compile_options(-ffp-contract=off -fno-semantic-interposition)
# Leaving fields out of a designated initialiser is how our tables ask for their defaults.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports these falsely inside the standard library when it optimises.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread)
endif()

if(NOTAVIO_SANITIZERS)
    add_compile_options(-fsanitize=${NOTAVIO_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${NOTAVIO_SANITIZERS})
    # For whatever runs a sanitised program: the tests, and the tools that make files during the build.
    set(NOTAVIO_SANITIZER_ENVIRONMENT LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/leak_suppressions.txt)
    if(NOTAVIO_SANITIZERS MATCHES "address")
        # Programs carry the same list, so that they also run clean where nobody sets LSAN_OPTIONS.
        set(suppressions ${PROJECT_SOURCE_DIR}/cmake/leak_suppressions.txt)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${suppressions})
        file(READ ${suppressions} suppressions)
        set(NOTAVIO_LEAK_SUPPRESSIONS ${PROJECT_BINARY_DIR}/leak_suppressions.cpp)
        file(CONFIGURE OUTPUT ${NOTAVIO_LEAK_SUPPRESSIONS} CONTENT
             "extern \"C\" const char* __lsan_default_suppressions()\n{\n    return R\"(${suppressions})\";\n}\n")
    endif()
endif()

if(NOTAVIO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang, which has libFuzzer built in.")
    endif()
    # Everything reports the branches it takes, so that the fuzzer can steer by them.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # These settings let precompiled headers be cached, and several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-fpch-preprocess)
    endif()
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()
