# Qt's headers take about a third of a source's compile time here. Every library and program on
# gemino_platform (and so on Qt Widgets) shares one precompiled header of them, made once with
# gemino_platform; the tests have their own (tests/support). A target whose flags differ from
# gemino_platform's cannot use it, and the compiler then stops its build (GCC through CMake's
# -Winvalid-pch and -Werror) instead of letting it turn slow. It holds the few headers that
# pull in most of Qt Core and Gui: every source loads all of it.
#
# Left out: the game model, kept free of widgets (with the header its sources would see QWidget
# without including it).
set(GEMINO_PCH_LEFT_OUT gemino_game)

# Every target defined in DIR and the folders below it.
function(gemino_targets_below dir out)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        gemino_targets_below(${sub} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether TARGET compiles with gemino_platform's usage requirements (links it, directly or
# through other libraries).
function(gemino_sees_platform target out)
    get_target_property(pending ${target} LINK_LIBRARIES)
    set(seen)
    while(pending)
        list(POP_FRONT pending lib)
        if(lib STREQUAL "gemino_platform")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
        if(NOT TARGET ${lib} OR lib IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${lib})
        get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
        if(more)
            list(APPEND pending ${more})
        endif()
    endwhile()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

target_precompile_headers(gemino_platform PRIVATE
    <QWidget> <QImage> <QPainter> <algorithm> <functional> <memory> <optional> <string> <vector>)
gemino_targets_below(${PROJECT_SOURCE_DIR} targets)
foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR own OR reused
       OR target STREQUAL "gemino_platform" OR target IN_LIST GEMINO_PCH_LEFT_OUT)
        continue()
    endif()
    gemino_sees_platform(${target} sees)
    if(sees)
        target_precompile_headers(${target} REUSE_FROM gemino_platform)
    endif()
endforeach()
